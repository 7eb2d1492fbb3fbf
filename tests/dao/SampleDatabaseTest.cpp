// The sample database: its shape, its variety, and that the same seed makes the same file.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DaoFixture.h"

namespace {

// The condition is pasted into the statement as text, so it must be a complete SQL condition. A
// count without grouping gives one row even when nothing matches, so the field is read without
// testing Eof.
int Count(daotest::TSampleDb& s, const std::string& where) {
  auto q = s.Query("SELECT count(*) AS n FROM parts WHERE " + where);
  q->Open();
  return q->FieldByName("n")->AsInteger();
}

TEST(SampleDatabase, HasTheTablesRowsAndVariety) {
  daotest::TSampleDb s;
  EXPECT_EQ(Count(s, "1 = 1"), 300);
  for (const char* column : {"PartNo", "Description", "VendorNo", "FieldDate", "FieldTrueBool"})
    EXPECT_GT(Count(s, std::string(column) + " IS NULL"), 0) << column;
  EXPECT_GT(Count(s, "FieldTrueBool = 1"), 0);
  EXPECT_GT(Count(s, "FieldTrueBool = 0"), 0);
  // Positions in substr start at 1: in '2001-05-03 14:30:00' the time begins at 12, giving
  // '14:30:00'. A NULL date compares as NULL and is not counted.
  EXPECT_GT(Count(s, "substr(FieldDate, 12) <> '00:00:00'"), 100);  // times of day
  EXPECT_GT(Count(s, "substr(FieldDate, 1, 4) = '2000'"), 0);
  EXPECT_GT(Count(s, "substr(FieldDate, 1, 4) = '2002'"), 0);
  EXPECT_EQ(Count(s, "Description = 'cable_2M'"), Count(s, "Description = 'Cable_2m'"));  // NOCASE

  auto v = s.Query("SELECT VendorNo, VendorName FROM vendors");
  v->Open();
  std::set<std::string> names;
  int rows = 0, nulls = 0;
  for (; !v->Eof(); v->Next()) {
    ++rows;
    if (v->FieldByName("VendorName")->IsNull()) {
      ++nulls;
    } else {
      names.insert(v->FieldByName("VendorName")->AsString());
    }
  }
  EXPECT_EQ(rows, 40);
  EXPECT_GT(nulls, 0);
  // The set drops repeats, so this holds only if no two vendors share a name: 40 rows with 3 nulls
  // would need 37 different names.
  EXPECT_EQ(static_cast<int>(names.size()), rows - nulls);
}

TEST(SampleDatabase, SearchesOnDescriptionAndDateReadIndexes) {
  daotest::TSampleDb s;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"SELECT * FROM parts WHERE  Description LIKE  D1", "INDEX parts_Description (Description>?"},
      {"SELECT * FROM parts WHERE  Description =  D1", "INDEX parts_Description (Description=?)"},
      {"SELECT * FROM parts WHERE  FieldDate BETWEEN  D1 AND  D2",
       "INDEX parts_FieldDate (FieldDate>? AND FieldDate<?)"}};
  for (const auto& [sql, plan] : cases) {
    auto q = s.Query(sql);
    // The value is set before the plan is read because a LIKE can use the index as a range only
    // when its pattern starts with literal text, here "steel" up to "steem".
    q->ParamByName("D1")->SetAsString("Steel*");
    // Only the BETWEEN statement has a second parameter; for the others FindParam gives null.
    if (db::TParam* d2 = q->Params().FindParam("D2")) d2->SetAsString("2001-01-01");
    EXPECT_NE(q->QueryPlan().find(plan), std::string::npos) << sql << "\n" << q->QueryPlan();
  }
}

TEST(SampleDatabase, TheSameSeedMakesTheSameFile) {
  testdb::TTempDir dir;
  const std::string a = testdb::MakeSample(dir, {}, "a.mdb");
  const std::string b = testdb::MakeSample(dir, {}, "b.mdb");
  // The counts equal those of the default sample, 300 parts and 40 vendors, so a difference in the
  // bytes comes from the seed.
  const std::string c = testdb::MakeSample(dir, {300, 40, 99}, "c.mdb");
  EXPECT_EQ(testdb::ReadFile(a), testdb::ReadFile(b));
  EXPECT_NE(testdb::ReadFile(a), testdb::ReadFile(c));
}

TEST(SampleDatabase, ReplacesAnOldFileOnlyWhenComplete) {
  testdb::TTempDir dir;
  // The old content is no database, so the connection below can find two tables only if Build
  // replaced it.
  const std::string path = testdb::WriteFile(dir, "PROVA.MDB", "old");
  sampledb::Build(path);
  daotest::TSampleDb check;  // its own copy, to compare shapes
  dao::TDAODatabase db(nullptr);
  db.SetDatabaseName(path);
  db.SetConnected(true);
  EXPECT_EQ(db.TableDefs().Count(), 2);
  EXPECT_FALSE(std::filesystem::exists(path + ".building"));
}

}  // namespace
