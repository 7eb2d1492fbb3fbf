// The condition text of every type of search and the values its parameters receive, read
// from what the panel hands to a real query.
#include <gtest/gtest.h>

#include "db/Field.h"
#include "filter/QuaerixFields.h"
#include "support/panel/PanelRig.h"
#include "vcl/SysUtils.h"

namespace quaerix {
namespace {

using test::PanelRig;
using vcl::Variant;

// One parameter expected after the search. The value is the Variant as the panel should pass it
// on, so the number cases expect the text "3" that was set.
struct ParamValue {
  std::string name;
  Variant value;
};

// One search on one column. A Null in value1 or value2 stands for an editor left empty. The text
// in where is compared exactly, leading and double spaces included, and an empty params list means
// that the statement must have no parameters at all.
struct ConditionCase {
  const char* name;
  const char* column;
  db::TFieldType type;
  TTypeSearch typeSearch;
  Variant value1;
  Variant value2;
  const char* where;  // the conditions as OnPrepare receives them
  std::vector<ParamValue> params;
};

// Keeps the test names and failure messages readable.
void PrintTo(const ConditionCase& c, std::ostream* os) {
  *os << c.name;
}

// Parts left out are zero, so Day(2001, 3, 15) is midnight. Milliseconds are always zero, which
// makes Day(2001, 3, 15, 23, 59, 59) the last whole second of that day.
Variant Day(int y, int m, int d, int h = 0, int n = 0, int s = 0) {
  return Variant::FromDateTime(
      vcl::ComposeDateTime(vcl::EncodeDate(y, m, d), vcl::EncodeTime(h, n, s, 0)));
}

// The parameter is a pair, the engine first and the case second, as the naming function at the end
// of the instantiation takes it apart.
class ConditionTest : public enginetest::TOnEveryEngine<ConditionCase> {};

// Puts a single searchable field on the panel, searches once, and compares the condition text
// given to OnPrepare and the parameters left on the query with the case.
TEST_P(ConditionTest, TextAndParameters) {
  const ConditionCase& c = Case();
  PanelRig rig(Engine());
  rig.Bind();
  std::string where;
  int prepares = 0;
  // In place before Open, so the count covers Open and Search together.
  rig.panel->OnPrepare = [&](vcl::TObject*, const std::string&, const std::string& w) {
    where = w;
    ++prepares;
  };
  // Every case passes a size of 0, yet the cases with Long40 expect a cut that fits a size of 30.
  // That length therefore has to come from somewhere other than this call.
  TQuaerixField* f =
      rig.panel->QuaerixFields()->AddField(db::TFieldKind::fkData, c.column, c.type, 0, false);
  f->Field()->SetDisplayWidth(40);
  f->SetSearcheable(true);
  f->SetTypeSearch(c.typeSearch);
  // The tests here mark a field as searchable before Open and give it its values after Open; keep
  // that order when adding one.
  rig.panel->Open();
  f->SetValue1(c.value1);
  f->SetValue2(c.value2);
  rig.panel->Search();

  // Exactly one preparation: with none, where would still be empty, and with more, it would hold
  // only the last text.
  ASSERT_EQ(prepares, 1);
  EXPECT_EQ(where, c.where);
  const db::TParams& params = rig.query->Params();
  // The loop below looks up the expected names only, so a surplus parameter would go unnoticed
  // without this count.
  ASSERT_EQ(params.Count(), static_cast<int>(c.params.size()));
  for (const ParamValue& p : c.params) {
    SCOPED_TRACE(p.name);
    const db::TParam* param = params.ParamByName(p.name);
    // The type name is printed with the value because the text "3" and the number 3 look alike in
    // a failure message.
    EXPECT_TRUE(param->Value().Identical(p.value))
        << param->Value().TypeName() << " " << param->Value().ToString();
  }
  // The engine has taken the statement with these values and opened it, so the text is more than a
  // string that looks right.
  EXPECT_TRUE(rig.query->Active());
}

// Forty different characters, so a wrong cut shows at once. For a size of 30, "starting with"
// keeps 29 characters and adds one star, ending in z012*; "containing" keeps 28 between two stars,
// ending in z01*. Both patterns are then 30 long.
const std::string Long40 = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";

// A BETWEEN with one side empty becomes a strict comparison: with 2 and nothing the condition is
// PartNo > 2, so part 2 itself is left out. The second value keeps its own parameter name,
// PartNo2, even when it stands alone. Equality on a date-time drops the time of day: 09:30 on 15
// March turns into the bounds 00:00:00 and 23:59:59, in parameters numbered 0 and 1 where the
// other cases start at 1.
INSTANTIATE_TEST_SUITE_P(
    EveryTypeOfSearch, ConditionTest,
    enginetest::OnEveryEngineWith(std::vector<ConditionCase>{
        ConditionCase{"equal",
                      "PartNo",
                      db::TFieldType::ftFloat,
                      TTypeSearch::tsEgualTo,
                      Variant("3"),
                      Variant::Null(),
                      " PartNo =  PartNo1",
                      {{"PartNo1", Variant("3")}}},
        ConditionCase{"greater",
                      "PartNo",
                      db::TFieldType::ftFloat,
                      TTypeSearch::tsGreaterThen,
                      Variant("3"),
                      Variant::Null(),
                      " PartNo >  PartNo1",
                      {{"PartNo1", Variant("3")}}},
        ConditionCase{"less",
                      "PartNo",
                      db::TFieldType::ftFloat,
                      TTypeSearch::tsLessThen,
                      Variant("3"),
                      Variant::Null(),
                      " PartNo <  PartNo1",
                      {{"PartNo1", Variant("3")}}},
        ConditionCase{"different",
                      "PartNo",
                      db::TFieldType::ftFloat,
                      TTypeSearch::tsDifferent,
                      Variant("3"),
                      Variant::Null(),
                      " PartNo <>  PartNo1",
                      {{"PartNo1", Variant("3")}}},
        ConditionCase{"between",
                      "PartNo",
                      db::TFieldType::ftFloat,
                      TTypeSearch::tsBetween,
                      Variant("2"),
                      Variant("4"),
                      " PartNo BETWEEN  PartNo1 AND  PartNo2",
                      {{"PartNo1", Variant("2")}, {"PartNo2", Variant("4")}}},
        ConditionCase{"half-filled between is strictly greater",
                      "PartNo",
                      db::TFieldType::ftFloat,
                      TTypeSearch::tsBetween,
                      Variant("2"),
                      Variant::Null(),
                      " PartNo >  PartNo1",
                      {{"PartNo1", Variant("2")}}},
        ConditionCase{"half-filled between with the second value is strictly less",
                      "PartNo",
                      db::TFieldType::ftFloat,
                      TTypeSearch::tsBetween,
                      Variant::Null(),
                      Variant("4"),
                      " PartNo <  PartNo2",
                      {{"PartNo2", Variant("4")}}},
        ConditionCase{"starting with",
                      "Description",
                      db::TFieldType::ftString,
                      TTypeSearch::tsStartingWith,
                      Variant("bo"),
                      Variant::Null(),
                      " Description LIKE  Description1",
                      {{"Description1", Variant("bo*")}}},
        ConditionCase{"containing",
                      "Description",
                      db::TFieldType::ftString,
                      TTypeSearch::tsContaining,
                      Variant("ol"),
                      Variant::Null(),
                      " Description LIKE  Description1",
                      {{"Description1", Variant("*ol*")}}},
        ConditionCase{"starting with cuts to the size less one",
                      "Description",
                      db::TFieldType::ftString,
                      TTypeSearch::tsStartingWith,
                      Variant(Long40),
                      Variant::Null(),
                      " Description LIKE  Description1",
                      {{"Description1", Variant(Long40.substr(0, 29) + "*")}}},
        ConditionCase{"containing cuts to the size less two",
                      "Description",
                      db::TFieldType::ftString,
                      TTypeSearch::tsContaining,
                      Variant(Long40),
                      Variant::Null(),
                      " Description LIKE  Description1",
                      {{"Description1", Variant("*" + Long40.substr(0, 28) + "*")}}},
        ConditionCase{
            "equal on a date-time is the whole day",
            "FieldDate",
            db::TFieldType::ftDateTime,
            TTypeSearch::tsEgualTo,
            Day(2001, 3, 15, 9, 30),
            Variant::Null(),
            " FieldDate >=  FieldDate0 AND FieldDate<=  FieldDate1",
            {{"FieldDate0", Day(2001, 3, 15)}, {"FieldDate1", Day(2001, 3, 15, 23, 59, 59)}}},
        ConditionCase{"is null uses the bare column",
                      "FieldDate",
                      db::TFieldType::ftDateTime,
                      TTypeSearch::tsIsNull,
                      Variant::Null(),
                      Variant::Null(),
                      " (FieldDate IS NULL)",
                      {}},
        ConditionCase{"not is null",
                      "FieldDate",
                      db::TFieldType::ftDateTime,
                      TTypeSearch::tsNotIsNull,
                      Variant::Null(),
                      Variant::Null(),
                      " NOT (FieldDate IS NULL)",
                      {}},
        ConditionCase{"boolean",
                      "FieldTrueBool",
                      db::TFieldType::ftBoolean,
                      TTypeSearch::tsEgualTo,
                      Variant(false),
                      Variant::Null(),
                      " FieldTrueBool =  FieldTrueBool1",
                      {{"FieldTrueBool1", Variant(false)}}}}),
    [](const auto& info) {
      // Test names may not hold spaces or hyphens, so "not is null" becomes not_is_null. Names of
      // cases have to stay different after this replacement.
      std::string name = std::get<1>(info.param).name;
      // The cast to unsigned char is needed because isalnum is undefined for a negative char.
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      // The engine goes into the name too, since each case runs once on every engine.
      return enginetest::CaseName(std::get<0>(info.param), name);
    });

// The whole day of an equality: a record a fraction of a second after 23:59:59 is out.
class WholeDay : public ::testing::TestWithParam<enginetest::TEngine> {};

// Uses the type of search a new field starts with, which has to act as equality here.
TEST_P(WholeDay, LastWholeSecondBoundsTheDay) {
  PanelRig rig{GetParam()};
  rig.Bind();
  TQuaerixField* f = rig.panel->QuaerixFields()->AddField(db::TFieldKind::fkData, "FieldDate",
                                                          db::TFieldType::ftDateTime, 0, false);
  f->SetSearcheable(true);
  rig.panel->Open();
  // The 08:00 must fall away: the bounds run from 00:00:00 to 23:59:59, so noon lies inside and
  // half a second past the upper bound lies outside.
  f->SetValue1(Day(2001, 3, 15, 8));
  rig.panel->Search();
  // 2001-03-15 12:00:00 is in; 23:59:59.500 is not.
  EXPECT_EQ(rig.ResultRows().size(), 1u);
}

// The day bounds do not depend on how the locale writes dates.
TEST_P(WholeDay, BoundsIgnoreTheShortDateFormat) {
  // The settings are shared by the whole process, so they are copied here and put back at the end.
  // The checks in between are EXPECT, not ASSERT, so that a failed one does not skip the restoring
  // line.
  vcl::TFormatSettings saved = vcl::FormatSettings();
  vcl::FormatSettings().ShortDateFormat = "m/d/yy";
  PanelRig rig{GetParam()};
  rig.Bind();
  TQuaerixField* f = rig.panel->QuaerixFields()->AddField(db::TFieldKind::fkData, "FieldDate",
                                                          db::TFieldType::ftDateTime, 0, false);
  f->SetSearcheable(true);
  rig.panel->Open();
  // The year is picked for the two-digit format: a bound that went through the text 3/15/31 would
  // have lost its century and could come back as 2031.
  f->SetValue1(Day(1931, 3, 15, 8));
  rig.panel->Search();
  EXPECT_TRUE(rig.query->Params().ParamByName("FieldDate0")->Value().Identical(Day(1931, 3, 15)));
  EXPECT_TRUE(rig.query->Params()
                  .ParamByName("FieldDate1")
                  ->Value()
                  .Identical(Day(1931, 3, 15, 23, 59, 59)));
  vcl::FormatSettings() = saved;
}

// Carries nothing but the engine; each test builds its own rig.
class Conditions : public ::testing::TestWithParam<enginetest::TEngine> {};

TEST_P(Conditions, LookupFieldIsRestrictedOnItsKeyColumns) {
  PanelRig rig{GetParam()};
  rig.Bind();
  std::string where;
  rig.panel->OnPrepare = [&](vcl::TObject*, const std::string&, const std::string& w) {
    where = w;
  };
  rig.AddDemoFields();
  TQuaerixField* vendor = rig.panel->QuaerixFields()->Items(3);
  // With the other filter fields switched off, the vendor's condition is the only one in the
  // statement and can be compared as a whole.
  for (auto& f : {0, 1, 4, 5}) rig.panel->QuaerixFields()->Items(f)->SetSearcheable(false);
  rig.panel->Open();

  // Asking for null needs no value. The condition names the key column VendorNo, not the looked-up
  // name that the field shows.
  vendor->SetTypeSearch(TTypeSearch::tsIsNull);
  rig.panel->Search();
  EXPECT_EQ(where, " (VendorNo IS NULL)");
  EXPECT_EQ(rig.ResultRows().size(), 1u);

  // The same open panel is searched again with another type. The text changes, so OnPrepare has to
  // be called a second time; otherwise where would still hold the null condition.
  vendor->SetTypeSearch(TTypeSearch::tsEgualTo);
  // The value is the vendor's key as a number, and it has to reach the parameter unchanged.
  vendor->SetValue1(Variant(20.0));  // Alpha
  rig.panel->Search();
  EXPECT_EQ(where, " VendorNo =  VendorNo1");
  EXPECT_TRUE(rig.query->Params().ParamByName("VendorNo1")->Value().Identical(Variant(20.0)));
  EXPECT_EQ(rig.ResultRows().size(), 2u);
}

// A size of 0 means the column's length is unknown, and no cut leaves less than one
// character of the value: "starting with 4" on a number column finds what LIKE '4%' finds.
TEST_P(Conditions, PatternsOnColumnsOfSizeZeroOrOneKeepTheValue) {
  struct Case {
    TTypeSearch typeSearch;
    int size;
    const char* value;
    const char* pattern;
    const char* literal;  // the same condition written with its value
  };
  // Size 0 leaves "4" uncut. For size 1, "starting with" would keep 1 - 1 = 0 characters and
  // "containing" 1 - 2 = -1; both are raised to 1, so "45" gives 4* and *4*. "Containing" at size
  // 2 also comes to 0 and is raised. "Starting with" at size 2 keeps 2 - 1 = 1 without help.
  const Case cases[] = {
      {TTypeSearch::tsStartingWith, 0, "4", "4*", "PartNo LIKE '4%'"},
      {TTypeSearch::tsContaining, 0, "4", "*4*", "PartNo LIKE '%4%'"},
      {TTypeSearch::tsStartingWith, 1, "45", "4*", "PartNo LIKE '4%'"},
      {TTypeSearch::tsContaining, 1, "45", "*4*", "PartNo LIKE '%4%'"},
      {TTypeSearch::tsContaining, 2, "45", "*4*", "PartNo LIKE '%4%'"},
      {TTypeSearch::tsStartingWith, 2, "45", "4*", "PartNo LIKE '4%'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " size " + std::to_string(c.size));
    // A new rig for each case, because the size is set on the field before Open.
    PanelRig rig(GetParam());
    rig.Bind();
    TQuaerixField* f = rig.panel->QuaerixFields()->AddField(db::TFieldKind::fkData, "PartNo",
                                                            db::TFieldType::ftFloat, 0, false);
    f->Field()->SetSize(c.size);
    f->SetSearcheable(true);
    f->SetTypeSearch(c.typeSearch);
    rig.panel->Open();
    f->SetValue1(Variant(std::string(c.value)));
    rig.panel->Search();
    EXPECT_TRUE(rig.query->Params().ParamByName("PartNo1")->Value().Identical(Variant(c.pattern)));
    // The reference rows come from the condition written out with the percent sign, while the
    // panel's parameter uses the star.
    const auto expected =
        test::QueryRows(rig.dbPath, std::string("SELECT PartNo FROM parts WHERE ") + c.literal);
    // The sample itself must hold exactly one such part, or the single row expected from the panel
    // below would prove little.
    ASSERT_EQ(expected.size(), 1u);
    const auto rows = rig.ResultRows();
    // Has to stop the test on failure, since the next line reads the first row.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "4");
  }
}

TEST_P(Conditions, EmptyOriginRestrictsNothing) {
  PanelRig rig{GetParam()};
  rig.Bind();
  std::string sql;
  rig.panel->OnPrepare = [&](vcl::TObject*, const std::string& s, const std::string&) { sql = s; };
  TQuaerixField* f = rig.panel->QuaerixFields()->AddField(db::TFieldKind::fkData, "Description",
                                                          db::TFieldType::ftString, 30, false);
  f->SetSearcheable(true);
  rig.panel->Open();
  // Emptied after Open and still respected by the next Search: without an origin there is no
  // column to name, so the value "x" must add no condition.
  f->Field()->SetOrigin("");
  f->SetValue1(Variant("x"));
  rig.panel->Search();
  EXPECT_EQ(sql.find("WHERE"), std::string::npos) << sql;
}

// These lines supply the engines; without them the tests of the two suites would have no parameter
// to run with.
QUAERIX_ON_EVERY_ENGINE(WholeDay);
QUAERIX_ON_EVERY_ENGINE(Conditions);

}  // namespace
}  // namespace quaerix
