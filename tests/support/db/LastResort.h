#pragma once
// For tests of statements that would never end by themselves: should the statement not be
// ended as the test expects, this ends it from another thread after a while, so that a
// failing test fails instead of hanging.
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace testdb {

class TLastResort {
 public:
  explicit TLastResort(sqlite3* db, std::chrono::seconds after = std::chrono::seconds(20))
      : thread_([this, db, after] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!done_.wait_for(lock, after, [this] { return over_; })) sqlite3_interrupt(db);
        }) {}
  ~TLastResort() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      over_ = true;
    }
    done_.notify_all();
    thread_.join();
  }
  TLastResort(const TLastResort&) = delete;
  TLastResort& operator=(const TLastResort&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool over_ = false;
  std::thread thread_;
};

}  // namespace testdb
