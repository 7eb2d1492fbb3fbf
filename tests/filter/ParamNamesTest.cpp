// Every parameter of a statement is its own: two conditions on one column do not share
// one, and no parameter is called like a column of the table (which the database would
// read as the column). Names without a clash stay those of the column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/Field.h"
#include "filter/QuaerixFields.h"
#include "support/panel/PanelRig.h"
#include "vcl/SysUtils.h"

namespace quaerix {
namespace {

using test::PanelRig;
using test::QueryRows;
using vcl::Variant;

class ParamNames : public ::testing::TestWithParam<enginetest::TEngine> {
 protected:
  // Binds the rig to a table and adds its key as a plain field, which is listed in the result but
  // sets no condition. OnPrepare stores each condition text the panel builds, so where.size() also
  // counts how often a statement was built. Call it before Add.
  void Bind(const std::string& table, const std::string& key) {
    key_ = key;
    rig.Bind(table);
    rig.panel->OnPrepare = [this](vcl::TObject*, const std::string&, const std::string& w) {
      where.push_back(w);
    };
    rig.panel->QuaerixFields()->AddField(db::TFieldKind::fkData, key, db::TFieldType::ftFloat, 0,
                                         false);
  }
  // Can be called again with the same column name: each call adds a separate field with its own
  // type of search and values. The collection keeps the field; the reference is for setting values
  // after Open.
  TQuaerixField& Add(const std::string& name, db::TFieldType type, TTypeSearch ts) {
    TQuaerixField* f =
        rig.panel->QuaerixFields()->AddField(db::TFieldKind::fkData, name, type, 0, false);
    f->SetSearcheable(true);
    f->SetTypeSearch(ts);
    return *f;
  }
  std::vector<double> Search() {
    rig.panel->Search();
    std::vector<double> keys;
    for (rig.query->First(); !rig.query->Eof(); rig.query->Next())
      keys.push_back(rig.query->FieldByName(key_)->AsFloat());
    return keys;
  }
  std::vector<double> Direct(const std::string& sql) {
    std::vector<double> keys;
    for (const auto& row : QueryRows(rig.dbPath, sql)) keys.push_back(std::stod(row[0]));
    return keys;
  }

  PanelRig rig{GetParam()};
  std::vector<std::string> where;

 private:
  std::string key_;
};

// The first condition keeps the plain name Description1. The second finds it taken and gets
// Description_2_1: 2 for the second set of names, 1 for the first value.
TEST_P(ParamNames, TwoConditionsOnOneColumnHaveAParameterEach) {
  Bind("parts", "PartNo");
  TQuaerixField& from = Add("Description", db::TFieldType::ftString, TTypeSearch::tsGreaterThen);
  TQuaerixField& to = Add("Description", db::TFieldType::ftString, TTypeSearch::tsLessThen);
  rig.panel->Open();
  from.SetValue1(Variant("A"));
  to.SetValue1(Variant("C"));
  const auto found = Search();
  ASSERT_EQ(where.size(), 1u);
  EXPECT_EQ(where[0], " Description >  Description1 AND Description <  Description_2_1");
  EXPECT_EQ(found,
            Direct("SELECT PartNo FROM parts WHERE Description > 'A' AND Description < 'C'"));
  EXPECT_EQ(found, (std::vector<double>{1, 2, 7}));

  // The statement is reused with the values changed: each parameter gets its own again.
  to.SetValue1(Variant("O"));
  EXPECT_EQ(Search(),
            Direct("SELECT PartNo FROM parts WHERE Description > 'A' AND Description < 'O'"));
  // Still one entry: the new value 'O' was bound to Description_2_1 in the existing statement,
  // with no second build.
  EXPECT_EQ(where.size(), 1u);
}

// Equality on a date-time column already uses two parameters, FieldDate0 and FieldDate1, for the
// start and end of the day. The range after it therefore moves on to FieldDate_2_1 and
// FieldDate_2_2.
TEST_P(ParamNames, ThreeConditionsOnOneColumnAndAWholeDay) {
  Bind("parts", "PartNo");
  TQuaerixField& day = Add("FieldDate", db::TFieldType::ftDateTime, TTypeSearch::tsEgualTo);
  TQuaerixField& notBefore = Add("FieldDate", db::TFieldType::ftDateTime, TTypeSearch::tsBetween);
  // The null test needs no value and takes no parameter, so it uses up no number: the condition
  // after it is FieldDate_3_1, not FieldDate_4_1.
  TQuaerixField& other = Add("FieldDate", db::TFieldType::ftDateTime, TTypeSearch::tsNotIsNull);
  TQuaerixField& notAfter = Add("FieldDate", db::TFieldType::ftDateTime, TTypeSearch::tsLessThen);
  rig.panel->Open();
  day.SetValue1(Variant::FromDateTime(vcl::EncodeDate(2001, 3, 15)));
  notBefore.SetValue1(Variant::FromDateTime(vcl::EncodeDate(2001, 3, 1)));
  notBefore.SetValue2(Variant::FromDateTime(vcl::EncodeDate(2001, 3, 31)));
  notAfter.SetValue1(Variant::FromDateTime(vcl::EncodeDate(2001, 4, 1)));
  (void)other;
  const auto found = Search();
  ASSERT_EQ(where.size(), 1u);
  EXPECT_EQ(where[0],
            " FieldDate >=  FieldDate0 AND FieldDate<=  FieldDate1 AND FieldDate BETWEEN  "
            "FieldDate_2_1 AND  FieldDate_2_2 AND NOT (FieldDate IS NULL) AND FieldDate <  "
            "FieldDate_3_1");
  EXPECT_EQ(found, Direct("SELECT PartNo FROM parts WHERE FieldDate >= '2001-03-15' AND "
                          "FieldDate <= '2001-03-15 23:59:59' AND FieldDate BETWEEN '2001-03-01' "
                          "AND '2001-03-31 23:59:59' AND FieldDate < '2001-04-01'"));
  EXPECT_EQ(found, (std::vector<double>{3}));
}

// Code1 is a column: the condition on Code cannot call its parameter Code1 (letter case
// does not matter to the database), nor Code2 for a range while Code2 is a column too.
TEST_P(ParamNames, NoParameterIsCalledLikeAColumn) {
  // The column names differ in letter case from the parameter names they block, so a comparison
  // that minds case would miss the clash between CODE1 and Code1.
  rig.Exec(
      "CREATE TABLE codes (No FLOAT, Code VARCHAR(10), CODE1 VARCHAR(10), code2 VARCHAR(10), "
      "Code_2_2 VARCHAR(10));"
      "INSERT INTO codes VALUES (1, 'A', 'B', 'C', 'D'), (2, 'B', 'A', 'A', 'A'), "
      "(3, 'C', 'C', 'B', 'B');");
  Bind("codes", "No");
  TQuaerixField& code = Add("Code", db::TFieldType::ftString, TTypeSearch::tsEgualTo);
  rig.panel->Open();
  code.SetValue1(Variant("B"));
  EXPECT_EQ(Search(), Direct("SELECT No FROM codes WHERE Code = 'B'"));
  ASSERT_EQ(where.size(), 1u);
  // Code1 is blocked by CODE1, so the second set is tried. One value needs just Code_2_1, which is
  // free; the column Code_2_2 does not matter yet.
  EXPECT_EQ(where[0], " Code =  Code_2_1");
  EXPECT_EQ(Direct("SELECT No FROM codes WHERE Code = 'B'"), (std::vector<double>{2}));

  code.SetTypeSearch(TTypeSearch::tsBetween);
  code.SetValue1(Variant("A"));
  code.SetValue2(Variant("B"));
  EXPECT_EQ(Search(), Direct("SELECT No FROM codes WHERE Code BETWEEN 'A' AND 'B'"));
  // The other type of search changes the shape of the statement, so a second one is built.
  ASSERT_EQ(where.size(), 2u);
  // A range needs both names of a set. Code1 and Code2 are columns, and in the second set Code_2_2
  // is one, so the whole set is passed over although Code_2_1 is free, and the third is used.
  EXPECT_EQ(where[1], " Code BETWEEN  Code_3_1 AND  Code_3_2");
  EXPECT_EQ(Direct("SELECT No FROM codes WHERE Code BETWEEN 'A' AND 'B'"),
            (std::vector<double>{1, 2}));
}

QUAERIX_ON_EVERY_ENGINE(ParamNames);

}  // namespace
}  // namespace quaerix
