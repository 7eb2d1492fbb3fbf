#pragma once
// What holds one run of a statement to its limits while SQLite works on it: a time limit,
// a bound on the memory SQLite takes meanwhile, and Escape pressed by the person. A run
// begins when the statement is bound (opened) and goes on over every step that follows,
// whoever makes it: the open, a grid reading its next rows, a loop over the records. SQLite
// calls back every thousand instructions; a step that goes on for long keeps the windows
// painting meanwhile (vcl::TBusyState), so that Escape can reach it.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

struct sqlite3;

namespace vcl {
class TBusyState;
}

namespace dao::engine {

struct TRunLimits {
  double TimeoutSeconds = 60;    // time spent in the run's steps; 0: no limit
  std::int64_t MemoryBytes = 0;  // SQLite's memory taken since the run began; 0: no limit
};

// What one run of a statement has used so far; the statement keeps it.
struct TRunUsage {
  std::chrono::steady_clock::duration Elapsed{};
  std::int64_t MemoryAtStart = 0;
  // A new run: nothing used yet.
  void Start();
};

// One per connection: installs SQLite's progress handler and removes it when it goes.
class TStatementWatch {
 public:
  explicit TStatementWatch(sqlite3* Db);
  ~TStatementWatch();
  TStatementWatch(const TStatementWatch&) = delete;
  TStatementWatch& operator=(const TStatementWatch&) = delete;

  void SetLimits(const TRunLimits& Limits) { limits_ = Limits; }
  // Why the last step was stopped here; empty when it was not.
  const std::string& StopReason() const { return stopReason_; }

  // For a function SQLite calls that works long on one value (Jet's LIKE over a text of
  // many megabytes), during which SQLite cannot call back: the same checks, asked for by
  // the function now and then. True: the run must stop, and StopReason says why.
  bool MustStopWithinCall() { return Progress(this) != 0; }

  // Around one sqlite3_step of a run. A step that ends with SQLITE_INTERRUPT was stopped
  // here when StopReason is not empty.
  class TStep {
   public:
    // Written here, as every row read takes a step: the few assignments inline.
    TStep(TStatementWatch& Watch, TRunUsage& Usage) : watch_(Watch) {
      watch_.usage_ = &Usage;
      watch_.stepSeen_ = false;
      if (!watch_.stopReason_.empty()) watch_.stopReason_.clear();
    }
    // Ends the busy state, if the step took long enough to begin one.
    ~TStep() {
      watch_.usage_ = nullptr;
      if (watch_.busy_) watch_.EndBusy();
    }
    TStep(const TStep&) = delete;
    TStep& operator=(const TStep&) = delete;

   private:
    TStatementWatch& watch_;
  };

 private:
  static int Progress(void* Self);
  void EndBusy();
  int Stop(std::string Reason);

  sqlite3* db_;
  TRunLimits limits_;
  TRunUsage* usage_ = nullptr;  // the run being stepped; none between steps
  bool stepSeen_ = false;       // the progress handler was called in this step
  std::chrono::steady_clock::time_point last_;
  std::chrono::steady_clock::time_point lastPoll_;
  std::unique_ptr<vcl::TBusyState> busy_;
  std::string stopReason_;
};

}  // namespace dao::engine
