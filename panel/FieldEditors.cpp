// The controls of a filter field: caption, condition button, the editors that fit the data
// type and the null-test label; reading and writing condition values through the editors.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <typeinfo>

#include "db/DBError.h"
#include "db/Field.h"
#include "filter/QuaerixField.h"
#include "filter/TextUtils.h"
#include "panel/ErrorTexts.h"
#include "panel/Glyphs.h"
#include "panel/Quaerix.h"
#include "panel/ResourceStrings.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/Services.h"
#include "vcl/StdCtrls.h"
#include "vcl/Strings.h"

namespace quaerix {

using db::TFieldType;
using vcl::Variant;

namespace {

enum class TEditorKind { None, Edit, Check, Date, Time };

TEditorKind EditorKindOf(TFieldType t) {
  switch (t) {
    case TFieldType::ftString:
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
    case TFieldType::ftBytes:
    case TFieldType::ftAutoInc:
    // The engines describe these too (BIGINT, UUID, fixed and wide texts): without an
    // editor a searchable field on them could never restrict.
    case TFieldType::ftLargeint:
    case TFieldType::ftGuid:
    case TFieldType::ftFixedChar:
    case TFieldType::ftWideString:
      return TEditorKind::Edit;
    case TFieldType::ftBoolean:
      return TEditorKind::Check;
    case TFieldType::ftDate:
    case TFieldType::ftDateTime:
      return TEditorKind::Date;
    case TFieldType::ftTime:
      return TEditorKind::Time;
    default:
      return TEditorKind::None;
  }
}

// The most characters an edit box of the field takes: every value of the type, the sign
// of the lowest number included ("-2147483648" is eleven), and a text as long as its
// column holds, however few of them the box shows.
int ValueLengthOf(const db::TField& field) {
  const int shown = field.DisplayWidth();
  int longest = shown;
  switch (field.DataType()) {
    case TFieldType::ftSmallint:
      longest = 6;  // -32768
      break;
    case TFieldType::ftWord:
      longest = 5;  // 65535
      break;
    case TFieldType::ftInteger:
    case TFieldType::ftAutoInc:
      longest = 11;  // -2147483648
      break;
    case TFieldType::ftLargeint:
      longest = 20;  // -9223372036854775808
      break;
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
      longest = 32;  // -1.7976931348623157E+308, or as many decimals
      break;
    case TFieldType::ftGuid:
      longest = 38;  // {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}
      break;
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftWideString:
      longest = field.Size();
      break;
    default:
      break;
  }
  return std::max(shown, longest);
}

// A value as an edit box shows it. A number that its usual text (15 digits) would round,
// such as 0.30000000000000004, gets the shortest text that reads back as the same number:
// a search for it finds that number, not its neighbour.
std::string EditText(const Variant& v) {
  if (v.IsArray()) return "(array)";
  std::string text = v.ToString();
  if (v.VarType() != vcl::TVarType::varDouble) return text;
  const double d = v.ToDouble();
  // A whole number below 10^15 has at most 15 digits: its usual text is exact.
  if (!std::isfinite(d) || (d == std::trunc(d) && std::fabs(d) < 1e15)) return text;
  double back = 0;
  if (vcl::TryStrToFloat(text, back) && back == d) return text;
  char buffer[32];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, d);
  text.assign(buffer, r.ptr);
  for (char& c : text) {
    if (c == '.') c = vcl::FormatSettings().DecimalSeparator;
    if (c == 'e') c = 'E';
  }
  return text;
}

vcl::TEditCharCase CharCaseFor(bool caseSensitive) {
  return caseSensitive ? vcl::TEditCharCase::ecNormal : vcl::TEditCharCase::ecUpperCase;
}

// A control of a field's row, owned by the panel and shown on it (a hidden one is hidden
// before it joins the panel). It keeps no pointer to the panel's other components, so it
// need not hear them come and go: a panel of a thousand fields owns thousands of controls.
template <class TControlClass>
TControlClass* NewRowControl(TQuaerix* panel, const TQuaerixField& field, bool visible = true) {
  auto* control = new TControlClass(panel);
  control->SetHearsSiblings(false);
  if (!visible) control->SetVisible(false);
  panel->AdoptFieldControl(control, field);
  return control;
}

// The editor width rule gives the room for the text; the widget set adds what this kind of
// editor draws beside it (frame, drop-down arrow, a picker's check box), so that a text
// that fits the rule is shown whole.
int WidthFor(const vcl::TControl& editor, int textWidth) {
  return textWidth + vcl::Services().ControlFrameWidth(editor);
}

// Places a second control right of the first, as high as it and on its row.
void PlaceBeside(vcl::TControl& second, const vcl::TControl& first, int width) {
  second.SetBounds(first.Left() + first.Width() + 2, first.Top(), width, first.Height());
}

}  // namespace

// ---- Creating and refreshing ------------------------------------------------------------

void TQuaerixField::CreateControls() {
  if (!searcheable_) {
    FreeControls();
    return;
  }
  if (!captionLabel_) {
    captionLabel_ = NewRowControl<vcl::TLabel>(panel_, *this);
    captionLabel_->SetCaption(vcl::Text(res::NoCaption));
  }
  if (!conditionButton_) {
    conditionButton_ = NewRowControl<vcl::TSpeedButton>(panel_, *this);
    conditionButton_->SetFlat(true);
    conditionButton_->SetWidth(25);
    conditionButton_->SetHeight(25);
    conditionButton_->SetTag(reinterpret_cast<vcl::NativeInt>(this));
    TQuaerix* panel = panel_;
    conditionButton_->OnClick = [panel](vcl::TObject* Sender) {
      panel->ConditionButtonClick(Sender);
    };
  }
  UpdateCaption();
}

void TQuaerixField::UpdateCaption() {
  if (captionLabel_ && field_) {
    captionLabel_->SetCaption(field_->DisplayLabel());
    vcl::TFontStyles style = captionLabel_->Font().Style();
    if (caseSensitive_ && field_->DataType() == TFieldType::ftString &&
        !panel_->UpperFunction().empty())
      style.Include(vcl::TFontStyle::fsUnderline);
    else
      style.Exclude(vcl::TFontStyle::fsUnderline);
    captionLabel_->Font().SetStyle(style);
    captionLabel_->SetHeight(25);
    captionLabel_->SetLayout(vcl::TTextLayout::tlCenter);
  }
  CreateEditor1();
  if (editor1_ && editor2_) {
    PlaceBeside(*editor2_, *editor1_, editor1_->Width());
    editor2_->SetTabOrder(editor1_->TabOrder() + 1);
  }
  panel_->ArrangeFieldsAfter(*this);
}

void TQuaerixField::ConnectEditor(vcl::TWinControl* Editor) {
  TQuaerix* panel = panel_;
  // The editor's field is found through the editor itself, without asking what the sender
  // is (a cast across the class tree, a tenth of the typing of a value).
  auto change = [panel, Editor](vcl::TObject* Sender) {
    if (Sender == Editor)
      panel->EditorChangeOf(Sender, reinterpret_cast<TQuaerixField*>(Editor->Tag()));
    else
      panel->EditorChange(Sender);
  };
  if (auto* e = dynamic_cast<vcl::TCustomEdit*>(Editor)) e->OnChange = change;
  if (auto* c = dynamic_cast<vcl::TComboBox*>(Editor)) c->OnClick = change;
  if (auto* c = dynamic_cast<vcl::TCheckBox*>(Editor)) c->OnClick = change;
  if (auto* p = dynamic_cast<vcl::TDateTimePicker*>(Editor)) p->OnChange = change;
  Editor->OnEnter = [panel](vcl::TObject* Sender) { panel->EditorEnter(Sender); };
  Editor->OnExit = [panel](vcl::TObject* Sender) { panel->EditorExit(Sender); };
  Editor->OnKeyDown = [panel](vcl::TObject* Sender, vcl::Word& Key, vcl::TShiftState Shift) {
    panel->EditorKeyDown(Sender, Key, Shift);
  };
  Editor->SetTag(reinterpret_cast<vcl::NativeInt>(this));
}

void TQuaerixField::CreateEditor1() {
  if (editor1_ || !field_) return;
  if (field_->Lookup()) {
    auto* combo = NewRowControl<vcl::TComboBox>(panel_, *this);
    combo->SetVisible(true);
    combo->SetStyle(vcl::TComboBoxStyle::csDropDownList);
    combo->SetWidth(WidthFor(*combo, GetEditorWidth()));
    editor1_ = combo;
    RefillLookupItems();
  } else {
    switch (EditorKindOf(field_->DataType())) {
      case TEditorKind::Edit: {
        auto* edit = NewRowControl<vcl::TMaskEdit>(panel_, *this);
        edit->SetCharCase(CharCaseFor(caseSensitive_));
        edit->SetWidth(WidthFor(*edit, GetEditorWidth()));
        edit->SetMaxLength(ValueLengthOf(*field_));
        editor1_ = edit;
        break;
      }
      case TEditorKind::Check: {
        auto* check = NewRowControl<vcl::TCheckBox>(panel_, *this);
        check->SetAllowGrayed(true);
        check->SetCaption("");
        check->SetState(vcl::TCheckBoxState::cbGrayed);
        check->SetWidth(20);
        editor1_ = check;
        break;
      }
      case TEditorKind::Date:
      case TEditorKind::Time: {
        const bool time = EditorKindOf(field_->DataType()) == TEditorKind::Time;
        auto* picker = NewRowControl<vcl::TDateTimePicker>(panel_, *this);
        picker->SetKind(time ? vcl::TDateTimeKind::dtkTime : vcl::TDateTimeKind::dtkDate);
        const vcl::TDateTime held = picker->DateTime();
        picker->SetDateTime(time ? vcl::ComposeDateTime(vcl::DateOf(held), vcl::Time())
                                 : vcl::ComposeDateTime(vcl::Date(), vcl::TimeOf(held)));
        picker->SetShowCheckbox(true);
        picker->SetChecked(false);
        picker->SetWidth(WidthFor(*picker, GetEditorWidth()));
        editor1_ = picker;
        break;
      }
      case TEditorKind::None:
        return;
    }
  }
  ConnectEditor(editor1_);
  editor1_->SetVisible(true);
}

void TQuaerixField::CreateEditor2() {
  if (editor2_ || !field_ || field_->Lookup()) return;
  const TEditorKind kind = EditorKindOf(field_->DataType());
  if (kind == TEditorKind::Edit) {
    auto* edit = NewRowControl<vcl::TMaskEdit>(panel_, *this, false);
    edit->SetCharCase(CharCaseFor(caseSensitive_));
    if (editor1_) PlaceBeside(*edit, *editor1_, WidthFor(*edit, GetEditorWidth()));
    editor2_ = edit;
  } else if (kind == TEditorKind::Date || kind == TEditorKind::Time) {
    auto* picker = NewRowControl<vcl::TDateTimePicker>(panel_, *this);
    picker->SetKind(kind == TEditorKind::Time ? vcl::TDateTimeKind::dtkTime
                                              : vcl::TDateTimeKind::dtkDate);
    picker->SetShowCheckbox(true);
    picker->SetChecked(false);
    picker->SetVisible(true);
    if (editor1_) PlaceBeside(*picker, *editor1_, editor1_->Width());
    editor2_ = picker;
  } else {
    return;
  }
  ConnectEditor(editor2_);
}

void TQuaerixField::UpdateConditionButton() {
  const auto ordinal = static_cast<int>(typeSearch_);
  const std::string caption = panel_->ConditionMenu()->Items().Items(ordinal)->Caption();
  if (conditionButton_) {
    conditionButton_->Glyph().LoadFromResourceID(GlyphResourceBase + ordinal);
    conditionButton_->SetHint(caption);
    conditionButton_->SetShowHint(true);
    conditionButton_->Invalidate();
  }
  if (IsNullTest(typeSearch_)) {
    // The label takes the first editor's place; without one there is no place to take.
    if (!nullLabel_ && editor1_) {
      nullLabel_ = NewRowControl<vcl::TStaticText>(panel_, *this);
      nullLabel_->SetAutoSize(false);
      nullLabel_->SetBounds(editor1_->Left(), editor1_->Top(), 145, editor1_->Height());
      nullLabel_->SetLayout(vcl::TTextLayout::tlCenter);
      nullLabel_->Font().SetStyle({vcl::TFontStyle::fsBold});
      // The field's stop of the tab order while its editor is hidden, so that the keyboard
      // reaches the condition menu there too.
      nullLabel_->SetTabStop(true);
      TQuaerix* panel = panel_;
      nullLabel_->OnKeyDown = [panel, this](vcl::TObject*, vcl::Word& Key, vcl::TShiftState Shift) {
        panel->NullLabelKeyDown(*this, Key, Shift);
      };
    }
    if (nullLabel_) nullLabel_->SetCaption(caption);
  }
  if (nullLabel_) {
    nullLabel_->SetVisible(IsNullTest(typeSearch_));
    // In the editor's place in the tab order, too.
    if (editor1_ && IsNullTest(typeSearch_)) nullLabel_->SetTabOrder(editor1_->TabOrder() + 1);
  }
}

void TQuaerixField::UpdateEditor1() {
  if (!editor1_) return;
  editor1_->SetVisible(!IsNullTest(typeSearch_));
  editor1_->SetWidth(WidthFor(*editor1_, GetEditorWidth()));
  if (auto* edit = dynamic_cast<vcl::TCustomEdit*>(editor1_))
    edit->SetCharCase(CharCaseFor(caseSensitive_));
}

void TQuaerixField::UpdateEditor2() {
  // A field that is not searchable shows no controls at all, a second editor included.
  if (typeSearch_ != TTypeSearch::tsBetween || !searcheable_) {
    if (editor2_) {
      vcl::TWinControl* e = editor2_;
      editor2_ = nullptr;
      lastValue2_ = Variant::Null();  // the value goes with the editor
      panel_->DestroyFieldControl(e);
    }
    DescribeControls();
    return;
  }
  if (!editor2_) CreateEditor2();
  DescribeControls();
  if (!editor2_) return;
  editor2_->SetVisible(true);
  editor2_->SetWidth(WidthFor(*editor2_, GetEditorWidth()));
  if (editor1_) editor2_->SetTabOrder(editor1_->TabOrder() + 1);
  if (auto* edit = dynamic_cast<vcl::TCustomEdit*>(editor2_))
    edit->SetCharCase(CharCaseFor(caseSensitive_));
}

void TQuaerixField::FreeControls() {
  auto drop = [this](auto*& control) {
    if (!control) return;
    auto* c = control;
    control = nullptr;
    panel_->DestroyFieldControl(c);
  };
  drop(captionLabel_);
  drop(conditionButton_);
  drop(editor1_);
  drop(editor2_);
  drop(nullLabel_);
  // The values went with the editors; one made again starts empty.
  lastValue1_ = Variant::Null();
  lastValue2_ = Variant::Null();
}

int TQuaerixField::GetEditorWidth() const {
  // Measured on the window's own default font, not the panel's font property.
  return panel_->EditorLetterWidth() * (field_ ? field_->DisplayWidth() : 10);
}

// Keeps the drop-down list's items in step with the lookup pairs when the list is rebuilt:
// the same field refills it from the pairs' values; another field drops the old pairs so
// that the next activation reads the right ones.
void TQuaerixField::RefillLookupItems() {
  auto* combo = dynamic_cast<vcl::TComboBox*>(editor1_);
  if (!combo || !lookupList_ || lookupList_->Count() == 0) return;
  if (lookupListField_ == field_) {
    combo->Items().SetStrings(lookupList_->Texts());
  } else {
    lookupList_->Clear();
    lookupListField_ = nullptr;
  }
}

// ---- Values -------------------------------------------------------------------------------

namespace {

// What a field's editor is. The panel makes its editors of these exact classes, and a
// search reads every field's editors several times: the exact class is compared first,
// and the class tree walked only for another class.
struct TEditorOf {
  vcl::TCustomEdit* Edit = nullptr;
  vcl::TComboBox* Combo = nullptr;
  vcl::TDateTimePicker* Picker = nullptr;
  vcl::TCheckBox* Check = nullptr;
};

TEditorOf EditorOf(vcl::TWinControl* Editor) {
  TEditorOf k;
  // The class's name as one string, compared by its address: the same address is the same
  // class; another (a class of its own, or one whose name is kept twice) is looked up in the
  // class tree below. A comparison of the names' letters would be made for every class tried.
  const char* const type = typeid(*Editor).name();
  if (type == typeid(vcl::TMaskEdit).name()) {
    k.Edit = static_cast<vcl::TMaskEdit*>(Editor);
  } else if (type == typeid(vcl::TComboBox).name()) {
    k.Combo = static_cast<vcl::TComboBox*>(Editor);
  } else if (type == typeid(vcl::TDateTimePicker).name()) {
    k.Picker = static_cast<vcl::TDateTimePicker*>(Editor);
  } else if (type == typeid(vcl::TCheckBox).name()) {
    k.Check = static_cast<vcl::TCheckBox*>(Editor);
  } else if ((k.Edit = dynamic_cast<vcl::TCustomEdit*>(Editor)) == nullptr &&
             (k.Combo = dynamic_cast<vcl::TComboBox*>(Editor)) == nullptr &&
             (k.Picker = dynamic_cast<vcl::TDateTimePicker*>(Editor)) == nullptr) {
    k.Check = dynamic_cast<vcl::TCheckBox*>(Editor);
  }
  return k;
}

}  // namespace

Variant TQuaerixField::ReadEditor(vcl::TWinControl* Editor) const {
  if (!Editor) return Variant::Null();
  const TEditorOf kind = EditorOf(Editor);
  if (auto* edit = kind.Edit) {
    std::string text = edit->Text();
    return text.empty() ? Variant::Null() : Variant(std::move(text));
  }
  if (auto* combo = kind.Combo) {
    const int index = combo->ItemIndex();
    if (index < 0 || !lookupList_ || index >= lookupList_->Count()) return Variant::Null();
    return lookupList_->Key(index);
  }
  if (auto* picker = kind.Picker) {
    if (!picker->Checked() || !picker->Visible()) return Variant::Null();
    return Variant::FromDateTime(picker->DateTime());
  }
  if (auto* check = kind.Check) {
    switch (check->State()) {
      case vcl::TCheckBoxState::cbGrayed:
        return Variant::Null();
      case vcl::TCheckBoxState::cbChecked:
        return Variant(true);
      case vcl::TCheckBoxState::cbUnchecked:
        return Variant(false);
    }
  }
  return Variant::Null();
}

void TQuaerixField::WriteEditor(vcl::TWinControl* Editor, const Variant& V) {
  if (!Editor) return;
  const TEditorOf kind = EditorOf(Editor);
  if (auto* edit = kind.Edit) {
    if (V.IsNullOrEmpty()) {
      edit->SetText("");
      return;
    }
    // The value goes in whole or not at all: a part of it would search for another value.
    std::string text = EditText(V);
    if (field_) {
      const int limit = ValueLengthOf(*field_);
      if (text.size() > static_cast<std::size_t>(limit) &&
          Utf8Prefix(text, limit).size() != text.size())
        throw vcl::EConvertError(FieldValueErrorText(
            *this, vcl::FormatMessage(res::ValueTooLong, {vcl::IntToStr(limit)})));
    }
    edit->SetText(std::move(text));
    return;
  }
  if (auto* combo = kind.Combo) {
    combo->SetItemIndex(V.IsNullOrEmpty() || !lookupList_ ? -1 : lookupList_->IndexOfKey(V));
    return;
  }
  if (auto* picker = kind.Picker) {
    if (V.IsNullOrEmpty()) {
      picker->SetChecked(false);
      return;
    }
    try {
      double serial = 0;
      if (V.VarType() == vcl::TVarType::varString) {
        serial = vcl::StrToFloat(V.ToString());  // a text only when it reads as a number
      } else {
        serial = V.ToDouble();
      }
      const vcl::TDateTime held = picker->DateTime();
      if (picker->Kind() == vcl::TDateTimeKind::dtkDate)
        picker->SetDateTime(vcl::ComposeDateTime(vcl::DateOf(serial), vcl::TimeOf(held)));
      else
        picker->SetDateTime(vcl::ComposeDateTime(vcl::DateOf(held), vcl::TimeOf(serial)));
      picker->SetChecked(true);
    } catch (const std::exception&) {
      picker->SetChecked(false);
    }
    return;
  }
  if (auto* check = kind.Check) {
    if (V.IsNullOrEmpty()) {
      check->SetState(vcl::TCheckBoxState::cbGrayed);
      return;
    }
    bool b = false;
    try {
      b = V.ToBool();
    } catch (vcl::Exception& e) {
      // The variant's own words name its types; the person knows the field and a yes or no.
      e.SetMessage(FieldValueErrorText(
          *this, ValueProblemText(V.IsArray() ? "(array)" : V.ToString(), TFieldType::ftBoolean)));
      throw;
    }
    check->SetState(b ? vcl::TCheckBoxState::cbChecked : vcl::TCheckBoxState::cbUnchecked);
  }
}

bool TQuaerixField::EditorHasValue(vcl::TWinControl* Editor) const {
  if (!Editor) return false;
  // What ReadEditor would give, short of making it.
  const TEditorOf kind = EditorOf(Editor);
  if (auto* edit = kind.Edit) return !edit->Text().empty();
  if (auto* picker = kind.Picker) return picker->Checked() && picker->Visible();
  if (auto* check = kind.Check) return check->State() != vcl::TCheckBoxState::cbGrayed;
  return !ReadEditor(Editor).IsNullOrEmpty();  // a list's key, which may itself be empty
}

bool TQuaerixField::HasValue1() const {
  return EditorHasValue(editor1_);
}

bool TQuaerixField::HasValue2() const {
  return EditorHasValue(editor2_);
}

Variant TQuaerixField::GetValue1() const {
  return ReadEditor(editor1_);
}
Variant TQuaerixField::GetValue2() const {
  return ReadEditor(editor2_);
}

// A value written by code counts as one the user gave: the drop-down list and the picker
// report no change made from code, so the switch between empty and filled is noticed
// here, whatever the editor. The edit box and the check box do report it, and the host's
// change handler may then rebuild the filter fields, this one included: nothing of the
// field is touched once it is gone.
void TQuaerixField::NoteValue(vcl::Variant& Last, const Variant& Now) {
  if (Last.IsNullOrEmpty() != Now.IsNullOrEmpty()) panel_->SetPrepared(false);
  Last = Now;
}

void TQuaerixField::RefuseValueWithoutEditor(const Variant& V) const {
  // A searchable field whose type has no editor (a memo, a blob) is searched only by its
  // null tests: a value given to it would be dropped without a word.
  if (V.IsNullOrEmpty() || !searcheable_ || !field_ || field_->Lookup()) return;
  throw vcl::EConvertError(FieldValueErrorText(
      *this, vcl::FormatMessage(
                 res::NoEditorForValue,
                 {db::FieldTypeNames()[static_cast<std::size_t>(field_->DataType())],
                  vcl::Text(res::IsNull), vcl::Text(res::NotIsNull)})));
}

void TQuaerixField::SetValue1(const Variant& V) {
  if (!editor1_) RefuseValueWithoutEditor(V);
  const std::shared_ptr<const bool> alive = alive_;
  WriteEditor(editor1_, V);
  if (*alive) NoteValue(lastValue1_, GetValue1());
}
void TQuaerixField::SetValue2(const Variant& V) {
  if (!editor1_ && !editor2_) RefuseValueWithoutEditor(V);
  const std::shared_ptr<const bool> alive = alive_;
  WriteEditor(editor2_, V);
  if (*alive) NoteValue(lastValue2_, GetValue2());
}

Variant TQuaerixField::GetKeyValue(const std::string& ColumnName) const {
  if (!field_ || !field_->Lookup()) return GetValue1();
  const std::string keyFields = field_->KeyFields();
  if (keyFields.find(ColumnName) == std::string::npos) return Variant::Null();
  const std::vector<std::string> keys = vcl::SplitCommaText(vcl::ReplaceChar(keyFields, ';', ','));
  int position = -1;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (vcl::SameText(keys[i], ColumnName)) {
      position = static_cast<int>(i);
      break;
    }
  }
  if (position < 0) return Variant::Null();
  const Variant key = GetValue1();
  // A key is compared as the lookup list holds it, in its own type: its text would be cut
  // at a blank or comma ("Acme Corp") and carry the regional decimal separator (10.5 as
  // "10,5"). So is the item of a key of several columns, which is an array.
  if (keys.size() == 1 && !key.IsArray()) return key;
  if (key.IsArray()) {
    const auto& items = key.Items();
    if (static_cast<std::size_t>(position) >= items.size())
      throw vcl::EListError(vcl::FormatMessage(vcl::msg::ListIndexError, position));
    const Variant& item = items[static_cast<std::size_t>(position)];
    return item.IsNullOrEmpty() ? Variant::Null() : item;
  }
  // Only a key of several columns that came as one text is split into its items.
  const std::vector<std::string> parts =
      vcl::SplitCommaText(vcl::ReplaceChar(key.ToString(), ';', ','));
  if (static_cast<std::size_t>(position) >= parts.size())
    throw vcl::EListError(vcl::FormatMessage(vcl::msg::ListIndexError, position));
  return Variant(parts[static_cast<std::size_t>(position)]);
}

}  // namespace quaerix
