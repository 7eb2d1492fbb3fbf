// TControl: bounds, visibility, text, font, parent, and the control's peer.
#include <algorithm>
#include <atomic>

#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"
#include "vcl/TypInfo.h"

namespace vcl {

// The names stand in the order of the TAlign enumerators (alClient is index 5 in both), so a new
// value belongs at the same place in each. The vector is built on the first call and lives until
// the program ends, so the returned reference can be kept.
const std::vector<std::string>& AlignNames() {
  static const std::vector<std::string> names = {"alNone", "alTop",   "alBottom",
                                                 "alLeft", "alRight", "alClient"};
  return names;
}

const std::vector<std::string>& AlignmentNames() {
  static const std::vector<std::string> names = {"taLeftJustify", "taRightJustify", "taCenter"};
  return names;
}

const std::vector<std::string>& BorderStyleNames() {
  static const std::vector<std::string> names = {"bsNone", "bsSingle"};
  return names;
}

namespace {

// The getter hands out the control's own font, not a copy, with the const cast away: a change made
// through the property therefore reaches FontChangedHandler like any other.
TPropInfo FontProp() {
  TPropInfo p = prop::Opaque("Font", TTypeKind::tkClass);
  p.PropClass = &TFont::StaticClass();
  p.GetObject = [](const TObject& o) -> TObject* {
    return const_cast<TFont*>(&static_cast<const TControl&>(o).Font());
  };
  return p;
}

}  // namespace

const TClassInfo& TControl::StaticClass() {
  using C = TControl;
  static const TClassInfo info(
      "TControl", &TComponent::StaticClass(),
      {prop::Integer<C, int>("Left", &C::Left, &C::SetLeft),
       prop::Integer<C, int>("Top", &C::Top, &C::SetTop),
       prop::Integer<C, int>("Width", &C::Width, &C::SetWidth),
       prop::Integer<C, int>("Height", &C::Height, &C::SetHeight),
       prop::Enum<C, TAlign>("Align", AlignNames(), &C::Align, &C::SetAlign),
       prop::Boolean<C>("Visible", &C::Visible, &C::SetVisible),
       prop::Boolean<C>("Enabled", &C::Enabled, &C::SetEnabled),
       prop::String<C>("Hint", &C::Hint, &C::SetHint),
       prop::Boolean<C>("ShowHint", &C::ShowHint, &C::SetShowHint),
       prop::Integer<C, NativeInt>("Tag", &C::Tag, &C::SetTag),
       prop::Integer<C, TColor>("Color", &C::Color, &C::SetColor),
       prop::Integer<C, TCursor>("Cursor", &C::Cursor, &C::SetCursor), FontProp(),
       prop::Boolean<C>("ParentFont", &C::ParentFont, &C::SetParentFont),
       prop::Opaque("OnClick", TTypeKind::tkMethod),
       prop::Opaque("OnResize", TTypeKind::tkMethod)});
  return info;
}

namespace {

// Relaxed ordering is enough, since the number only tells that some text changed and guards no
// other memory.
std::atomic<std::uint64_t> accessibleTextsRevision{1};

void AccessibleTextsChanged() {
  accessibleTextsRevision.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

std::uint64_t AccessibleTextsRevision() {
  return accessibleTextsRevision.load(std::memory_order_relaxed);
}

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
  AccessibleTextsChanged();  // a new control, with texts of its own
  // The handler captures this, so it is tied to this one control; the destructor takes it off
  // again.
  font_.OnChange = [this](TObject*) { FontChangedHandler(); };
}

// The order matters: ForgetFocus finds the form by walking up parent_, so it has to run before the
// control leaves its parent. Only the control's own peer goes here, because a virtual call from
// this destructor would no longer reach a descendant's DestroyPeerTree.
TControl::~TControl() {
  ForgetFocus();
  DestroyOwnPeer();
  if (parent_ != nullptr) parent_->RemoveChild(this);
  font_.OnChange = nullptr;
}

void TControl::ForgetFocus() {
  if (TCustomForm* form = GetParentForm(this)) form->ControlRemoved(this);
}

void TControl::SetParent(TWinControl* AParent) {
  if (AParent == parent_) return;
  if (AParent != nullptr) {
    // Starts at the new parent itself, so a control can be put neither into itself nor into
    // something it holds. With B inside A, A.SetParent(B) visits B, then A, and throws. Nothing
    // has changed by then, so the control stays where it was.
    for (const TControl* p = AParent; p != nullptr; p = p->parent_)
      if (p == this) throw EInvalidOperation(vcl::Text(msg::OwnParent));
  }
  if (parent_ != nullptr) {
    ForgetFocus();
    DestroyPeerTree();
    parent_->RemoveChild(this);
  }
  if (AParent != nullptr) {
    AParent->InsertChild(this);
    // Taken before the peers are made, so that a new peer starts out with the parent's font.
    ParentFontChanged();
    if (AParent->HasPeer()) CreatePeerTree();
  }
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  ApplyBounds(ALeft, ATop, AWidth, AHeight, false);
}

// Goes straight to ApplyBounds, so an override of SetBounds does not see changes coming from the
// widget set.
void TControl::UserSetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  ApplyBounds(ALeft, ATop, AWidth, AHeight, true);
}

void TControl::ApplyBounds(int ALeft, int ATop, int AWidth, int AHeight, bool fromPeer) {
  ALeft = std::clamp(ALeft, -MaxControlCoordinate, MaxControlCoordinate);
  ATop = std::clamp(ATop, -MaxControlCoordinate, MaxControlCoordinate);
  AWidth = std::clamp(AWidth, 0, MaxControlCoordinate);
  AHeight = std::clamp(AHeight, 0, MaxControlCoordinate);
  // Compares the clamped values: asking for width -5 on a control of width 0 changes nothing and
  // notifies nobody.
  if (ALeft == left_ && ATop == top_ && AWidth == width_ && AHeight == height_) return;
  const bool sized = AWidth != width_ || AHeight != height_;
  left_ = ALeft;
  top_ = ATop;
  width_ = AWidth;
  height_ = AHeight;
  if (!fromPeer) NotifyPeer(TPeerChange::pcBounds);
  // All four values are stored by now, so an OnResize handler sees the new bounds and may set
  // others; that nested call runs to its end first. parent_ is read only afterwards, in case the
  // handler changed it.
  if (sized) Resize();
  if (parent_ != nullptr) parent_->ChildChanged(this);
}

// The difference between outer and client width is the frame, which is added on top: with Width
// 200 and ClientWidth 192, asking for 300 sets Width to 308.
void TControl::SetClientWidth(int v) {
  SetWidth(v + (width_ - ClientWidth()));
}

void TControl::SetClientHeight(int v) {
  SetHeight(v + (height_ - ClientHeight()));
}

// The peer's answer wins if it gives one. Otherwise the positions up the parent chain are added,
// plus the frame of a form at the top: point (1, 1) of a control at (10, 20), on a form at (100,
// 50) with a frame of 4 and 30, gives (115, 101).
TPoint TControl::ClientToScreen(TPoint p) const {
  if (peer_ != nullptr)
    if (auto native = peer_->ClientToScreen(p)) return *native;
  int x = p.X;
  int y = p.Y;
  for (const TControl* c = this; c != nullptr; c = c->parent_) {
    x += c->left_;
    y += c->top_;
    if (c->parent_ == nullptr && c->Is<TCustomForm>()) {
      const TRect frame = WidgetSet().FormFrame();
      x += frame.Left;
      y += frame.Top;
    }
  }
  return TPoint{x, y};
}

// Treats the mapping as a plain shift: with the client origin at (114, 100) on the screen, (115,
// 101) becomes (1, 1).
TPoint TControl::ScreenToClient(TPoint p) const {
  const TPoint origin = ClientToScreen(TPoint{0, 0});
  return TPoint{p.X - origin.X, p.Y - origin.Y};
}

void TControl::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  NotifyPeer(TPeerChange::pcVisible);
  VisibleChanged();
  if (parent_ != nullptr) parent_->ChildChanged(this);
}

void TControl::VisibleChanged() {}

void TControl::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  NotifyPeer(TPeerChange::pcEnabled);
  EnabledChanged();
}

// Without a parent the answer here is false, so the climb can end in true only at an override.
bool TControl::Showing() const {
  if (!visible_) return false;
  return parent_ != nullptr && parent_->Showing();
}

void TControl::SetText(const std::string& v) {
  if (v == text_) return;
  StoreText(v, true);
}

void TControl::StoreText(const std::string& v, bool notifyPeer) {
  text_ = v;
  if (notifyPeer) NotifyPeer(TPeerChange::pcText);
  TextChanged();
}

void TControl::SetHint(const std::string& v) {
  if (v == hint_) return;
  hint_ = v;
  NotifyPeer(TPeerChange::pcHint);
}

// Sends the same pcHint as SetHint, so a peer cannot tell from it which of the two values changed.
void TControl::SetShowHint(bool v) {
  if (v == showHint_) return;
  showHint_ = v;
  NotifyPeer(TPeerChange::pcHint);
}

std::string TControl::AccessibleName() const {
  return accessible_ ? accessible_->name : std::string();
}

void TControl::SetAccessibleName(const std::string& v) {
  // (Compared where it is kept: a panel names its controls again at every activation.)
  if (accessible_ ? v == accessible_->name : v.empty()) return;
  // Reached with a non-empty text only, so clearing a text that was never set allocates nothing.
  // Once made, the record stays, even when both texts are empty again.
  if (!accessible_) accessible_ = std::make_unique<TAccessibleTexts>();
  accessible_->name = v;
  AccessibleTextsChanged();
  NotifyPeer(TPeerChange::pcAccessible);
}

std::string TControl::AccessibleDescription() const {
  return accessible_ ? accessible_->description : std::string();
}

void TControl::SetAccessibleDescription(const std::string& v) {
  if (accessible_ ? v == accessible_->description : v.empty()) return;
  if (!accessible_) accessible_ = std::make_unique<TAccessibleTexts>();
  accessible_->description = v;
  AccessibleTextsChanged();
  NotifyPeer(TPeerChange::pcAccessible);
}

void TControl::SetFont(const TFont& f) {
  font_.Assign(const_cast<TFont*>(&f));
}

// Switching it off keeps the current font. Switching it on takes the parent's at once or, without
// a parent, when the control joins one.
void TControl::SetParentFont(bool v) {
  if (v == parentFont_) return;
  parentFont_ = v;
  if (v) ParentFontChanged();
}

void TControl::ParentFontChanged() {
  if (!parentFont_ || parent_ == nullptr) return;
  // Tells FontChangedHandler that the change comes from the parent. Without it the first font
  // taken over would clear parentFont_, and the control would stop following.
  followingParentFont_ = true;
  try {
    font_.Assign(&parent_->font_);
  } catch (...) {
    // Left set after an exception, the flag would make a later change of the control's own font
    // pass for the parent's.
    followingParentFont_ = false;
    throw;
  }
  followingParentFont_ = false;
}

void TControl::FontChangedHandler() {
  if (!followingParentFont_) parentFont_ = false;
  NotifyPeer(TPeerChange::pcFont);
  FontChanged();
}

void TControl::SetColor(TColor v) {
  if (v == color_) return;
  color_ = v;
  NotifyPeer(TPeerChange::pcColor);
}

void TControl::SetCursor(TCursor v) {
  if (v == cursor_) return;
  cursor_ = v;
  NotifyPeer(TPeerChange::pcCursor);
}

void TControl::SetAlign(TAlign v) {
  if (v == align_) return;
  align_ = v;
  if (parent_ != nullptr) parent_->ChildChanged(this);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

// Without a peer the change is merely stored; the pcAll in CreateOwnPeer covers it later.
void TControl::NotifyPeer(TPeerChange what) const {
  if (peer_ != nullptr) peer_->Changed(what);
}

void TControl::CreateOwnPeer() {
  if (peer_ != nullptr) return;
  peer_ = WidgetSet().CreatePeer(*this);
  // Sent once peer_ is set, so the control already reports its peer while the peer reads the full
  // state. The widget set may also return none, and the control then goes on without.
  if (peer_ != nullptr) peer_->Changed(TPeerChange::pcAll);
}

void TControl::DestroyOwnPeer() {
  peer_.reset();
}

void TControl::CreatePeerTree() {
  CreateOwnPeer();
}

void TControl::DestroyPeerTree() {
  DestroyOwnPeer();
}

// The search starts at the control itself, so a form yields itself, and a null control yields
// nullptr.
TCustomForm* GetParentForm(const TControl* control) {
  for (const TControl* c = control; c != nullptr; c = c->Parent())
    if (c->Is<TCustomForm>()) return const_cast<TCustomForm*>(static_cast<const TCustomForm*>(c));
  return nullptr;
}

}  // namespace vcl
