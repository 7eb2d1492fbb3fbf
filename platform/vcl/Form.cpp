// TCustomForm and TForm: showing, closing, placing, and the focus inside the form.
#include <algorithm>
#include <functional>

#include "vcl/Forms.h"
#include "vcl/TypInfo.h"

namespace vcl {

// The names stand in the order of TPosition's enumerators, so entry 4 is poScreenCenter; a new
// enumerator needs its name at the same place.
const std::vector<std::string>& PositionNames() {
  static const std::vector<std::string> names = {"poDesigned", "poDefault", "poDefaultPosOnly",
                                                 "poDefaultSizeOnly", "poScreenCenter"};
  return names;
}

const TClassInfo& TCustomForm::StaticClass() {
  using C = TCustomForm;
  static const TClassInfo info(
      "TCustomForm", &TScrollingWinControl::StaticClass(),
      {prop::String<C>("Caption", &C::Caption, &C::SetCaption),
       prop::Enum<C, TPosition>("Position", PositionNames(), &C::Position, &C::SetPosition),
       prop::Integer<C, int>("ClientWidth", &C::ClientWidth, &C::SetClientWidth),
       prop::Integer<C, int>("ClientHeight", &C::ClientHeight, &C::SetClientHeight),
       prop::Opaque("OnCreate", TTypeKind::tkMethod), prop::Opaque("OnShow", TTypeKind::tkMethod),
       prop::Opaque("OnClose", TTypeKind::tkMethod)});
  return info;
}

const TClassInfo& TForm::StaticClass() {
  static const TClassInfo info("TForm", &TCustomForm::StaticClass());
  return info;
}

TCustomForm::TCustomForm(TComponent* AOwner)
    : TScrollingWinControl(AOwner), icon_(std::make_unique<TBitmap>()) {
  // Icon() hands out the bitmap for changes in place, so the form learns of them only through this
  // callback.
  icon_->OnChange = [this](TObject*) { NotifyPeer(TPeerChange::pcGlyph); };
  // A form starts hidden: SetVisible returns early when nothing changes, so a form that began
  // visible would never get its windows made by Show.
  TControl::SetVisible(false);
  SetParentFont(false);
  SetBounds(0, 0, 400, 300);
  Screen().AddForm(this);
}

TCustomForm::~TCustomForm() {
  icon_->OnChange = nullptr;
  // Plain assignments instead of FocusControl, so no OnExit handler runs while the form is being
  // destroyed.
  activeControl_ = nullptr;
  entered_ = false;
  Screen().RemoveForm(this);
}

void TCustomForm::SetIcon(const TBitmap& b) {
  // The cast only satisfies Assign's signature. Assign reads the source and copies its pixels, and
  // the form keeps its own bitmap with its OnChange.
  icon_->Assign(const_cast<TBitmap*>(&b));
}

int TCustomForm::ClientWidth() const {
  const TRect frame = WidgetSet().FormFrame();
  // The frame's sides are thicknesses: with 4 on the left and right, a width of 400 leaves 392,
  // and a width of 6 gives 0 instead of -2.
  return std::max(0, Width() - frame.Left - frame.Right);
}

int TCustomForm::ClientHeight() const {
  const TRect frame = WidgetSet().FormFrame();
  return std::max(0, Height() - frame.Top - frame.Bottom);
}

void TCustomForm::DoCreate() {
  if (created_) return;
  // Set before the handler runs, so a handler that calls DoCreate again does not start itself a
  // second time.
  created_ = true;
  if (OnCreate) OnCreate(this);
}

void TCustomForm::Show() {
  SetVisible(true);
  // A part of another window becomes the active form when the focus goes into it.
  if (parentWindow_ == nullptr) Screen().SetActiveForm(this);
}

void TCustomForm::SetParentWindow(void* window) {
  if (window == parentWindow_) return;
  const bool hadPeers = HasPeer();
  if (hadPeers) {
    // The focus is cleared while the native windows still exist, so OnExit runs before they go.
    FocusControl(nullptr, false);
    DestroyPeerTree();
  }
  parentWindow_ = window;
  if (hadPeers) CreatePeerTree();
}

void TCustomForm::UserLeave() {
  if (!entered_ || activeControl_ == nullptr) return;
  TWinControl* left = activeControl_;
  // The state is settled before the exit handler runs. With entered_ off and activeControl_ kept,
  // the next FocusControl on the same control runs OnEnter again.
  entered_ = false;
  if (Screen().ActiveForm() == this) Screen().SetActiveForm(nullptr);
  left->DoExit();
}

void TCustomForm::SetVisible(bool v) {
  if (v == Visible()) return;
  if (v) {
    HandleNeeded();
    if (!placed_) {
      // The first showing uses up the placement whatever the position is, so later showings keep
      // the place the form then has. Centring 400 x 300 on a 1920 x 1080 screen gives (760, 390).
      placed_ = true;
      if (position_ == TPosition::poScreenCenter)
        SetBounds((Screen().Width() - Width()) / 2, (Screen().Height() - Height()) / 2, Width(),
                  Height());
    }
  }
  TControl::SetVisible(v);
}

void TCustomForm::VisibleChanged() {
  TScrollingWinControl::VisibleChanged();
  if (Visible()) {
    if (parentWindow_ == nullptr) Screen().SetActiveForm(this);
    if (OnShow) OnShow(this);
    if (!Visible()) return;  // the handler closed it again
    // A part of another window takes no focus when it shows: the control that Tab or a
    // click will enter waits as the active control.
    auto focusOnShow = [this](TWinControl* c) {
      if (parentWindow_ == nullptr) {
        FocusControl(c, true);
      } else {
        activeControl_ = c;
        entered_ = false;
      }
    };
    // The remembered control, or the first one in tab order that can take the focus.
    if (activeControl_ != nullptr && activeControl_->CanFocus()) {
      TWinControl* c = activeControl_;
      // Without this, a form hidden while its control was entered would take FocusControl's
      // shortcut for an unchanged focus, and OnEnter would not run on reopening.
      entered_ = false;
      focusOnShow(c);
      return;
    }
    // The entered control cannot take the focus now; it stays the active one and no other is
    // looked for.
    if (entered_) return;
    // Depth first in tab order: a control is tried before its children. A panel that is no tab
    // stop is still searched, but a hidden or disabled one is skipped with all it holds.
    std::function<TWinControl*(const TWinControl*)> first =
        [&](const TWinControl* parent) -> TWinControl* {
      for (TWinControl* c : parent->TabList()) {
        if (c->TabStop() && c->CanFocus()) return c;
        if (c->Visible() && c->Enabled())
          if (TWinControl* inner = first(c)) return inner;
      }
      return nullptr;
    };
    if (TWinControl* c = first(this)) focusOnShow(c);
  } else {
    // activeControl_ is left alone, so the next showing returns to the same control.
    if (OnHide) OnHide(this);
    if (Screen().ActiveForm() == this) Screen().SetActiveForm(nullptr);
  }
}

void TCustomForm::Close() {
  TCloseAction action = TCloseAction::caHide;
  if (OnClose) OnClose(this, action);
  if (action == TCloseAction::caNone) return;
  // For the main form every action but caNone hides it and ends the application; even caFree does
  // not queue it for release here.
  if (Application().MainForm() == this) {
    SetVisible(false);
    Application().Terminate();
    return;
  }
  if (action == TCloseAction::caHide || action == TCloseAction::caMinimize) {
    SetVisible(false);
  } else if (action == TCloseAction::caFree) {
    SetVisible(false);
    // Release only queues the form, because OnClose or another handler of this form may still be
    // running further up the call stack.
    Release();
  }
}

void TCustomForm::Release() {
  Application().QueueRelease(this);
}

void TCustomForm::SetActiveControl(TWinControl* control) {
  if (control != nullptr && GetParentForm(control) != this)
    throw EInvalidOperation(vcl::Text(msg::InvalidPropertyValue));
  if (control == activeControl_) return;
  if (control != nullptr && Visible()) {
    control->SetFocus();
    return;
  }
  // Clearing an entered control goes through FocusControl so that its OnExit runs; the plain
  // assignment below fires no events.
  if (control == nullptr && entered_ && activeControl_ != nullptr) {
    FocusControl(nullptr, false);
    return;
  }
  activeControl_ = control;
  entered_ = false;
}

void TCustomForm::FocusControl(TWinControl* control, bool focusNative) {
  // A repeated request for the entered control fires no OnExit or OnEnter; it only renews the
  // native focus and the active form.
  if (control == activeControl_ && entered_) {
    if (focusNative && control != nullptr && control->Peer() != nullptr)
      control->Peer()->SetFocus();
    Screen().SetActiveForm(this);
    return;
  }
  // A control that was merely remembered never had its OnEnter, so it gets no OnExit either. The
  // fields change before any handler runs, so a handler that asks for the active control sees the
  // new one.
  TWinControl* previous = entered_ ? activeControl_ : nullptr;
  activeControl_ = control;
  entered_ = control != nullptr;
  Screen().SetActiveForm(this);
  if (previous != nullptr) previous->DoExit();
  // An exit handler may have moved the focus again, or destroyed the control.
  if (control == nullptr || activeControl_ != control) return;
  control->DoEnter();
  if (activeControl_ != control) return;
  // The scroll boxes around the control bring it into view, innermost first, so that the
  // user sees what the keys now reach.
  for (TWinControl* p = control->Parent(); p != nullptr && p != this; p = p->Parent())
    if (auto* box = dynamic_cast<TScrollingWinControl*>(p)) box->ScrollInView(control);
  // The native focus moves last, when the control already counts as entered; a call back into
  // FocusControl for it then takes the short way above.
  if (focusNative && control->Peer() != nullptr) control->Peer()->SetFocus();
}

void TCustomForm::ControlRemoved(TControl* control) {
  if (activeControl_ == nullptr) return;
  if (activeControl_ == control) {
    activeControl_ = nullptr;
    entered_ = false;
    return;
  }
  // Removing a container takes the active control with it: when a panel goes, an edit inside it
  // must not stay behind as activeControl_.
  if (auto* win = dynamic_cast<TWinControl*>(control);
      win != nullptr && win->ContainsControl(activeControl_)) {
    activeControl_ = nullptr;
    entered_ = false;
  }
}

void TCustomForm::UserActivate() {
  Screen().SetActiveForm(this);
  if (OnActivate) OnActivate(this);
}

}  // namespace vcl
