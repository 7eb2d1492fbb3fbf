// Which controls a filter field gets for its dataset field, their sizes and settings, the
// condition button's glyph and hint, the null-test label, and how the controls follow the
// field's settings.
#include <algorithm>
#include <string>
#include <vector>

#include "panel/PanelFixture.h"
#include "vcl/Graphics.h"

namespace quaerix {
namespace {

using db::TFieldType;
using test::ErrorOf;
using test::PanelFixture;

// Sorts every editor widget into one of a few kinds and checks it against a table by data type,
// then reads sizes, captions, glyphs and tags straight from the widgets. KindOf goes from a
// control to its kind, ExpectedKind from a data type to the kind it should get, so the two meet in
// one comparison. The fields come from the PanelFixture helpers, and their controls exist only
// while the field is searchable. Many tests keep a control's pointer across a change of setting,
// to see whether the control was updated in place.
enum class Kind { None, Edit, Check, Date, Time, List };

// A null control counts as None, so a missing editor can be compared like any other. A class
// outside the list is both reported as a failure and returned as None; otherwise it would pass
// wherever None is expected.
Kind KindOf(const vcl::TWinControl* e) {
  if (!e) return Kind::None;
  if (dynamic_cast<const vcl::TMaskEdit*>(e)) return Kind::Edit;
  if (dynamic_cast<const vcl::TCheckBox*>(e)) return Kind::Check;
  // One picker class serves dates and times, so the cast alone cannot tell them apart; the
  // picker's own Kind does.
  if (auto* p = dynamic_cast<const vcl::TDateTimePicker*>(e))
    return p->Kind() == vcl::TDateTimeKind::dtkTime ? Kind::Time : Kind::Date;
  if (dynamic_cast<const vcl::TComboBox*>(e)) return Kind::List;
  ADD_FAILURE() << "unexpected editor class " << e->ClassName();
  return Kind::None;
}

// Types without a case here are expected to have no editor, so a type newly given an editor by the
// panel fails the test until it is listed.
Kind ExpectedKind(TFieldType t) {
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
    case TFieldType::ftLargeint:
    case TFieldType::ftGuid:
    case TFieldType::ftFixedChar:
    case TFieldType::ftWideString:
      return Kind::Edit;
    case TFieldType::ftBoolean:
      return Kind::Check;
    // A date with a time gets the same picker as a plain date; only ftTime gets the time picker.
    case TFieldType::ftDate:
    case TFieldType::ftDateTime:
      return Kind::Date;
    case TFieldType::ftTime:
      return Kind::Time;
    default:
      return Kind::None;
  }
}

class EditorKindTest : public PanelFixture {};

// Every data type of the field type list, searched with tsBetween so that the second
// editor shows too.
TEST_F(EditorKindTest, EveryDataTypeGetsItsEditors) {
  // The number of names bounds the loop and the index is cast to the type, which relies on the
  // names standing in the enum's order, starting from 0.
  const int count = static_cast<int>(db::FieldTypeNames().size());
  for (int t = 0; t < count; ++t) {
    const auto type = static_cast<TFieldType>(t);
    SCOPED_TRACE(db::FieldTypeNames()[static_cast<std::size_t>(t)]);
    TQuaerixField& f = AddData("C" + std::to_string(t), type, 10, TTypeSearch::tsBetween);
    const Kind expected = ExpectedKind(type);
    EXPECT_EQ(KindOf(f.Editor1()), expected);
    // With tsBetween a check box is the one kind here that has no partner; None stays None, and
    // the others get a second editor of the same kind.
    const Kind second = expected == Kind::Check ? Kind::None : expected;
    EXPECT_EQ(KindOf(f.Editor2()), second);
    EXPECT_NE(f.CaptionLabel(), nullptr);
    EXPECT_NE(f.ConditionButton(), nullptr);
    // Without an editor the values must read as Null instead of failing on the missing control.
    if (expected == Kind::None) {
      EXPECT_TRUE(f.GetValue1().IsNull());
      EXPECT_TRUE(f.GetValue2().IsNull());
    }
  }
}

TEST_F(EditorKindTest, ALookupFieldGetsAListAndNoSecondEditor) {
  TQuaerixField& f = AddVendorLookup();
  // tsBetween is the search that gives other fields a second editor, so its absence here comes
  // from the lookup and not from the type of search.
  f.SetTypeSearch(TTypeSearch::tsBetween);
  EXPECT_EQ(KindOf(f.Editor1()), Kind::List);
  EXPECT_EQ(Combo(f)->Style(), vcl::TComboBoxStyle::csDropDownList);
  EXPECT_EQ(f.Editor2(), nullptr);
  EXPECT_TRUE(f.GetValue2().IsNull());
}

TEST_F(EditorKindTest, AFieldWithoutDatasetFieldGetsCaptionAndButtonOnly) {
  TQuaerixField& f = *Fields().AddDataField(nullptr);
  f.SetSearcheable(true);
  ASSERT_NE(f.CaptionLabel(), nullptr);
  EXPECT_EQ(f.CaptionLabel()->Caption(), "NO CAPTION");
  EXPECT_NE(f.ConditionButton(), nullptr);
  EXPECT_EQ(f.Editor1(), nullptr);
  EXPECT_EQ(f.GetEditorWidth(), 70);  // 10 letters without a dataset field
  f.SetTypeSearch(TTypeSearch::tsIsNull);
  EXPECT_EQ(f.NullLabel(), nullptr);  // no editor whose place it could take
}

TEST_F(EditorKindTest, AFieldThatIsNotSearchableHasNoControlsAtAll) {
  TQuaerixField& f = AddData("FieldDate", TFieldType::ftDateTime, 10, TTypeSearch::tsBetween,
                             /*searchable=*/false);
  // These two searches are the ones that would call for the null label and the second editor.
  // Setting them on a field that is not searchable must create neither.
  for (TTypeSearch t : {TTypeSearch::tsIsNull, TTypeSearch::tsBetween}) {
    f.SetTypeSearch(t);
    EXPECT_EQ(f.CaptionLabel(), nullptr);
    EXPECT_EQ(f.ConditionButton(), nullptr);
    EXPECT_EQ(f.Editor1(), nullptr);
    EXPECT_EQ(f.Editor2(), nullptr);
    EXPECT_EQ(f.NullLabel(), nullptr);
  }
  // The loop left the search at tsBetween, so turning the field on has to build the second editor
  // at once, with no further change of type.
  f.SetSearcheable(true);
  EXPECT_NE(f.Editor2(), nullptr);
  f.SetSearcheable(false);
  EXPECT_EQ(f.Editor2(), nullptr);
  EXPECT_EQ(f.Editor1(), nullptr);
}

// ---- Sizes and settings -------------------------------------------------------------------

TEST_F(EditorKindTest, EditBoxesAreSevenPixelsPerDisplayCharacter) {
  TQuaerixField& f = AddData("Description", TFieldType::ftString, 10, TTypeSearch::tsBetween);
  f.SetCaseSensitive(false);
  vcl::TCustomEdit* e1 = Edit1(f);
  vcl::TCustomEdit* e2 = Edit2(f);
  ASSERT_NE(e1, nullptr);
  ASSERT_NE(e2, nullptr);
  EXPECT_EQ(e1->Width(), 70);
  EXPECT_EQ(e2->Width(), 70);
  EXPECT_EQ(e1->MaxLength(), 30);  // the column's size: the box shows 10 of them
  EXPECT_EQ(e2->MaxLength(), 0);
  EXPECT_EQ(e1->CharCase(), vcl::TEditCharCase::ecUpperCase);
  EXPECT_EQ(e2->CharCase(), vcl::TEditCharCase::ecUpperCase);
  EXPECT_TRUE(e2->Visible());
  // The second box starts 2 pixels after the first one ends: 70 of width plus 2 gives 72.
  EXPECT_EQ(e2->Left(), e1->Left() + 72);
  EXPECT_EQ(e2->Top(), e1->Top());
  EXPECT_EQ(e2->Height(), e1->Height());
  EXPECT_EQ(e2->TabOrder(), e1->TabOrder() + 1);
  // The pointers were taken before the change, so the new setting must reach the boxes that
  // already exist.
  f.SetCaseSensitive(true);
  EXPECT_EQ(e1->CharCase(), vcl::TEditCharCase::ecNormal);
  EXPECT_EQ(e2->CharCase(), vcl::TEditCharCase::ecNormal);
  // Shows that the 7 pixels come from measuring the letter "A" and not from a constant: 10
  // characters by 7 make the 70 above.
  EXPECT_NE(std::find(rig.services.Measured.begin(), rig.services.Measured.end(), "A"),
            rig.services.Measured.end());
}

TEST_F(EditorKindTest, TheCheckBoxTakesTheWidthRuleAtItsFirstRefresh) {
  TQuaerixField& f = AddData("FieldTrueBool", TFieldType::ftBoolean, 5, TTypeSearch::tsEgualTo,
                             /*searchable=*/false);
  f.SetSearcheable(true);  // the whole refresh
  ASSERT_NE(Check(f), nullptr);
  // 5 display characters by 7 pixels. The box is sized like an edit although it shows no text.
  EXPECT_EQ(Check(f)->Width(), 35);
  EXPECT_TRUE(Check(f)->AllowGrayed());
  // Grayed is the third state and stands for no value, so a new check box sets no condition on
  // true or false.
  EXPECT_EQ(Check(f)->State(), vcl::TCheckBoxState::cbGrayed);
  EXPECT_EQ(Check(f)->Caption(), "");

  TQuaerixField& g = AddData("Other", TFieldType::ftBoolean, 5, TTypeSearch::tsEgualTo,
                             /*searchable=*/false);
  g.SetSearcheable(true);
  // Freeing and creating by hand stops before the refresh that SetSearcheable includes. The box
  // then still has its initial width of 20, and UpdateEditor1 brings it to 5 by 7, that is 35.
  g.FreeControls();
  g.CreateControls();  // made, not refreshed yet
  ASSERT_NE(Check(g), nullptr);
  EXPECT_EQ(Check(g)->Width(), 20);
  g.UpdateEditor1();
  EXPECT_EQ(Check(g)->Width(), 35);
}

TEST_F(EditorKindTest, PickersStartUntickedOnTodayOrNow) {
  TQuaerixField& date = AddData("FieldDate", TFieldType::ftDateTime, 10, TTypeSearch::tsBetween);
  TQuaerixField& time = AddData("T", TFieldType::ftTime, 8);
  for (vcl::TDateTimePicker* p : {Picker1(date), Picker2(date), Picker1(time)}) {
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->ShowCheckbox());
    EXPECT_FALSE(p->Checked());
    EXPECT_TRUE(p->Visible());
  }
  EXPECT_EQ(vcl::DateOf(Picker1(date)->DateTime()), vcl::Date());
  // The clock moves on between making the picker and this check, so a difference of one minute is
  // allowed, written as a fraction of a day.
  EXPECT_NEAR(vcl::TimeOf(Picker1(time)->DateTime()), vcl::Time(), 1.0 / 24 / 60);
  EXPECT_EQ(Picker1(date)->Width(), 70);
  EXPECT_EQ(Picker2(date)->Width(), 70);
  EXPECT_EQ(Picker1(time)->Width(), 56);
  EXPECT_EQ(Picker2(date)->Left(), Picker1(date)->Left() + 72);
  // The picker already holds today's date, but while it is unticked the field has no value.
  EXPECT_TRUE(date.GetValue1().IsNull());
}

TEST_F(EditorKindTest, AFailingMeasurementCountsEightPixelsALetter) {
  // The failure has to be set before the field is added, because the controls are measured as they
  // are made. The width is then 10 by 8, so 80 where a working measurement gives 70.
  rig.services.FailTextWidth();
  TQuaerixField& f = AddData("Description", TFieldType::ftString, 10);
  EXPECT_EQ(f.GetEditorWidth(), 80);
  EXPECT_EQ(f.Editor1()->Width(), 80);
}

TEST_F(EditorKindTest, MeasuringNeedsThePanelsWindow) {
  auto* loose = new TQuaerix(rig.form);  // on the form, but inside no parent window
  loose->SetName("Loose");
  loose->SetQuery(rig.query);
  TQuaerixField* f = loose->QuaerixFields()->AddField(db::TFieldKind::fkData, "PartNo",
                                                      TFieldType::ftFloat, 0, false);
  // Adding the field as not searchable raised nothing; the error comes when turning it on builds
  // the controls and the text must be measured.
  EXPECT_EQ(ErrorOf([&] { f->SetSearcheable(true); }), "Control 'Loose' has no parent window");
}

TEST_F(EditorKindTest, TheCaptionShowsTheLabelAtRowHeight) {
  TQuaerixField& f = AddData("Description", TFieldType::ftString, 10);
  f.Field()->SetDisplayLabel("Descrizione");
  // The label was changed on the dataset field after the controls were made, so they are created
  // again before the caption is fetched and read.
  f.CreateControls();
  vcl::TLabel* caption = f.CaptionLabel();
  EXPECT_EQ(caption->Caption(), "Descrizione");
  EXPECT_EQ(caption->Height(), 25);
  EXPECT_EQ(caption->Width(), 7 * 11);
  EXPECT_EQ(caption->Layout(), vcl::TTextLayout::tlCenter);
  // With no upper-case function in the dialect the caption is never underlined.
  caption->Font().SetStyle({vcl::TFontStyle::fsUnderline, vcl::TFontStyle::fsItalic});
  // Two styles go in and only the underline is taken out, so the refresh must edit the style set
  // and not replace it.
  f.UpdateCaption();
  EXPECT_EQ(caption->Font().Style(), vcl::TFontStyles{vcl::TFontStyle::fsItalic});
}

// ---- Condition button and null label ------------------------------------------------------

TEST_F(EditorKindTest, TheButtonShowsTheGlyphAndHintOfEachTypeOfSearch) {
  TQuaerixField& f = AddData("Description", TFieldType::ftString, 10);
  vcl::TSpeedButton* button = f.ConditionButton();
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->Flat());
  EXPECT_EQ(button->Width(), 25);
  EXPECT_EQ(button->Height(), 25);
  EXPECT_EQ(button->Tag(), reinterpret_cast<vcl::NativeInt>(&f));
  // Indexed by the number of the search type, so the order must follow TTypeSearch: 3 is tsBetween
  // with "Compreso", 7 is tsIsNull with "Non contiene valore".
  const char* hints[] = {"Uguale a", "Maggiore di",         "Minore di",
                         "Compreso", "Comincia con",        "Contiene",
                         "Diverso",  "Non contiene valore", "Contiene valore"};
  // Keeps the picture of each step for the comparison after the loop. Matching its own resource
  // would not show that two types share a picture; comparing all 36 pairs does.
  std::vector<std::vector<vcl::TColor>> seen;
  for (int t = 8; t >= 0; --t) {  // from the last so that every step is a change
    SCOPED_TRACE(t);
    f.SetTypeSearch(static_cast<TTypeSearch>(t));
    vcl::TBitmap expected;
    // The glyph's resource number is 9000 plus the number of the search type, so tsBetween is
    // expected to show 9003.
    expected.LoadFromResourceID(9000 + t);
    EXPECT_EQ(button->Glyph().Width(), 16);
    EXPECT_EQ(button->Glyph().Height(), 16);
    EXPECT_EQ(button->Glyph().Pixels(), expected.Pixels());
    EXPECT_EQ(button->Hint(), hints[t]);
    EXPECT_TRUE(button->ShowHint());
    seen.push_back(button->Glyph().Pixels());
  }
  // Nine different pictures.
  for (std::size_t i = 0; i < seen.size(); ++i)
    for (std::size_t j = i + 1; j < seen.size(); ++j) EXPECT_NE(seen[i], seen[j]) << i << " " << j;
}

TEST_F(EditorKindTest, TheNullLabelTakesTheFirstEditorsPlaceAndStaysOnceMade) {
  TQuaerixField& f = AddData("Description", TFieldType::ftString, 10);
  vcl::TWinControl* e1 = f.Editor1();
  // The label is made only when a null test first needs it.
  EXPECT_EQ(f.NullLabel(), nullptr);
  f.SetTypeSearch(TTypeSearch::tsNotIsNull);
  vcl::TStaticText* label = f.NullLabel();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Caption(), "Contiene valore");
  // The label copies the editor's top and height but not its width, which is 70 here.
  EXPECT_EQ(label->Width(), 145);
  EXPECT_EQ(label->Height(), e1->Height());
  EXPECT_EQ(label->Top(), e1->Top());
  EXPECT_FALSE(label->AutoSize());
  EXPECT_EQ(label->Layout(), vcl::TTextLayout::tlCenter);
  EXPECT_EQ(label->Font().Style(), vcl::TFontStyles{vcl::TFontStyle::fsBold});
  EXPECT_TRUE(label->Visible());
  // The editor is hidden and not freed, so the same control can come back at the end of the test.
  EXPECT_FALSE(e1->Visible());
  f.SetTypeSearch(TTypeSearch::tsIsNull);
  EXPECT_EQ(f.NullLabel(), label);
  EXPECT_EQ(label->Caption(), "Non contiene valore");
  f.SetTypeSearch(TTypeSearch::tsEgualTo);
  // Leaving the null tests only hides the label; a later one would find it already made.
  EXPECT_EQ(f.NullLabel(), label);
  EXPECT_FALSE(label->Visible());
  EXPECT_TRUE(e1->Visible());
  EXPECT_EQ(f.Editor1(), e1);
}

TEST_F(EditorKindTest, LeavingBetweenLosesTheSecondValueAndComingBackStartsEmpty) {
  TQuaerixField& f = AddData("Description", TFieldType::ftString, 10, TTypeSearch::tsBetween);
  f.SetValue2(vcl::Variant("z"));
  // The second editor is freed on leaving tsBetween and its value goes with it. The later one is a
  // new control, so "z" must not reappear.
  f.SetTypeSearch(TTypeSearch::tsEgualTo);
  EXPECT_EQ(f.Editor2(), nullptr);
  f.SetTypeSearch(TTypeSearch::tsBetween);
  ASSERT_NE(f.Editor2(), nullptr);
  EXPECT_TRUE(f.GetValue2().IsNull());
}

TEST_F(EditorKindTest, ChangingTheDatasetFieldRebuildsTheControlsForIt) {
  TQuaerixField& f = AddData("Description", TFieldType::ftString, 10);
  TQuaerixField& boolean =
      AddData("FieldTrueBool", TFieldType::ftBoolean, 3, TTypeSearch::tsEgualTo, false);
  f.SetValue1(vcl::Variant("x"));
  // Set by hand so that the drop to false below can be put down to SetField: a statement prepared
  // for the old dataset field no longer fits.
  Panel().SetPrepared(true);
  f.SetField(boolean.Field());
  EXPECT_EQ(KindOf(f.Editor1()), Kind::Check);
  EXPECT_EQ(f.CaptionLabel()->Caption(), "FieldTrueBool");
  // The width now follows the new field's 3 display characters, 3 by 7, and no longer the 10 of
  // Description.
  EXPECT_EQ(f.Editor1()->Width(), 21);
  EXPECT_FALSE(Panel().Prepared());
}

TEST_F(EditorKindTest, EditorsCarryTheirFieldAndAreWiredToThePanel) {
  TQuaerixField& f = AddData("Description", TFieldType::ftString, 10, TTypeSearch::tsBetween);
  for (vcl::TWinControl* e : {f.Editor1(), f.Editor2()}) {
    // The tag holds the field's address, which ties each control back to its field.
    EXPECT_EQ(e->Tag(), reinterpret_cast<vcl::NativeInt>(&f));
    EXPECT_EQ(e->Owner(), rig.panel);
    EXPECT_EQ(e->Parent(), rig.panel);
    EXPECT_TRUE(static_cast<bool>(e->OnEnter));
    EXPECT_TRUE(static_cast<bool>(e->OnExit));
    EXPECT_TRUE(static_cast<bool>(e->OnKeyDown));
    EXPECT_TRUE(static_cast<bool>(dynamic_cast<vcl::TCustomEdit*>(e)->OnChange));
  }
  // The caption is not tied to a field this way; its tag stays 0, unlike those of the editors and
  // the button.
  EXPECT_EQ(f.CaptionLabel()->Tag(), 0);
}

}  // namespace
}  // namespace quaerix
