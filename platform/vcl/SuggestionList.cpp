// TSuggestionList.
#include "vcl/SuggestionList.h"

#include <algorithm>

#include "vcl/Forms.h"
#include "vcl/TypInfo.h"

namespace vcl {

// Shows a list of values for one editor at a time, moves a highlight through them and reports the
// value taken. DropDown remembers the editor and makes the list visible; keys and clicks count
// only while both hold, and Enter or a click ends in Take. While an editor is remembered, new
// items or row settings place the list again.
const TClassInfo& TSuggestionList::StaticClass() {
  using C = TSuggestionList;
  static const TClassInfo info(
      "TSuggestionList", &TWinControl::StaticClass(),
      {prop::Integer<C, int>("DropDownCount", &C::DropDownCount, &C::SetDropDownCount),
       prop::Integer<C, int>("ItemHeight", &C::ItemHeight, &C::SetItemHeight)});
  return info;
}

TSuggestionList::TSuggestionList(TComponent* AOwner) : TWinControl(AOwner) {
  SetVisible(false);
  SetTabStop(false);
  SetColor(clWindow);
}

TSuggestionList::~TSuggestionList() {
  Forget();
}

void TSuggestionList::SetItems(std::vector<std::string> Items) {
  items_ = std::move(Items);
  itemIndex_ = -1;
  NotifyPeer(TPeerChange::pcItems);
  if (editor_ != nullptr) Place(*editor_);
}

void TSuggestionList::SetItemIndex(int v) {
  if (v < -1 || v >= static_cast<int>(items_.size())) v = -1;
  if (v == itemIndex_) return;
  itemIndex_ = v;
  NotifyPeer(TPeerChange::pcItemIndex);
}

void TSuggestionList::SetDropDownCount(int v) {
  dropDownCount_ = std::max(1, v);
  if (editor_ != nullptr) Place(*editor_);
}

void TSuggestionList::SetItemHeight(int v) {
  itemHeight_ = std::max(1, v);
  NotifyPeer(TPeerChange::pcStyle);
  if (editor_ != nullptr) Place(*editor_);
}

bool TSuggestionList::DropDown(TWinControl& Editor) {
  TCustomForm* form = GetParentForm(&Editor);
  // Having no items also closes a list that is already open, whichever editor it was shown for.
  if (form == nullptr || items_.empty()) {
    CloseUp();
    return false;
  }
  // Showing the list again for the same editor skips this, so the notification is requested once
  // per editor and Forget undoes it once.
  if (editor_ != &Editor) {
    Forget();
    editor_ = &Editor;
    editor_->FreeNotification(this);
  }
  // The parent comes before Place, which computes in the parent's coordinates and does nothing
  // without one.
  if (Parent() != form) SetParent(form);
  Place(Editor);
  SetVisible(true);
  return true;
}

void TSuggestionList::Place(TWinControl& Editor) {
  TWinControl* form = Parent();
  if (form == nullptr) return;
  const int rows = std::min(static_cast<int>(items_.size()), dropDownCount_);
  const int height = rows * itemHeight_ + 4;
  const TPoint below = form->ScreenToClient(Editor.ClientToScreen(TPoint{0, Editor.Height()}));
  const TPoint above = form->ScreenToClient(Editor.ClientToScreen(TPoint{0, 0}));
  // Below the editor unless the form ends before the list and has more room above it.
  const bool fitsBelow = below.Y + height <= form->ClientHeight();
  // With 12 rows of 18 the height is 220. In a form 400 high, an editor from 300 to 320 leaves 80
  // below and 300 above, so the list starts at 300 - 220 = 80.
  const int top = fitsBelow || above.Y < form->ClientHeight() - below.Y ? below.Y : above.Y - height;
  SetBounds(below.X, top, std::max(Editor.Width(), 120), height);
}

void TSuggestionList::CloseUp() {
  SetVisible(false);
  Forget();
}

void TSuggestionList::Forget() {
  if (editor_ != nullptr) editor_->RemoveFreeNotification(this);
  editor_ = nullptr;
}

bool TSuggestionList::HandleKey(Word Key, TShiftState Shift) {
  if (!DroppedDown()) return false;
  if (Shift.Contains(TShiftStateFlag::ssAlt) || Shift.Contains(TShiftStateFlag::ssCtrl))
    return false;
  const int count = static_cast<int>(items_.size());
  switch (Key) {
    case VK_DOWN:
      // Both directions wrap round: Down from the last value or from none goes to the first, Up
      // from the first or from none to the last.
      SetItemIndex(itemIndex_ + 1 < count ? itemIndex_ + 1 : 0);
      return true;
    case VK_UP:
      SetItemIndex(itemIndex_ > 0 ? itemIndex_ - 1 : count - 1);
      return true;
    case VK_RETURN:
      if (itemIndex_ < 0) return false;
      Take(itemIndex_);
      return true;
    case VK_ESCAPE:
      CloseUp();
      return true;
    default:
      return false;
  }
}

bool TSuggestionList::UserChoose(int Index) {
  if (!DroppedDown() || Index < 0 || Index >= static_cast<int>(items_.size())) return false;
  SetItemIndex(Index);
  Take(Index);
  return true;
}

void TSuggestionList::Take(int Index) {
  // The value is copied because OnTake may replace the items, which would leave a reference into
  // them dangling.
  const std::string value = items_[static_cast<std::size_t>(Index)];
  CloseUp();
  if (OnTake) OnTake(*this, value);
}

void TSuggestionList::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  // The editor is going away, so the pointer is just cleared; Forget would call back into it.
  if (Operation == TOperation::opRemove && AComponent == editor_) {
    editor_ = nullptr;
    SetVisible(false);
  }
}

}  // namespace vcl
