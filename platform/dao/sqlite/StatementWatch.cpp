#include "dao/sqlite/StatementWatch.h"

#include <sqlite3.h>

#include "dao/RunStops.h"
#include "vcl/Busy.h"

namespace dao::engine {

namespace {

using Clock = std::chrono::steady_clock;

// SQLite's instructions between two calls of the handler: often enough to notice a limit
// within well under a millisecond, seldom enough to cost nothing measurable.
constexpr int kInstructionsPerCall = 1000;
// How long a step runs before the windows are painted and Escape is looked for, and how
// often again after that.
constexpr auto kPollInterval = std::chrono::milliseconds(50);

}  // namespace

void TRunUsage::Start() {
  Elapsed = {};
  MemoryAtStart = sqlite3_memory_used();
}

TStatementWatch::TStatementWatch(sqlite3* db) : db_(db) {
  sqlite3_progress_handler(db_, kInstructionsPerCall, &TStatementWatch::Progress, this);
}

TStatementWatch::~TStatementWatch() {
  sqlite3_progress_handler(db_, 0, nullptr, nullptr);
}

void TStatementWatch::EndBusy() {
  busy_.reset();
}

int TStatementWatch::Progress(void* self) {
  auto& w = *static_cast<TStatementWatch*>(self);
  // The connection's own look-ups of the schema run outside any run and have no limits.
  if (w.usage_ == nullptr) return 0;
  const Clock::time_point now = Clock::now();
  if (!w.stepSeen_) {
    w.stepSeen_ = true;
    w.last_ = now;
    w.lastPoll_ = now;
    return 0;
  }
  TRunUsage& usage = *w.usage_;
  usage.Elapsed += now - w.last_;
  w.last_ = now;
  const TRunLimits& limits = w.limits_;
  if (limits.TimeoutSeconds > 0 &&
      usage.Elapsed >= std::chrono::duration<double>(limits.TimeoutSeconds))
    return w.Stop(stops::TimedOut(limits.TimeoutSeconds));
  if (limits.MemoryBytes > 0 && sqlite3_memory_used() - usage.MemoryAtStart > limits.MemoryBytes)
    return w.Stop(stops::TooMuchMemory(static_cast<double>(limits.MemoryBytes) / (1 << 20)));
  if (now - w.lastPoll_ >= kPollInterval) {
    if (!w.busy_) w.busy_ = std::make_unique<vcl::TBusyState>();
    const bool cancel = w.busy_->CancelRequested();
    // Painting took its time: the next poll is an interval after it, and the time spent
    // painting counts as the statement's.
    w.lastPoll_ = Clock::now();
    if (cancel) return w.Stop(stops::Cancelled());
  }
  return 0;
}

int TStatementWatch::Stop(std::string reason) {
  stopReason_ = std::move(reason);
  return 1;
}

}  // namespace dao::engine
