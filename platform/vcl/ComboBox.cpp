// TComboBox and its items: a list filled in one go, reporting only a user's choice.
#include "vcl/StdCtrls.h"
#include "vcl/TypInfo.h"

namespace vcl {

const std::vector<std::string>& ComboBoxStyleNames() {
  static const std::vector<std::string> names = {"csDropDown", "csSimple", "csDropDownList"};
  return names;
}

// ---- TComboBoxItems -------------------------------------------------------------------------

const TClassInfo& TComboBoxItems::StaticClass() {
  static const TClassInfo info("TComboBoxItems", &TStringList::StaticClass());
  return info;
}

// The list reports its changes through its own OnChange, and this handler passes them on to
// ItemsChanged. Putting another handler there would cut the combo box off from its items.
TComboBoxItems::TComboBoxItems(TComboBox& owner) : owner_(owner) {
  OnChange = [this](TObject*) { owner_.ItemsChanged(); };
}

// ---- TComboBox ------------------------------------------------------------------------------

const TClassInfo& TComboBox::StaticClass() {
  using C = TComboBox;
  static const TClassInfo info(
      "TComboBox", &TWinControl::StaticClass(),
      {prop::String<C>("Text", &C::Text, &C::SetText),
       prop::Enum<C, TComboBoxStyle>("Style", ComboBoxStyleNames(), &C::Style, &C::SetStyle),
       prop::Integer<C, int>("ItemIndex", &C::ItemIndex, &C::SetItemIndex),
       prop::Integer<C, int>("DropDownCount", &C::DropDownCount, &C::SetDropDownCount),
       prop::Opaque("OnChange", TTypeKind::tkMethod)});
  return info;
}

TComboBox::TComboBox(TComponent* AOwner) : TWinControl(AOwner), items_(new TComboBoxItems(*this)) {
  SetBounds(0, 0, 145, 21);
  SetTabStop(true);
  SetColor(clWindow);
}

TComboBox::~TComboBox() {
  // Unhooked first, so that nothing the list does while it is deleted can call back into a combo
  // box that is half destroyed.
  items_->OnChange = nullptr;
  delete items_;
  items_ = nullptr;
}

void TComboBox::SetStyle(TComboBoxStyle v) {
  if (v == style_) return;
  style_ = v;
  NotifyPeer(TPeerChange::pcStyle);
  // A drop-down list can show only an item, so free text typed under another style is replaced
  // here by the selected item, or by nothing when the index is -1.
  if (style_ == TComboBoxStyle::csDropDownList)
    StoreText(itemIndex_ >= 0 ? items_->Strings(itemIndex_) : std::string(), true);
}

// The selection is kept by position, not by string: with index 2, a list cut to two items gives
// -1, while an insertion above leaves 2 and so selects another string. Only the drop-down list
// then refreshes its text; the other styles keep what they show.
void TComboBox::ItemsChanged() {
  if (items_ == nullptr) return;
  if (itemIndex_ >= items_->Count()) itemIndex_ = -1;
  NotifyPeer(TPeerChange::pcItems);
  if (style_ == TComboBoxStyle::csDropDownList) {
    const std::string shown = itemIndex_ >= 0 ? items_->Strings(itemIndex_) : std::string();
    if (shown != Text()) StoreText(shown, false);
  }
}

// An index out of range counts as -1 and raises no error. OnChange does not fire here.
void TComboBox::SetItemIndex(int v) {
  if (v < -1 || v >= items_->Count()) v = -1;
  if (v == itemIndex_) return;
  itemIndex_ = v;
  NotifyPeer(TPeerChange::pcItemIndex);
  const std::string shown = v >= 0 ? items_->Strings(v) : std::string();
  // Clearing the selection of an editable combo box leaves its text alone; only a drop-down list
  // goes blank.
  if (shown != Text() && (v >= 0 || style_ == TComboBoxStyle::csDropDownList))
    StoreText(shown, false);
}

void TComboBox::SetDropDownCount(int v) {
  if (v < 1) v = 1;
  if (v == dropDownCount_) return;
  dropDownCount_ = v;
  NotifyPeer(TPeerChange::pcStyle);
}

void TComboBox::SetText(const std::string& v) {
  const int index = items_->IndexOf(v);
  if (style_ == TComboBoxStyle::csDropDownList) {
    // Only an item can be shown: the text chooses it, or nothing.
    SetItemIndex(index >= 0 && items_->Strings(index) == v ? index : -1);
    return;
  }
  if (v == Text()) return;
  StoreText(v, true);
  // The index follows the text, and only an exact match selects: the item IndexOf found is
  // compared with the text once more.
  const int exact = index >= 0 && items_->Strings(index) == v ? index : -1;
  if (exact != itemIndex_) {
    itemIndex_ = exact;
    NotifyPeer(TPeerChange::pcItemIndex);
  }
}

// Unlike SetItemIndex, an index out of range is refused. Index and text are both stored before
// Click and OnChange run, so handlers read the new choice.
bool TComboBox::UserSelect(int Index) {
  if (Index < -1 || Index >= items_->Count() || Index == itemIndex_) return false;
  itemIndex_ = Index;
  NotifyPeer(TPeerChange::pcItemIndex);
  const std::string shown = Index >= 0 ? items_->Strings(Index) : std::string();
  if (shown != Text()) StoreText(shown, false);
  Click();
  if (OnChange) OnChange(this);
  return true;
}

bool TComboBox::UserEdit(const std::string& Proposed) {
  if (style_ == TComboBoxStyle::csDropDownList) {
    // The edit is refused; this makes the peer take the stored text again.
    NotifyPeer(TPeerChange::pcText);
    return false;
  }
  if (Proposed == Text()) return false;
  StoreText(Proposed, false);
  const int index = items_->IndexOf(Proposed);
  itemIndex_ = index >= 0 && items_->Strings(index) == Proposed ? index : -1;
  if (OnChange) OnChange(this);
  return true;
}

}  // namespace vcl
