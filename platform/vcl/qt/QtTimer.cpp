// The Qt widget set's timers: a QTimer each, firing the timer from Qt's event loop.
#include <QCoreApplication>
#include <QTimer>

#include "vcl/Timer.h"
#include "vcl/qt/QtRegistration.h"

namespace vcl::qt {

namespace {

class TQtTimerPeer : public ITimerPeer {
 public:
  explicit TQtTimerPeer(TTimer& timer) {
    QObject::connect(&native_, &QTimer::timeout, &native_, [&timer] { timer.Fire(); });
  }
  ~TQtTimerPeer() override { QObject::disconnect(&native_, nullptr, nullptr, nullptr); }
  void Start(int Milliseconds) override { native_.start(Milliseconds); }
  void Stop() override { native_.stop(); }

 private:
  QTimer native_;
};

}  // namespace

std::unique_ptr<ITimerPeer> CreateQtTimerPeer(TTimer& timer) {
  return std::make_unique<TQtTimerPeer>(timer);
}

}  // namespace vcl::qt
