// The parameter discovery keeps what it learned of the schema; a table or column that
// appears later, made on this connection or on another one, is seen again.
#include <gtest/gtest.h>

#include "EngineSample.h"
#include "db/FieldDefs.h"

namespace {

std::vector<std::string> Names(db::TParams& p) {
  std::vector<std::string> out;
  for (int i = 0; i < p.Count(); ++i) out.push_back(p[i]->Name());
  return out;
}

// "Extra" is a parameter until parts has a column or the database a table of that name.
const char* const kStatement = "SELECT * FROM parts WHERE PartNo =  Extra";

void Execute(dao::TDAODatabase& db, const std::string& sql) {
  dao::TDAOQuery q(nullptr);
  q.SetDatabase(&db);
  q.SQL().SetText(sql);
  q.ExecSQL();
}

class SchemaChange : public ::testing::TestWithParam<enginetest::TEngine> {};

TEST_P(SchemaChange, AColumnAddedOnThisConnectionIsNoLongerAParameter) {
  enginetest::TEngineSample s(GetParam());
  EXPECT_EQ(Names(s.Query(kStatement)->Params()), std::vector<std::string>{"Extra"});
  Execute(s.db, "ALTER TABLE parts ADD COLUMN Extra INTEGER");
  EXPECT_TRUE(Names(s.Query(kStatement)->Params()).empty());
}

// SQLite only: a server connection reads the names again after its own definitions, an
// error or a reconnection, not when another session makes a table.
TEST(SchemaChangeOnSQLite, ATableMadeOnAnotherConnectionIsSeenOnceThisOneRunsAStatement) {
  enginetest::TEngineSample s(enginetest::TEngine::SQLite);
  EXPECT_EQ(Names(s.Query(kStatement)->Params()), std::vector<std::string>{"Extra"});
  {
    dao::TDAODatabase other(nullptr);
    other.SetDatabaseName(s.place.Name());
    Execute(other, "CREATE TABLE Extra (n INTEGER)");
  }
  s.Query("SELECT * FROM vendors")->Open();
  EXPECT_TRUE(Names(s.Query(kStatement)->Params()).empty());
}

TEST_P(SchemaChange, ReconnectingForgetsWhatWasLearned) {
  enginetest::TEngineSample s(GetParam());
  EXPECT_EQ(Names(s.Query(kStatement)->Params()), std::vector<std::string>{"Extra"});
  s.db.SetConnected(false);
  {
    dao::TDAODatabase other(nullptr);
    other.SetDatabaseName(s.place.Name());
    Execute(other, "ALTER TABLE parts ADD COLUMN Extra INTEGER");
  }
  s.db.SetConnected(true);
  EXPECT_TRUE(Names(s.Query(kStatement)->Params()).empty());
}

TEST_P(SchemaChange, AColumnMadeAgainWithAnotherTypeIsDescribedAsItIsNow) {
  enginetest::TEngineSample s(GetParam());
  auto ddl = [&](const std::string& sql) { Execute(s.db, sql); };
  ddl("CREATE TABLE t (a INTEGER)");
  auto before = s.Query("SELECT a FROM t");
  before->Open();
  ASSERT_EQ(before->FieldDefs().Items(0)->DataType(), db::TFieldType::ftInteger);
  EXPECT_FALSE(before->FieldDefs().Items(0)->Required());
  before->Close();
  ddl("DROP TABLE t");
  ddl("CREATE TABLE t (a VARCHAR(12) NOT NULL)");
  auto after = s.Query("SELECT a FROM t WHERE 1 = 1");
  after->Open();
  const db::TFieldDef* def = after->FieldDefs().Items(0);
  EXPECT_EQ(def->DataType(), db::TFieldType::ftString);
  EXPECT_EQ(def->Size(), 12);
  EXPECT_TRUE(def->Required());
}

QUAERIX_ON_EVERY_ENGINE(SchemaChange);

}  // namespace
