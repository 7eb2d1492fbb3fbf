// Which names of a Jet-style statement are parameters.
#include <gtest/gtest.h>

#include "CaseName.h"
#include "DaoFixture.h"

namespace {

struct TCase {
  const char* what;
  const char* sql;
  std::vector<std::string> params;
};

void PrintTo(const TCase& c, std::ostream* os) {
  *os << c.what;
}

class JetParams : public ::testing::TestWithParam<TCase> {};

std::vector<std::string> Names(db::TParams& p) {
  std::vector<std::string> out;
  for (int i = 0; i < p.Count(); ++i) out.push_back(p[i]->Name());
  return out;
}

TEST_P(JetParams, LearnsExactlyTheseParameters) {
  daotest::TSampleDb s;
  auto q = s.Query(GetParam().sql);
  EXPECT_EQ(Names(q->Params()), GetParam().params) << GetParam().what;
}

const char* const kWorked =
    "SELECT PartNo, Description, VendorNo, FieldDate, FieldTrueBool FROM parts WHERE  "
    "Description LIKE  Description1 AND VendorNo =  VendorNo1 AND FieldDate BETWEEN  FieldDate1 "
    "AND  FieldDate2 AND FieldTrueBool =  FieldTrueBool1";

INSTANTIATE_TEST_SUITE_P(
    Statements, JetParams,
    ::testing::Values(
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
        TCase{"a table dropped", "DROP TABLE  extra", {}}),
    [](const ::testing::TestParamInfo<TCase>& i) {
      return testdb::CaseName(i.param.what, i.index);
    });

TEST(JetRewrite, ParametersBecomeNumberedAndBindByName) {
  daotest::TSampleDb s;
  auto q = s.Query(
      "SELECT PartNo FROM parts WHERE PartNo =  Num1 OR PartNo =  num1 OR PartNo =  Other1");
  const std::string text = q->EngineSQL();
  EXPECT_EQ(text.find("Num1"), std::string::npos);
  EXPECT_NE(text.find("?1 OR PartNo =  ?1 OR PartNo =  ?2"), std::string::npos) << text;
  q->ParamByName("Num1")->SetAsFloat(1000);
  q->ParamByName("Other1")->SetAsFloat(1001);
  q->Open();
  EXPECT_EQ(daotest::CountRows(*q), 2);
}

TEST(JetRewrite, ParametersAreLearnedWhenTheTextChanges) {
  daotest::TSampleDb s;
  auto q = s.Query("SELECT * FROM parts WHERE PartNo =  A1");
  q->ParamByName("A1")->SetAsFloat(1000);
  q->SQL().SetText("SELECT * FROM parts WHERE PartNo =  A1 AND VendorNo =  B1");
  ASSERT_EQ(q->Params().Count(), 2);
  EXPECT_TRUE(q->ParamByName("A1")->Value().Identical(vcl::Variant(1000.0)));  // kept
  EXPECT_TRUE(q->ParamByName("B1")->IsNull());
}

TEST(JetRewrite, ADefinitionRunsAsItIsWritten) {
  daotest::TSampleDb s;
  const char* const sql = "ALTER TABLE parts ADD COLUMN  Extra FLOAT";
  auto q = s.Query(sql);
  EXPECT_EQ(q->EngineSQL().rfind(sql, 0), 0u) << q->EngineSQL();  // nothing rewritten
  EXPECT_EQ(q->Params().Count(), 0);
  q->ExecSQL();
  q->SQL().SetText("SELECT Extra FROM parts");
  q->Open();
  EXPECT_EQ(q->Fields()[0]->FieldName(), "Extra");
}

TEST(JetRewrite, ParamCheckOffKeepsTheParameters) {
  daotest::TSampleDb s;
  auto q = s.Query("SELECT * FROM parts WHERE PartNo =  A1");
  ASSERT_EQ(q->Params().Count(), 1);
  q->SetParamCheck(false);
  q->SQL().SetText("SELECT * FROM parts WHERE PartNo =  B1");
  ASSERT_EQ(q->Params().Count(), 1);
  EXPECT_EQ(q->Params()[0]->Name(), "A1");
}

}  // namespace
