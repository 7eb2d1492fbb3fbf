// Field definitions from the statement's declared column types.
#include <gtest/gtest.h>

#include "CaseName.h"
#include "EngineSample.h"
#include "TestDb.h"

namespace {

using db::TFieldType;

// One column declaration with the field type and size it should give. The size is the declared
// length for a text column, 255 when a string has no length ("TEXT"), and 0 for the other types in
// the list.
struct TTypeCase {
  const char* declared;
  TFieldType type;
  int size;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the same namespace
// as TTypeCase; failures then show the declaration instead of raw bytes.
void PrintTo(const TTypeCase& c, std::ostream* os) {
  *os << c.declared;
}

// SQLite only: the type names a file's columns are declared with.
class DeclaredTypes : public ::testing::TestWithParam<TTypeCase> {};

TEST_P(DeclaredTypes, MapToFieldTypes) {
  testdb::TTempDir dir;
  // The declaration is pasted into the CREATE TABLE as it stands, so a case may carry more than a
  // type: "TEXT(40) COLLATE NOCASE" must still give a string of size 40.
  const std::string path =
      testdb::MakeDatabase(dir, {std::string("CREATE TABLE t (c ") + GetParam().declared + ")"});
  dao::TDAODatabase db(nullptr);
  db.SetDatabaseName(path);
  dao::TDAOQuery q(nullptr);
  q.SetDatabase(&db);
  q.SQL().SetText("SELECT * FROM t");
  // The definitions are filled without opening the query; this test never calls Open.
  q.FieldDefs().Update();
  ASSERT_EQ(q.FieldDefs().Count(), 1);
  // The column is declared as "c" and looked up as "C", so the look-up has to ignore letter case.
  const db::TFieldDef* def = q.FieldDefs().Find("C");
  EXPECT_EQ(def->DataType(), GetParam().type) << GetParam().declared;
  EXPECT_EQ(def->Size(), GetParam().size) << GetParam().declared;
}

INSTANTIATE_TEST_SUITE_P(
    Declarations, DeclaredTypes,
    ::testing::Values(
        TTypeCase{"TEXT(30)", TFieldType::ftString, 30},
        TTypeCase{"VARCHAR(12)", TFieldType::ftString, 12},
        TTypeCase{"TEXT", TFieldType::ftString, 255},
        TTypeCase{"TEXT(40) COLLATE NOCASE", TFieldType::ftString, 40},
        TTypeCase{"INTEGER", TFieldType::ftInteger, 0}, TTypeCase{"REAL", TFieldType::ftFloat, 0},
        TTypeCase{"FLOAT", TFieldType::ftFloat, 0}, TTypeCase{"DOUBLE", TFieldType::ftFloat, 0},
        TTypeCase{"BOOLEAN", TFieldType::ftBoolean, 0}, TTypeCase{"BIT", TFieldType::ftBoolean, 0},
        TTypeCase{"YESNO", TFieldType::ftBoolean, 0}, TTypeCase{"DATE", TFieldType::ftDate, 0},
        TTypeCase{"TIME", TFieldType::ftTime, 0}, TTypeCase{"DATETIME", TFieldType::ftDateTime, 0},
        TTypeCase{"MEMO", TFieldType::ftMemo, 0}, TTypeCase{"LONGTEXT", TFieldType::ftMemo, 0},
        TTypeCase{"BLOB", TFieldType::ftBlob, 0}, TTypeCase{"BIGINT", TFieldType::ftLargeint, 0}),
    [](const ::testing::TestParamInfo<TTypeCase>& i) {
      // GoogleTest wants unique names of plain letters and digits, which a declaration such as
      // "TEXT(30)" is not, so the name is built from the text and the case's index.
      return testdb::CaseName(i.param.declared, i.index);
    });

class FieldDefs : public ::testing::TestWithParam<enginetest::TEngine> {};

TEST_P(FieldDefs, TheSampleTablesHaveThePanelsTypesAndNames) {
  enginetest::TEngineSample s(GetParam());
  auto q = s.Query("SELECT * FROM parts");
  q->FieldDefs().Update();
  const db::TFieldDefs& d = q->FieldDefs();
  // An assertion that ends the test, because the loop below indexes definitions 0 to 4.
  ASSERT_EQ(d.Count(), 5);
  const std::vector<std::pair<std::string, TFieldType>> expected = {
      {"PartNo", TFieldType::ftFloat},
      {"Description", TFieldType::ftString},
      {"VendorNo", TFieldType::ftFloat},
      {"FieldDate", TFieldType::ftDateTime},
      {"FieldTrueBool", TFieldType::ftBoolean}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(d[i]->Name(), expected[static_cast<std::size_t>(i)].first);
    EXPECT_EQ(d[i]->DataType(), expected[static_cast<std::size_t>(i)].second);
    EXPECT_FALSE(d[i]->Required()) << d[i]->Name();
  }
  EXPECT_EQ(d[1]->Size(), 30);
  auto v = s.Query("SELECT vendorno, VendorName FROM vendors");
  // No Update is called on this query: Open alone has to leave the definitions filled for the Find
  // calls below.
  v->Open();
  EXPECT_EQ(v->Fields()[0]->FieldName(), "VendorNo");  // as the table spells it
  EXPECT_TRUE(v->FieldDefs().Find("VendorNo")->Required());
  EXPECT_EQ(v->FieldDefs().Find("VendorName")->Size(), 40);
  EXPECT_EQ(s.db.TableDefs().Count(), 2);
  // A table is found by name in any letter case, and its Name keeps the spelling of the table
  // itself.
  EXPECT_EQ(s.db.TableDefs().Items(vcl::Variant("PARTS")).Name(), "parts");
}

TEST_P(FieldDefs, FindNamesTheMissingDefinition) {
  enginetest::TEngineSample s(GetParam());
  auto q = s.Query("SELECT * FROM parts");
  q->FieldDefs().Update();
  // IndexOf and Find differ on a missing name: IndexOf returns -1, while Find throws.
  // "description" gives 1 because positions count from 0 and letter case is ignored.
  EXPECT_EQ(q->FieldDefs().IndexOf("description"), 1);
  EXPECT_EQ(q->FieldDefs().IndexOf("Vendor"), -1);
  try {
    q->FieldDefs().Find("Vendor");
    // FAIL returns from the test instead of throwing, so the handler below cannot swallow it.
    FAIL();
  } catch (const db::EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Field 'Vendor' not found");
  }
}

// One query given a new text after each open: the columns keep their names, not always
// their types.
TEST_P(FieldDefs, ANewTextOverColumnsOfTheSameNamesDescribesThemAsTheyAreNow) {
  enginetest::TEngineSample s(GetParam());
  struct TCase {
    const char* sql;
    TFieldType type;
    const char* first;  // the first row's value as text
  };
  // Every text names its column X, so the name alone never reveals a change. The first step keeps
  // the type and moves the first value from 1000 to 1001; the later ones go from float to string,
  // to boolean and back to float, where 1000 + 1 gives "1001".
  const TCase cases[] = {
      {"SELECT PartNo AS X FROM parts WHERE PartNo IS NOT NULL ORDER BY PartNo",
       TFieldType::ftFloat, "1000"},
      {"SELECT PartNo AS X FROM parts WHERE PartNo > 1000 ORDER BY PartNo", TFieldType::ftFloat,
       "1001"},
      {"SELECT Description AS X FROM parts WHERE PartNo IS NOT NULL ORDER BY PartNo",
       TFieldType::ftString, ""},
      {"SELECT FieldTrueBool AS X FROM parts WHERE PartNo IS NOT NULL ORDER BY PartNo",
       TFieldType::ftBoolean, ""},
      {"SELECT PartNo + 1 AS X FROM parts WHERE PartNo IS NOT NULL ORDER BY PartNo",
       TFieldType::ftFloat, "1001"},
  };
  auto q = s.Query(cases[0].sql);
  auto reference = s.Query(cases[0].sql);
  for (const TCase& c : cases) {
    // The first pass gets here before any Open, so Close has to accept a query that is already
    // closed.
    q->Close();
    q->SQL().SetText(c.sql);
    q->Open();
    ASSERT_EQ(q->FieldDefs().Count(), 1) << c.sql;
    EXPECT_EQ(q->FieldDefs()[0]->DataType(), c.type) << c.sql;
    // The value as a query made for this text alone reads it.
    reference->Close();
    reference->SQL().SetText(c.sql);
    reference->Open();
    EXPECT_TRUE(q->Fields()[0]->Value().Identical(reference->Fields()[0]->Value())) << c.sql;
    // An empty text means that the case expects no particular first value; only the comparison
    // with the other query applies.
    if (*c.first != '\0') {
      EXPECT_EQ(q->Fields()[0]->AsString(), c.first) << c.sql;
    }
  }
}

// The TEST_P bodies above run only through an instantiation, which this supplies for the engines.
QUAERIX_ON_EVERY_ENGINE(FieldDefs);

}  // namespace
