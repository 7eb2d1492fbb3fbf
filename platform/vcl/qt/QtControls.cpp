// The peer base and the peers of plain controls (a TControl or TWinControl with no peer
// of its own kind: an empty widget that holds children).
#include <utility>

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QFocusEvent>

#include "vcl/qt/QtGraphics.h"
#include "vcl/qt/QtKeys.h"
#include "vcl/qt/QtPeer.h"
#include "vcl/qt/QtRegistration.h"
#include "vcl/qt/QtWidgetSet.h"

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
  if (all || what == TPeerChange::pcAccessible) ApplyAccessible();
  if (all) TakeAwaitedBuddies(control_, widget_.data());
  // Visibility last, so a widget appears with its final state.
  if (all || what == TPeerChange::pcVisible) ApplyVisible();
}

void TQtControlPeer::ApplyBounds() {
  const QRect bounds(control_.Left(), control_.Top(), control_.Width(), control_.Height());
  const bool moved = widget_->geometry() != bounds;
  widget_->setGeometry(bounds);
  // Qt reports no move of a child widget to a screen reader; a new layout of the panel's
  // fields moves many.
  if (moved && QAccessible::isActive() && widget_->isVisible()) {
    QAccessibleEvent event(widget_.data(), QAccessible::LocationChanged);
    QAccessible::updateAccessibility(&event);
  }
}

void TQtControlPeer::ApplyAccessible() {
  QWidget* target = FocusWidget() != nullptr ? FocusWidget() : widget_.data();
  const QString name = ToQString(control_.AccessibleName());
  if (target->accessibleName() != name) target->setAccessibleName(name);
  const QString description = ToQString(control_.AccessibleDescription());
  if (target->accessibleDescription() != description) target->setAccessibleDescription(description);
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
  // System colours come from the palette of the window round the form, as it is now: a
  // palette changed later (a dark theme) is applied again (FollowLookOf).
  const QPalette base = BasePaletteOf(control_);
  const QColor text = ToQColor(control_.Font().Color(), base);
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::WindowText, text);
    palette.setColor(group, QPalette::Text, text);
    palette.setColor(group, QPalette::ButtonText, text);
  }
  PaintColor(palette, ToQColor(control_.Color(), base));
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
  // Errors and the end of the handling go to the control's form, while it is there (its
  // peer goes before it does).
  TCustomForm* form = GetParentForm(&control_);
  QPointer<TQtControlPeer> formPeer(Of(form));
  const bool ok = vcl::Dispatch(
      call, [form, formPeer]() -> TCustomForm* { return formPeer.isNull() ? nullptr : form; });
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
    case QEvent::FocusIn:
      if (keyWidgets_.contains(QPointer<QWidget>(widget)))
        FilterTabIn(widget, static_cast<QFocusEvent*>(event));
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
      if (clickWidgets_.contains(QPointer<QWidget>(widget))) return FilterClick(widget, event);
      break;
    case QEvent::ContextMenu:
      if (static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard &&
          keyWidgets_.contains(QPointer<QWidget>(widget)))
        return FilterKeyboardMenu(widget);
      break;
    default:
      break;
  }
  return false;
}

namespace {

// A key or request travels up from the focused widget to its parents; only its first stop
// counts.
bool FirstStop(const QWidget* watched) {
  const QWidget* focus = QApplication::focusWidget();
  return focus == nullptr || focus == watched || !watched->isAncestorOf(focus);
}

// Shift+F10 asks for a control's menu as the Menu key does.
bool AsksForMenu(const QKeyEvent& event) {
  return event.key() == Qt::Key_Menu ||
         (event.key() == Qt::Key_F10 &&
          (event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) ==
              Qt::ShiftModifier);
}

}  // namespace

bool TQtControlPeer::FilterKey(QWidget* watched, QKeyEvent* event) {
  // A key that OnKeyDown changed is being handed to the widget: let it through.
  if (forwarding_) return false;
  if (!FirstStop(watched)) return false;
  auto* win = dynamic_cast<TWinControl*>(&control_);
  if (win == nullptr) return false;
  const std::optional<Word> code = VirtualKeyOf(*event);
  if (!code) return false;
  const bool menuKey = AsksForMenu(*event);
  // The window system's request for the menu came first and went to the control as this
  // key: the key itself is done.
  const bool answered = std::exchange(menuRequestAnswered_, false);
  menuKeyTaken_ = false;
  if (menuKey && answered) return menuRequestTaken_;
  Word key = *code;
  const TShiftState shift = ShiftStateOf(event->modifiers());
  bool pass = true;
  QPointer<TQtControlPeer> alive(this);
  menuKeyHandling_ = menuKey;
  const bool reported = Report([&] { pass = win->UserKeyDown(key, shift); });
  if (alive.isNull()) return true;
  menuKeyHandling_ = false;
  if (menuKey) menuKeyTaken_ = !reported || !pass || key != *code;
  if (!reported || !pass) return true;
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

void TQtControlPeer::FilterTabIn(QWidget* watched, QFocusEvent* event) {
  // Tab from a widget outside a form that is part of another window enters the form at its
  // first control in tab order (Shift+Tab at its last), whatever order Qt's chain has.
  const Qt::FocusReason reason = event->reason();
  if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) return;
  TCustomForm* form = GetParentForm(&control_);
  if (form == nullptr || form->ParentWindow() == nullptr) return;
  QWidget* formWindow = NativeWidget(form);
  QWidget* before = PreviousFocusWidget();
  if (formWindow == nullptr || (before != nullptr && formWindow->isAncestorOf(before))) return;
  (void)watched;
  SelectFirstControl(*form, reason == Qt::TabFocusReason);
}

// The window system asks for the focused widget's own menu when the Menu key (or Shift+F10)
// goes down, before or after it delivers the key. While the control handles that key, or
// once it took it, the request is done. A request that comes first is the key for the
// control: OnKeyDown sees the Menu key once, whichever comes first, and a control that
// takes it keeps the widget's own menu from showing.
bool TQtControlPeer::FilterKeyboardMenu(QWidget* watched) {
  if (!FirstStop(watched)) return false;
  if (menuKeyHandling_) return true;
  if (std::exchange(menuKeyTaken_, false)) return true;
  auto* win = dynamic_cast<TWinControl*>(&control_);
  if (win == nullptr) return false;
  Word key = VK_APPS;
  bool pass = true;
  QPointer<TQtControlPeer> alive(this);
  menuKeyHandling_ = true;
  const bool reported = Report([&] { pass = win->UserKeyDown(key, TShiftState{}); });
  if (alive.isNull()) return true;
  menuKeyHandling_ = false;
  menuRequestAnswered_ = true;
  menuRequestTaken_ = !reported || !pass || key != VK_APPS;
  return menuRequestTaken_;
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

namespace {

bool TakesTabFocus(const TWinControl& candidate) {
  if (!candidate.TabStop() || !candidate.CanFocus()) return false;
  TQtControlPeer* peer = TQtControlPeer::Of(&candidate);
  return peer != nullptr && peer->FocusWidget() != nullptr;
}

void FocusByTab(TWinControl& control, bool forward) {
  TQtControlPeer::Of(&control)->FocusWidget()->setFocus(forward ? Qt::TabFocusReason
                                                                : Qt::BacktabFocusReason);
}

// The next (previous) widget of the window's focus chain after the form's window that takes
// the focus by Tab and is no part of the form, as Qt's own Tab would find it; nullptr when
// the form is all the window has.
QWidget* NextOutside(QWidget* formWindow, bool forward) {
  QWidget* w = formWindow;
  for (int guard = 0; guard < 100000; ++guard) {
    w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
    if (w == nullptr || w == formWindow) return nullptr;
    if (formWindow->isAncestorOf(w) || w->isAncestorOf(formWindow)) continue;
    if ((w->focusPolicy() & Qt::TabFocus) == 0 || !w->isEnabled() || w->focusProxy() != nullptr)
      continue;
    if (!w->isVisibleTo(w->window())) continue;
    return w;
  }
  return nullptr;
}

}  // namespace

QWidget* HostWindowOf(const TControl* control) {
  const TCustomForm* form = GetParentForm(control);
  return form != nullptr ? static_cast<QWidget*>(form->ParentWindow()) : nullptr;
}

QPalette BasePaletteOf(const TControl& control) {
  if (QWidget* host = HostWindowOf(&control)) return host->palette();
  return QApplication::palette();
}

bool SelectFirstControl(TCustomForm& form, bool forward) {
  std::vector<TWinControl*> order;
  CollectTabOrder(form, order);
  const int count = static_cast<int>(order.size());
  for (int step = 0; step < count; ++step) {
    TWinControl* candidate = order[static_cast<size_t>(forward ? step : count - 1 - step)];
    if (!TakesTabFocus(*candidate)) continue;
    FocusByTab(*candidate, forward);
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
  // A part of another window hands the focus on to that window past its last control
  // (its first, backwards); a window of its own goes round.
  QWidget* formWindow = form->ParentWindow() != nullptr ? NativeWidget(form) : nullptr;
  for (int step = 1; step <= count; ++step) {
    const int at = start + (forward ? step : -step);
    if (formWindow != nullptr && (at >= count || at < 0)) {
      if (QWidget* outside = NextOutside(formWindow, forward)) {
        outside->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
      }
      formWindow = nullptr;  // nothing outside: go round after all
    }
    const int i = (at % count + count) % count;
    TWinControl* candidate = order[static_cast<size_t>(i)];
    if (candidate == &from || !TakesTabFocus(*candidate)) continue;
    FocusByTab(*candidate, forward);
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
