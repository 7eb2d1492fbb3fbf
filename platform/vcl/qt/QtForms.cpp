// Peers of scrolling controls: the scroll box and the form (a top-level window).
//
// The control moves its children itself when it scrolls, as the classic library does, so
// the native side is a plain client widget between two scroll bars that only mirror the
// control's range and position.
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QIcon>
#include <QScrollBar>
#include <QWheelEvent>

#include "vcl/Forms.h"
#include "vcl/qt/QtGraphics.h"
#include "vcl/qt/QtPeer.h"
#include "vcl/qt/QtRegistration.h"

namespace vcl::qt {

namespace {

class TQtScrollingPeer;

// The outer widget of a scrolling control: it lays its parts out when it resizes and
// hands wheel turns that nothing inside took to the vertical scroll bar.
class TQtScrollFrame : public QFrame {
 public:
  explicit TQtScrollFrame(QWidget* parent = nullptr) : QFrame(parent) {}

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
};

class TQtScrollingPeer : public TQtControlPeer {
 public:
  TQtScrollingPeer(TScrollingWinControl& control, TQtScrollFrame* frame)
      : TQtControlPeer(control, frame), control_(control), frame_(frame) {
    client_ = new QWidget(frame);
    hbar_ = new QScrollBar(Qt::Horizontal, frame);
    vbar_ = new QScrollBar(Qt::Vertical, frame);
    for (QScrollBar* bar : {hbar_, vbar_}) {
      // Without this, using a bar could take the keyboard focus from the control the user is
      // working in.
      bar->setFocusPolicy(Qt::NoFocus);
      bar->hide();
    }
    // Passing this as the context object ends the connection when the peer is destroyed, so the
    // lambda cannot run on a dead peer.
    QObject::connect(hbar_, &QScrollBar::valueChanged, this,
                     [this](int v) { UserScrolled(control_.HorzScrollBar(), v); });
    QObject::connect(vbar_, &QScrollBar::valueChanged, this,
                     [this](int v) { UserScrolled(control_.VertScrollBar(), v); });
  }

  QWidget* ClientWidget() const override { return client_; }
  QScrollBar* VerticalBar() const { return vbar_; }

  // A hidden bar counts as zero wide or high. With a 200x100 contents area and only a 16-pixel
  // vertical bar, the client gets 184x100 and the bar starts at x 184. The clamps keep sizes from
  // going negative when the frame is smaller than its bars. Only geometry is set here; range and
  // page step come from Apply.
  void LayoutParts() {
    const QRect r = frame_->contentsRect();
    const bool showV = control_.VertScrollBar().IsScrollBarVisible();
    const bool showH = control_.HorzScrollBar().IsScrollBarVisible();
    const int vw = showV ? vbar_->sizeHint().width() : 0;
    const int hh = showH ? hbar_->sizeHint().height() : 0;
    client_->setGeometry(r.x(), r.y(), std::max(0, r.width() - vw), std::max(0, r.height() - hh));
    vbar_->setGeometry(r.x() + r.width() - vw, r.y(), vw, std::max(0, r.height() - hh));
    hbar_->setGeometry(r.x(), r.y() + r.height() - hh, std::max(0, r.width() - vw), hh);
    vbar_->setVisible(showV);
    hbar_->setVisible(showH);
  }

 protected:
  void Apply(TPeerChange what) override {
    if (what == TPeerChange::pcAll || what == TPeerChange::pcScroll ||
        what == TPeerChange::pcBounds || what == TPeerChange::pcStyle) {
      LayoutParts();
      MirrorBar(control_.HorzScrollBar(), *hbar_, client_->width());
      MirrorBar(control_.VertScrollBar(), *vbar_, client_->height());
    }
    // The content's extent is what a layout round the widget may want to know.
    if (what == TPeerChange::pcScroll) frame_->updateGeometry();
  }
  bool FillsBackground() const override { return true; }

 private:
  static void MirrorBar(const TControlScrollBar& bar, QScrollBar& native, int page) {
    // The range must be set before the value, as Qt clamps a value to the current range: with an
    // old maximum of 100, a position of 250 would end up as 100. Shrinking the range can itself
    // change the value and emit valueChanged, which UserScrolled has to filter out.
    native.setRange(0, std::max(0, bar.MaxPosition()));
    native.setPageStep(std::max(1, page));
    native.setSingleStep(std::max(1, bar.Increment()));
    native.setValue(bar.Position());
  }

  void UserScrolled(TControlScrollBar& bar, int value) {
    // Values set by MirrorBar come back through the signal and are not the user's doing. A value
    // the control already has needs no report either.
    if (Applying() || bar.Position() == value) return;
    Report([&bar, value] { bar.UserScroll(value); });
  }

  TScrollingWinControl& control_;
  TQtScrollFrame* frame_;
  QWidget* client_ = nullptr;
  QScrollBar* hbar_ = nullptr;
  QScrollBar* vbar_ = nullptr;
};

void TQtScrollFrame::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  // A resize that arrives while no scrolling peer is found gets the base handling alone.
  if (auto* peer = dynamic_cast<TQtScrollingPeer*>(TQtControlPeer::ForWidget(this)))
    peer->LayoutParts();
}

void TQtScrollFrame::wheelEvent(QWheelEvent* event) {
  auto* peer = dynamic_cast<TQtScrollingPeer*>(TQtControlPeer::ForWidget(this));
  if (peer != nullptr && peer->VerticalBar()->isVisible()) {
    QCoreApplication::sendEvent(peer->VerticalBar(), event);
    return;
  }
  // With no vertical bar showing, the base handler leaves the event ignored, so Qt offers it to
  // the parent and an enclosing scroll box can use it.
  QFrame::wheelEvent(event);
}

// ---- Scroll box -----------------------------------------------------------------------

class TQtScrollBoxPeer : public TQtScrollingPeer {
 public:
  explicit TQtScrollBoxPeer(TScrollBox& box)
      : TQtScrollingPeer(box, new TQtScrollFrame), box_(box) {}

 protected:
  void Apply(TPeerChange what) override {
    // The frame style goes before the base call because it changes the contents rectangle that
    // LayoutParts measures. The other way round, the client and bars would be placed for the old
    // border.
    if (what == TPeerChange::pcAll || what == TPeerChange::pcStyle) {
      auto* frame = static_cast<QFrame*>(Widget());
      if (box_.BorderStyle() == TBorderStyle::bsSingle)
        frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
      else
        frame->setFrameStyle(QFrame::NoFrame);
    }
    TQtScrollingPeer::Apply(what);
  }

 private:
  TScrollBox& box_;
};

// ---- Form -----------------------------------------------------------------------------

// The top-level window of a form: reports closing by the frame, activation, and moves and
// resizes made by the window system.
class TQtFormWindow : public TQtScrollFrame {
 public:
  // A form with a parent window is a plain child widget of it.
  explicit TQtFormWindow(QWidget* parentWindow) : TQtScrollFrame(parentWindow) {}

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
};

class TQtFormPeer : public TQtScrollingPeer {
 public:
  explicit TQtFormPeer(TCustomForm& form)
      : TQtScrollingPeer(form, new TQtFormWindow(static_cast<QWidget*>(form.ParentWindow()))),
        form_(form),
        host_(static_cast<QWidget*>(form.ParentWindow())) {
    Widget()->setAttribute(Qt::WA_DeleteOnClose, false);
    // Keys reach the window itself only while nothing inside it has the focus.
    WatchKeys(Widget());
    // A top-level window hears of the application's palette, font and style from Qt; a
    // part of another window follows that window's.
    if (host_ != nullptr)
      host_->installEventFilter(this);
    else
      Widget()->installEventFilter(this);
  }
  ~TQtFormPeer() override {
    if (!host_.isNull()) host_->removeEventFilter(this);
  }

  TCustomForm& Form() const { return form_; }
  bool Embedded() const { return host_ != nullptr; }
  void FollowLook() { FollowLookOf(form_); }

  void UserClosed() {
    Report([this] { form_.UserClose(); });
  }
  void UserActivated() {
    if (Applying()) return;
    // A part of another window is active while the focus is inside it.
    if (Embedded()) {
      QWidget* focus = QApplication::focusWidget();
      if (focus == nullptr || !Widget()->isAncestorOf(focus)) return;
    }
    Report([this] { form_.UserActivate(); });
  }
  // The window system placed or sized the window.
  void WindowGeometryChanged() {
    if (Applying() || Embedded()) return;
    const QRect frame = Widget()->frameGeometry();
    const QSize client = Widget()->size();
    const TRect border = WidgetSet().FormFrame();
    const int w = client.width() + border.Left + border.Right;
    const int h = client.height() + border.Top + border.Bottom;
    if (frame.x() == form_.Left() && frame.y() == form_.Top() && w == form_.Width() &&
        h == form_.Height())
      return;
    Report([this, frame, w, h] { form_.UserSetBounds(frame.x(), frame.y(), w, h); });
  }

  // The parent window has its new size (whoever resized it: a layout, a splitter, a dock,
  // code): the form takes it.
  void FollowHost() {
    if (!Embedded()) return;
    const QSize size = host_->size();
    Widget()->setGeometry(0, 0, size.width(), size.height());
    if (form_.Left() == 0 && form_.Top() == 0 && form_.Width() == size.width() &&
        form_.Height() == size.height())
      return;
    Report([this, size] { form_.UserSetBounds(0, 0, size.width(), size.height()); });
  }

 protected:
  void ApplyBounds() override {
    if (Embedded()) {
      // The form fills its parent window; bounds set in code give way to the window's size.
      FollowHost();
      return;
    }
    Widget()->move(form_.Left(), form_.Top());
    Widget()->resize(std::max(0, form_.ClientWidth()), std::max(0, form_.ClientHeight()));
  }
  void ApplyVisible() override {
    if (form_.Visible()) {
      Widget()->show();
      if (!Embedded()) Widget()->activateWindow();
    } else {
      Widget()->hide();
    }
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == host_ && host_ != nullptr) {
      switch (event->type()) {
        case QEvent::Resize:
          FollowHost();
          break;
        case QEvent::PaletteChange:
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::ApplicationPaletteChange:
        case QEvent::ApplicationFontChange:
          FollowLook();
          break;
        default:
          break;
      }
      return false;
    }
    if (watched == Widget() && !Embedded()) {
      switch (event->type()) {
        case QEvent::ApplicationPaletteChange:
        case QEvent::ApplicationFontChange:
          FollowLook();
          break;
        default:
          break;
      }
    }
    return TQtScrollingPeer::eventFilter(watched, event);
  }
  void Apply(TPeerChange what) override {
    if (what == TPeerChange::pcAll || what == TPeerChange::pcText)
      Widget()->setWindowTitle(ToQString(form_.Caption()));
    if (what == TPeerChange::pcAll || what == TPeerChange::pcGlyph)
      Widget()->setWindowIcon(form_.Icon().Empty() ? QIcon() : QIcon(ToQPixmap(form_.Icon())));
    TQtScrollingPeer::Apply(what);
  }

 private:
  TCustomForm& form_;
  QPointer<QWidget> host_;
};

// The cast needs the complete peer type, so the window's event handlers are defined after the peer
// class.
TQtFormPeer* FormPeerOf(QWidget* window) {
  return dynamic_cast<TQtFormPeer*>(TQtControlPeer::ForWidget(window));
}

void TQtFormWindow::closeEvent(QCloseEvent* event) {
  // The form decides what closing means (hide, free, or stay); the window never closes
  // by itself.
  event->ignore();
  // Keep this call last: the form may be freed as a result, and the window with it.
  if (TQtFormPeer* peer = FormPeerOf(this)) peer->UserClosed();
}

void TQtFormWindow::changeEvent(QEvent* event) {
  TQtScrollFrame::changeEvent(event);
  // Qt sends ActivationChange both when the window gains and when it loses activation; only the
  // gain is reported.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    if (TQtFormPeer* peer = FormPeerOf(this)) peer->UserActivated();
  }
}

void TQtFormWindow::moveEvent(QMoveEvent* event) {
  TQtScrollFrame::moveEvent(event);
  // Spontaneous events come from the window system. Moves made by ApplyBounds are the form's own
  // and need no answer.
  if (!event->spontaneous()) return;
  if (TQtFormPeer* peer = FormPeerOf(this)) peer->WindowGeometryChanged();
}

void TQtFormWindow::resizeEvent(QResizeEvent* event) {
  // The base call lays out the client and bars, so it has to run for every resize, including those
  // the program makes and that the next line drops.
  TQtScrollFrame::resizeEvent(event);
  if (!event->spontaneous()) return;
  if (TQtFormPeer* peer = FormPeerOf(this)) peer->WindowGeometryChanged();
}

}  // namespace

void FollowLookOf(TControl& control) {
  if (TQtControlPeer* peer = TQtControlPeer::Of(&control))
    peer->Changed(TPeerChange::pcFont);  // the font, and the palette with it
  if (auto* win = dynamic_cast<TWinControl*>(&control))
    for (int i = 0; i < win->ControlCount(); ++i) FollowLookOf(*win->Controls(i));
}

// The plain scrolling peer is given its frame here, while the scroll box and form peers create
// their own, the form's being a window that also handles closing and activation.
void RegisterFormsPeers(IWidgetSet& set) {
  set.RegisterPeer(TScrollingWinControl::StaticClass(), [](TControl& c) {
    return std::make_unique<TQtScrollingPeer>(static_cast<TScrollingWinControl&>(c),
                                              new TQtScrollFrame);
  });
  set.RegisterPeer(TScrollBox::StaticClass(), [](TControl& c) {
    return std::make_unique<TQtScrollBoxPeer>(static_cast<TScrollBox&>(c));
  });
  set.RegisterPeer(TCustomForm::StaticClass(), [](TControl& c) {
    return std::make_unique<TQtFormPeer>(static_cast<TCustomForm&>(c));
  });
}

}  // namespace vcl::qt
