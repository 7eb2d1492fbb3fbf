#pragma once
// A server process stopped (SIGSTOP), as a failing machine or a network that drops packets
// leaves it, while the object lives, and continued when it goes.
#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace demo::test {

// Should what waits for it never end by itself, the process is continued after a while
// anyway, so that the wait ends and the test fails instead of hanging.
class TStoppedProcess {
 public:
  explicit TStoppedProcess(int pid) : pid_(pid) {
    kill(pid_, SIGSTOP);
    guard_ = std::thread([this] {
      std::unique_lock<std::mutex> lock(mutex_);
      if (!done_.wait_for(lock, std::chrono::seconds(40), [this] { return resumed_; }))
        kill(pid_, SIGCONT);
    });
  }
  ~TStoppedProcess() { Continue(); }
  void Continue() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (resumed_) return;
      resumed_ = true;
    }
    done_.notify_all();
    guard_.join();
    kill(pid_, SIGCONT);
  }

 private:
  int pid_;
  std::mutex mutex_;
  std::condition_variable done_;
  bool resumed_ = false;
  std::thread guard_;
};

}  // namespace demo::test
