#include "EditorScript.h"

#include <cstring>
#include <vector>

#include "filter/QuaerixFields.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/Keys.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"
#include "vcl/headless/HeadlessWidgetSet.h"

namespace quaerix::fuzz {

namespace hl = vcl::headless;
using vcl::Variant;

double TFuzzBytes::Double() {
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(Byte()) << (8 * i);
  double d = 0;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

std::string TFuzzBytes::Text() {
  const std::size_t length = Byte();
  std::string text;
  while (text.size() < length && !AtEnd()) text += static_cast<char>(Byte());
  return text;
}

namespace {

// A day as a person picks one, over the whole range the pickers offer and a little beyond
// it at both ends, with a time of day (the picker keeps the one it was made with).
vcl::TDateTime Day(TFuzzBytes& bytes) {
  const int year = bytes.Word() % 10002;  // 0 and 10000 lie outside the range
  const int month = 1 + bytes.Byte() % 12;
  const int day = 1 + bytes.Byte() % 31;
  vcl::TDateTime date = 0;
  if (!vcl::TryEncodeDate(year, month, day, date)) date = 0;
  const double time = bytes.Byte() / 256.0;
  return date < 0 ? date - time : date + time;
}

// A value a host writes from code: every kind a variant holds.
Variant CodeValue(TFuzzBytes& bytes) {
  switch (bytes.Byte() % 7) {
    case 0:
      return Variant::Null();
    case 1:
      return Variant(bytes.Text());
    case 2:
      return Variant(static_cast<int>(bytes.Word()) - 32768);
    case 3:
      return Variant(bytes.Double());
    case 4:
      return Variant(bytes.Byte() % 2 == 0);
    case 5:
      return Variant::FromDateTime(Day(bytes));
    default:
      return Variant::FromDateTime(bytes.Double());
  }
}

const vcl::Word kKeys[] = {vcl::VK_BACK,
                           vcl::VK_DELETE,
                           vcl::VK_SPACE,
                           vcl::VK_RETURN,
                           vcl::VK_ESCAPE,
                           vcl::VK_LEFT,
                           vcl::VK_RIGHT,
                           vcl::VK_UP,
                           vcl::VK_DOWN,
                           vcl::VK_HOME,
                           vcl::VK_END,
                           vcl::VK_F1,
                           vcl::VK_TAB,
                           '0',
                           'A',
                           vcl::VK_F4};

// What a person does with one editor of a field.
void UseEditor(vcl::TWinControl& editor, TFuzzBytes& bytes) {
  hl::Focus(editor);
  const std::uint8_t what = bytes.Byte();
  if (what % 4 == 3) {
    vcl::TShiftState shift;
    if (what & 0x10) shift.Include(vcl::TShiftStateFlag::ssShift);
    hl::PressKey(editor, kKeys[(what >> 4) % 16], shift);
    return;
  }
  if (auto* edit = dynamic_cast<vcl::TCustomEdit*>(&editor)) {
    hl::Type(*edit, bytes.Text());
  } else if (auto* combo = dynamic_cast<vcl::TComboBox*>(&editor)) {
    const int count = combo->Items().Count();
    if (count > 0) hl::ChooseItem(*combo, bytes.Byte() % count);
  } else if (auto* check = dynamic_cast<vcl::TCheckBox*>(&editor)) {
    hl::Click(*check);
  } else if (auto* picker = dynamic_cast<vcl::TDateTimePicker*>(&editor)) {
    if (what % 4 == 2)
      hl::EditPicker(*picker, bytes.Double());  // whatever the editor is handed
    else
      hl::EditPicker(*picker, Day(bytes));
    hl::TickPicker(*picker, bytes.Byte() % 4 != 0);
  }
}

}  // namespace

void SearchOnce(TFuzzPanel& Rig, const char* When) {
  try {
    Rig.panel->Search();
  } catch (const vcl::Exception&) {
    // What a person reads in the error box: a value the column cannot take, or a refusal of
    // the database.
  }
  RequirePanelInvariants(Rig, When);
  try {
    Rig.panel->GetDescription();
  } catch (const vcl::Exception&) {
    // A value that cannot be described is reported like any other error.
  }
}

void PlayEditorScript(TFuzzPanel& Rig, TFuzzBytes& Bytes, int MaxActions) {
  // The condition menu's choice comes from the bytes too.
  Rig.services.PopupChoice = [&Bytes](const std::vector<vcl::TMenuItem*>& items) {
    const std::size_t pick = Bytes.Byte();
    return pick < items.size() ? items[pick] : nullptr;  // beyond the list: menu closed
  };
  for (int action = 0; action < MaxActions && !Bytes.AtEnd(); ++action) {
    TQuaerixFields& fields = *Rig.panel->QuaerixFields();
    const std::uint8_t which = Bytes.Byte();
    const std::uint8_t what = Bytes.Byte();
    if (fields.Count() == 0 || what % 8 == 7) {
      SearchOnce(Rig, "after a search in the middle of typing");
      continue;
    }
    TQuaerixField& f = *fields.Items(which % fields.Count());
    switch (what % 8) {
      case 0:
      case 1:
      case 2:
        if (f.Editor1()) UseEditor(*f.Editor1(), Bytes);
        break;
      case 3:
        if (f.Editor2()) UseEditor(*f.Editor2(), Bytes);
        break;
      case 4:
        if (f.ConditionButton()) hl::Click(*f.ConditionButton());
        break;
      case 5:
        try {
          if (what & 0x80)
            f.SetValue2(CodeValue(Bytes));
          else
            f.SetValue1(CodeValue(Bytes));
        } catch (const vcl::Exception&) {
          // A value the editor cannot show (a text for a check box).
        }
        break;
      case 6:
        f.SetTypeSearch(static_cast<TTypeSearch>(Bytes.Byte() % 9));
        if (what & 0x80) f.SetCaseSensitive(!f.CaseSensitive());
        break;
    }
    RequirePanelInvariants(Rig, "after an editor action");
  }
  Rig.services.PopupChoice = nullptr;
  SearchOnce(Rig, "after typing");
}

}  // namespace quaerix::fuzz
