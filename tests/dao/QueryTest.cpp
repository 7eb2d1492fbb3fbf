// The query's life: reopening reuses the compiled statement, rows are stepped on demand,
// the engine's errors arrive as EDatabaseError with SQLite's message.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DaoFixture.h"
#include "dao/JetLike.h"

namespace {

using ::testing::HasSubstr;

int CountPrefix(daotest::TSampleDb& s, const std::string& prefix) {
  auto all = s.Query("SELECT Description FROM parts");
  all->Open();
  int n = 0;
  for (; !all->Eof(); all->Next())
    if (dao::jet::LikeMatch(prefix + "*", all->Fields()[0]->AsString())) ++n;
  return n;
}

TEST(Reopen, KeepsThePreparedStatementAndRebindsNewValues) {
  daotest::TSampleDb s;
  auto q = s.Query("SELECT Description FROM parts WHERE Description LIKE  Description1");
  q->ParamByName("Description1")->SetAsString("Hex*");
  q->Open();
  const int hex = daotest::CountRows(*q);
  const int prepares = q->PrepareCount();
  EXPECT_EQ(prepares, 1);
  EXPECT_TRUE(q->Prepared());

  q->Close();
  q->ParamByName("Description1")->SetAsString("steel*");
  q->Open();
  const int steel = daotest::CountRows(*q);

  EXPECT_EQ(q->PrepareCount(), prepares);
  EXPECT_EQ(q->RepreparedCount(), 0);
  EXPECT_EQ(hex, CountPrefix(s, "Hex"));
  EXPECT_EQ(steel, CountPrefix(s, "Steel"));
  EXPECT_GT(hex, 0);
  EXPECT_GT(steel, 0);
}

TEST(Reopen, SameTextAgainKeepsTheStatementNewTextCompilesAnew) {
  daotest::TSampleDb s;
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

TEST(Fetching, OpeningALargeResultReadsOnlyWhatIsVisited) {
  daotest::TSampleDb s(sampledb::TOptions{20000, 10, 7});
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

TEST(Fetching, FirstStartsAgainAndEofKeepsTheLastRecord) {
  daotest::TSampleDb s;
  auto q = s.Query("SELECT VendorNo FROM vendors ORDER BY VendorNo");
  q->Open();
  EXPECT_EQ(daotest::CountRows(*q), 40);
  EXPECT_TRUE(q->Eof());
  EXPECT_DOUBLE_EQ(q->Fields()[0]->AsFloat(), 40.0);
  q->First();
  EXPECT_FALSE(q->Eof());
  EXPECT_DOUBLE_EQ(q->Fields()[0]->AsFloat(), 1.0);
}

TEST(Errors, EngineErrorsCarrySQLiteMessage) {
  daotest::TSampleDb s;
  auto q = s.Query("SELECT * FROM nosuchtable");
  EXPECT_EQ(q->Params().Count(), 0);  // a table position is never a parameter
  try {
    q->Open();
    FAIL() << "opened a missing table";
  } catch (const db::EDatabaseError& e) {
    EXPECT_THAT(e.Message(), HasSubstr("no such table: nosuchtable"));
  }
  EXPECT_FALSE(q->Active());
}

TEST(Errors, ATrailingStatementIsRefused) {
  daotest::TSampleDb s;
  auto q = s.Query("SELECT * FROM parts; DELETE FROM parts");
  try {
    q->Open();
    FAIL() << "ran two statements";
  } catch (const db::EDatabaseError& e) {
    EXPECT_THAT(e.Message(), HasSubstr("DELETE FROM parts"));
  }
  auto count = s.Query("SELECT count(*) AS n FROM parts");
  count->Open();
  EXPECT_EQ(count->FieldByName("n")->AsInteger(), 300);
  // A closing semicolon alone is fine.
  auto ok = s.Query("SELECT * FROM parts;");
  EXPECT_NO_THROW(ok->Open());
}

TEST(Errors, ParamByNameAndFieldByNameNameTheMissingOne) {
  daotest::TSampleDb s;
  auto q = s.Query("SELECT * FROM parts WHERE PartNo =  PartNo1");
  try {
    q->ParamByName("Nope1");
    FAIL();
  } catch (const db::EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Parameter 'Nope1' not found");
  }
  q->Open();
  try {
    q->FieldByName("Nope");
    FAIL();
  } catch (const db::EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Field 'Nope' not found");
  }
  EXPECT_EQ(q->FieldByName("partno"), q->FindField("PartNo"));
}

TEST(Errors, OpenRefusesAStatementWithoutRows) {
  daotest::TSampleDb s;
  auto q = s.Query("DELETE FROM parts");
  EXPECT_THROW(q->Open(), db::EDatabaseError);
  auto count = s.Query("SELECT count(*) AS n FROM parts");
  count->Open();
  EXPECT_EQ(count->FieldByName("n")->AsInteger(), 300);
}

TEST(Values, ExpressionColumnsTakeTheirTypeFromTheValue) {
  daotest::TSampleDb s;
  auto q = s.Query("SELECT count(*) AS n, max(Description) AS m, avg(PartNo) AS a FROM parts");
  q->Open();
  EXPECT_EQ(q->FieldByName("n")->DataType(), db::TFieldType::ftInteger);
  EXPECT_EQ(q->FieldByName("m")->DataType(), db::TFieldType::ftString);
  EXPECT_EQ(q->FieldByName("a")->DataType(), db::TFieldType::ftFloat);
  EXPECT_EQ(q->FieldByName("n")->AsInteger(), 300);
}

}  // namespace
