// The Qt widget set: the registry of peers, the event loop, the start-up, and the focus
// reports that keep the forms' active controls in step with Qt's focus.
#include "vcl/qt/QtWidgetSet.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>

#include "vcl/Forms.h"
#include "vcl/Timer.h"
#include "vcl/qt/QtLanguage.h"
#include "vcl/qt/QtPeer.h"
#include "vcl/qt/QtRegistration.h"

namespace vcl::qt {

namespace {

// While long work holds the busy state, the person's input goes no further than this
// filter on the application: Escape is noted, the rest is dropped. Painting, resizing and
// timers go on as usual.
class TBusyInputFilter : public QObject {
 public:
  bool EscapePressed = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    (void)watched;
    switch (event->type()) {
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) EscapePressed = true;
        return true;
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::InputMethod:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::TabletPress:
      case QEvent::TabletMove:
      case QEvent::TabletRelease:
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
      case QEvent::Close:
        return true;
      default:
        return false;
    }
  }
};

class TQtWidgetSet : public IWidgetSet {
 public:
  TQtWidgetSet() {
    RegisterControlsPeers(*this);
    RegisterFormsPeers(*this);
    RegisterStdCtrlsPeers(*this);
    RegisterButtonsPeers(*this);
    RegisterComCtrlsPeers(*this);
    RegisterExtCtrlsPeers(*this);
    RegisterSuggestionListPeer(*this);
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
  void BeginBusy() override {
    if (QCoreApplication::instance() == nullptr) return;
    busyFilter_ = std::make_unique<TBusyInputFilter>();
    QCoreApplication::instance()->installEventFilter(busyFilter_.get());
  }
  void EndBusy() override {
    if (busyFilter_ == nullptr) return;
    if (QCoreApplication::instance() != nullptr)
      QCoreApplication::instance()->removeEventFilter(busyFilter_.get());
    busyFilter_.reset();
  }
  bool HandleBusyEvents() override {
    if (busyFilter_ == nullptr) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return busyFilter_ != nullptr && busyFilter_->EscapePressed;
  }
  std::unique_ptr<ITimerPeer> CreateTimerPeer(TTimer& Timer) override {
    if (QCoreApplication::instance() == nullptr) return IWidgetSet::CreateTimerPeer(Timer);
    return CreateQtTimerPeer(Timer);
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

 private:
  std::unique_ptr<TBusyInputFilter> busyFilter_;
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

QPointer<QWidget>& LastFocus() {
  static QPointer<QWidget> widget;
  return widget;
}

// The form that a widget is part of, when that form is part of another window.
TCustomForm* EmbeddedFormOf(QWidget* widget) {
  TQtControlPeer* peer = widget != nullptr ? TQtControlPeer::OwnerOf(widget) : nullptr;
  if (peer == nullptr) return nullptr;
  TCustomForm* form = GetParentForm(&peer->Control());
  return form != nullptr && form->ParentWindow() != nullptr ? form : nullptr;
}

// The focus left a form that is part of another window for a widget outside it: the form's
// active control is left.
void FocusLeft(QWidget* old, QWidget* now) {
  TCustomForm* form = EmbeddedFormOf(old);
  if (form == nullptr || form->IsDestroying() || EmbeddedFormOf(now) == form) return;
  // The window lost the focus, or a pop-up menu or another window took it: the form keeps
  // its control, as a window of its own does.
  if (now == nullptr || old == nullptr || now->window() != old->window()) return;
  TQtControlPeer* formPeer = TQtControlPeer::Of(form);
  QPointer<TQtControlPeer> alive(formPeer);
  Dispatch([form] { form->UserLeave(); },
           [form, alive]() -> TCustomForm* { return alive.isNull() ? nullptr : form; });
}

// Qt moved the focus (a click, the Tab key, a window activated): the control that owns
// the new focus widget hears of it, unless it already has the focus.
void FocusMoved(QWidget* now) {
  if (now == nullptr) return;
  TQtControlPeer* peer = TQtControlPeer::OwnerOf(now);
  if (peer == nullptr) return;
  // A graphic control that holds the focus (a tool bar's button) holds it for its parent.
  TControl* owner = &peer->Control();
  while (owner != nullptr && dynamic_cast<TWinControl*>(owner) == nullptr) owner = owner->Parent();
  auto* control = dynamic_cast<TWinControl*>(owner);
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
  state.focusConnection =
      QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget* old, QWidget* now) {
        LastFocus() = now;
        FocusLeft(old, now);
        FocusMoved(now);
      });
  SetWidgetSet(&TheWidgetSet());
  SetServices(&QtServices());
  StartFollowingLanguage();
  state.started = true;
}

void StopQtWidgetSet() {
  TStartState& state = State();
  if (!state.started) return;
  QObject::disconnect(state.focusConnection);
  StopFollowingLanguage();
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

QWidget* PreviousFocusWidget() {
  return LastFocus().data();
}

QWidget* NativeWidget(const TControl* control) {
  TQtControlPeer* peer = TQtControlPeer::Of(control);
  return peer != nullptr ? peer->Widget() : nullptr;
}

}  // namespace vcl::qt
