// The Qt widget set: the registry of peers, the event loop, the start-up, and the focus
// reports that keep the forms' active controls in step with Qt's focus.
#include "vcl/qt/QtWidgetSet.h"

#include <QApplication>
#include <QScreen>

#include "vcl/Forms.h"
#include "vcl/qt/QtPeer.h"
#include "vcl/qt/QtRegistration.h"

namespace vcl::qt {

namespace {

class TQtWidgetSet : public IWidgetSet {
 public:
  TQtWidgetSet() {
    RegisterControlsPeers(*this);
    RegisterFormsPeers(*this);
    RegisterStdCtrlsPeers(*this);
    RegisterButtonsPeers(*this);
    RegisterComCtrlsPeers(*this);
    RegisterExtCtrlsPeers(*this);
  }

  std::string Name() const override { return "qt"; }

  void Run() override {
    if (QCoreApplication::instance() == nullptr || Application().Terminated()) return;
    QApplication::exec();
  }
  void Quit() override {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::exit(0);
  }
  void ProcessMessages() override {
    if (QCoreApplication::instance() == nullptr) return;
    // Widgets of freed controls go when Qt deems it safe: never flush those deletions
    // by hand here, since the caller may be inside one of those widgets' own handlers.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  TPoint ScreenSize() const override {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return IWidgetSet::ScreenSize();
    const QRect area = screen->availableGeometry();
    return TPoint{area.width(), area.height()};
  }
  // The window system draws its frame outside the window's contents, so a form's Width
  // and Height are the size of its contents.
  TRect FormFrame() const override { return TRect{}; }
};

TQtWidgetSet& TheWidgetSet() {
  static TQtWidgetSet set;
  return set;
}

struct TStartState {
  bool started = false;
  QApplication* ownApp = nullptr;
  QMetaObject::Connection focusConnection;
};

TStartState& State() {
  static TStartState state;
  return state;
}

// Qt moved the focus (a click, the Tab key, a window activated): the control that owns
// the new focus widget hears of it, unless it already has the focus.
void FocusMoved(QWidget* now) {
  if (now == nullptr) return;
  TQtControlPeer* peer = TQtControlPeer::OwnerOf(now);
  if (peer == nullptr) return;
  auto* control = dynamic_cast<TWinControl*>(&peer->Control());
  if (control == nullptr || dynamic_cast<TCustomForm*>(control) != nullptr) return;
  if (control->IsDestroying() || GetParentForm(control) == nullptr) return;
  if (control->Focused()) return;
  Dispatch([control] { control->UserFocus(); });
}

}  // namespace

IWidgetSet& QtWidgetSet() {
  return TheWidgetSet();
}

void RegisterQtPeer(const TClassInfo& controlClass, TPeerFactory factory) {
  TheWidgetSet().RegisterPeer(controlClass, std::move(factory));
}

void StartQtWidgetSet(int& argc, char** argv) {
  TStartState& state = State();
  if (state.started) return;
  if (QCoreApplication::instance() == nullptr) state.ownApp = new QApplication(argc, argv);
  // Closing a window is the form's decision; the application ends when the main form
  // closes, not when Qt sees no window left.
  QApplication::setQuitOnLastWindowClosed(false);
  state.focusConnection = QObject::connect(qApp, &QApplication::focusChanged, qApp,
                                           [](QWidget* /*old*/, QWidget* now) { FocusMoved(now); });
  SetWidgetSet(&TheWidgetSet());
  SetServices(&QtServices());
  state.started = true;
}

void StopQtWidgetSet() {
  TStartState& state = State();
  if (!state.started) return;
  QObject::disconnect(state.focusConnection);
  SetServices(nullptr);
  SetWidgetSet(nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  delete state.ownApp;
  state.ownApp = nullptr;
  state.started = false;
}

bool QtWidgetSetStarted() {
  return State().started;
}

QWidget* NativeWidget(const TControl* control) {
  TQtControlPeer* peer = TQtControlPeer::Of(control);
  return peer != nullptr ? peer->Widget() : nullptr;
}

}  // namespace vcl::qt
