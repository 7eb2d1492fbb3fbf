// TTimer.
#include "vcl/Timer.h"

#include "vcl/Forms.h"
#include "vcl/TypInfo.h"
#include "vcl/WidgetSet.h"

namespace vcl {

const TClassInfo& TTimer::StaticClass() {
  using C = TTimer;
  static const TClassInfo info("TTimer", &TComponent::StaticClass(),
                               {prop::Boolean<C>("Enabled", &C::Enabled, &C::SetEnabled),
                                prop::Integer<C, int>("Interval", &C::Interval, &C::SetInterval),
                                prop::Opaque("OnTimer", TTypeKind::tkMethod)});
  return info;
}

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
  peer_ = WidgetSet().CreateTimerPeer(*this);
  Apply();
}

TTimer::~TTimer() {
  // Stopped first, while the timer it was made for still exists.
  if (peer_) peer_->Stop();
  peer_.reset();
}

void TTimer::SetInterval(int v) {
  // A negative interval counts as 0, which Apply turns into a stop.
  interval_ = v < 0 ? 0 : v;
  Apply();
}

void TTimer::SetEnabled(bool v) {
  // Enabling a timer already enabled leaves its count running; Restart is the way to begin it
  // again.
  if (v == enabled_) return;
  enabled_ = v;
  Apply();
}

void TTimer::Restart() {
  enabled_ = true;
  Apply();
}

void TTimer::Apply() {
  if (!peer_) return;
  if (enabled_ && interval_ > 0)
    peer_->Start(interval_);
  else
    peer_->Stop();
}

void TTimer::Fire() {
  // Asked again at each tick, so one that arrives after disabling does nothing.
  if (!enabled_ || !OnTimer) return;
  // A copy: the handler may free the timer (and its event with it).
  const TNotifyEvent handler = OnTimer;
  // The copy is captured by reference and lives only until Fire returns.
  Dispatch([&handler, this] { handler(this); });
}

}  // namespace vcl
