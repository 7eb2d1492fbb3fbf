// The stream base and the memory streams.
#include "vcl/Streams.h"

#include <cstring>

#include "vcl/SysUtils.h"
#include "vcl/TypInfo.h"

namespace vcl {

// Builds whole-or-nothing transfers and the size query of a stream on its virtual Read, Write and
// Seek, and implements those three over a byte string in memory. In memory, all three share one
// position, which may lie past the end of the data.
const TClassInfo& TStream::StaticClass() {
  static const TClassInfo info("TStream", &TObject::StaticClass());
  return info;
}

// Reaching the end moves the position, so it is saved first and put back by the last Seek.
std::int64_t TStream::Size() {
  const std::int64_t pos = Seek(0, TSeekOrigin::soCurrent);
  const std::int64_t end = Seek(0, TSeekOrigin::soEnd);
  Seek(pos, TSeekOrigin::soBeginning);
  return end;
}

// A short read raises only after the bytes that were there have been copied and the position has
// moved past them.
void TStream::ReadBuffer(void* Buffer, std::int64_t Count) {
  if (Count == 0) return;
  if (Count < 0 || Read(Buffer, Count) != Count) throw EReadError(Text(msg::ReadError));
}

void TStream::WriteBuffer(const void* Buffer, std::int64_t Count) {
  if (Count == 0) return;
  if (Count < 0 || Write(Buffer, Count) != Count) throw EWriteError(Text(msg::WriteError));
}

// ---- TMemoryStream --------------------------------------------------------------------

const TClassInfo& TMemoryStream::StaticClass() {
  static const TClassInfo info("TMemoryStream", &TStream::StaticClass());
  return info;
}

std::int64_t TMemoryStream::Read(void* Buffer, std::int64_t Count) {
  const auto size = static_cast<std::int64_t>(data_.size());
  if (Count <= 0 || pos_ >= size) return 0;
  // With 10 bytes held and the position at 7, a request for 8 moves 3.
  const std::int64_t n = Count < size - pos_ ? Count : size - pos_;
  std::memcpy(Buffer, data_.data() + pos_, static_cast<std::size_t>(n));
  pos_ += n;
  return n;
}

std::int64_t TMemoryStream::Write(const void* Buffer, std::int64_t Count) {
  if (Count <= 0) return 0;
  const auto end = static_cast<std::size_t>(pos_ + Count);
  if (end > data_.size()) data_.resize(end, '\0');  // a gap after a seek past the end is zeros
  std::memcpy(data_.data() + pos_, Buffer, static_cast<std::size_t>(Count));
  pos_ += Count;
  return Count;
}

std::int64_t TMemoryStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  std::int64_t base = 0;
  if (Origin == TSeekOrigin::soCurrent) base = pos_;
  if (Origin == TSeekOrigin::soEnd) base = static_cast<std::int64_t>(data_.size());
  const std::int64_t target = base + Offset;
  // A refused seek leaves the position untouched; there is no upper limit, and a Read past the end
  // returns 0.
  if (target < 0) return -1;
  pos_ = target;
  return pos_;
}

const TClassInfo& TStringStream::StaticClass() {
  static const TClassInfo info("TStringStream", &TMemoryStream::StaticClass());
  return info;
}

}  // namespace vcl
