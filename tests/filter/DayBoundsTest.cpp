// On a date-time column a chosen date is a whole day, whatever time of day the date picker
// holds: each type of search finds the rows of the same query written with the day's
// bounds, searched in the morning and in the evening alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/Field.h"
#include "filter/QuaerixFields.h"
#include "support/panel/PanelRig.h"
#include "vcl/ComCtrls.h"
#include "vcl/SysUtils.h"

namespace quaerix {
namespace {

using test::PanelRig;
using test::QueryRows;
using vcl::Variant;

vcl::TDateTime March(int day) {
  return vcl::EncodeDate(2001, 3, day);
}

struct DayCase {
  const char* name;
  TTypeSearch typeSearch;
  int first;            // day of March in the first editor, 0 for none
  int second;           // day of March in the second editor, 0 for none
  const char* where;    // the condition as the panel writes it
  const char* literal;  // the same condition with the day's bounds written in
  std::vector<std::string> partNos;
};

void PrintTo(const DayCase& c, std::ostream* os) {
  *os << c.name;
}

// The sample rows: 1 on 1 Mar 08:00, 2 on 15 Mar 23:59:59.5, 3 on 15 Mar 12:00, 4 on
// 31 Mar 00:00, 5 without a date, 6 on 2 Apr 10:00, 7 on 31 Dec 2000 18:30.
// clang-format off
const DayCase kCases[] = {
    {"EqualIsTheDay", TTypeSearch::tsEgualTo, 15, 0,
     " FieldDate >=  FieldDate0 AND FieldDate<=  FieldDate1",
     "FieldDate >= '2001-03-15 00:00:00' AND FieldDate <= '2001-03-15 23:59:59'", {"3"}},
    {"BetweenRunsFromTheFirstDaysStartToTheSecondDaysEnd", TTypeSearch::tsBetween, 1, 15,
     " FieldDate BETWEEN  FieldDate1 AND  FieldDate2",
     "FieldDate BETWEEN '2001-03-01 00:00:00' AND '2001-03-15 23:59:59'", {"1", "3"}},
    {"BetweenTakesTheLastDayWhole", TTypeSearch::tsBetween, 15, 31,
     " FieldDate BETWEEN  FieldDate1 AND  FieldDate2",
     "FieldDate BETWEEN '2001-03-15 00:00:00' AND '2001-03-31 23:59:59'", {"2", "3", "4"}},
    {"GreaterIsAfterTheWholeDay", TTypeSearch::tsGreaterThen, 15, 0,
     " FieldDate >  FieldDate1",
     "FieldDate > '2001-03-15 23:59:59'", {"2", "4", "6"}},
    {"LessIsBeforeTheDayStarts", TTypeSearch::tsLessThen, 15, 0,
     " FieldDate <  FieldDate1",
     "FieldDate < '2001-03-15 00:00:00'", {"1", "7"}},
    {"DifferentIsNotOnTheDay", TTypeSearch::tsDifferent, 15, 0,
     " NOT ( FieldDate >=  FieldDate0 AND FieldDate<=  FieldDate1)",
     "NOT (FieldDate >= '2001-03-15 00:00:00' AND FieldDate <= '2001-03-15 23:59:59')",
     {"1", "2", "4", "6", "7"}},
    {"BetweenWithTheFirstDayOnlyIsAfterIt", TTypeSearch::tsBetween, 15, 0,
     " FieldDate >  FieldDate1",
     "FieldDate > '2001-03-15 23:59:59'", {"2", "4", "6"}},
    {"BetweenWithTheSecondDayOnlyIsBeforeIt", TTypeSearch::tsBetween, 0, 15,
     " FieldDate <  FieldDate2",
     "FieldDate < '2001-03-15 00:00:00'", {"1", "7"}},
};
// clang-format on

class DayBounds : public enginetest::TOnEveryEngine<DayCase> {};

TEST_P(DayBounds, FindTheRowsOfTheDaysBoundsAtAnyTimeOfDay) {
  const DayCase& c = Case();
  const std::vector<vcl::TDateTime> timesOfDay = {vcl::EncodeTime(8, 0, 0, 0),
                                                  vcl::EncodeTime(20, 42, 1, 0)};
  for (const vcl::TDateTime timeOfDay : timesOfDay) {
    SCOPED_TRACE(vcl::TimeToISO(timeOfDay));
    PanelRig rig(Engine());
    rig.Bind();
    std::string where;
    rig.panel->OnPrepare = [&](vcl::TObject*, const std::string&, const std::string& w) {
      where = w;
    };
    TQuaerixFields& fields = *rig.panel->QuaerixFields();
    fields.AddField(db::TFieldKind::fkData, "PartNo", db::TFieldType::ftFloat, 0, false);
    TQuaerixField* f =
        fields.AddField(db::TFieldKind::fkData, "FieldDate", db::TFieldType::ftDateTime, 0, false);
    f->SetSearcheable(true);
    f->SetTypeSearch(c.typeSearch);
    rig.panel->Open();
    // The pickers were made at this time of day; a chosen date keeps it.
    for (vcl::TWinControl* editor : {f->Editor1(), f->Editor2()}) {
      if (auto* picker = dynamic_cast<vcl::TDateTimePicker*>(editor))
        picker->SetDateTime(vcl::Date() + timeOfDay);
    }
    if (c.first) f->SetValue1(Variant::FromDateTime(March(c.first)));
    if (c.second) f->SetValue2(Variant::FromDateTime(March(c.second)));
    rig.panel->Search();

    EXPECT_EQ(where, c.where);
    std::vector<std::string> found;
    for (const auto& row : rig.ResultRows()) found.push_back(row[0]);
    std::vector<std::string> direct;
    for (const auto& row :
         QueryRows(rig.dbPath, std::string("SELECT PartNo FROM parts WHERE ") + c.literal))
      direct.push_back(vcl::FloatToStr(std::stod(row[0])));
    EXPECT_EQ(found, direct);
    EXPECT_EQ(found, c.partNos);
  }
}

INSTANTIATE_TEST_SUITE_P(DateTimeColumn, DayBounds,
                         enginetest::OnEveryEngineWith(std::vector<DayCase>(std::begin(kCases),
                                                                            std::end(kCases))),
                         [](const auto& info) {
                           return enginetest::CaseName(std::get<0>(info.param),
                                                       std::get<1>(info.param).name);
                         });

// Equal and different split the dated rows between them, a fraction of a second after
// 23:59:59 included: every dated row is found by exactly one of the two.
class DayBoundsSplit : public ::testing::TestWithParam<enginetest::TEngine> {};

TEST_P(DayBoundsSplit, EqualAndDifferentTakeEveryDatedRowOnce) {
  PanelRig rig{GetParam()};
  rig.Bind();
  TQuaerixFields& fields = *rig.panel->QuaerixFields();
  fields.AddField(db::TFieldKind::fkData, "PartNo", db::TFieldType::ftFloat, 0, false);
  TQuaerixField* f =
      fields.AddField(db::TFieldKind::fkData, "FieldDate", db::TFieldType::ftDateTime, 0, false);
  f->SetSearcheable(true);
  rig.panel->Open();
  f->SetValue1(Variant::FromDateTime(March(15) + vcl::EncodeTime(20, 42, 1, 0)));
  auto partNos = [&](TTypeSearch t) {
    f->SetTypeSearch(t);
    rig.panel->Search();
    std::vector<std::string> nos;
    for (const auto& row : rig.ResultRows()) nos.push_back(row[0]);
    return nos;
  };
  const auto on = partNos(TTypeSearch::tsEgualTo);
  const auto off = partNos(TTypeSearch::tsDifferent);
  EXPECT_EQ(on, (std::vector<std::string>{"3"}));
  EXPECT_EQ(off, (std::vector<std::string>{"1", "2", "4", "6", "7"}));
  EXPECT_EQ(on.size() + off.size(),
            QueryRows(rig.dbPath, "SELECT PartNo FROM parts WHERE FieldDate IS NOT NULL").size());
}

QUAERIX_ON_EVERY_ENGINE(DayBoundsSplit);

}  // namespace
}  // namespace quaerix
