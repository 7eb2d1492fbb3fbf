// TToolBar and TToolButton: a row of buttons, separators and drop-down buttons.
#include <algorithm>

#include "vcl/ComCtrls.h"
#include "vcl/Menus.h"
#include "vcl/SysUtils.h"
#include "vcl/TypInfo.h"

namespace vcl {

// Lays out tool buttons in a row and keeps the bar's and the buttons' published properties in step
// with the peer. Setters return early on an unchanged value, then store it and notify the peer or
// rearrange. ArrangeButtons gives the visible buttons their bounds; it runs after size changes,
// some style changes and ChildChanged, and arranging_ stops it from being entered again by its own
// moves. The image list and drop-down menu are references that Notification clears when their
// object is removed.
const std::vector<std::string>& ToolButtonStyleNames() {
  // A name's position is the ordinal that the Style property reads and writes, so the order must
  // match the declaration of TToolButtonStyle.
  static const std::vector<std::string> names = {"tbsButton", "tbsCheck", "tbsDropDown",
                                                 "tbsSeparator", "tbsDivider"};
  return names;
}

// ---- TToolBar -------------------------------------------------------------------------------

const TClassInfo& TToolBar::StaticClass() {
  using C = TToolBar;
  static const TClassInfo info(
      "TToolBar", &TWinControl::StaticClass(),
      {prop::Boolean<C>("Flat", &C::Flat, &C::SetFlat),
       prop::Integer<C, int>("ButtonWidth", &C::ButtonWidth, &C::SetButtonWidth),
       prop::Integer<C, int>("ButtonHeight", &C::ButtonHeight, &C::SetButtonHeight),
       prop::Object<C, TImageList>("Images", &C::Images, &C::SetImages),
       prop::Boolean<C>("ShowCaptions", &C::ShowCaptions, &C::SetShowCaptions)});
  return info;
}

TToolBar::TToolBar(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 150, 29);
  SetAlign(TAlign::alTop);
}

void TToolBar::SetFlat(bool v) {
  if (v == flat_) return;
  flat_ = v;
  NotifyPeer(TPeerChange::pcStyle);
}

void TToolBar::SetButtonWidth(int v) {
  // A negative size is ignored without an error; 0 is accepted.
  if (v < 0 || v == buttonWidth_) return;
  buttonWidth_ = v;
  ArrangeButtons();
}

void TToolBar::SetButtonHeight(int v) {
  if (v < 0 || v == buttonHeight_) return;
  buttonHeight_ = v;
  ArrangeButtons();
}

void TToolBar::SetImages(TImageList* v) {
  if (v == images_) return;
  // The free notification moves from the old list to the new one, so that Notification hears of
  // the removal of the list now in use and no other.
  if (images_ != nullptr) images_->RemoveFreeNotification(this);
  images_ = v;
  if (images_ != nullptr) images_->FreeNotification(this);
  NotifyPeer(TPeerChange::pcGlyph);
  for (int i = 0; i < ButtonCount(); ++i) Buttons(i)->Invalidate();
}

void TToolBar::SetShowCaptions(bool v) {
  if (v == showCaptions_) return;
  showCaptions_ = v;
  NotifyPeer(TPeerChange::pcStyle);
  for (int i = 0; i < ButtonCount(); ++i) Buttons(i)->Invalidate();
}

int TToolBar::ButtonCount() const {
  int n = 0;
  for (int i = 0; i < ControlCount(); ++i)
    if (Controls(i)->Is<TToolButton>()) ++n;
  return n;
}

// The index counts tool buttons only: with a button, an edit box and a button on the bar,
// Buttons(1) is the third control. A negative index never equals n, so it ends in the exception
// just as one that is too large does.
TToolButton* TToolBar::Buttons(int index) const {
  int n = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    if (!Controls(i)->Is<TToolButton>()) continue;
    if (n++ == index) return static_cast<TToolButton*>(Controls(i));
  }
  throw EListError(FormatMessage(msg::ListIndexError, std::int64_t{index}));
}

void TToolBar::ArrangeButtons() {
  if (arranging_) return;
  arranging_ = true;
  // The destructor clears the flag on every way out, exceptions included; left set, it would block
  // all later arranging.
  struct TReset {
    bool& flag;
    ~TReset() { flag = false; }
  } reset{arranging_};
  int x = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    auto* b = dynamic_cast<TToolButton*>(Controls(i));
    // Hidden buttons leave no gap, and controls of other classes keep their bounds and are not
    // counted in x.
    if (b == nullptr || !b->Visible()) continue;
    // Separators keep their own width but take the common height. With ButtonWidth 23, a button,
    // an 8 pixel separator and a button start at 0, 23 and 31.
    const int w = b->IsSeparator() ? b->Width() : buttonWidth_;
    b->SetBounds(x, 0, w, buttonHeight_);
    x += w;
  }
}

void TToolBar::ChildChanged(TControl* child) {
  TWinControl::ChildChanged(child);
  if (!arranging_) ArrangeButtons();
}

void TToolBar::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == images_) {
    // Without this, images_ would point to a destroyed list.
    images_ = nullptr;
    NotifyPeer(TPeerChange::pcGlyph);
  }
}

// ---- TToolButton ----------------------------------------------------------------------------

const TClassInfo& TToolButton::StaticClass() {
  using C = TToolButton;
  static const TClassInfo info(
      "TToolButton", &TGraphicControl::StaticClass(),
      {prop::String<C>("Caption", &C::Caption, &C::SetCaption),
       prop::Enum<C, TToolButtonStyle>("Style", ToolButtonStyleNames(), &C::Style, &C::SetStyle),
       prop::Integer<C, int>("ImageIndex", &C::ImageIndex, &C::SetImageIndex),
       prop::Object<C, TPopupMenu>("DropdownMenu", &C::DropdownMenu, &C::SetDropdownMenu),
       prop::Boolean<C>("Down", &C::Down, &C::SetDown)});
  return info;
}

TToolButton::TToolButton(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 23, 22);
}

bool TToolButton::IsSeparator() const {
  return style_ == TToolButtonStyle::tbsSeparator || style_ == TToolButtonStyle::tbsDivider;
}

// Null when the button has no parent or its parent is not a tool bar.
TToolBar* TToolButton::ToolBar() const {
  return dynamic_cast<TToolBar*>(Parent());
}

void TToolButton::SetStyle(TToolButtonStyle v) {
  if (v == style_) return;
  // Read before style_ changes, so that switching between separator and divider keeps a width set
  // by hand, such as 12, and only a real button becoming a separator gets the starting width.
  const bool wasSeparator = IsSeparator();
  style_ = v;
  NotifyPeer(TPeerChange::pcStyle);
  // A separator starts 8 pixels wide, as the classic tool bar makes it.
  if (IsSeparator() && !wasSeparator) {
    SetWidth(8);
  } else if (TToolBar* bar = ToolBar()) {
    // A separator turned back into a button gets ButtonWidth from the bar here; without a bar it
    // keeps its width.
    bar->ArrangeButtons();
  }
}

void TToolButton::SetImageIndex(int v) {
  if (v == imageIndex_) return;
  imageIndex_ = v;
  NotifyPeer(TPeerChange::pcGlyph);
}

void TToolButton::SetDropdownMenu(TPopupMenu* v) {
  if (v == dropdownMenu_) return;
  if (dropdownMenu_ != nullptr) dropdownMenu_->RemoveFreeNotification(this);
  dropdownMenu_ = v;
  if (dropdownMenu_ != nullptr) dropdownMenu_->FreeNotification(this);
  NotifyPeer(TPeerChange::pcStyle);
}

void TToolButton::SetDown(bool v) {
  if (v == down_) return;
  down_ = v;
  NotifyPeer(TPeerChange::pcState);
}

void TToolButton::Click() {
  // Separators and dividers ignore clicks, so the inherited click handling never runs for them.
  if (IsSeparator()) return;
  TGraphicControl::Click();
}

void TToolButton::UserDropDown() {
  if (dropdownMenu_ == nullptr) return;
  // The menu opens at the button's lower left corner. Left and Top are relative to the parent, so
  // the parent converts them to screen coordinates.
  const TPoint corner = Parent() != nullptr
                            ? Parent()->ClientToScreen(TPoint{Left(), Top() + Height()})
                            : TPoint{Left(), Top() + Height()};
  // Remembered so that a button already down before the menu opened stays down afterwards.
  const bool wasDown = down_;
  SetDown(true);
  // Puts the earlier state back when Popup returns or throws. It holds a reference, so the button
  // must outlive the call.
  struct TRelease {
    TToolButton& button;
    bool down;
    ~TRelease() { button.SetDown(down); }
  } release{*this, wasDown};
  dropdownMenu_->Popup(corner.X, corner.Y);
}

void TToolButton::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == dropdownMenu_) {
    dropdownMenu_ = nullptr;
    NotifyPeer(TPeerChange::pcStyle);
  }
}

}  // namespace vcl
