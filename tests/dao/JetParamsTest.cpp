// Which names of a Jet-style statement are parameters.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "CaseName.h"
#include "EngineSample.h"
#include "dao/JetSql.h"

namespace {

struct TCase {
  const char* what;
  const char* sql;
  std::vector<std::string> params;
};

void PrintTo(const TCase& c, std::ostream* os) {
  *os << c.what;
}

class JetParams : public enginetest::TOnEveryEngine<TCase> {};

std::vector<std::string> Names(db::TParams& p) {
  std::vector<std::string> out;
  for (int i = 0; i < p.Count(); ++i) out.push_back(p[i]->Name());
  return out;
}

TEST_P(JetParams, LearnsExactlyTheseParameters) {
  enginetest::TEngineSample s(Engine());
  auto q = s.Query(Case().sql);
  EXPECT_EQ(Names(q->Params()), Case().params) << Case().what;
}

const char* const kWorked =
    "SELECT PartNo, Description, VendorNo, FieldDate, FieldTrueBool FROM parts WHERE  "
    "Description LIKE  Description1 AND VendorNo =  VendorNo1 AND FieldDate BETWEEN  FieldDate1 "
    "AND  FieldDate2 AND FieldTrueBool =  FieldTrueBool1";

INSTANTIATE_TEST_SUITE_P(
    Statements, JetParams,
    enginetest::OnEveryEngineWith(std::vector<TCase>{
        TCase{"the panel's worked statement",
              kWorked,
              {"Description1", "VendorNo1", "FieldDate1", "FieldDate2", "FieldTrueBool1"}},
        TCase{"whole-day bounds",
              "SELECT * FROM parts WHERE FieldDate >=  FieldDate0 AND FieldDate<=  FieldDate1",
              {"FieldDate0", "FieldDate1"}},
        TCase{"qualified column",
              "SELECT * FROM parts WHERE parts.PartNo =  parts_PartNo1",
              {"parts_PartNo1"}},
        TCase{"no condition", "SELECT * FROM parts", {}},
        TCase{"inside single quotes", "SELECT * FROM parts WHERE Description = ' Pippo1'", {}},
        TCase{"inside double quotes", "SELECT * FROM parts WHERE Description = \" Pippo1\"", {}},
        TCase{"inside brackets", "SELECT [ Pippo1] FROM parts", {}},
        TCase{"used twice, in other letter case",
              "SELECT * FROM parts WHERE PartNo =  Value1 OR VendorNo =  value1",
              {"Value1"}},
        TCase{"table alias", "SELECT * FROM parts p WHERE p.PartNo =  p_PartNo1", {"p_PartNo1"}},
        TCase{"column alias", "SELECT PartNo AS Num FROM parts ORDER BY  Num", {}},
        TCase{"function and column",
              "SELECT * FROM parts WHERE upper( Description) LIKE  Pat1",
              {"Pat1"}},
        TCase{"columns of a table in a sub-query",
              "SELECT * FROM parts WHERE VendorNo IN (SELECT VendorNo FROM vendors WHERE "
              "VendorName =  Name1)",
              {"Name1"}},
        TCase{"no blank in front", "SELECT * FROM parts WHERE PartNo=Limit1", {}},
        TCase{
            "key words", "SELECT * FROM parts WHERE FieldTrueBool = TRUE AND  PartNo IS  NULL", {}},
        TCase{"a name after a point", "SELECT * FROM parts WHERE parts. Pippo1 = 1", {}},
        TCase{"in a comment", "SELECT * FROM parts -- WHERE PartNo =  Pippo1", {}},
        TCase{"a table defined", "CREATE TABLE extra ( Code INTEGER,  Label TEXT(20))", {}},
        TCase{"a column added", "alter table parts ADD COLUMN  Extra FLOAT", {}},
        TCase{"a table dropped", "DROP TABLE  extra", {}}}),
    [](const auto& i) {
      return enginetest::CaseName(std::get<0>(i.param),
                                  testdb::CaseName(std::get<1>(i.param).what, i.index));
    });

class JetRewrite : public ::testing::TestWithParam<enginetest::TEngine> {};

TEST_P(JetRewrite, ParametersBecomeNumberedAndBindByName) {
  enginetest::TEngineSample s(GetParam());
  auto q = s.Query(
      "SELECT PartNo FROM parts WHERE PartNo =  Num1 OR PartNo =  num1 OR PartNo =  Other1");
  const std::string text = q->EngineSQL();
  EXPECT_EQ(text.find("Num1"), std::string::npos);
  // Each engine's own placeholders.
  const char* const numbered =
      s.OnSQLite() ? "?1 OR PartNo =  ?1 OR PartNo =  ?2" : "$1 OR PartNo =  $1 OR PartNo =  $2";
  EXPECT_NE(text.find(numbered), std::string::npos) << text;
  q->ParamByName("Num1")->SetAsFloat(1000);
  q->ParamByName("Other1")->SetAsFloat(1001);
  q->Open();
  EXPECT_EQ(enginetest::CountRows(*q), 2);
}

TEST_P(JetRewrite, ParametersAreLearnedWhenTheTextChanges) {
  enginetest::TEngineSample s(GetParam());
  auto q = s.Query("SELECT * FROM parts WHERE PartNo =  A1");
  q->ParamByName("A1")->SetAsFloat(1000);
  q->SQL().SetText("SELECT * FROM parts WHERE PartNo =  A1 AND VendorNo =  B1");
  ASSERT_EQ(q->Params().Count(), 2);
  EXPECT_TRUE(q->ParamByName("A1")->Value().Identical(vcl::Variant(1000.0)));  // kept
  EXPECT_TRUE(q->ParamByName("B1")->IsNull());
}

// SQLite only: the server folds the unquoted name of the definition, and reads "extra".
TEST(JetRewriteOnSQLite, ADefinitionRunsAsItIsWritten) {
  enginetest::TEngineSample s(enginetest::TEngine::SQLite);
  const char* const sql = "ALTER TABLE parts ADD COLUMN  Extra FLOAT";
  auto q = s.Query(sql);
  EXPECT_EQ(q->EngineSQL().rfind(sql, 0), 0u) << q->EngineSQL();  // nothing rewritten
  EXPECT_EQ(q->Params().Count(), 0);
  q->ExecSQL();
  q->SQL().SetText("SELECT Extra FROM parts");
  q->Open();
  EXPECT_EQ(q->Fields()[0]->FieldName(), "Extra");
}

TEST_P(JetRewrite, ParamCheckOffKeepsTheParameters) {
  enginetest::TEngineSample s(GetParam());
  auto q = s.Query("SELECT * FROM parts WHERE PartNo =  A1");
  ASSERT_EQ(q->Params().Count(), 1);
  q->SetParamCheck(false);
  q->SQL().SetText("SELECT * FROM parts WHERE PartNo =  B1");
  ASSERT_EQ(q->Params().Count(), 1);
  EXPECT_EQ(q->Params()[0]->Name(), "A1");
}

// With ParamCheck off the text names no parameters: a bare name reaches the engine as a
// name (here one the table lacks, so the engine says so, where a parameter nobody set
// would have found no row), and the text runs as it is written. On again, the same text's
// bare names are parameters again.
TEST_P(JetRewrite, ParamCheckOffRunsTheTextAsWritten) {
  enginetest::TEngineSample s(GetParam());
  const std::string named = "SELECT count(*) AS n FROM parts WHERE Description =  Description1";
  auto q = s.Query("SELECT * FROM parts");
  q->SetParamCheck(false);
  q->SQL().SetText(named);
  EXPECT_NE(q->EngineSQL().find("Description1"), std::string::npos) << q->EngineSQL();
  EXPECT_EQ(q->Params().Count(), 0);
  EXPECT_THROW(q->Open(), db::EStatementError);
  q->SQL().SetText("SELECT count(*) AS n FROM parts WHERE PartNo >=  1100");
  q->Open();
  const std::int64_t fromLow = s.Count("SELECT count(*) AS n FROM parts WHERE PartNo >= 1100");
  ASSERT_GT(fromLow, 0);
  EXPECT_EQ(q->Fields()[0]->AsInteger(), fromLow);

  q->SQL().SetText(named);
  q->SetParamCheck(true);
  ASSERT_EQ(q->Params().Count(), 1);
  auto any = s.Query("SELECT Description FROM parts WHERE PartNo = 1100");
  any->Open();
  const std::string description = any->Fields()[0]->AsString();
  q->ParamByName("Description1")->SetAsString(description);
  q->Open();
  EXPECT_EQ(q->Fields()[0]->AsInteger(),
            s.Count("SELECT count(*) AS n FROM parts WHERE Description = '" + description + "'"));
  EXPECT_GT(q->Fields()[0]->AsInteger(), 0);
}

QUAERIX_ON_EVERY_ENGINE(JetRewrite);

// SQLite only: a pragma is SQLite's. Its setting's name is no column, so with ParamCheck on
// it would be a parameter (and the pragma a syntax error).
TEST(JetRewriteOnSQLite, APragmaRunsWithParamCheckOff) {
  enginetest::TEngineSample s(enginetest::TEngine::SQLite);
  auto q = s.Query("PRAGMA  journal_mode");
  EXPECT_THROW(q->Open(), db::EStatementError);
  q->SetParamCheck(false);
  q->Open();
  ASSERT_FALSE(q->Eof());
  const std::string mode = q->Fields()[0]->AsString();
  EXPECT_TRUE(mode == "wal" || mode == "delete") << mode;
}

// SQLite's dialect looks a word already in upper case up in a table of its own: a word is
// a key word there exactly when the library says so. SQLite's every key word, and words
// next to them (a letter more or less, a digit, a non-ASCII letter) that are none.
TEST(JetKeywords, TheUpperCaseLookUpAgreesWithSQLite) {
  const auto isUpperKeyword = dao::jet::SqliteDialect().IsKeywordUpper;
  ASSERT_NE(isUpperKeyword, nullptr);
  std::vector<std::string> words = {"A", "PARTNO", "PARTNO1", "ROWID", "_", "SELECTX",
                                    "\xc3\x89LAN", std::string(70, 'A')};
  for (int i = 0; i < sqlite3_keyword_count(); ++i) {
    const char* name = nullptr;
    int size = 0;
    ASSERT_EQ(sqlite3_keyword_name(i, &name, &size), SQLITE_OK);
    const std::string w(name, static_cast<std::size_t>(size));
    words.insert(words.end(), {w, w + "S", w.substr(1), w + "1", "X" + w,
                               w.substr(0, w.size() - 1) + "\xc3\xa9"});
  }
  int keywords = 0;
  for (const std::string& w : words) {
    const bool sqlite = sqlite3_keyword_check(w.data(), static_cast<int>(w.size())) != 0;
    EXPECT_EQ(isUpperKeyword(w), sqlite) << w;
    keywords += sqlite ? 1 : 0;
  }
  EXPECT_GE(keywords, sqlite3_keyword_count());
}

}  // namespace
