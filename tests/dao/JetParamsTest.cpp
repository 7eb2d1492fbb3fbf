// Which names of a Jet-style statement are parameters.
#include <gtest/gtest.h>

#include "CaseName.h"
#include "EngineSample.h"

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

QUAERIX_ON_EVERY_ENGINE(JetRewrite);

}  // namespace
