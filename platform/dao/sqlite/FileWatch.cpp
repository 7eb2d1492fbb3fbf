#include "dao/sqlite/FileWatch.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

namespace dao::engine {

namespace {

// Every database file begins with a header of 100 bytes; a file cut below it was emptied.
constexpr std::int64_t kHeaderSize = 100;

// The parts of the log's index (SQLite's WAL-index format) that a commit or a checkpoint
// moves: the index header (the last frame, the page count, the log's salts and checksums,
// a change counter) and the checkpoint's count of frames copied into the database file,
// with its count of attempts. The readers' marks between them move on reads, and are left
// out.
struct TRange {
  int Offset;
  int Length;
};
constexpr std::array<TRange, 3> kLogStateRanges = {{{0, 48}, {96, 4}, {128, 4}}};
constexpr int kLogIndexRead = 132;

}  // namespace

TFileWatch::TFileWatch(sqlite3* db) {
  const char* name = sqlite3_db_filename(db, "main");
  if (name != nullptr) path_ = name;
  opened_ = last_ = LookAtFile();
  OpenLogIndex();
  lastLogState_ = LogState();
}

TFileWatch::~TFileWatch() {
  if (logIndex_ >= 0) close(logIndex_);
}

TFileWatch::TLook TFileWatch::LookAtFile() const {
  TLook look;
  struct stat st {};
  if (path_.empty() || stat(path_.c_str(), &st) != 0) return look;
  look.Device = static_cast<std::uint64_t>(st.st_dev);
  look.Inode = static_cast<std::uint64_t>(st.st_ino);
  look.Size = static_cast<std::int64_t>(st.st_size);
  look.ModifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 +
                    static_cast<std::int64_t>(st.st_mtim.tv_nsec);
  look.Exists = true;
  return look;
}

void TFileWatch::OpenLogIndex() {
  if (logIndex_ >= 0) close(logIndex_);
  logIndex_ = -1;
  logIndexInode_ = 0;
  // The index is there while a connection has a database in WAL mode open.
  if (path_.empty()) return;
  const int fd = open((path_ + "-shm").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    close(fd);
    return;
  }
  logIndex_ = fd;
  logIndexInode_ = static_cast<std::uint64_t>(st.st_ino);
}

std::string TFileWatch::LogState() const {
  if (logIndex_ < 0) return {};
  char bytes[kLogIndexRead];
  if (pread(logIndex_, bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return {};
  std::string state;
  for (const TRange& r : kLogStateRanges) state.append(bytes + r.Offset, r.Length);
  return state;
}

bool TFileWatch::LogIndexStillThere() const {
  struct stat st {};
  return logIndex_ >= 0 && stat((path_ + "-shm").c_str(), &st) == 0 &&
         static_cast<std::uint64_t>(st.st_ino) == logIndexInode_;
}

bool TFileWatch::StillSame() {
  const TLook now = LookAtFile();
  if (!now.Exists || now.Device != opened_.Device || now.Inode != opened_.Inode ||
      now.Size < kHeaderSize)
    return false;
  const std::string logState = LogState();
  const bool fileWritten = now.Size != last_.Size || now.ModifiedNs != last_.ModifiedNs;
  last_ = now;
  if (fileWritten && logIndex_ >= 0) {
    // In WAL mode only a checkpoint writes the database file, and a checkpoint moves the
    // log's index. The file written while the index stayed as it was is a file written
    // from outside SQLite: another database copied over this one.
    if (!LogIndexStillThere()) {
      // The database left WAL mode, or every connection closed it meanwhile: the index
      // is another one now, or none.
      OpenLogIndex();
    } else if (logState == lastLogState_) {
      return false;
    }
    lastLogState_ = LogState();
    return true;
  }
  lastLogState_ = logState;
  return true;
}

}  // namespace dao::engine
