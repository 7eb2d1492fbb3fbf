// Values that no column can hold are refused with an error when the search binds them,
// instead of being sent to the database and quietly finding nothing (or everything).
#include <gtest/gtest.h>

#include <string>

#include "db/Field.h"
#include "filter/QuaerixFields.h"
#include "support/panel/PanelRig.h"
#include "vcl/SysUtils.h"

namespace quaerix {
namespace {

using test::PanelRig;
using test::QueryRows;
using vcl::Variant;

class RefusedValues : public ::testing::TestWithParam<enginetest::TEngine> {
 protected:
  RefusedValues() { rig.Bind(); }
  TQuaerixField& Add(const std::string& name, db::TFieldType type, TTypeSearch ts) {
    TQuaerixField* f =
        rig.panel->QuaerixFields()->AddField(db::TFieldKind::fkData, name, type, 0, false);
    f->SetSearcheable(true);
    f->SetTypeSearch(ts);
    return *f;
  }
  // The message of the error the search raises, empty when it raises none.
  std::string SearchError() {
    try {
      rig.panel->Search();
    } catch (const vcl::Exception& e) {
      return e.Message();
    }
    return {};
  }
  std::vector<std::string> PartNos() {
    std::vector<std::string> nos;
    for (const auto& row : rig.ResultRows()) nos.push_back(row[0]);
    return nos;
  }
  std::vector<std::string> DirectPartNos(const std::string& where) {
    std::vector<std::string> nos;
    for (const auto& row : QueryRows(rig.dbPath, "SELECT PartNo FROM parts WHERE " + where))
      nos.push_back(vcl::FloatToStr(std::stod(row[0])));
    return nos;
  }

  PanelRig rig{GetParam()};
};

// Every text that is no finite number gets the error a plain word gets, naming the text.
TEST_P(RefusedValues, TextsThatAreNoFiniteNumberGetTheErrorOfAWord) {
  TQuaerixField& f = Add("PartNo", db::TFieldType::ftFloat, TTypeSearch::tsGreaterThen);
  rig.panel->Open();
  f.SetValue1(Variant("abc"));
  const std::string wordError = SearchError();
  ASSERT_NE(wordError.find("abc"), std::string::npos) << wordError;
  for (const char* text : {"nan", "NaN", "inf", "-inf", "Infinity", "1e999", "-1e999"}) {
    SCOPED_TRACE(text);
    f.SetValue1(Variant(std::string(text)));
    std::string expected = wordError;
    expected.replace(expected.find("abc"), 3, text);
    EXPECT_EQ(SearchError(), expected);
    EXPECT_FALSE(rig.query->Active());
  }
  // A large finite number is still a number.
  f.SetValue1(Variant("1e300"));
  EXPECT_EQ(SearchError(), "");
  EXPECT_EQ(PartNos(), DirectPartNos("PartNo > 1e300"));
  f.SetValue1(Variant("4"));
  EXPECT_EQ(SearchError(), "");
  EXPECT_EQ(PartNos(), DirectPartNos("PartNo > 4"));
}

// Dates are stored as text with four-digit years: a date after 9999-12-31 (or before
// 0001-01-01) cannot be compared with them and is refused; the last day still works.
TEST_P(RefusedValues, DatesOutsideTheStoredRangeAreRefused) {
  rig.panel->QuaerixFields()->AddField(db::TFieldKind::fkData, "PartNo", db::TFieldType::ftFloat, 0,
                                       false);
  TQuaerixField& f = Add("FieldDate", db::TFieldType::ftDateTime, TTypeSearch::tsGreaterThen);
  rig.panel->Open();
  const vcl::TDateTime lastDay = vcl::EncodeDate(9999, 12, 31);
  const vcl::TDateTime firstDay = vcl::EncodeDate(1, 1, 1);
  struct Case {
    TTypeSearch ts;
    vcl::TDateTime day;
  };
  for (const Case& c :
       {Case{TTypeSearch::tsGreaterThen, lastDay + 1},
        Case{TTypeSearch::tsGreaterThen, lastDay + 400}, Case{TTypeSearch::tsEgualTo, lastDay + 1},
        Case{TTypeSearch::tsLessThen, firstDay - 2}}) {
    SCOPED_TRACE(c.day);
    f.SetTypeSearch(c.ts);
    f.SetValue1(Variant::FromDateTime(c.day));
    const std::string error = SearchError();
    EXPECT_NE(error.find("0001-01-01 .. 9999-12-31"), std::string::npos) << error;
    EXPECT_FALSE(rig.query->Active());
  }
  f.SetTypeSearch(TTypeSearch::tsLessThen);
  f.SetValue1(Variant::FromDateTime(lastDay + vcl::EncodeTime(10, 0, 0, 0)));
  EXPECT_EQ(SearchError(), "");
  const auto all = DirectPartNos("FieldDate < '9999-12-31 00:00:00'");
  EXPECT_EQ(PartNos(), all);
  EXPECT_EQ(all.size(), 6u);
}

QUAERIX_ON_EVERY_ENGINE(RefusedValues);

}  // namespace
}  // namespace quaerix
