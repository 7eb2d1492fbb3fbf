// The condition menu of the field buttons and the handlers the panel attaches to editors.
#include <array>
#include <string_view>

#include "db/Field.h"
#include "panel/Quaerix.h"
#include "panel/ResourceStrings.h"
#include "panel/SuggestionEditor.h"
#include "vcl/Buttons.h"
#include "vcl/Keys.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace quaerix {

namespace {

struct TMenuRow {
  const char* name;
  vcl::TTextKey caption;  // Index -1: a separator
  int tag;
  bool typeItem;
};

constexpr vcl::TTextKey kSeparator{-1};
constexpr int TagCaseSensitive = -1;
constexpr int TagClearField = -3;

const std::array<TMenuRow, 13>& MenuRows() {
  static const std::array<TMenuRow, 13> rows = {{
      {"mnEgualTo", res::EgualTo, 0, true},
      {"mnGreater", res::Greater, 1, true},
      {"mnLess", res::Less, 2, true},
      {"mnBetween", res::Between, 3, true},
      {"mnStarting", res::Starting, 4, true},
      {"mnContaining", res::Containing, 5, true},
      {"mnDifferent", res::Different, 6, true},
      {"mnIsNull", res::IsNull, 7, true},
      {"mnNotIsNull", res::NotIsNull, 8, true},
      {"", kSeparator, -1, false},
      {"mnCaseSensitive", res::CaseSensitive, TagCaseSensitive, false},
      {"", kSeparator, -2, false},
      {"mnClearField", res::ClearField, TagClearField, false},
  }};
  return rows;
}

// The filter field a control belongs to, through the back-reference in its tag.
TQuaerixField* FieldOf(vcl::TObject* control) {
  auto* c = dynamic_cast<vcl::TComponent*>(control);
  return c ? reinterpret_cast<TQuaerixField*>(c->Tag()) : nullptr;
}

bool FocusIfPossible(vcl::TWinControl* editor) {
  if (editor && editor->Visible() && editor->CanFocus()) {
    editor->SetFocus();
    return true;
  }
  return false;
}

// Shows the button pressed for as long as the menu is open, whatever ends it. The menu
// hears of the button's destruction (it is the menu's popup component), so a button that
// went while the menu was open is not let up.
class TPressedLook {
 public:
  TPressedLook(vcl::TSpeedButton& button, const vcl::TPopupMenu& menu)
      : button_(&button), menu_(menu) {
    button_->SetDown(true);
  }
  ~TPressedLook() {
    if (menu_.PopupComponent() == button_) button_->SetDown(false);
  }
  TPressedLook(const TPressedLook&) = delete;
  TPressedLook& operator=(const TPressedLook&) = delete;

 private:
  vcl::TSpeedButton* button_;
  const vcl::TPopupMenu& menu_;
};

}  // namespace

void TQuaerix::BuildConditionMenu() {
  for (const TMenuRow& row : MenuRows()) {
    auto* item = new vcl::TMenuItem(conditionMenu_);
    const bool separator = row.caption.Index == kSeparator.Index;
    item->SetCaption(separator ? std::string("-") : vcl::Text(row.caption));
    if (!separator) {
      item->SetName(row.name);
      item->SetShortCut(0);
      item->SetChecked(row.tag == 0);
      item->SetEnabled(true);
      item->SetHelpContext(0);
      item->OnClick = [this](vcl::TObject* Sender) { ConditionItemClick(Sender); };
    }
    if (row.typeItem) {
      item->SetGroupIndex(1);
      item->SetRadioItem(true);
    }
    item->SetTag(row.tag);
    conditionMenu_->Items().Add(item);
  }
}

void TQuaerix::ConditionButtonClick(vcl::TObject* Sender) {
  auto* button = dynamic_cast<vcl::TSpeedButton*>(Sender);
  TQuaerixField* F = FieldOf(Sender);
  if (!button || !F) return;
  // The choice runs once the button is up: what it sets off (focusing an editor, and the
  // host's enter and exit handlers) may destroy the button and its field.
  if (vcl::TMenuItem* chosen = PopUpConditionMenu(*button, *F)) chosen->Click();
}

vcl::TMenuItem* TQuaerix::PopUpConditionMenu(vcl::TSpeedButton& Button, TQuaerixField& Field) {
  vcl::TSpeedButton* button = &Button;
  TQuaerixField* F = &Field;
  vcl::TMenuItem& items = conditionMenu_->Items();
  if (F->Searcheable()) {
    const db::TField* field = F->Field();
    const db::TFieldType type = field ? field->DataType() : db::TFieldType::ftUnknown;
    const bool plain = !(field && field->Lookup()) && type != db::TFieldType::ftBoolean;
    const bool isString = type == db::TFieldType::ftString;
    for (int i = 0; i < items.Count(); ++i) {
      vcl::TMenuItem& item = *items.Items(i);
      item.SetVisible(plain);
      switch (item.Tag()) {
        case 0:
        case 7:
        case 8:
          item.SetVisible(true);
          break;
        case 4:
        case 5:
          item.SetVisible(plain && isString);
          break;
        case TagCaseSensitive:
          item.SetEnabled(isString && !upperFunction_.empty());
          item.SetChecked(F->CaseSensitive() && plain);
          break;
        case TagClearField: {
          const bool holdsValue =
              !F->GetValue1().IsNullOrEmpty() || !F->GetValue2().IsNullOrEmpty();
          items.Items(i - 1)->SetVisible(holdsValue);
          item.SetVisible(holdsValue);
          break;
        }
        default:
          break;
      }
      if (item.Tag() == static_cast<int>(F->TypeSearch())) item.SetChecked(true);
    }
  }
  conditionMenu_->SetPopupComponent(button);
  const vcl::TPoint corner =
      ClientToScreen(vcl::TPoint{button->Left(), button->Top() + button->Height()});
  TPressedLook pressed(*button, *conditionMenu_);
  return conditionMenu_->Choose(corner.X, corner.Y);
}

void TQuaerix::ConditionItemClick(vcl::TObject* Sender) {
  auto* item = dynamic_cast<vcl::TMenuItem*>(Sender);
  if (!item) return;
  const int tag = static_cast<int>(item->Tag());
  vcl::TComponent* popup = conditionMenu_->PopupComponent();
  TQuaerixField* F = popup ? FieldOf(popup) : nullptr;
  // The host's editor events (enter, exit, change) may rebuild the filter fields while the
  // choice runs. F goes with its button, and the menu hears of the button's end: from
  // then on F is not touched.
  auto fieldGone = [this, popup] { return conditionMenu_->PopupComponent() != popup; };

  if (tag >= 0) {
    item->SetChecked(true);
    if (!F) return;
    const auto t = static_cast<TTypeSearch>(tag);
    F->SetTypeSearch(t);
    if (fieldGone()) return;
    if (vcl::TWinControl* e = F->Editor1()) {
      e->SetVisible(!IsNullTest(t));
      // The focus stays with the field: in its editor, or on the label that takes the
      // editor's place for a null test.
      if (!fieldGone()) FocusIfPossible(IsNullTest(t) ? F->NullLabel() : e);
    }
  } else if (tag == TagCaseSensitive) {
    item->SetChecked(!item->Checked());
    if (!F) return;
    F->SetCaseSensitive(item->Checked());
    if (!fieldGone()) FocusIfPossible(F->Editor1());
  } else if (tag == TagClearField && F) {
    if (FocusIfPossible(F->Editor1())) {
      if (fieldGone()) return;
      if (!F->LastValue1().IsNullOrEmpty()) prepared_ = false;
      F->SetValue1(vcl::Variant::Null());
      if (fieldGone()) return;
      F->SetLastValue1(F->GetValue1());
    }
    if (F->Editor2() && F->Editor2()->Visible()) {
      if (!F->LastValue2().IsNullOrEmpty()) prepared_ = false;
      F->SetValue2(vcl::Variant::Null());
      if (fieldGone()) return;
      F->SetLastValue2(F->GetValue2());
    }
  }
}

// ---- Editor events ----------------------------------------------------------------------

void TQuaerix::EditorChange(vcl::TObject* Sender) {
  EditorChangeOf(Sender, FieldOf(Sender));
}

void TQuaerix::EditorChangeOf(vcl::TObject* Sender, TQuaerixField* F) {
  if (!F) return;
  if (Sender == F->Editor1()) {
    const vcl::Variant v = F->GetValue1();
    if (F->LastValue1().IsNullOrEmpty() != v.IsNullOrEmpty()) prepared_ = false;
    F->SetLastValue1(v);
  } else {
    const vcl::Variant v = F->GetValue2();
    if (F->LastValue2().IsNullOrEmpty() != v.IsNullOrEmpty()) prepared_ = false;
    F->SetLastValue2(v);
  }
  if (F->Suggestions() || suggestionEditor_) SuggestionEditor().EditorChanged(*F, Sender);
  if (OnControlChange) OnControlChange(Sender, F);
}

void TQuaerix::EditorEnter(vcl::TObject* Sender) {
  TQuaerixField* F = FieldOf(Sender);
  if (!F) return;
  if (Sender == F->Editor1())
    F->SetLastValue1(F->GetValue1());
  else
    F->SetLastValue2(F->GetValue2());
  if (OnControlEnter) OnControlEnter(Sender, F);
}

void TQuaerix::EditorExit(vcl::TObject* Sender) {
  if (suggestionEditor_) suggestionEditor_->EditorExit(Sender);
  if (OnControlExit) OnControlExit(Sender, FieldOf(Sender));
}

namespace {

// The keys that open a control's own menu on a desktop: the Menu key, and Shift+F10.
bool IsMenuKey(vcl::Word Key, vcl::TShiftState Shift) {
  const vcl::TShiftState none;
  const vcl::TShiftState shift{vcl::TShiftStateFlag::ssShift};
  return (Key == vcl::VK_APPS && Shift == none) || (Key == vcl::VK_F10 && Shift == shift);
}

// Opens the field's condition menu at its button from a key on one of the field's controls
// and runs the choice, which focuses the field's editor (or its null-test label); the menu
// dismissed, the focus goes back to the control the key came from, unless the field went
// while the menu was open (the menu hears of its button's end).
void OpenConditionMenuByKey(TQuaerix& panel, TQuaerixField& F, vcl::TWinControl* from) {
  vcl::TSpeedButton* button = F.ConditionButton();
  if (!button) return;
  if (vcl::TMenuItem* chosen = panel.PopUpConditionMenu(*button, F)) {
    chosen->Click();
    return;
  }
  if (panel.ConditionMenu()->PopupComponent() != button) return;
  FocusIfPossible(from);
}

}  // namespace

void TQuaerix::EditorKeyDown(vcl::TObject* Sender, vcl::Word& Key, vcl::TShiftState Shift) {
  // An open list of suggestions takes its own keys first.
  if (suggestionEditor_ && suggestionEditor_->KeyDown(Sender, Key, Shift)) return;
  if (OnControlKeyDown) OnControlKeyDown(Sender, Key, Shift);
  // SearchKey 0 means no search key: a handler that consumes a key by zeroing it must not
  // start a search.
  if (searchKey_ != 0 && Key == searchKey_) {
    Search();
    return;
  }
  // The menu key opens the field's condition menu at its button, in place of the edit
  // box's own menu; the menu's choice, or Escape, hands the focus back to an editor.
  if (IsMenuKey(Key, Shift)) {
    TQuaerixField* F = FieldOf(Sender);
    if (!F || !F->ConditionButton()) return;
    Key = 0;
    vcl::TWinControl* from = Sender == F->Editor1()   ? F->Editor1()
                             : Sender == F->Editor2() ? F->Editor2()
                                                      : nullptr;
    OpenConditionMenuByKey(*this, *F, from);
  }
}

void TQuaerix::NullLabelKeyDown(TQuaerixField& F, vcl::Word& Key, vcl::TShiftState Shift) {
  if (searchKey_ != 0 && Key == searchKey_) {
    Search();
    return;
  }
  // The label stands for the field's button here: Space and Enter press it.
  const bool press = (Key == vcl::VK_SPACE || Key == vcl::VK_RETURN) && Shift == vcl::TShiftState{};
  if (!press && !IsMenuKey(Key, Shift)) return;
  if (!F.ConditionButton()) return;
  Key = 0;
  OpenConditionMenuByKey(*this, F, F.NullLabel());
}

}  // namespace quaerix
