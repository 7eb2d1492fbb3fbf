#pragma once
// Whether the file a connection has open is still the database file under its name: not
// deleted, not replaced by another file renamed into its place, not emptied, and, for a
// database in WAL mode, not written over by a copy of another database. SQLite notices
// none of these: in WAL mode it trusts its cached pages while the log's index says that
// nothing was committed, so pages of the old contents and the new mix ("database disk
// image is malformed", or the old rows).
#include <array>
#include <cstdint>
#include <string>

struct sqlite3;

namespace dao::engine {

class TFileWatch {
 public:
  // The file as it is now, right after the connection opened it.
  explicit TFileWatch(sqlite3* Db);
  ~TFileWatch();
  TFileWatch(const TFileWatch&) = delete;
  TFileWatch& operator=(const TFileWatch&) = delete;

  // Looks at the file (one stat; for a database in WAL mode whose file was written since
  // the last look, one read of the log's index); false when it is no longer the file that
  // was opened.
  bool StillSame();

 private:
  struct TLook {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::int64_t Size = 0;
    std::int64_t ModifiedNs = 0;
    bool Exists = false;
  };
  // What every checkpoint changes in the log's index: the log's salts (new at each restart
  // of the log) and the checkpoint's counts of frames copied and tried. All zero when
  // there is no index to read.
  using TCheckpoints = std::array<char, 16>;
  TLook LookAtFile() const;
  void OpenLogIndex();
  TCheckpoints Checkpoints() const;
  bool LogIndexStillThere() const;

  std::string path_;
  TLook opened_;       // when connected
  TLook last_;         // at the last look
  int logIndex_ = -1;  // the "-shm" file, read only; -1: the database is not in WAL mode
  std::uint64_t logIndexInode_ = 0;
  TCheckpoints checkpoints_{};  // when the file was last seen written (or connected)
};

}  // namespace dao::engine
