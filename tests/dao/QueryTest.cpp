// The query's life on each engine: reopening reuses the prepared statement, rows are
// stepped on demand, the one-statement rule, the engine's errors arrive as EDatabaseError
// naming what is wrong on one line and keep their kinds, and hostile values travel as
// values.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineSample.h"
#include "dao/JetLike.h"

namespace {

using enginetest::TEngine;
using enginetest::TEngineSample;
using ::testing::HasSubstr;

class Query : public ::testing::TestWithParam<TEngine> {};

int CountMatching(TEngineSample& s, const std::string& pattern) {
  auto all = s.Query("SELECT Description FROM parts");
  all->Open();
  int n = 0;
  for (; !all->Eof(); all->Next())
    if (dao::jet::LikeMatch(pattern, all->Fields()[0]->AsString())) ++n;
  return n;
}

TEST_P(Query, ReopeningKeepsThePreparedStatementAndRebindsNewValues) {
  TEngineSample s(GetParam());
  auto q = s.Query("SELECT Description FROM parts WHERE Description LIKE  Description1");
  q->ParamByName("Description1")->SetAsString("Hex*");
  q->Open();
  const int hex = enginetest::CountRows(*q);
  const int prepares = q->PrepareCount();
  EXPECT_EQ(prepares, 1);
  EXPECT_TRUE(q->Prepared());

  q->Close();
  q->ParamByName("Description1")->SetAsString("steel*");
  q->Open();
  const int steel = enginetest::CountRows(*q);

  EXPECT_EQ(q->PrepareCount(), prepares);
  EXPECT_EQ(q->RepreparedCount(), 0);
  EXPECT_EQ(hex, CountMatching(s, "Hex*"));
  EXPECT_EQ(steel, CountMatching(s, "Steel*"));
  EXPECT_GT(hex, 0);
  EXPECT_GT(steel, 0);
}

TEST_P(Query, PatternsWithAndWithoutALiteralPrefixEachFindTheirRows) {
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
  // Either engine reads the description's index for a literal prefix: a second form of
  // the statement, prepared once.
  EXPECT_EQ(q->PrepareCount(), prepares + 1);
  EXPECT_EQ(q->RepreparedCount(), 0);
  EXPECT_GT(CountMatching(s, "Hex*"), 0);
}

TEST_P(Query, TheSameTextAgainKeepsTheStatementANewTextPreparesAnew) {
  TEngineSample s(GetParam());
  auto q = s.Query("SELECT * FROM parts");
  q->Open();
  q->SQL().SetText("SELECT * FROM parts");
  EXPECT_FALSE(q->Active());  // setting the text closes
  q->Open();
  EXPECT_EQ(q->PrepareCount(), 1);
  q->SQL().SetText("SELECT * FROM vendors");
  q->Open();
  EXPECT_EQ(q->PrepareCount(), 2);
  EXPECT_NE(q->FindField("VendorName"), nullptr);
}

TEST_P(Query, OpeningALargeResultReadsOnlyWhatIsVisited) {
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

TEST_P(Query, FirstStartsAgainAndEofKeepsTheLastRecord) {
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

TEST_P(Query, AMissingTableIsAnErrorNamingItOnOneLine) {
  TEngineSample s(GetParam());
  auto q = s.Query("SELECT * FROM nosuchtable");
  EXPECT_EQ(q->Params().Count(), 0);  // a table position is never a parameter
  try {
    q->Open();
    FAIL() << "opened a missing table";
  } catch (const db::EDatabaseError& e) {
    EXPECT_THAT(e.Message(), HasSubstr("nosuchtable"));
    EXPECT_EQ(e.Message().find('\n'), std::string::npos) << e.Message();
    if (GetParam() == TEngine::SQLite) {
      EXPECT_THAT(e.Message(), HasSubstr("no such table: nosuchtable"));
    }
  }
  EXPECT_FALSE(q->Active());
}

TEST_P(Query, ATrailingStatementIsRefusedWithOneMessage) {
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
  // A closing semicolon alone is fine.
  auto ok = s.Query("SELECT * FROM parts;");
  EXPECT_NO_THROW(ok->Open());
}

TEST_P(Query, ParamByNameAndFieldByNameNameTheMissingOne) {
  TEngineSample s(GetParam());
  auto q = s.Query("SELECT * FROM parts WHERE PartNo =  PartNo1");
  try {
    q->ParamByName("Nope1");
    FAIL();
  } catch (const db::EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Parameter 'Nope1' not found");
  }
  q->ParamByName("PartNo1")->Clear();
  q->Open();
  try {
    q->FieldByName("Nope");
    FAIL();
  } catch (const db::EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Field 'Nope' not found");
  }
  EXPECT_EQ(q->FieldByName("partno"), q->FindField("PartNo"));
}

// A parameter nobody gave a value would compare as NULL and find no row without a word:
// the run is refused, naming it. Null given on purpose (Clear, or a Null value) is a value.
TEST_P(Query, AParameterGivenNoValueIsRefusedANullValueIsOne) {
  TEngineSample s(GetParam());
  auto q = s.Query("SELECT PartNo FROM parts WHERE PartNo >=  Low1 AND (VendorNo =  Vendor1 "
                   "OR  Vendor1 IS NULL)");
  q->ParamByName("Low1")->SetAsFloat(1100);
  try {
    q->Open();
    FAIL() << "opened with Vendor1 unset";
  } catch (const db::EStatementError& e) {
    EXPECT_EQ(e.Message(), "No value for parameter 'Vendor1'");
  }
  EXPECT_FALSE(q->Active());
  q->ParamByName("Vendor1")->Clear();
  q->Open();
  const int fromLow = s.Count("SELECT count(*) AS n FROM parts WHERE PartNo >= 1100");
  ASSERT_GT(fromLow, 0);
  EXPECT_EQ(enginetest::CountRows(*q), fromLow);
  // A new text keeps the values of the names it shares with the old one, and what it
  // adds has none.
  q->SQL().SetText("SELECT PartNo FROM parts WHERE PartNo >=  Low1 AND PartNo <  High1");
  EXPECT_THROW(q->Open(), db::EStatementError);
  q->ParamByName("High1")->SetValue(vcl::Variant::Null());
  q->Open();
  EXPECT_EQ(enginetest::CountRows(*q), 0);
  // A change is refused before it runs.
  auto remove = s.Query("DELETE FROM parts WHERE VendorNo =  Vendor1");
  EXPECT_THROW(remove->ExecSQL(), db::EStatementError);
  EXPECT_EQ(s.Count("SELECT count(*) AS n FROM parts"), 300);
}

TEST_P(Query, OpenRefusesAStatementWithoutRowsAndChangesNothingExecSQLRunsIt) {
  TEngineSample s(GetParam());
  auto q = s.Query("DELETE FROM parts");
  EXPECT_THROW(q->Open(), db::EDatabaseError);
  EXPECT_EQ(s.Count("SELECT count(*) AS n FROM parts"), 300);
  q->ExecSQL();
  EXPECT_EQ(q->RowsAffected(), 300);
  EXPECT_EQ(s.Count("SELECT count(*) AS n FROM parts"), 0);
}

TEST_P(Query, ExpressionColumnsTakeTheirTypeFromTheValue) {
  TEngineSample s(GetParam());
  auto q = s.Query("SELECT count(*) AS n, max(Description) AS m, avg(PartNo) AS a FROM parts");
  q->Open();
  // The server's count is a bigint, which reads as a large integer as a BIGINT column does.
  EXPECT_EQ(q->FieldByName("n")->DataType(),
            s.OnSQLite() ? db::TFieldType::ftInteger : db::TFieldType::ftLargeint);
  EXPECT_EQ(q->FieldByName("m")->DataType(), db::TFieldType::ftString);
  EXPECT_EQ(q->FieldByName("a")->DataType(), db::TFieldType::ftFloat);
  EXPECT_EQ(q->FieldByName("n")->AsInteger(), 300);
}

// Values that would change the statement if they were written into it travel as values
// and find exactly the rows that hold them.
TEST_P(Query, HostileValuesFindTheRowsThatHoldThem) {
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
TEST_P(Query, AValueTheParameterCannotTakeAndARefusedStatementKeepTheirKinds) {
  TEngineSample s(GetParam());
  auto q = s.Query("SELECT * FROM parts WHERE PartNo =  PartNo1");
  q->ParamByName("PartNo1")->SetDataType(db::TFieldType::ftFloat);
  q->ParamByName("PartNo1")->SetValue(vcl::Variant("twelve"));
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

QUAERIX_ON_EVERY_ENGINE(Query);

}  // namespace
