// The query components' behaviour on each engine: statement reuse, rows as the cursor
// moves, the one-statement rule, errors, field definitions, conditions of every kind,
// hostile values and the worked statement with a lookup and a calculated field.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineSample.h"
#include "dao/JetLike.h"
#include "db/FieldDefs.h"

namespace {

using db::TFieldType;
using enginetest::TEngine;
using enginetest::TEngineSample;
using ::testing::HasSubstr;
using vcl::Variant;

class OnEngine : public ::testing::TestWithParam<TEngine> {};

int CountMatching(TEngineSample& s, const std::string& pattern) {
  auto all = s.Query("SELECT Description FROM parts");
  all->Open();
  int n = 0;
  for (; !all->Eof(); all->Next())
    if (dao::jet::LikeMatch(pattern, all->Fields()[0]->AsString())) ++n;
  return n;
}

TEST_P(OnEngine, ReopeningKeepsThePreparedStatementAndRebindsNewValues) {
  TEngineSample s(GetParam());
  auto q = s.Query("SELECT Description FROM parts WHERE Description LIKE  Description1");
  int prepares = 0;
  for (const char* pattern : {"Hex*", "steel*", "*BOLT*", "*50%*", "cable_2m", "?alve*"}) {
    q->Close();
    q->ParamByName("Description1")->SetAsString(pattern);
    q->Open();
    EXPECT_EQ(enginetest::CountRows(*q), CountMatching(s, pattern)) << pattern;
    if (prepares == 0) prepares = q->PrepareCount();
  }
  // A pattern with a literal prefix and one without may use two forms on SQLite.
  EXPECT_LE(q->PrepareCount(), 2);
  EXPECT_EQ(q->PrepareCount(), prepares + (GetParam() == TEngine::SQLite ? 1 : 0));
  EXPECT_EQ(q->RepreparedCount(), 0);
  EXPECT_GT(CountMatching(s, "Hex*"), 0);
}

TEST_P(OnEngine, TheSameTextAgainKeepsTheStatementANewTextPreparesAnew) {
  TEngineSample s(GetParam());
  auto q = s.Query("SELECT * FROM parts");
  q->Open();
  q->SQL().SetText("SELECT * FROM parts");
  EXPECT_FALSE(q->Active());
  q->Open();
  EXPECT_EQ(q->PrepareCount(), 1);
  q->SQL().SetText("SELECT * FROM vendors");
  q->Open();
  EXPECT_EQ(q->PrepareCount(), 2);
  EXPECT_NE(q->FindField("VendorName"), nullptr);
}

TEST_P(OnEngine, OpeningALargeResultReadsOnlyWhatIsVisited) {
  TEngineSample s(GetParam(), sampledb::TOptions{20000, 10, 7});
  auto q = s.Query("SELECT * FROM parts");
  q->Open();
  EXPECT_EQ(q->RowsFetched(), 1);
  for (int i = 0; i < 9; ++i) q->Next();
  EXPECT_EQ(q->RowsFetched(), 10);
  EXPECT_EQ(q->RecNo(), 10);
  q->Close();
  q->Open();
  EXPECT_EQ(q->RowsFetched(), 11);
}

TEST_P(OnEngine, FirstStartsAgainAndEofKeepsTheLastRecord) {
  TEngineSample s(GetParam());
  auto q = s.Query("SELECT VendorNo FROM vendors ORDER BY VendorNo");
  q->Open();
  EXPECT_EQ(enginetest::CountRows(*q), 40);
  EXPECT_TRUE(q->Eof());
  EXPECT_DOUBLE_EQ(q->Fields()[0]->AsFloat(), 40.0);
  q->First();
  EXPECT_FALSE(q->Eof());
  EXPECT_DOUBLE_EQ(q->Fields()[0]->AsFloat(), 1.0);
}

TEST_P(OnEngine, AMissingTableIsAnErrorNamingItOnOneLine) {
  TEngineSample s(GetParam());
  auto q = s.Query("SELECT * FROM nosuchtable");
  EXPECT_EQ(q->Params().Count(), 0);
  try {
    q->Open();
    FAIL() << "opened a missing table";
  } catch (const db::EDatabaseError& e) {
    EXPECT_THAT(e.Message(), HasSubstr("nosuchtable"));
    EXPECT_EQ(e.Message().find('\n'), std::string::npos);
  }
  EXPECT_FALSE(q->Active());
}

TEST_P(OnEngine, ATrailingStatementIsRefusedWithOneMessage) {
  TEngineSample s(GetParam());
  auto q = s.Query("SELECT * FROM parts; DELETE FROM parts");
  try {
    q->Open();
    FAIL() << "ran two statements";
  } catch (const db::EDatabaseError& e) {
    EXPECT_EQ(e.Message(),
              "Only one statement is allowed in a query: 'DELETE FROM parts' follows it");
  }
  EXPECT_EQ(s.Count("SELECT count(*) AS n FROM parts"), 300);
  auto ok = s.Query("SELECT * FROM parts;");
  EXPECT_NO_THROW(ok->Open());
}

TEST_P(OnEngine, OpenRefusesAStatementWithoutRowsAndChangesNothing) {
  TEngineSample s(GetParam());
  auto q = s.Query("DELETE FROM parts");
  EXPECT_THROW(q->Open(), db::EDatabaseError);
  EXPECT_EQ(s.Count("SELECT count(*) AS n FROM parts"), 300);
  q->ExecSQL();
  EXPECT_EQ(q->RowsAffected(), 300);
  EXPECT_EQ(s.Count("SELECT count(*) AS n FROM parts"), 0);
}

TEST_P(OnEngine, TheSampleTablesHaveThePanelsTypesAndNames) {
  TEngineSample s(GetParam());
  auto q = s.Query("SELECT * FROM parts");
  q->FieldDefs().Update();
  const db::TFieldDefs& d = q->FieldDefs();
  ASSERT_EQ(d.Count(), 5);
  const std::vector<std::pair<std::string, TFieldType>> expected = {
      {"PartNo", TFieldType::ftFloat},
      {"Description", TFieldType::ftString},
      {"VendorNo", TFieldType::ftFloat},
      {"FieldDate", TFieldType::ftDateTime},
      {"FieldTrueBool", TFieldType::ftBoolean}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(d.Items(i)->Name(), expected[static_cast<std::size_t>(i)].first);
    EXPECT_EQ(d.Items(i)->DataType(), expected[static_cast<std::size_t>(i)].second);
  }
  EXPECT_EQ(d.Items(1)->Size(), 30);
  auto v = s.Query("SELECT vendorno, VendorName FROM vendors");
  v->Open();
  EXPECT_EQ(v->Fields()[0]->FieldName(), "VendorNo");
  EXPECT_TRUE(v->FieldDefs().Items(0)->Required());
  EXPECT_EQ(v->FieldDefs().Items(1)->Size(), 40);
  EXPECT_EQ(s.db.TableDefs().Count(), 2);
  EXPECT_EQ(s.db.TableDefs().Items(Variant("PARTS")).Name(), "parts");
}

// Values that would change the statement if they were written into it travel as values
// and find exactly the rows that hold them.
TEST_P(OnEngine, HostileValuesFindTheRowsThatHoldThem) {
  TEngineSample s(GetParam());
  auto insert = s.Query("INSERT INTO parts (PartNo, Description) VALUES ( PartNo1,  D1)");
  const std::vector<std::string> hostile = {
      "'; DROP TABLE parts; --", "a' OR '1'='1", "50%_\\x", "\"quoted\"", "$1", "?1"};
  double no = 90000;
  for (const std::string& h : hostile) {
    insert->ParamByName("PartNo1")->SetAsFloat(no++);
    insert->ParamByName("D1")->SetAsString(h);
    insert->ExecSQL();
    EXPECT_EQ(insert->RowsAffected(), 1);
  }
  auto equal = s.Query("SELECT PartNo FROM parts WHERE Description =  D1");
  auto like = s.Query("SELECT PartNo FROM parts WHERE Description LIKE  D1");
  no = 90000;
  for (const std::string& h : hostile) {
    equal->Close();
    equal->ParamByName("D1")->SetAsString(h);
    equal->Open();
    EXPECT_EQ(enginetest::CountRows(*equal), 1) << h;
    EXPECT_DOUBLE_EQ(equal->Fields()[0]->AsFloat(), no) << h;
    like->Close();
    like->ParamByName("D1")->SetAsString("*" + h + "*");
    like->Open();
    EXPECT_EQ(enginetest::CountRows(*like), CountMatching(s, "*" + h + "*")) << h;
    ++no;
  }
  EXPECT_EQ(s.Count("SELECT count(*) AS n FROM parts"), 306);
}

TEST_P(OnEngine, TheWorkedStatementRunsWithLookupAndCalculatedFieldsAndKeepsTheStatement) {
  TEngineSample s(GetParam());
  dao::TDAOQuery vendors(nullptr);
  vendors.SetDatabase(&s.db);
  vendors.SQL().SetText("SELECT * FROM vendors");
  dao::TDAOQuery q(nullptr);
  q.SetDatabase(&s.db);
  q.SQL().SetText("SELECT * FROM parts");
  q.FieldDefs().Update();
  auto add = [&](const char* name, TFieldType type, int size) {
    db::TFieldDefs& defs = q.FieldDefs();
    db::TFieldDef* def =
        defs.IndexOf(name) >= 0 ? defs.Find(name) : defs.Add(name, type, size, false);
    return def->CreateField(&q);
  };
  for (const char* name : {"PartNo", "Description", "VendorNo"}) add(name, TFieldType::ftFloat, 0);
  db::TField* vendor = add("Vendor", TFieldType::ftString, 20);
  vendor->SetFieldKind(db::TFieldKind::fkLookup);
  vendor->SetLookupDataSet(&vendors);
  vendor->SetKeyFields("VendorNo");
  vendor->SetLookupKeyFields("VendorNo");
  vendor->SetLookupResultField("VendorName");
  add("FieldDate", TFieldType::ftDateTime, 0);
  add("FieldTrueBool", TFieldType::ftBoolean, 0);
  add("Pippo", TFieldType::ftString, 10)->SetCalculated(true);

  q.SQL().SetText(
      "SELECT PartNo, Description, VendorNo, FieldDate, FieldTrueBool FROM parts WHERE  "
      "Description LIKE  Description1 AND VendorNo =  VendorNo1 AND FieldDate BETWEEN  "
      "FieldDate1 AND  FieldDate2 AND FieldTrueBool =  FieldTrueBool1");
  auto search = [&](int vendorNo, bool flag) {
    q.Close();
    q.ParamByName("Description1")->SetAsString("*");
    q.ParamByName("VendorNo1")
        ->AssignFieldValue(q.FieldByName("VendorNo"), Variant(std::to_string(vendorNo)));
    q.ParamByName("FieldDate1")
        ->AssignFieldValue(q.FieldByName("FieldDate"),
                           Variant::FromDateTime(vcl::EncodeDate(2000, 1, 1)));
    q.ParamByName("FieldDate2")
        ->AssignFieldValue(q.FieldByName("FieldDate"),
                           Variant::FromDateTime(vcl::EncodeDate(2003, 1, 1)));
    q.ParamByName("FieldTrueBool1")
        ->AssignFieldValue(q.FieldByName("FieldTrueBool"), Variant(flag));
    q.Open();
    int n = 0;
    for (; !q.Eof(); q.Next()) {
      ++n;
      EXPECT_EQ(q.FieldByName("VendorNo")->AsInteger(), vendorNo);
      EXPECT_EQ(q.FieldByName("FieldTrueBool")->AsBoolean(), flag);
      EXPECT_EQ(vendor->AsString(), vendorNo % 17 == 0 ? "" : sampledb::VendorName(vendorNo - 1));
    }
    return n;
  };
  int total = search(1, true);
  const int prepares = q.PrepareCount();
  total = 0;
  for (int v = 1; v <= 40; ++v)
    for (bool flag : {false, true}) total += search(v, flag);
  EXPECT_EQ(total, s.Count("SELECT count(*) AS n FROM parts WHERE Description IS NOT NULL AND "
                           "VendorNo IS NOT NULL AND FieldDate IS NOT NULL AND "
                           "FieldTrueBool IS NOT NULL"));
  EXPECT_EQ(q.PrepareCount(), prepares);
  EXPECT_EQ(q.RepreparedCount(), 0);
}

// Errors keep their kinds on both engines: the panel names the field of a value and the
// table of a statement from them.
TEST_P(OnEngine, AValueTheParameterCannotTakeAndARefusedStatementKeepTheirKinds) {
  TEngineSample s(GetParam());
  auto q = s.Query("SELECT * FROM parts WHERE PartNo =  PartNo1");
  q->ParamByName("PartNo1")->SetDataType(TFieldType::ftFloat);
  q->ParamByName("PartNo1")->SetValue(Variant("twelve"));
  try {
    q->Open();
    FAIL() << "took 'twelve' for a number";
  } catch (const db::EValueError& e) {
    EXPECT_EQ(e.ParamName(), "PartNo1");
    EXPECT_EQ(e.Reason(), db::EValueError::TReason::NotConvertible);
  }
  auto bad = s.Query("SELECT * FROM parts WHERE");
  EXPECT_THROW(bad->Open(), db::EStatementError);
  auto two = s.Query("SELECT * FROM parts; SELECT 1");
  EXPECT_THROW(two->Open(), db::EStatementError);
}

TEST_P(OnEngine, AColumnAddedOnThisConnectionIsNoLongerAParameter) {
  TEngineSample s(GetParam());
  const char* statement = "SELECT * FROM parts WHERE PartNo =  Extra";
  EXPECT_EQ(s.Query(statement)->Params().Count(), 1);
  auto alter = s.Query("ALTER TABLE parts ADD COLUMN Extra INTEGER");
  alter->ExecSQL();
  EXPECT_EQ(s.Query(statement)->Params().Count(), 0);
}

TEST(OnServer, AStatementThatRunsLongerThanTheQueryTimeoutFailsAndTheNextRuns) {
  TEngineSample s(TEngine::PostgreSQL);
  s.db.SetQueryTimeout(0.2);
  auto slow = s.Query("SELECT pg_sleep(5) AS s");
  try {
    slow->Open();
    FAIL() << "ran past the time limit";
  } catch (const db::EDatabaseError& e) {
    EXPECT_THAT(e.Message(), HasSubstr("statement timeout"));
  }
  EXPECT_FALSE(slow->Active());
  EXPECT_EQ(s.Count("SELECT count(*) AS n FROM parts"), 300);
  s.db.SetQueryTimeout(0);
  auto quick = s.Query("SELECT pg_sleep(0.3) AS s");
  EXPECT_NO_THROW(quick->Open());
}

INSTANTIATE_TEST_SUITE_P(BothEngines, OnEngine,
                         ::testing::Values(TEngine::SQLite, TEngine::PostgreSQL),
                         [](const ::testing::TestParamInfo<TEngine>& i) {
                           return enginetest::EngineName(i.param);
                         });

}  // namespace
