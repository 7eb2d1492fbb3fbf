// The panel's restrictions in words, over the demo's seven fields and a time field.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "db/Field.h"
#include "filter/QuaerixFields.h"
#include "support/panel/PanelRig.h"
#include "vcl/ComCtrls.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"

namespace quaerix {
namespace {

using test::ExecSql;
using test::PanelRig;
using vcl::Variant;

// Field positions in the demo's order, and the extra time field after them.
enum Demo { PartNo, Description, VendorNo, Vendor, FieldDate, FieldTrueBool, Pippo, FieldTime };

// The demo's panel with a time field and a vendor without name, open, dates as dd/mm/yyyy.
struct DescriptionRig {
  // Format settings are global, so they are copied before being changed; saved stands first among
  // the members for that reason.
  DescriptionRig() : saved(vcl::FormatSettings()) {
    vcl::FormatSettings().ShortDateFormat = "dd/mm/yyyy";
    vcl::FormatSettings().DateSeparator = '/';
    // Vendor 40 is added before the panel opens, so that the lookup has a key whose name is null
    // for ChooseVendor(Null) to find.
    ExecSql(rig.dbPath, "INSERT INTO vendors VALUES (40, NULL)");
    rig.Bind();
    rig.AddDemoFields();
    // Added after the seven demo fields, it lands at index 7, the value of the enumerator
    // FieldTime. The enumerators must follow the order of the collection.
    TQuaerixField* time = rig.panel->QuaerixFields()->AddField(db::TFieldKind::fkData, "FieldTime",
                                                               db::TFieldType::ftTime, 0, false);
    time->SetSearcheable(true);
    rig.panel->Open();
  }
  // Puts the global formats back, including changes a test made itself, so that later tests do not
  // inherit them.
  ~DescriptionRig() { vcl::FormatSettings() = saved; }

  TQuaerixField& F(Demo i) { return *rig.panel->QuaerixFields()->Items(i); }
  vcl::TCheckBox& Check(Demo i) { return *dynamic_cast<vcl::TCheckBox*>(F(i).Editor1()); }
  // Any n but 1 means the second editor, which is there only while the field searches between two
  // values. The cast result is dereferenced unchecked, so the field must have a picker.
  vcl::TDateTimePicker& Picker(Demo i, int n = 1) {
    return *dynamic_cast<vcl::TDateTimePicker*>(n == 1 ? F(i).Editor1() : F(i).Editor2());
  }
  // Chooses the vendor whose looked-up name is the given one (Null: the one without name).
  void ChooseVendor(const Variant& name) {
    // The position in the lookup list is used as the position in the combo box, so both must hold
    // the vendors in the same order.
    TQFLookupList& list = F(Vendor).GetLookupList();
    for (int i = 0; i < list.Count(); ++i) {
      if (list.Pairs(i).Value.Identical(name)) {
        dynamic_cast<vcl::TComboBox*>(F(Vendor).Editor1())->UserSelect(i);
        return;
      }
    }
    // Records a failure without throwing, so the case goes on to compare its text as well.
    ADD_FAILURE() << "no vendor " << name.ToString();
  }

  vcl::TFormatSettings saved;
  PanelRig rig;
};

TEST(Description, EdgeCases) {
  const vcl::TDateTime march1 = vcl::EncodeDate(2001, 3, 1);
  const vcl::TDateTime march31 = vcl::EncodeDate(2001, 3, 31);
  struct Case {
    const char* name;
    std::function<void(DescriptionRig&)> fill;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"nothing entered", [](DescriptionRig&) {}, ""},
      {"null test with a value held",
       [](DescriptionRig& r) {
         // The value goes in first and stays held; a null test names no value, so "abc" must not
         // appear in the text.
         r.F(Description).SetValue1(Variant("abc"));
         r.F(Description).SetTypeSearch(TTypeSearch::tsIsNull);
       },
       "Description non contiene valore\r\n"},
      {"not-null test on an empty lookup",
       [](DescriptionRig& r) { r.F(Vendor).SetTypeSearch(TTypeSearch::tsNotIsNull); },
       "Vendor name contiene valore\r\n"},
      {"not searchable, even with a null test",
       [](DescriptionRig& r) {
         // These two demo fields are not searchable, which outweighs even a condition that needs
         // no value.
         r.F(VendorNo).SetTypeSearch(TTypeSearch::tsIsNull);
         r.F(Pippo).SetTypeSearch(TTypeSearch::tsNotIsNull);
       },
       ""},
      {"searchable switched off after typing",
       [](DescriptionRig& r) {
         r.F(PartNo).SetValue1(Variant("7"));
         r.F(PartNo).SetSearcheable(false);
       },
       ""},
      {"between with the first value only",
       [&](DescriptionRig& r) {
         // FieldDate searches between two values in the demo. With the second one missing, the
         // range is open and reads as "maggiore di" the first.
         r.Picker(FieldDate).UserSetDateTime(march1);
         r.Picker(FieldDate).UserSetChecked(true);
       },
       "Field Date maggiore di 01/03/2001\r\n"},
      {"between with the second value only",
       [&](DescriptionRig& r) {
         // The mirror case: only the upper end is given, so the words change to "minore di".
         r.Picker(FieldDate, 2).UserSetDateTime(march31);
         r.Picker(FieldDate, 2).UserSetChecked(true);
       },
       "Field Date minore di 31/03/2001\r\n"},
      {"between with both values",
       [&](DescriptionRig& r) {
         r.F(FieldDate).SetValue1(Variant::FromDateTime(march1));
         // The upper end is 31 March at 18:00, yet only 31/03/2001 is printed: the time of day is
         // left out.
         r.F(FieldDate).SetValue2(Variant::FromDateTime(march31 + vcl::EncodeTime(18, 0, 0, 0)));
       },
       "Field Date compreso 01/03/2001, 31/03/2001\r\n"},
      {"two blanks are kept", [](DescriptionRig& r) { r.F(Description).SetValue1(Variant("  ")); },
       "Description comincia con   \r\n"},
      {"Boolean checked", [](DescriptionRig& r) { r.Check(FieldTrueBool).UserClick(); },
       "Field Boolean uguale a -1\r\n"},
      {"Boolean unchecked",
       [](DescriptionRig& r) {
         // The box starts grayed: the first click checks it (-1), the second unchecks it (0).
         // Unchecked is still a value, so the field is described.
         r.Check(FieldTrueBool).UserClick();
         r.Check(FieldTrueBool).UserClick();
       },
       "Field Boolean uguale a 0\r\n"},
      {"Boolean grayed again",
       [](DescriptionRig& r) {
         // The third click completes the cycle back to grayed, which is null, and the line
         // disappears.
         for (int i = 0; i < 3; ++i) r.Check(FieldTrueBool).UserClick();
       },
       ""},
      {"a time picker by its date part",
       [](DescriptionRig& r) {
         // A date-time is a day number plus a fraction of a day, so adding 10:30 to 15 March keeps
         // the day. The text shows that day even for a time field.
         r.Picker(FieldTime).SetDateTime(vcl::EncodeDate(2001, 3, 15) +
                                         vcl::EncodeTime(10, 30, 0, 0));
         r.Picker(FieldTime).SetChecked(true);
       },
       "FieldTime uguale a 15/03/2001\r\n"},
      {"a date-time value by its date",
       [](DescriptionRig& r) {
         // One minute before midnight checks that the date is cut and not rounded up to
         // 16/03/2001.
         r.F(FieldDate).SetTypeSearch(TTypeSearch::tsGreaterThen);
         r.F(FieldDate).SetValue1(
             Variant::FromDateTime(vcl::EncodeDate(2001, 3, 15) + vcl::EncodeTime(23, 59, 0, 0)));
       },
       "Field Date maggiore di 15/03/2001\r\n"},
      {"a lookup by its looked-up value",
       [](DescriptionRig& r) { r.ChooseVendor(Variant("Beta")); }, "Vendor name uguale a Beta\r\n"},
      {"a lookup whose record has no value",
       [](DescriptionRig& r) { r.ChooseVendor(Variant::Null()); }, "Vendor name uguale a \r\n"},
      {"two lines in collection order",
       [](DescriptionRig& r) {
         // Description is filled before PartNo, but PartNo comes first in the text: the order of
         // the fields counts, not that of the entries.
         r.F(Description).SetValue1(Variant("abc"));
         r.F(PartNo).SetTypeSearch(TTypeSearch::tsGreaterThen);
         r.F(PartNo).SetValue1(Variant("100"));
       },
       "Part.No maggiore di 100\r\nDescription comincia con abc\r\n"},
      {"every type word",
       [](DescriptionRig& r) {
         r.F(PartNo).SetTypeSearch(TTypeSearch::tsLessThen);
         r.F(PartNo).SetValue1(Variant("5"));
         r.F(Description).SetTypeSearch(TTypeSearch::tsContaining);
         r.F(Description).SetValue1(Variant("ol"));
         r.F(Vendor).SetTypeSearch(TTypeSearch::tsDifferent);
         r.ChooseVendor(Variant("Gamma"));
         r.F(FieldTrueBool).SetTypeSearch(TTypeSearch::tsEgualTo);
         r.Check(FieldTrueBool).UserClick();
       },
       "Part.No minore di 5\r\nDescription contiene ol\r\nVendor name diverso Gamma\r\n"
       "Field Boolean uguale a -1\r\n"},
  };
  // Each case gets its own rig, since fill changes values, conditions and searchable flags that
  // would leak into the next case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DescriptionRig r;
    c.fill(r);
    EXPECT_EQ(r.rig.panel->GetDescription(), c.text);
  }
}

TEST(Description, FollowsTheShortDateFormatAndNeedsNoOpenPanel) {
  DescriptionRig r;
  // Replaces the demo's between, under which a single value would read "maggiore di".
  r.F(FieldDate).SetTypeSearch(TTypeSearch::tsEgualTo);
  r.F(FieldDate).SetValue1(Variant::FromDateTime(vcl::EncodeDate(2001, 3, 5)));
  r.F(Description).SetValue1(Variant("x"));
  r.rig.panel->Close();
  // The slash in the pattern stands for the current separator, so 5 March 2001 becomes 2001-03-05.
  // Both are changed after the value was set, which shows that the date is formatted when the
  // description is asked for.
  vcl::FormatSettings().ShortDateFormat = "yyyy/mm/dd";
  vcl::FormatSettings().DateSeparator = '-';
  EXPECT_EQ(r.rig.panel->GetDescription(),
            "Description comincia con x\r\nField Date uguale a 2001-03-05\r\n");
  // One field alone, without a line end.
  EXPECT_EQ(r.F(Description).GetDescription(), "Description comincia con x");
  // A searchable field is not needed for the call itself: without a restriction the answer is an
  // empty string.
  EXPECT_EQ(r.F(VendorNo).GetDescription(), "");
}

}  // namespace
}  // namespace quaerix
