// Reading condition values out of the editors and writing them back, for every editor
// kind, and the key value a lookup field compares with each key column.
#include <cstdint>
#include <functional>
#include <string>

#include "panel/PanelFixture.h"
#include "vcl/headless/HeadlessWidgetSet.h"

namespace quaerix {
namespace {

using db::TFieldType;
using test::ErrorOf;
using test::PanelFixture;
using vcl::Variant;

// Writes values into the editors, from code or by simulated typing, ticking and clicking, and
// compares what the field then reads back. MakeKind builds the field for a kind of editor, and the
// case tables feed the parameterised tests that write, type and read. Comparisons go through
// Identical, so the expected values are spelled in the type they come back in: an edit box gives
// text, a list gives its own key, a check box a boolean. Lookup fields need the panel opened
// before a key can be chosen, because opening loads the list.
Variant Day(int y, int m, int d, int h = 0, int n = 0) {
  return Variant::FromDateTime(
      vcl::ComposeDateTime(vcl::EncodeDate(y, m, d), vcl::EncodeTime(h, n, 0, 0)));
}

class EditorValueTest : public PanelFixture {
 protected:
  // A field of each editor kind; tsBetween where there is a second editor.
  TQuaerixField& MakeKind(const std::string& kind) {
    // Names are compared in turn and anything not matched falls through to the memo, the kind
    // without an editor.
    if (kind == "edit")
      return AddData("Description", TFieldType::ftString, 10, TTypeSearch::tsBetween);
    if (kind == "date")
      return AddData("FieldDate", TFieldType::ftDateTime, 10, TTypeSearch::tsBetween);
    if (kind == "time") return AddData("T", TFieldType::ftTime, 8, TTypeSearch::tsBetween);
    if (kind == "check") return AddData("FieldTrueBool", TFieldType::ftBoolean, 3);
    if (kind == "list") {
      TQuaerixField& f = AddVendorLookup();
      Panel().Open();  // loads the list
      return f;
    }
    return AddData("Notes", TFieldType::ftMemo, 10, TTypeSearch::tsBetween);
  }
};

// One write and the read that should follow. The kind must be a name MakeKind knows, and the read
// value carries the type the editor returns: writing the number 42 to an edit box gives the text
// "42".
struct ValueCase {
  const char* name;
  const char* kind;
  int editor;       // 1 or 2
  Variant written;  // through SetValue1/SetValue2
  Variant read;     // what GetValue1/GetValue2 gives afterwards
};

class ValueTest : public EditorValueTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ValueTest, WrittenValueReadsBack) {
  const ValueCase& c = GetParam();
  TQuaerixField& f = MakeKind(c.kind);
  // Start from a value, so that writing Null has something to empty.
  if (std::string(c.kind) == "list") f.SetValue1(Variant(30.0));
  // Both editors are filled, so a case that writes Null to either one has to empty it.
  if (std::string(c.kind) == "edit") {
    f.SetValue1(Variant("x"));
    f.SetValue2(Variant("x"));
  }
  if (c.editor == 1)
    f.SetValue1(c.written);
  else
    f.SetValue2(c.written);
  const Variant read = c.editor == 1 ? f.GetValue1() : f.GetValue2();
  EXPECT_TRUE(read.Identical(c.read)) << read.TypeName() << " " << read.ToString();
  // Whether the editor holds a value, told without reading it, agrees.
  EXPECT_EQ(c.editor == 1 ? f.HasValue1() : f.HasValue2(), !c.read.IsNullOrEmpty());
}

// The integer 20 finds the list item whose key is 20.0 and reads back as the list holds it, while
// 99 matches no item and clears the choice of 30 made before. A list or a check box has no second
// editor, so writing a second value there is dropped without an error. The memo cases write only
// Null, since a real value is refused for that type.
const ValueCase valueCases[] = {
    {"EditText", "edit", 1, Variant("Bolt"), Variant("Bolt")},
    {"EditNull", "edit", 1, Variant::Null(), Variant::Null()},
    {"EditBlanks", "edit", 1, Variant("   "), Variant("   ")},
    {"EditLongerThanItShows", "edit", 1, Variant("ABCDEFGHIJKL"), Variant("ABCDEFGHIJKL")},
    {"EditNumberAsText", "edit", 1, Variant(42), Variant("42")},
    {"Edit2Text", "edit", 2, Variant("Zeta"), Variant("Zeta")},
    {"Edit2Null", "edit", 2, Variant::Null(), Variant::Null()},
    {"Edit2LongerThanItShows", "edit", 2, Variant("ABCDEFGHIJKL"), Variant("ABCDEFGHIJKL")},
    {"ListKey", "list", 1, Variant(20), Variant(20.0)},
    {"ListUnknownKey", "list", 1, Variant(99), Variant::Null()},
    {"ListNull", "list", 1, Variant::Null(), Variant::Null()},
    {"ListSecondAbsent", "list", 2, Variant(20), Variant::Null()},
    {"CheckTrue", "check", 1, Variant(true), Variant(true)},
    {"CheckFalse", "check", 1, Variant(false), Variant(false)},
    {"CheckNull", "check", 1, Variant::Null(), Variant::Null()},
    {"CheckNumber", "check", 1, Variant(1), Variant(true)},
    {"CheckSecondAbsent", "check", 2, Variant(true), Variant::Null()},
    {"MemoAbsent", "memo", 1, Variant::Null(), Variant::Null()},
    {"MemoSecondAbsent", "memo", 2, Variant::Null(), Variant::Null()},
};
// The case name becomes part of the test's name, so GoogleTest needs it to be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Kinds, ValueTest, ::testing::ValuesIn(valueCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A value is never changed on its way into an edit box: one longer than the box takes is
// refused, naming the field, and the box keeps what it held. So is a value for a field
// whose type has no editor to hold it.
TEST_F(EditorValueTest, AValueThatDoesNotFitIsRefusedNotCut) {
  TQuaerixField& edit = MakeKind("edit");
  edit.SetValue1(Variant("Bolt"));
  for (int editor : {1, 2}) {
    SCOPED_TRACE(editor);
    // 31 letters is one more than the column's 30. The second box sets no limit on typing, so for
    // it the refusal must come from the check made when a value is set from code.
    EXPECT_EQ(ErrorOf([&] {
                editor == 1 ? edit.SetValue1(Variant(std::string(31, 'A')))
                            : edit.SetValue2(Variant(std::string(31, 'A')));
              }),
              "Description: il valore è più lungo dei 30 caratteri che il suo editor accetta");
  }
  // The two editors started differently, one with "Bolt" and one empty, and both must be as they
  // were before the refused write.
  EXPECT_TRUE(edit.GetValue1().Identical(Variant("Bolt")));
  EXPECT_TRUE(edit.GetValue2().IsNull());
  TQuaerixField& memo = MakeKind("memo");
  for (int editor : {1, 2}) {
    SCOPED_TRACE(editor);
    EXPECT_EQ(ErrorOf([&] {
                editor == 1 ? memo.SetValue1(Variant("x")) : memo.SetValue2(Variant("x"));
              }),
              "Notes: un campo di tipo ftMemo non ha un editor per un valore; lo cercano solo "
              "\"Non contiene valore\" e \"Contiene valore\"");
  }
}

// Every value of a number type can be typed whole, the lowest with its sign, and so can a
// text as long as its column, beyond the letters its box shows; a value of the type set
// from code reads back exactly.
struct TRangeCase {
  const char* Name;
  TFieldType Type;
  // The column's size, 0 for the number types, whose limit must then come from the type itself.
  int Size;
  std::string Longest;  // a value of the type with the most characters
  Variant FromCode;
  // Always text, since these types are all edited in a text box.
  const char* Read;  // what the editor then holds
};

class WholeRangeTest : public EditorValueTest, public ::testing::WithParamInterface<TRangeCase> {
};

TEST_P(WholeRangeTest, TheEditorTakesTheTypesLongestValue) {
  const TRangeCase& c = GetParam();
  TQuaerixField* f = Fields().AddField(db::TFieldKind::fkData, "C", c.Type, c.Size, false);
  // Five characters is less than any of the longest values, even the 6 of "-32768", so a limit
  // taken from the display width would cut them. It is set before the field becomes searchable,
  // when the controls are made.
  f->Field()->SetDisplayWidth(5);
  f->SetSearcheable(true);
  vcl::TCustomEdit* e = Edit1(*f);
  ASSERT_NE(e, nullptr);
  // One character too many is typed: "-327689" must leave "-32768", which shows that the limit is
  // exact and not merely large enough.
  ASSERT_TRUE(vcl::headless::Type(*e, c.Longest + "9"));
  EXPECT_EQ(e->Text(), c.Longest);  // and not one character more
  // Empties the box first. For Smallint the typed text and the value from code are the same, so a
  // write that did nothing would otherwise pass.
  f->SetValue1(Variant::Null());
  f->SetValue1(c.FromCode);
  EXPECT_TRUE(f->GetValue1().Identical(Variant(std::string(c.Read))))
      << f->GetValue1().ToString();
}

// The values are picked to show any loss on the way: 9007199254740993 is 2 to the 53rd plus 1,
// which a double cannot hold, and 0.30000000000000004 needs all 17 digits. The longest Float is 24
// characters of number plus 8 zeros, so that box takes 32. The Guid limit of 38 leaves room for
// the braces, although the value set from code has none.
const TRangeCase rangeCases[] = {
    {"Smallint", TFieldType::ftSmallint, 0, "-32768", Variant(-32768), "-32768"},
    {"Integer", TFieldType::ftInteger, 0, "-2147483648", Variant(std::int64_t{-2147483648}),
     "-2147483648"},
    {"AutoInc", TFieldType::ftAutoInc, 0, "-2147483648", Variant(2147483647), "2147483647"},
    {"Largeint", TFieldType::ftLargeint, 0, "-9223372036854775808",
     Variant(std::int64_t{9007199254740993}), "9007199254740993"},
    {"Float", TFieldType::ftFloat, 0, "-1.7976931348623157E+308" + std::string(8, '0'),
     Variant(0.30000000000000004), "0.30000000000000004"},
    {"Guid", TFieldType::ftGuid, 38, "{a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11}",
     Variant("a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11"), "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11"},
    {"Text", TFieldType::ftString, 30, std::string(30, 'x'), Variant(std::string(30, 'y')),
     "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyy"},
};
INSTANTIATE_TEST_SUITE_P(Types, WholeRangeTest, ::testing::ValuesIn(rangeCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- Pickers ------------------------------------------------------------------------------

TEST_F(EditorValueTest, ADatePickerTakesTheDateAndKeepsItsTimeOfDay) {
  TQuaerixField& f = MakeKind("date");
  for (int editor : {1, 2}) {
    SCOPED_TRACE(editor);
    vcl::TDateTimePicker* p = editor == 1 ? Picker1(f) : Picker2(f);
    // Read before the first write, because the picker keeps this time of day through all the
    // writes that follow.
    const double timeHeld = vcl::TimeOf(p->DateTime());
    auto set = [&](const Variant& v) { editor == 1 ? f.SetValue1(v) : f.SetValue2(v); };
    auto get = [&] { return editor == 1 ? f.GetValue1() : f.GetValue2(); };
    set(Day(2001, 3, 15, 18, 30));
    EXPECT_TRUE(p->Checked());
    // The 18:30 of the written value is dropped: the result is 15 March 2001 at the time the
    // picker already held.
    const double expected = vcl::ComposeDateTime(vcl::EncodeDate(2001, 3, 15), timeHeld);
    EXPECT_TRUE(get().Identical(Variant::FromDateTime(expected)));
    set(Variant::Null());
    EXPECT_FALSE(p->Checked());
    EXPECT_TRUE(get().IsNull());
    set(Variant(std::to_string(static_cast<int>(vcl::EncodeDate(2002, 1, 2)))));  // a number text
    // A text holding a day number is converted like the number itself, and the write ticks the
    // picker again after the Null had unticked it.
    EXPECT_TRUE(p->Checked());
    EXPECT_EQ(vcl::DateOf(p->DateTime()), vcl::EncodeDate(2002, 1, 2));
    // A text that is no date raises nothing and acts like Null, whereas a check box refuses a
    // value it cannot convert.
    EXPECT_EQ(ErrorOf([&] { set(Variant("not a date")); }), "");
    EXPECT_FALSE(p->Checked());
    EXPECT_TRUE(get().IsNull());
  }
}

TEST_F(EditorValueTest, ATimePickerTakesTheTimeAndKeepsItsDate) {
  TQuaerixField& f = MakeKind("time");
  // The opposite of the date picker: the date is what must survive, so 15 March 2001 is ignored
  // and only 18:30 is taken.
  const double dateHeld = vcl::DateOf(Picker1(f)->DateTime());
  f.SetValue1(Day(2001, 3, 15, 18, 30));
  EXPECT_TRUE(f.GetValue1().Identical(
      Variant::FromDateTime(vcl::ComposeDateTime(dateHeld, vcl::EncodeTime(18, 30, 0, 0)))));
}

TEST_F(EditorValueTest, AHiddenPickerReadsNullUntilShownAgain) {
  TQuaerixField& f = MakeKind("date");
  f.SetValue1(Day(2001, 3, 15));
  const Variant held = f.GetValue1();
  ASSERT_FALSE(held.IsNull());
  f.SetTypeSearch(TTypeSearch::tsIsNull);
  EXPECT_TRUE(f.GetValue1().IsNull());
  // The tick is still there, so it is being hidden that makes the value Null, and nothing in the
  // picker was cleared. That is why the same value is back once another search shows it again.
  EXPECT_TRUE(Picker1(f)->Checked());
  f.SetTypeSearch(TTypeSearch::tsEgualTo);
  EXPECT_TRUE(f.GetValue1().Identical(held));
  // Unticked reads Null whatever it shows.
  ASSERT_TRUE(vcl::headless::TickPicker(*Picker1(f), false));
  EXPECT_TRUE(f.GetValue1().IsNull());
}

TEST_F(EditorValueTest, AHiddenEditBoxStillYieldsItsText) {
  TQuaerixField& f = MakeKind("edit");
  f.SetValue1(Variant("Bolt"));
  f.SetTypeSearch(TTypeSearch::tsIsNull);
  EXPECT_FALSE(f.Editor1()->Visible());
  // Unlike a picker, an edit box gives its value whether it is visible or not.
  EXPECT_TRUE(f.GetValue1().Identical(Variant("Bolt")));
}

TEST_F(EditorValueTest, ACheckBoxRefusesAValueThatIsNoBooleanAndKeepsItsState) {
  TQuaerixField& f = MakeKind("check");
  f.SetValue1(Variant(true));
  // Only the presence of an error is checked, not its wording. The conversion has to fail before
  // the state is touched, as the box must still be ticked afterwards.
  EXPECT_NE(ErrorOf([&] { f.SetValue1(Variant("perhaps")); }), "");
  EXPECT_EQ(Check(f)->State(), vcl::TCheckBoxState::cbChecked);
}

// ---- What a person does to the editors -----------------------------------------------------

struct TypingCase {
  // One run of typing: the keys sent to the chosen editor, and the text it should both show and
  // yield as its value.
  const char* name;
  bool caseSensitive;
  int editor;
  const char* typed;
  const char* shown;
};

class TypingTest : public EditorValueTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(TypingTest, ShowsAndYieldsWhatTheEditorKeeps) {
  const TypingCase& c = GetParam();
  TQuaerixField& f = MakeKind("edit");
  // Set before typing, because the box changes the case of letters as they come in.
  f.SetCaseSensitive(c.caseSensitive);
  vcl::TCustomEdit* e = c.editor == 1 ? Edit1(f) : Edit2(f);
  // Typing must succeed even where the box drops the letters beyond its limit; what was kept is
  // judged from the text below.
  ASSERT_TRUE(vcl::headless::Type(*e, c.typed));
  EXPECT_EQ(e->Text(), c.shown);
  EXPECT_TRUE((c.editor == 1 ? f.GetValue1() : f.GetValue2()).Identical(Variant(c.shown)));
}

// The column's size of 30 cuts only the long case: 26 letters and 6 digits are typed, and the
// letters with the first 4 digits remain. The 12 letters of the other cases go beyond the 10 the
// box shows but are kept whole.
const TypingCase typingCases[] = {
    {"UpperWhenNotCaseSensitive", false, 1, "abc", "ABC"},
    {"AsTypedWhenCaseSensitive", true, 1, "abc", "abc"},
    {"SecondEditorUpperToo", false, 2, "abc", "ABC"},
    {"FirstEditorShowsMoreThanItsDisplayWidth", true, 1, "abcdefghijkl", "abcdefghijkl"},
    {"FirstEditorStopsAtTheColumnsSize", true, 1, "abcdefghijklmnopqrstuvwxyz012345",
     "abcdefghijklmnopqrstuvwxyz0123"},
    {"SecondEditorHasNoLimit", true, 2, "abcdefghijkl", "abcdefghijkl"},
};
INSTANTIATE_TEST_SUITE_P(Edits, TypingTest, ::testing::ValuesIn(typingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorValueTest, ClicksCycleTheCheckBoxThroughItsThreeValues) {
  TQuaerixField& f = MakeKind("check");
  EXPECT_TRUE(f.GetValue1().IsNull());
  // The box starts grayed, which reads as Null. Four clicks go once round the three states and one
  // step further, so the return to true is covered too.
  const Variant expected[] = {Variant(true), Variant(false), Variant::Null(), Variant(true)};
  for (const Variant& v : expected) {
    ASSERT_TRUE(vcl::headless::Click(*Check(f)));
    EXPECT_TRUE(f.GetValue1().Identical(v)) << v.ToString();
  }
}

TEST_F(EditorValueTest, ChoosingAnItemYieldsItsKey) {
  TQuaerixField& f = MakeKind("list");
  // Items count from 0, so this is the third one; the value is its key and not the text shown.
  // Choosing -1 below removes the selection, which reads as Null.
  ASSERT_TRUE(vcl::headless::ChooseItem(*Combo(f), 2));
  EXPECT_TRUE(f.GetValue1().Identical(Variant(30.0)));
  ASSERT_TRUE(vcl::headless::ChooseItem(*Combo(f), -1));
  EXPECT_TRUE(f.GetValue1().IsNull());
}

// ---- Key values ---------------------------------------------------------------------------

TEST_F(EditorValueTest, KeyValueOfASingleColumnLookup) {
  // The row must be there before MakeKind opens the panel, since that is when the list is read. It
  // makes four items with the three vendors already in the table.
  test::ExecSql(rig.dbPath, "INSERT INTO vendors VALUES (1234, 'Delta')");
  TQuaerixField& f = MakeKind("list");
  ASSERT_EQ(Combo(f)->Items().Count(), 4);
  ASSERT_TRUE(vcl::headless::ChooseItem(*Combo(f), 3));
  EXPECT_TRUE(f.GetKeyValue("VendorNo").Identical(Variant(1234.0)));  // as the list holds it
  // A column that is not part of the lookup's key has no value here, even with an item chosen.
  EXPECT_TRUE(f.GetKeyValue("PartNo").IsNull());
  EXPECT_TRUE(f.GetKeyValue("Vendor").IsNull());  // a part of the name is not the name
}

TEST_F(EditorValueTest, KeyValueOfAFieldThatIsNoLookupIsTheFirstValue) {
  TQuaerixField& f = MakeKind("edit");
  f.SetValue1(Variant("Bolt"));
  // Without a lookup there is no key to take apart, so the column name plays no part in the
  // answer.
  EXPECT_TRUE(f.GetKeyValue("Anything").Identical(Variant("Bolt")));
}

TEST_F(EditorValueTest, KeyValueOfASeveralColumnKeyIsTheItemAtTheColumnsPosition) {
  TQuaerixField& f = AddVendorLookup();
  // The names in the two lists belong together by position: VendorNo with VendorNo, Description
  // with VendorName. Both are set before the panel opens, so that the list is loaded with the
  // double key.
  f.Field()->SetKeyFields("VendorNo;Description");
  f.Field()->SetLookupKeyFields("VendorNo;VendorName");
  Panel().Open();
  ASSERT_EQ(f.GetLookupList().Count(), 3);
  // With several key columns each item's key is an array, one element for each column.
  EXPECT_TRUE(f.GetLookupList().Pairs(0).Key.IsArray());
  ASSERT_TRUE(vcl::headless::ChooseItem(*Combo(f), 1));  // Alpha, key (20, Alpha)
  EXPECT_TRUE(f.GetKeyValue("VendorNo").Identical(Variant(20.0)));
  // The column is found among the key fields and not the lookup's own: Description is second
  // there, so it gives the second element, "Alpha", which the list read from VendorName.
  EXPECT_TRUE(f.GetKeyValue("Description").Identical(Variant("Alpha")));
  EXPECT_TRUE(f.GetKeyValue("description").IsNull());  // the first look is case-sensitive
}

}  // namespace
}  // namespace quaerix
