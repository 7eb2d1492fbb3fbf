#pragma once
// Byte streams: file, memory and string streams, and an atomic file writer.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "vcl/Object.h"

#include <Quaerix/VclExport.h>

namespace vcl {

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class QUAERIX_VCL_EXPORT TStream : public TObject {
  VCL_CLASS(TStream)
 public:
  // Transfer up to Count bytes; return how many were moved.
  virtual std::int64_t Read(void* Buffer, std::int64_t Count) = 0;
  virtual std::int64_t Write(const void* Buffer, std::int64_t Count) = 0;
  virtual std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) = 0;

  std::int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(std::int64_t p) { Seek(p, TSeekOrigin::soBeginning); }
  virtual std::int64_t Size();

  // All or nothing: EReadError "Stream read error" / EWriteError "Stream write error".
  void ReadBuffer(void* Buffer, std::int64_t Count);
  void WriteBuffer(const void* Buffer, std::int64_t Count);
  void WriteString(std::string_view s) { WriteBuffer(s.data(), static_cast<std::int64_t>(s.size())); }
};

// File open modes of the classic library.
inline constexpr std::uint16_t fmCreate = 0xFF00;
inline constexpr std::uint16_t fmOpenRead = 0x0000;
inline constexpr std::uint16_t fmOpenWrite = 0x0001;
inline constexpr std::uint16_t fmOpenReadWrite = 0x0002;
inline constexpr std::uint16_t fmShareDenyWrite = 0x0020;

// fmCreate creates or empties the file (EFCreateError "Cannot create file %s"); the open
// modes open an existing file (EFOpenError "Cannot open file %s").
class QUAERIX_VCL_EXPORT TFileStream : public TStream {
  VCL_CLASS(TFileStream)
 public:
  TFileStream(const std::string& FileName, std::uint16_t Mode);
  ~TFileStream() override;
  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  const std::string& FileName() const { return fileName_; }

 private:
  std::string fileName_;
  std::FILE* file_ = nullptr;
  // A stdio stream must be repositioned between reading and writing.
  enum class LastOp { None, Read, Write } lastOp_ = LastOp::None;
};

// Writes a new version of a file beside it and puts it in place only on Commit (flush to
// disk, then rename over the old file). Destroyed without Commit, it removes the new version
// and leaves the old file exactly as it was. Creating the new version fails with
// EFCreateError "Cannot create file %s" naming FileName; a failed write or commit raises
// EWriteError or EFCreateError.
class QUAERIX_VCL_EXPORT TAtomicFileStream : public TStream {
  VCL_CLASS(TAtomicFileStream)
 public:
  explicit TAtomicFileStream(const std::string& FileName);
  ~TAtomicFileStream() override;
  std::int64_t Read(void* Buffer, std::int64_t Count) override;  // reads nothing
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  void Commit();
  const std::string& FileName() const { return fileName_; }
  // Why the last write or the commit failed, as the system says it ("No space left on
  // device"); empty while nothing failed.
  std::string FailureText() const;

 private:
  void Discard();  // closes and removes the new version
  int failure_ = 0;  // the errno of the first write, flush or close that failed

  std::string fileName_;
  std::string targetName_;  // the file that is replaced (a link's target, not the link)
  std::string tempName_;
  std::FILE* file_ = nullptr;
  bool committed_ = false;
};

class QUAERIX_VCL_EXPORT TMemoryStream : public TStream {
  VCL_CLASS(TMemoryStream)
 public:
  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  const std::string& Bytes() const { return data_; }
  void Clear() { data_.clear(); pos_ = 0; }

 protected:
  std::string data_;
  std::int64_t pos_ = 0;
};

class QUAERIX_VCL_EXPORT TStringStream : public TMemoryStream {
  VCL_CLASS(TStringStream)
 public:
  explicit TStringStream(std::string_view s = {}) { data_ = std::string(s); }
  const std::string& DataString() const { return data_; }
};

}  // namespace vcl
