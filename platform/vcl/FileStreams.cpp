// File streams: the plain file stream and the atomic writer.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "vcl/Streams.h"
#include "vcl/SysUtils.h"
#include "vcl/TypInfo.h"

namespace vcl {

namespace {

int Whence(TSeekOrigin origin) {
  switch (origin) {
    case TSeekOrigin::soCurrent:
      return SEEK_CUR;
    case TSeekOrigin::soEnd:
      return SEEK_END;
    default:
      return SEEK_SET;
  }
}

std::int64_t SeekFile(std::FILE* f, std::int64_t offset, TSeekOrigin origin) {
  if (f == nullptr || fseeko(f, static_cast<off_t>(offset), Whence(origin)) != 0) return -1;
  return static_cast<std::int64_t>(ftello(f));
}

[[noreturn]] void CreateError(const std::string& name) {
  throw EFCreateError(FormatMessage(msg::FCreateError, {name}));
}

std::string Folder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a name stands for: the name itself, or where its symbolic link leads (through
// every link of a chain), whether or not a file is there yet. Empty for a chain that does
// not end.
std::string LinkTarget(const std::string& name) {
  std::string path = name;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<std::size_t>(n) >= target.size()) return {};
    target.resize(static_cast<std::size_t>(n));
    path = !target.empty() && target[0] == '/' ? target : Folder(path) + "/" + target;
  }
  return {};
}

}  // namespace

// ---- TFileStream ----------------------------------------------------------------------

const TClassInfo& TFileStream::StaticClass() {
  static const TClassInfo info("TFileStream", &TStream::StaticClass());
  return info;
}

TFileStream::TFileStream(const std::string& FileName, std::uint16_t Mode) : fileName_(FileName) {
  const bool create = (Mode & fmCreate) == fmCreate;
  int flags = O_CLOEXEC;
  const char* stdioMode = "rb";
  if (create) {
    flags |= O_RDWR | O_CREAT | O_TRUNC;
    stdioMode = "w+b";
  } else if ((Mode & 3) == fmOpenWrite) {
    flags |= O_WRONLY;
    stdioMode = "wb";  // on a descriptor this does not empty the file
  } else if ((Mode & 3) == fmOpenReadWrite) {
    flags |= O_RDWR;
    stdioMode = "r+b";
  }
  auto fail = [&]() -> void {
    if (create) CreateError(FileName);
    throw EFOpenError(FormatMessage(msg::FOpenError, {FileName}));
  };

  const int fd = ::open(FileName.c_str(), flags, 0666);
  if (fd < 0) fail();
  struct stat st {};
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {  // a folder opens, but is no file
    ::close(fd);
    fail();
  }
  file_ = fdopen(fd, stdioMode);
  if (file_ == nullptr) {
    ::close(fd);
    fail();
  }
  // Unbuffered when writing, so that a failed write shows in Write and not in a destructor
  // that cannot report it.
  if (create || (Mode & 3) != fmOpenRead) std::setvbuf(file_, nullptr, _IONBF, 0);
}

TFileStream::~TFileStream() {
  if (file_ != nullptr) std::fclose(file_);
}

std::int64_t TFileStream::Read(void* Buffer, std::int64_t Count) {
  if (Count <= 0) return 0;
  if (lastOp_ == LastOp::Write) fseeko(file_, 0, SEEK_CUR);
  lastOp_ = LastOp::Read;
  return static_cast<std::int64_t>(std::fread(Buffer, 1, static_cast<std::size_t>(Count), file_));
}

std::int64_t TFileStream::Write(const void* Buffer, std::int64_t Count) {
  if (Count <= 0) return 0;
  if (lastOp_ == LastOp::Read) fseeko(file_, 0, SEEK_CUR);
  lastOp_ = LastOp::Write;
  return static_cast<std::int64_t>(std::fwrite(Buffer, 1, static_cast<std::size_t>(Count), file_));
}

std::int64_t TFileStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  lastOp_ = LastOp::None;
  return SeekFile(file_, Offset, Origin);
}

// ---- TAtomicFileStream ----------------------------------------------------------------

const TClassInfo& TAtomicFileStream::StaticClass() {
  static const TClassInfo info("TAtomicFileStream", &TStream::StaticClass());
  return info;
}

TAtomicFileStream::TAtomicFileStream(const std::string& FileName)
    : fileName_(FileName), targetName_(FileName) {
  if (FileName.empty()) CreateError(FileName);
  // Saving through a symbolic link writes the file it points to and keeps the link, whether
  // that file is there yet or not: a dangling link is followed like a live one, so the
  // link is never replaced by a file of its own.
  targetName_ = LinkTarget(FileName);
  if (targetName_.empty()) CreateError(FileName);
  // An existing file that may not be written, or anything that is no regular file (a
  // folder, a device, a pipe), is not replaced behind the user's back: the same refusal a
  // plain create would give.
  struct stat st {};
  const bool exists = stat(targetName_.c_str(), &st) == 0;
  if (exists && (!S_ISREG(st.st_mode) || access(targetName_.c_str(), W_OK) != 0))
    CreateError(FileName);

  const std::string folder = Folder(targetName_);
  const std::size_t slash = targetName_.rfind('/');
  const std::string base = slash == std::string::npos ? targetName_ : targetName_.substr(slash + 1);
  std::string pattern =
      (slash == std::string::npos ? std::string() : folder + "/") + "." + base + ".XXXXXX";
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) CreateError(FileName);
  tempName_ = pattern;

  const auto fail = [&]() {
    ::close(fd);
    ::unlink(tempName_.c_str());
    tempName_.clear();
    CreateError(FileName);
  };
  // The new version gets the old one's owner and permissions, or those a new file would
  // get. A file whose owner cannot be kept (another user's, when this process may not
  // give files away) is not replaced: the new version would make it ours.
  mode_t mode = 0;
  if (exists) {
    if ((st.st_uid != geteuid() || st.st_gid != getegid()) && fchown(fd, st.st_uid, st.st_gid) != 0)
      fail();
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  if (fchmod(fd, mode) != 0) fail();

  file_ = fdopen(fd, "w+b");
  if (file_ == nullptr) fail();
}

TAtomicFileStream::~TAtomicFileStream() {
  if (!committed_) Discard();
}

void TAtomicFileStream::Discard() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  if (!tempName_.empty()) ::unlink(tempName_.c_str());
  tempName_.clear();
}

std::int64_t TAtomicFileStream::Read(void* /*Buffer*/, std::int64_t /*Count*/) {
  return 0;
}

std::int64_t TAtomicFileStream::Write(const void* Buffer, std::int64_t Count) {
  if (Count <= 0 || file_ == nullptr) return 0;
  errno = 0;
  const std::size_t written = std::fwrite(Buffer, 1, static_cast<std::size_t>(Count), file_);
  if (written != static_cast<std::size_t>(Count) && failure_ == 0) failure_ = errno != 0 ? errno : EIO;
  return static_cast<std::int64_t>(written);
}

std::string TAtomicFileStream::FailureText() const {
  return failure_ == 0 ? std::string() : std::string(std::strerror(failure_));
}

std::int64_t TAtomicFileStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  return SeekFile(file_, Offset, Origin);
}

void TAtomicFileStream::Commit() {
  if (committed_) return;
  if (file_ == nullptr) throw EWriteError(Text(msg::WriteError));
  // Everything on disk before the name moves, so a crash leaves the old or the new file.
  errno = 0;
  const bool written = std::fflush(file_) == 0 && !std::ferror(file_) && fsync(fileno(file_)) == 0;
  if (!written && failure_ == 0) failure_ = errno != 0 ? errno : EIO;
  errno = 0;
  const bool closed = std::fclose(file_) == 0;
  if (!closed && failure_ == 0) failure_ = errno != 0 ? errno : EIO;
  file_ = nullptr;
  if (!written || !closed) {
    Discard();
    throw EWriteError(Text(msg::WriteError));
  }
  if (std::rename(tempName_.c_str(), targetName_.c_str()) != 0) {
    Discard();
    CreateError(fileName_);
  }
  tempName_.clear();
  committed_ = true;
  // Make the rename itself durable; the new contents are in place either way.
  const int dir = ::open(Folder(targetName_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    ::close(dir);
  }
}

}  // namespace vcl
