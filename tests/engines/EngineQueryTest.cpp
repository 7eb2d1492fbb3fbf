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
