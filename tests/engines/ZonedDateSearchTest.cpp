// The panel's date search on a server column of date-times with a time zone, in a session
// whose zone is behind UTC: it finds the rows whose wall-clock time in that zone falls on
// the days asked for, the same rows the SQLite file finds with the same date-times, and
// each row's date-time reads as that wall-clock time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "dao/DatabaseBuilder.h"
#include "db/Field.h"
#include "filter/QuaerixFields.h"
#include "support/panel/PanelRig.h"

namespace {

using db::TFieldType;
using quaerix::TTypeSearch;
using vcl::Variant;

// The time zone libpq asks for each session it opens (PGTZ) while the object lives.
class TSessionZone {
 public:
  explicit TSessionZone(const char* zone) {
    if (const char* old = std::getenv("PGTZ")) old_ = old;
    ::setenv("PGTZ", zone, 1);
  }
  ~TSessionZone() {
    if (old_)
      ::setenv("PGTZ", old_->c_str(), 1);
    else
      ::unsetenv("PGTZ");
  }
  TSessionZone(const TSessionZone&) = delete;
  TSessionZone& operator=(const TSessionZone&) = delete;

 private:
  std::optional<std::string> old_;
};

struct TDaySearch {
  const char* Name;
  TTypeSearch Search;
  vcl::TDateTime From, To;  // To: 0 for none
  const char* Where;        // the same search on the SQLite file
};

TEST(ZonedDateSearch, ThePanelsDateSearchFindsTheRowsOfTheWallClockDays) {
  TSessionZone zone("America/New_York");
  quaerix::test::PanelRig rig(enginetest::TEngine::PostgreSQL);
  {
    // The column's date-times become moments in New York, at the same wall-clock times.
    dao::TDatabaseBuilder b(rig.databaseName);
    b.Execute("ALTER TABLE parts ALTER COLUMN \"FieldDate\" TYPE timestamp with time zone");
    b.Commit();
  }
  rig.Bind();
  auto* fields = rig.panel->QuaerixFields();
  fields->AddField(db::TFieldKind::fkData, "PartNo", TFieldType::ftFloat, 0, false);
  quaerix::TQuaerixField* date =
      fields->AddField(db::TFieldKind::fkData, "FieldDate", TFieldType::ftDateTime, 0, false);
  date->SetSearcheable(true);
  rig.panel->Open();

  const vcl::TDateTime march1 = vcl::EncodeDate(2001, 3, 1), march15 = vcl::EncodeDate(2001, 3, 15);
  const TDaySearch searches[] = {
      {"one day", TTypeSearch::tsEgualTo, march15, 0,
       "FieldDate >= '2001-03-15' AND FieldDate <= '2001-03-15 23:59:59'"},
      {"a range of days", TTypeSearch::tsBetween, march1, march15,
       "FieldDate BETWEEN '2001-03-01' AND '2001-03-15 23:59:59'"},
      {"from a day on", TTypeSearch::tsBetween, march15, 0, "FieldDate > '2001-03-15 23:59:59'"},
  };
  for (const TDaySearch& s : searches) {
    SCOPED_TRACE(s.Name);
    date->SetTypeSearch(s.Search);
    date->SetValue1(Variant::FromDateTime(s.From));
    date->SetValue2(s.To != 0 ? Variant::FromDateTime(s.To) : Variant::Null());
    rig.panel->Search();

    std::vector<std::string> expected;
    for (const auto& row : quaerix::test::QueryRows(
             rig.dbPath, std::string("SELECT PartNo, FieldDate FROM parts WHERE ") + s.Where +
                             " ORDER BY PartNo"))
      expected.push_back(vcl::FloatToStr(std::stod(row[0])) + " " + row[1]);
    ASSERT_FALSE(expected.empty());

    std::vector<std::string> found;
    for (rig.query->First(); !rig.query->Eof(); rig.query->Next()) {
      const db::TField* at = rig.query->FieldByName("FieldDate");
      found.push_back(rig.query->FieldByName("PartNo")->AsString() + " " +
                      vcl::DateTimeToISO(at->AsDateTime()));
    }
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);
  }
}

}  // namespace
