// The peer base and the peers of plain controls (a TControl or TWinControl with no peer
// of its own kind: an empty widget that holds children).
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>

#include "vcl/qt/QtGraphics.h"
#include "vcl/qt/QtKeys.h"
#include "vcl/qt/QtPeer.h"
#include "vcl/qt/QtRegistration.h"

namespace vcl::qt {

namespace {

// Every live peer by its main widget, so a widget (or one inside it) finds its control.
QHash<const QWidget*, TQtControlPeer*>& PeersByWidget() {
  static QHash<const QWidget*, TQtControlPeer*> peers;
  return peers;
}

// The text before the "|" of a classic "short|long" hint.
QString ShortHint(const std::string& hint) {
  const auto bar = hint.find('|');
  return ToQString(bar == std::string::npos ? hint : hint.substr(0, bar));
}

void CollectTabOrder(const TWinControl& parent, std::vector<TWinControl*>& out) {
  for (TWinControl* child : parent.TabList()) {
    out.push_back(child);
    CollectTabOrder(*child, out);
  }
}

}  // namespace

TQtControlPeer::TQtControlPeer(TControl& control, QWidget* widget)
    : control_(control), widget_(widget) {
  PeersByWidget().insert(widget, this);
  PlaceInParent();
}

TQtControlPeer::~TQtControlPeer() {
  PeersByWidget().remove(widget_.data());
  QWidget* widget = widget_.data();
  if (widget == nullptr) return;
  // Nothing the widget does from here on may reach the control.
  QObject::disconnect(widget, nullptr, this, nullptr);
  for (QObject* child : widget->findChildren<QObject*>())
    QObject::disconnect(child, nullptr, this, nullptr);
  for (const auto& w : keyWidgets_)
    if (w) w->removeEventFilter(this);
  for (const auto& w : clickWidgets_)
    if (w) w->removeEventFilter(this);
  ReleaseFocus();
  widget->hide();
  // The peer may die inside one of the widget's own event handlers (a click handler that
  // frees its button); the widget goes once control is back in the event loop.
  widget->deleteLater();
}

TQtControlPeer* TQtControlPeer::Of(const TControl* control) {
  if (control == nullptr) return nullptr;
  return dynamic_cast<TQtControlPeer*>(control->Peer());
}

TQtControlPeer* TQtControlPeer::OwnerOf(const QWidget* widget) {
  const auto& peers = PeersByWidget();
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    auto it = peers.constFind(w);
    if (it != peers.constEnd()) return it.value();
  }
  return nullptr;
}

TQtControlPeer* TQtControlPeer::ForWidget(const QWidget* widget) {
  return PeersByWidget().value(widget, nullptr);
}

void TQtControlPeer::PlaceInParent() {
  TQtControlPeer* parentPeer = Of(control_.Parent());
  if (parentPeer != nullptr && parentPeer->ClientWidget() != nullptr) {
    widget_->setParent(parentPeer->ClientWidget());
  }
  widget_->hide();
  if (dynamic_cast<TGraphicControl*>(&control_) != nullptr) {
    // Graphic controls are drawn on their parent, under every windowed sibling.
    widget_->setFocusPolicy(Qt::NoFocus);
    widget_->lower();
  }
}

void TQtControlPeer::Changed(TPeerChange what) {
  if (widget_.isNull()) return;
  ApplyingScope scope(*this);
  ApplyCommon(what);
  Apply(what);
}

void TQtControlPeer::ApplyCommon(TPeerChange what) {
  const bool all = what == TPeerChange::pcAll;
  if (all) takesFocus_ = FocusWidget() != nullptr && FocusWidget()->focusPolicy() != Qt::NoFocus;
  if (all || what == TPeerChange::pcBounds) ApplyBounds();
  if (all || what == TPeerChange::pcEnabled) {
    if (!control_.Enabled()) ReleaseFocus();
    widget_->setEnabled(control_.Enabled());
  }
  if (all || what == TPeerChange::pcFont) widget_->setFont(ToQFont(control_.Font()));
  if (all || what == TPeerChange::pcFont || what == TPeerChange::pcColor) ApplyPalette();
  if (all || what == TPeerChange::pcHint)
    widget_->setToolTip(control_.ShowHint() ? ShortHint(control_.Hint()) : QString());
  if (all || what == TPeerChange::pcCursor) {
    if (control_.Cursor() == crDefault)
      widget_->unsetCursor();
    else
      widget_->setCursor(ToCursorShape(control_.Cursor()));
  }
  if ((all || what == TPeerChange::pcTabStop) && takesFocus_) {
    if (auto* win = dynamic_cast<TWinControl*>(&control_)) {
      FocusWidget()->setFocusPolicy(win->TabStop() ? Qt::StrongFocus : Qt::ClickFocus);
    }
  }
  if (what == TPeerChange::pcRepaint) widget_->update();
  // Visibility last, so a widget appears with its final state.
  if (all || what == TPeerChange::pcVisible) ApplyVisible();
}

void TQtControlPeer::ApplyBounds() {
  widget_->setGeometry(control_.Left(), control_.Top(), control_.Width(), control_.Height());
}

void TQtControlPeer::ApplyVisible() {
  if (!control_.Visible()) ReleaseFocus();
  widget_->setVisible(control_.Visible());
}

void TQtControlPeer::ReleaseFocus() {
  // Qt would hand the focus of a widget that code hides or disables to the next widget in
  // its own chain, and that control would hear of a focus change nobody made; the form
  // keeps its active control instead, as the classic library does.
  QWidget* focus = QApplication::focusWidget();
  if (focus != nullptr && (focus == widget_ || widget_->isAncestorOf(focus))) focus->clearFocus();
}

void TQtControlPeer::ApplyPalette() {
  QPalette palette = widget_->palette();
  const QColor text = ToQColor(control_.Font().Color());
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::WindowText, text);
    palette.setColor(group, QPalette::Text, text);
    palette.setColor(group, QPalette::ButtonText, text);
  }
  PaintColor(palette, ToQColor(control_.Color()));
  widget_->setPalette(palette);
  widget_->setAutoFillBackground(FillsBackground());
}

void TQtControlPeer::PaintColor(QPalette& palette, const QColor& color) const {
  palette.setColor(QPalette::Window, color);
}

bool TQtControlPeer::FillsBackground() const {
  return !IsSystemColor(control_.Color());
}

void TQtControlPeer::SetFocus() {
  QWidget* target = FocusWidget();
  if (target == nullptr) return;
  if (QWidget* window = target->window();
      window != nullptr && window->isVisible() && !window->isActiveWindow())
    window->activateWindow();
  target->setFocus(Qt::OtherFocusReason);
}

std::optional<TPoint> TQtControlPeer::ClientToScreen(TPoint p) const {
  const QWidget* client = ClientWidget();
  if (client == nullptr) return std::nullopt;
  const QPoint global = client->mapToGlobal(QPoint(p.X, p.Y));
  return TPoint{global.x(), global.y()};
}

bool TQtControlPeer::Report(const std::function<void()>& call, bool* peerAlive) {
  QPointer<TQtControlPeer> self(this);
  const bool ok = vcl::Dispatch(call);
  const bool alive = !self.isNull();
  if (peerAlive != nullptr) *peerAlive = alive;
  return ok && alive;
}

void TQtControlPeer::WatchKeys(QWidget* widget) {
  widget->installEventFilter(this);
  keyWidgets_.append(QPointer<QWidget>(widget));
}

void TQtControlPeer::WatchClicks(QWidget* widget) {
  widget->installEventFilter(this);
  clickWidgets_.append(QPointer<QWidget>(widget));
}

bool TQtControlPeer::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
      if (keyWidgets_.contains(QPointer<QWidget>(widget)))
        return FilterKey(widget, static_cast<QKeyEvent*>(event));
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
      if (clickWidgets_.contains(QPointer<QWidget>(widget))) return FilterClick(widget, event);
      break;
    default:
      break;
  }
  return false;
}

bool TQtControlPeer::FilterKey(QWidget* watched, QKeyEvent* event) {
  // A key that OnKeyDown changed is being handed to the widget: let it through.
  if (forwarding_) return false;
  // A key travels up from the focused widget to its parents; only its first stop counts.
  if (QWidget* focus = QApplication::focusWidget();
      focus != nullptr && focus != watched && watched->isAncestorOf(focus))
    return false;
  auto* win = dynamic_cast<TWinControl*>(&control_);
  if (win == nullptr) return false;
  const std::optional<Word> code = VirtualKeyOf(*event);
  if (!code) return false;
  Word key = *code;
  const TShiftState shift = ShiftStateOf(event->modifiers());
  bool pass = true;
  if (!Report([&] { pass = win->UserKeyDown(key, shift); })) return true;
  if (!pass) return true;
  // From here on the control handles the key OnKeyDown left, changed or not.
  if (key == VK_TAB && !shift.Contains(TShiftStateFlag::ssCtrl) &&
      !shift.Contains(TShiftStateFlag::ssAlt)) {
    const bool backwards = shift.Contains(TShiftStateFlag::ssShift) ||
                           (key == *code && event->key() == Qt::Key_Backtab);
    SelectNextControl(*win, !backwards);
    return true;
  }
  if (HandleKey(event, key)) return true;
  if (key == *code) return false;
  const int qtKey = QtKeyOf(key);
  if (qtKey == 0) return true;
  QKeyEvent changed(QEvent::KeyPress, qtKey, event->modifiers(), TextOfKey(key, shift),
                    event->isAutoRepeat());
  QPointer<TQtControlPeer> self(this);
  forwarding_ = true;
  QCoreApplication::sendEvent(watched, &changed);
  if (!self.isNull()) forwarding_ = false;
  return true;
}

bool TQtControlPeer::FilterClick(QWidget* watched, QEvent* event) {
  auto* mouse = static_cast<QMouseEvent*>(event);
  if (mouse->button() != Qt::LeftButton) return false;
  if (event->type() == QEvent::MouseButtonPress) {
    pressed_ = true;
    return false;
  }
  const bool wasPressed = pressed_;
  pressed_ = false;
  if (wasPressed && watched->rect().contains(mouse->position().toPoint())) {
    Report([this] { control_.UserClick(); });
    return true;
  }
  return false;
}

bool SelectNextControl(TWinControl& from, bool forward) {
  TCustomForm* form = GetParentForm(&from);
  if (form == nullptr) return false;
  // From the form itself (nothing inside has the focus): go on from its active control.
  if (&from == form && form->ActiveControl() != nullptr && form->ActiveControl() != form)
    return SelectNextControl(*form->ActiveControl(), forward);
  std::vector<TWinControl*> order;
  CollectTabOrder(*form, order);
  if (order.empty()) return false;
  const int count = static_cast<int>(order.size());
  int start = -1;
  for (int i = 0; i < count; ++i)
    if (order[static_cast<size_t>(i)] == &from) start = i;
  if (start < 0) start = forward ? -1 : count;
  for (int step = 1; step <= count; ++step) {
    const int i = ((start + (forward ? step : -step)) % count + count) % count;
    TWinControl* candidate = order[static_cast<size_t>(i)];
    if (candidate == &from || !candidate->TabStop() || !candidate->CanFocus()) continue;
    TQtControlPeer* peer = TQtControlPeer::Of(candidate);
    if (peer == nullptr || peer->FocusWidget() == nullptr) continue;
    peer->FocusWidget()->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }
  return false;
}

// ---- Plain controls -----------------------------------------------------------------------

namespace {

class TQtPlainPeer : public TQtControlPeer {
 public:
  explicit TQtPlainPeer(TControl& control) : TQtControlPeer(control, new QWidget) {}
};

}  // namespace

void RegisterControlsPeers(IWidgetSet& set) {
  set.RegisterPeer(TControl::StaticClass(),
                   [](TControl& c) { return std::make_unique<TQtPlainPeer>(c); });
}

}  // namespace vcl::qt
