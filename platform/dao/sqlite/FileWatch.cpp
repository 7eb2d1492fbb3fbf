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

// Where a checkpoint leaves its marks in the log's index (SQLite's WAL-index format):
// the log's two salts in the index header, the count of frames copied into the database
// file and the count of frames tried.
struct TRange {
  int Offset;
  int Length;
};
constexpr std::array<TRange, 3> kCheckpointRanges = {{{32, 8}, {96, 4}, {128, 4}}};
constexpr int kLogIndexRead = 132;

}  // namespace

TFileWatch::TFileWatch(sqlite3* db) {
  const char* name = sqlite3_db_filename(db, "main");
  if (name != nullptr) path_ = name;
  opened_ = last_ = LookAtFile();
  OpenLogIndex();
  checkpoints_ = Checkpoints();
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

TFileWatch::TCheckpoints TFileWatch::Checkpoints() const {
  TCheckpoints marks{};
  char bytes[kLogIndexRead];
  if (logIndex_ < 0 ||
      pread(logIndex_, bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
    return marks;
  std::size_t at = 0;
  for (const TRange& r : kCheckpointRanges)
    for (int i = 0; i < r.Length; ++i) marks[at++] = bytes[r.Offset + i];
  return marks;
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
  const bool fileWritten = now.Size != last_.Size || now.ModifiedNs != last_.ModifiedNs;
  last_ = now;
  if (!fileWritten || logIndex_ < 0) return true;
  // In WAL mode only a checkpoint writes the database file, and a checkpoint leaves its
  // marks in the log's index (commits alone do not). The file written while those stayed
  // as they were was written from outside SQLite: another database copied over this one.
  if (!LogIndexStillThere()) {
    // The database left WAL mode, or every connection closed it meanwhile: the index is
    // another one now, or none.
    OpenLogIndex();
  } else if (Checkpoints() == checkpoints_) {
    return false;
  }
  checkpoints_ = Checkpoints();
  return true;
}

}  // namespace dao::engine
