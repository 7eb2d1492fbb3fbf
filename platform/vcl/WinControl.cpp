// TWinControl: children, tab order, focus, keys and the native window.
#include <algorithm>

#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"
#include "vcl/TypInfo.h"

namespace vcl {

const TClassInfo& TGraphicControl::StaticClass() {
  // Built once, on the first call; the initializer calls the parent's StaticClass(), so the
  // parent's record exists before this one points to it.
  static const TClassInfo info("TGraphicControl", &TControl::StaticClass());
  return info;
}

const TClassInfo& TWinControl::StaticClass() {
  using C = TWinControl;
  static const TClassInfo info(
      "TWinControl", &TControl::StaticClass(),
      {prop::Integer<C, int>("TabOrder", &C::TabOrder, &C::SetTabOrder),
       prop::Boolean<C>("TabStop", &C::TabStop, &C::SetTabStop),
       prop::Opaque("OnEnter", TTypeKind::tkMethod), prop::Opaque("OnExit", TTypeKind::tkMethod),
       prop::Opaque("OnKeyDown", TTypeKind::tkMethod)});
  return info;
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
  if (Parent() != nullptr) EraseLast(Parent()->tabList_, this);
  // Set before the children go: as each one leaves, RemoveChild sees the flag and skips realigning
  // and the hooks on a half-destroyed parent.
  destroying_ = true;
  ForgetFocus();
  // Children go first, each taking itself out of this control's lists; their peers go with
  // them, before this control's own peer.
  while (!controls_.empty()) {
    TControl* child = controls_.back();
    delete child;
    // Drops a child that did not take itself out, so the loop ends; the dangling pointer is only
    // compared, not followed.
    if (!controls_.empty() && controls_.back() == child) controls_.pop_back();
  }
  DestroyOwnPeer();
}

TControl* TWinControl::Controls(int index) const {
  if (index < 0 || index >= ControlCount())
    throw EListError(FormatMessage(msg::ListIndexError, std::int64_t{index}));
  return controls_[static_cast<std::size_t>(index)];
}

// Looks at parents only, so a control does not contain itself; nullptr gives false.
bool TWinControl::ContainsControl(const TControl* control) const {
  for (const TControl* c = control; c != nullptr; c = c->Parent())
    if (c->Parent() == this) return true;
  return false;
}

void TWinControl::InsertChild(TControl* child) {
  controls_.push_back(child);
  child->parent_ = this;
  if (auto* win = dynamic_cast<TWinControl*>(child)) {
    // The size before the push is the index the child is about to get, so its first TabOrder()
    // call needs no search.
    win->tabOrderHint_ = tabList_.size();
    tabList_.push_back(win);
  }
  ChildChanged(child);
}

void TWinControl::RemoveChild(TControl* child) {
  EraseLast(controls_, child);
  // Only windowed children are in the tab order: looking for any other one there would
  // scan the whole list for nothing. A windowed child that is being destroyed has left it
  // already (it is no TWinControl any more by the time it leaves its parent).
  if (auto* win = dynamic_cast<TWinControl*>(child)) EraseLast(tabList_, win);
  child->parent_ = nullptr;
  if (!destroying_) {
    ChildLeaving(child);
    if (child->Align() != TAlign::alNone) Realign();
    ChildChanged(nullptr);
  }
}

void TWinControl::ChildChanged(TControl* child) {
  if (destroying_) return;
  if (child != nullptr && child->Align() != TAlign::alNone) Realign();
}

void TWinControl::Realign() {
  AlignControls();
}

void TWinControl::DisableAlign() {
  ++alignDisabled_;
}

void TWinControl::EnableAlign() {
  // A call with no DisableAlign before it is ignored. Calls nest: after two DisableAlign calls
  // only the second EnableAlign aligns, once, and only if a pass was asked for meanwhile.
  if (alignDisabled_ == 0) return;
  if (--alignDisabled_ == 0 && alignPending_) AlignControls();
}

void TWinControl::AlignControls() {
  if (destroying_) return;
  if (alignDisabled_ > 0) {
    alignPending_ = true;
    return;
  }
  // SetBounds below can run handlers that ask for alignment again, by adding an aligned child for
  // instance; such a request returns here instead of recursing.
  if (aligning_) return;
  alignPending_ = false;
  aligning_ = true;
  // Cleared by a destructor, so that an exception from a handler cannot leave aligning_ set, which
  // would turn off every later pass.
  struct TReset {
    bool& flag;
    ~TReset() { flag = false; }
  } reset{aligning_};

  // The space still free; each aligned child cuts its strip off. From 0,0,300,200 an alTop child
  // 20 high leaves Top at 20, an alLeft child 50 wide then gets 180 of height, and alClient gets
  // 250 by 180 at 50,20.
  TRect r = AlignRect();
  // A copy: a resize handler may add or remove children while we go.
  const std::vector<TControl*> children = controls_;
  auto still = [this](TControl* c) {
    return std::find(controls_.begin(), controls_.end(), c) != controls_.end();
  };
  // The order decides the corners: top and bottom strips take the full width before left and right
  // share the height that remains. The client area comes last, being what is left over.
  for (TAlign a :
       {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient}) {
    for (TControl* c : children) {
      // The membership test must come first, since it only compares pointers while the others read
      // the child. Hidden children take no space.
      if (!still(c) || c->Align() != a || !c->Visible()) continue;
      switch (a) {
        case TAlign::alTop:
          c->SetBounds(r.Left, r.Top, r.Width(), c->Height());
          // The height is read again after SetBounds, so the space taken is what the child ended
          // up with.
          r.Top += c->Height();
          break;
        case TAlign::alBottom:
          c->SetBounds(r.Left, r.Bottom - c->Height(), r.Width(), c->Height());
          r.Bottom -= c->Height();
          break;
        case TAlign::alLeft:
          c->SetBounds(r.Left, r.Top, c->Width(), r.Height());
          r.Left += c->Width();
          break;
        case TAlign::alRight:
          c->SetBounds(r.Right - c->Width(), r.Top, c->Width(), r.Height());
          r.Right -= c->Width();
          break;
        case TAlign::alClient:
          // r is not reduced here, so several alClient children all get the same rectangle.
          c->SetBounds(r.Left, r.Top, r.Width(), r.Height());
          break;
        case TAlign::alNone:
          break;
      }
    }
  }
}

void TWinControl::Resize() {
  Realign();
  TControl::Resize();
}

void TWinControl::FontChanged() {
  for (TControl* c : std::vector<TControl*>(controls_)) c->ParentFontChanged();
}

void TWinControl::VisibleChanged() {}

// ---- Tab order and focus ------------------------------------------------------------------

int TWinControl::TabOrder() const {
  if (Parent() == nullptr) return -1;
  const auto& list = Parent()->tabList_;
  // The place found last time is right unless controls came or went before this one; a
  // panel of a thousand rows asks for it once per row.
  if (tabOrderHint_ < list.size() && list[tabOrderHint_] == this)
    return static_cast<int>(tabOrderHint_);
  // The index found is kept as the new hint. Other controls' hints may be stale after a move,
  // which is harmless because a hint is checked against the list before use.
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return -1;
  tabOrderHint_ = static_cast<std::size_t>(it - list.begin());
  return static_cast<int>(tabOrderHint_);
}

void TWinControl::SetTabOrder(int v) {
  TWinControl* p = Parent();
  if (p == nullptr) return;
  auto& list = p->tabList_;
  const int current = TabOrder();
  const int count = static_cast<int>(list.size());
  // Any value out of range means the last place.
  if (v < 0 || v >= count) v = count - 1;
  if (v == current) return;
  list.erase(list.begin() + current);
  // v counts places with this control already taken out, so it ends up at exactly v: in A, B, C,
  // D, moving A to 2 gives B, C, A, D.
  list.insert(list.begin() + v, this);
  p->NotifyPeer(TPeerChange::pcTabOrder);
}

void TWinControl::SetTabStop(bool v) {
  if (v == tabStop_) return;
  tabStop_ = v;
  NotifyPeer(TPeerChange::pcTabStop);
}

bool TWinControl::CanFocus() const {
  const TCustomForm* form = GetParentForm(this);
  if (form == nullptr || !form->Visible() || !form->Enabled()) return false;
  // The form was checked above, so the walk stops below it; one hidden or disabled ancestor is
  // enough to refuse the focus.
  for (const TControl* c = this; c != nullptr && c != form; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

void TWinControl::SetFocus() {
  // Passing this test also guarantees that there is a parent form for the next line.
  if (!CanFocus()) throw EInvalidOperation(vcl::Text(msg::CannotFocus));
  GetParentForm(this)->FocusControl(this, true);
}

bool TWinControl::Focused() const {
  const TCustomForm* form = GetParentForm(this);
  // A form can have an active control without being the active form, so all three conditions are
  // needed.
  return form != nullptr && form->activeControl_ == this && form->entered_ &&
         Screen().ActiveForm() == form;
}

void TWinControl::UserFocus() {
  TCustomForm* form = GetParentForm(this);
  // A form does not become its own active control this way.
  if (form == nullptr || form == this) return;
  form->FocusControl(this, false);
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

void TWinControl::KeyDown(Word& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

bool TWinControl::UserKeyDown(Word& Key, TShiftState Shift) {
  KeyDown(Key, Shift);
  // Key is the caller's variable: a handler that sets it to 0 swallows the key, and false tells
  // the caller to do nothing more. No member is read after KeyDown, as the handler may have
  // destroyed this control.
  return Key != 0;
}

// ---- Native window ------------------------------------------------------------------------

void TWinControl::HandleNeeded() {
  if (HasPeer()) return;
  if (Parent() == nullptr) {
    // Only a form can have a native window without a parent.
    if (!Is<TCustomForm>()) throw EInvalidOperation(FormatMessage(msg::ParentRequired, {Name()}));
    CreatePeerTree();
    return;
  }
  Parent()->HandleNeeded();  // makes the peers of the whole form, this one's included
  // A parent that had its peer already returned at once without visiting its children, so a
  // control added later makes its own subtree here.
  if (!HasPeer()) CreatePeerTree();
}

void TWinControl::CreatePeerTree() {
  // Parent before children, so that a child's peer is made when its parent's is in place.
  CreateOwnPeer();
  for (TControl* c : std::vector<TControl*>(controls_)) c->CreatePeerTree();
}

void TWinControl::DestroyPeerTree() {
  // The reverse of creation: the last child goes first and this control's own peer last.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) (*it)->DestroyPeerTree();
  DestroyOwnPeer();
}

}  // namespace vcl
