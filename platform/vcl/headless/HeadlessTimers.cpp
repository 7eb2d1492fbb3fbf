// The headless widget set's timers: counting, until a test fires them.
#include <algorithm>
#include <vector>

#include "vcl/Timer.h"
#include "vcl/headless/HeadlessWidgetSet.h"

namespace vcl::headless {

namespace {

class THeadlessTimerPeer;

// The timers counting now, in the order they started.
std::vector<THeadlessTimerPeer*>& Counting() {
  static std::vector<THeadlessTimerPeer*> timers;
  return timers;
}

class THeadlessTimerPeer : public ITimerPeer {
 public:
  explicit THeadlessTimerPeer(TTimer& timer) : timer_(timer) {}
  ~THeadlessTimerPeer() override { Stop(); }
  void Start(int /*Milliseconds*/) override {
    Stop();
    Counting().push_back(this);
  }
  void Stop() override {
    auto& all = Counting();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
  }
  TTimer& Timer() const { return timer_; }

 private:
  TTimer& timer_;
};

}  // namespace

std::unique_ptr<ITimerPeer> CreateTimerPeer(TTimer& timer) {
  return std::make_unique<THeadlessTimerPeer>(timer);
}

int FireTimers() {
  // A handler may stop, start or free timers: run those counting now, each while it is
  // still there.
  const std::vector<THeadlessTimerPeer*> due = Counting();
  int ran = 0;
  for (THeadlessTimerPeer* peer : due) {
    const auto& now = Counting();
    if (std::find(now.begin(), now.end(), peer) == now.end()) continue;
    peer->Timer().Fire();
    ++ran;
  }
  return ran;
}

int TimersCounting() {
  return static_cast<int>(Counting().size());
}

}  // namespace vcl::headless
