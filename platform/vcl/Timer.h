#pragma once
// TTimer: a component that runs OnTimer each time Interval milliseconds have passed while
// it is enabled, from the event loop of the widget set (WidgetSet.h makes its native
// timer). OnTimer runs through the dispatch point (Forms.h), so an error in it reaches
// the application's error box, and while long work holds the busy state it does not run
// (the timer comes round again). The headless widget set has no clock: its timers run
// when a test says so (headless::FireTimers).
#include <memory>

#include "vcl/Classes.h"

#include <Quaerix/VclExport.h>

namespace vcl {

// The native side of one timer.
class QUAERIX_VCL_EXPORT ITimerPeer {
 public:
  virtual ~ITimerPeer() = default;
  // Counts Milliseconds from now and then fires the timer, again and again until Stop.
  virtual void Start(int Milliseconds) = 0;
  virtual void Stop() = 0;
};

class QUAERIX_VCL_EXPORT TTimer : public TComponent {
  VCL_CLASS(TTimer)
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;

  // Milliseconds, 1000 by default; a change starts the count afresh. 0 stops the timer.
  int Interval() const { return interval_; }
  void SetInterval(int v);
  // True by default, as the classic timer; enabling starts the count from now.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  // Counts the interval afresh from now (and enables the timer).
  void Restart();

  TNotifyEvent OnTimer;

  // The widget set's timer says the interval has passed.
  void Fire();

 private:
  void Apply();
  int interval_ = 1000;
  bool enabled_ = true;
  std::unique_ptr<ITimerPeer> peer_;
};

}  // namespace vcl
