// TMenuItem and TPopupMenu.
#include <algorithm>

#include "vcl/Menus.h"
#include "vcl/Services.h"
#include "vcl/SysUtils.h"
#include "vcl/TypInfo.h"

namespace vcl {

// ---- TMenuItem ------------------------------------------------------------------------------

const TClassInfo& TMenuItem::StaticClass() {
  using C = TMenuItem;
  static const TClassInfo info(
      "TMenuItem", &TComponent::StaticClass(),
      {prop::String<C>("Caption", &C::Caption, &C::SetCaption),
       prop::Boolean<C>("Checked", &C::Checked, &C::SetChecked),
       prop::Boolean<C>("RadioItem", &C::RadioItem, &C::SetRadioItem),
       prop::Integer<C, int>("GroupIndex", &C::GroupIndex, &C::SetGroupIndex),
       prop::Boolean<C>("Visible", &C::Visible, &C::SetVisible),
       prop::Boolean<C>("Enabled", &C::Enabled, &C::SetEnabled),
       prop::Integer<C, TShortCut>("ShortCut", &C::ShortCut, &C::SetShortCut),
       prop::Integer<C, int>("HelpContext", &C::HelpContext, &C::SetHelpContext),
       prop::Integer<C, NativeInt>("Tag", &C::Tag, &C::SetTag),
       prop::Opaque("OnClick", TTypeKind::tkMethod)});
  return info;
}

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
  // Sub-items go first, while items_ is still usable, because each one's destructor calls back
  // into Remove here. Leaving the parent's list afterwards keeps the parent from holding a
  // dangling pointer.
  Clear();
  if (parent_ != nullptr) parent_->Remove(this);
}

void TMenuItem::SetChecked(bool v) {
  if (v == checked_) return;
  checked_ = v;
  // Unchecking a radio item checks no other one, so a group may have nothing checked.
  if (v && radioItem_) UncheckGroupSiblings();
}

void TMenuItem::SetRadioItem(bool v) {
  if (v == radioItem_) return;
  radioItem_ = v;
  if (v && checked_) UncheckGroupSiblings();
}

void TMenuItem::SetGroupIndex(int v) {
  if (v == groupIndex_) return;
  groupIndex_ = v;
  // A checked radio item that moves from group 0 to group 1 wins there: the one checked in group 1
  // until now is cleared.
  if (radioItem_ && checked_) UncheckGroupSiblings();
}

void TMenuItem::UncheckGroupSiblings() {
  // Without a parent there are no siblings to compare with; Insert repeats this step once the item
  // has a parent.
  if (parent_ == nullptr) return;
  for (TMenuItem* sibling : parent_->items_)
    if (sibling != this && sibling->radioItem_ && sibling->groupIndex_ == groupIndex_)
      sibling->checked_ = false;
}

void TMenuItem::Add(TMenuItem* Item) {
  Insert(Count(), Item);
}

void TMenuItem::Insert(int Index, TMenuItem* Item) {
  if (Item == nullptr) return;
  // An item placed under itself or one of its own descendants would form a cycle, and the
  // recursion in Contains would never end.
  if (Item->Contains(this)) throw EInvalidOperation(Text(msg::MenuHoldsItself));
  // Removal comes before the clamp because the item may already be in this very list. With A, B,
  // C, Add(A) asks for index 3; taking A out leaves two items, the clamp turns 3 into 2, and A
  // ends up last.
  if (Item->parent_ != nullptr) Item->parent_->Remove(Item);
  Index = std::clamp(Index, 0, Count());
  items_.insert(items_.begin() + Index, Item);
  Item->parent_ = this;
  // The newcomer keeps its check and the radio items of its group that were already here lose
  // theirs.
  if (Item->checked_ && Item->radioItem_) Item->UncheckGroupSiblings();
}

void TMenuItem::Remove(TMenuItem* Item) {
  auto it = std::find(items_.begin(), items_.end(), Item);
  // An item that is not in this list, nullptr included, is left untouched, so its link to another
  // parent survives.
  if (it == items_.end()) return;
  items_.erase(it);
  Item->parent_ = nullptr;
}

void TMenuItem::Delete(int Index) {
  // Items throws on a bad index before anything is destroyed, and the destructor then takes the
  // item out of items_.
  delete Items(Index);
}

void TMenuItem::Clear() {
  // The loop ends only because each destructor shortens items_ through Remove, which needs the
  // item's parent_ to be this item.
  while (!items_.empty()) {
    TMenuItem* item = items_.back();
    delete item;  // takes itself out of the list
  }
}

TMenuItem* TMenuItem::Items(int Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError(FormatMessage(msg::ListIndexError, std::int64_t{Index}));
  return items_[static_cast<std::size_t>(Index)];
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
  auto it = std::find(items_.begin(), items_.end(), Item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

std::vector<TMenuItem*> TMenuItem::VisibleItems() const {
  std::vector<TMenuItem*> out;
  for (TMenuItem* item : items_)
    if (item->visible_) out.push_back(item);
  return out;
}

bool TMenuItem::Contains(const TMenuItem* Item) const {
  if (Item == this) return true;
  // The recursion goes through every level below, and it ends because Insert refuses cycles.
  return std::any_of(items_.begin(), items_.end(),
                     [Item](const TMenuItem* i) { return i->Contains(Item); });
}

void TMenuItem::Click() {
  if (enabled_ && OnClick) OnClick(this);
}

// ---- TPopupMenu -----------------------------------------------------------------------------

const TClassInfo& TPopupMenu::StaticClass() {
  static const TClassInfo info(
      "TPopupMenu", &TComponent::StaticClass(),
      {prop::Opaque("Items", TTypeKind::tkClass), prop::Opaque("OnPopup", TTypeKind::tkMethod)});
  return info;
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), items_(new TMenuItem(this)) {}

TPopupMenu::~TPopupMenu() {
  // Withdraws the free notification from the component that opened the menu, so it keeps no link
  // to a destroyed menu.
  SetPopupComponent(nullptr);
  TMenuItem* root = items_;
  // Cleared before the delete, so nothing that runs during the root's destruction can reach it
  // through items_.
  items_ = nullptr;
  delete root;
}

void TPopupMenu::SetPopupComponent(TComponent* v) {
  if (v == popupComponent_) return;
  if (popupComponent_ != nullptr) popupComponent_->RemoveFreeNotification(this);
  popupComponent_ = v;
  if (popupComponent_ != nullptr) popupComponent_->FreeNotification(this);
}

TMenuItem* TPopupMenu::Choose(int X, int Y) {
  // The point is stored before OnPopup fires, so a handler can read PopupPoint and still change
  // the items before they are shown.
  popupPoint_ = TPoint{X, Y};
  if (OnPopup) OnPopup(this);
  // The result may point to an item destroyed in the meantime, so the test below compares only its
  // address until Contains has found it in the tree; IsLine reads the item and must come last. The
  // root is ruled out separately because Contains also accepts the item it is called on.
  TMenuItem* chosen = Services().Popup(*this, X, Y);
  // The menu may have changed while it was open: only an item that still belongs to it,
  // and is a real choice, counts.
  if (chosen == nullptr || items_ == nullptr || chosen == items_ || !items_->Contains(chosen) ||
      chosen->IsLine())
    return nullptr;
  return chosen;
}

TMenuItem* TPopupMenu::Popup(int X, int Y) {
  TMenuItem* chosen = Choose(X, Y);
  if (chosen != nullptr) chosen->Click();
  return chosen;
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  if (AComponent == popupComponent_) popupComponent_ = nullptr;
  // If the root is destroyed ahead of the menu, the null pointer makes the destructor's delete do
  // nothing.
  if (AComponent == items_) items_ = nullptr;
}

}  // namespace vcl
