// Statement assembly and search over a real SQLite file: the worked statement of the demo's
// fields, the statement's edge cases, and when the statement is rebuilt or reused.
#include <gtest/gtest.h>

#include "db/Field.h"
#include "filter/QuaerixFields.h"
#include "support/panel/PanelRig.h"
#include "vcl/ComCtrls.h"
#include "vcl/StdCtrls.h"

namespace quaerix {
namespace {

using test::PanelRig;
using test::QueryRows;
using vcl::Variant;

class SearchTest : public ::testing::TestWithParam<enginetest::TEngine> {
 protected:
  // Each statement the panel builds is recorded twice, whole in prepared and as its condition part
  // in wheres. A search that reuses its statement adds nothing, so the tests read the size of
  // these lists as the number of builds.
  SearchTest() {
    rig.Bind();
    rig.panel->OnPrepare = [this](vcl::TObject*, const std::string& sql, const std::string& where) {
      prepared.push_back(sql);
      wheres.push_back(where);
    };
  }
  TQuaerixField& Add(const std::string& name, db::TFieldType type, int size, TTypeSearch ts) {
    TQuaerixField* f =
        rig.panel->QuaerixFields()->AddField(db::TFieldKind::fkData, name, type, size, false);
    f->SetSearcheable(true);
    f->SetTypeSearch(ts);
    return *f;
  }

  PanelRig rig{GetParam()};
  std::vector<std::string> prepared;
  std::vector<std::string> wheres;
};

// Takes the demo fields through the editors, as a person would, and checks each stage in turn: the
// statement text, the bound parameters with their types, and the rows against a direct query.
TEST_P(SearchTest, WorkedStatementOfTheDemoFields) {
  rig.AddDemoFields();
  rig.panel->Open();
  TQuaerixFields& fields = *rig.panel->QuaerixFields();
  // Description, Vendor, FieldDate (both days) and FieldTrueBool, as a person fills them.
  dynamic_cast<vcl::TCustomEdit*>(fields.Items(1)->Editor1())->UserEdit("bo");
  auto* vendor = dynamic_cast<vcl::TComboBox*>(fields.Items(3)->Editor1());
  ASSERT_NE(vendor, nullptr);
  // Makes sure that entry 0 is the vendor the test means, since the selection below goes by
  // position and the expected key 10 depends on it.
  ASSERT_EQ(vendor->Items().Count(), 3);
  EXPECT_EQ(vendor->Items().Strings(0), "Beta");
  vendor->UserSelect(0);  // Beta, key 10
  auto* from = dynamic_cast<vcl::TDateTimePicker*>(fields.Items(4)->Editor1());
  auto* to = dynamic_cast<vcl::TDateTimePicker*>(fields.Items(4)->Editor2());
  ASSERT_NE(from, nullptr);
  ASSERT_NE(to, nullptr);
  from->UserSetDateTime(vcl::EncodeDate(2001, 3, 1));
  // Both pickers have to be checked for BETWEEN to appear; with one date alone a date range turns
  // into a plain > or < condition.
  from->UserSetChecked(true);
  to->UserSetDateTime(vcl::EncodeDate(2001, 3, 31));
  to->UserSetChecked(true);
  auto* boolean = dynamic_cast<vcl::TCheckBox*>(fields.Items(5)->Editor1());
  boolean->UserClick();  // grayed -> checked
  boolean->UserClick();  // checked -> unchecked

  rig.panel->Search();

  ASSERT_EQ(prepared.size(), 1u);
  // The lookup field Vendor is missing from the column list, and its condition is on VendorNo. The
  // condition text begins with a blank of its own, hence the two blanks after WHERE; the
  // comparison is exact, so they count.
  EXPECT_EQ(prepared[0],
            "SELECT PartNo, Description, VendorNo, FieldDate, FieldTrueBool FROM parts WHERE  "
            "Description LIKE  Description1 AND VendorNo =  VendorNo1 AND FieldDate BETWEEN  "
            "FieldDate1 AND  FieldDate2 AND FieldTrueBool =  FieldTrueBool1");
  EXPECT_EQ(wheres[0],
            " Description LIKE  Description1 AND VendorNo =  VendorNo1 AND FieldDate BETWEEN  "
            "FieldDate1 AND  FieldDate2 AND FieldTrueBool =  FieldTrueBool1");

  db::TParams& params = rig.query->Params();
  // The typed "bo" is bound as "bo*", with the wildcard already in the value. The direct SQLite
  // query below writes the same search as 'bo%'.
  EXPECT_TRUE(params.ParamByName("Description1")->Value().Identical(Variant("bo*")));
  // What is bound is the vendor's key as a number, not the chosen name "Beta".
  EXPECT_TRUE(params.ParamByName("VendorNo1")->Value().Identical(Variant(10.0)));
  EXPECT_EQ(params.ParamByName("VendorNo1")->DataType(), db::TFieldType::ftFloat);
  // The two chosen dates as whole days, whatever time of day the pickers hold.
  EXPECT_TRUE(params.ParamByName("FieldDate1")
                  ->Value()
                  .Identical(Variant::FromDateTime(vcl::EncodeDate(2001, 3, 1))));
  EXPECT_TRUE(params.ParamByName("FieldDate2")
                  ->Value()
                  .Identical(Variant::FromDateTime(vcl::EncodeDate(2001, 3, 31) +
                                                   vcl::EncodeTime(23, 59, 59, 0))));
  // Two clicks leave the box unchecked, which is a condition of its own: the search asks for rows
  // where the column is false.
  EXPECT_TRUE(params.ParamByName("FieldTrueBool1")->Value().Identical(Variant(false)));

  const auto expected = QueryRows(
      rig.dbPath,
      "SELECT PartNo, Description, VendorNo, FieldDate, FieldTrueBool FROM parts WHERE "
      "Description LIKE 'bo%' AND VendorNo = 10 AND FieldDate BETWEEN '2001-03-01 00:00:00' "
      "AND '2001-03-31 23:59:59' AND FieldTrueBool = 0");
  const auto rows = rig.ResultRows();
  EXPECT_EQ(rows.size(), expected.size());
  // Stops the test before rows[0] is read from an empty result.
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0][0], "2");
  EXPECT_EQ(rows[0][1], "bolt nut");
}

TEST_P(SearchTest, StatementShapes) {
  struct Case {
    const char* name;
    std::string where;
    std::string order;
    // Whether Description is given a value, and with it a condition and a parameter.
    bool restrict;
    std::string expected;
  };
  const std::string select = "SELECT PartNo, Description FROM parts";
  // SQLWhere alone is taken over as written. Once it is joined to a condition of the panel it is
  // put in parentheses, and ORDER BY comes last in either case.
  const std::vector<Case> cases = {
      {"nothing restricted", "", "", false, select},
      {"only SQLWhere", "PartNo < 3", "", false, select + " WHERE PartNo < 3"},
      {"conditions and SQLWhere", "PartNo < 3", "", true,
       select + " WHERE  Description LIKE  Description1 AND (PartNo < 3)"},
      {"order after where", "", "PartNo DESC", true,
       select + " WHERE  Description LIKE  Description1 ORDER BY PartNo DESC"},
      {"order alone", "", "Description", false, select + " ORDER BY Description"},
  };
  // Never gets a value, so it appears in the column list of each statement but in no condition.
  Add("PartNo", db::TFieldType::ftFloat, 0, TTypeSearch::tsEgualTo);
  TQuaerixField& description =
      Add("Description", db::TFieldType::ftString, 30, TTypeSearch::tsStartingWith);
  rig.panel->Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Null empties the field again, so a condition from the case before does not carry over.
    description.SetValue1(c.restrict ? Variant("B") : Variant::Null());
    rig.panel->SetSQLWhere(c.where);
    rig.panel->SetSQLOrder(c.order);
    // Forces a build for each case, so that prepared.back() is the statement of this case and not
    // one left from the last.
    rig.panel->SetPrepared(false);
    rig.panel->Search();
    ASSERT_FALSE(prepared.empty());
    EXPECT_EQ(prepared.back(), c.expected);
    EXPECT_TRUE(rig.query->Active());
  }
}

// The host's condition joined to the panel's is one condition: its OR does not take the
// panel's conditions apart.
TEST_P(SearchTest, SQLWhereJoinedToConditionsIsEnclosed) {
  Add("PartNo", db::TFieldType::ftFloat, 0, TTypeSearch::tsEgualTo);
  TQuaerixField& description =
      Add("Description", db::TFieldType::ftString, 30, TTypeSearch::tsEgualTo);
  rig.panel->Open();
  rig.panel->SetSQLWhere("PartNo = 1 OR PartNo = 3");
  description.SetValue1(Variant("Bolt"));
  rig.panel->Search();
  ASSERT_EQ(prepared.size(), 1u);
  // AND binds tighter than OR. Without the parentheses the condition would read as (Description =
  // 'Bolt' AND PartNo = 1) OR PartNo = 3, and part 3 would be found whatever its description.
  EXPECT_EQ(prepared[0],
            "SELECT PartNo, Description FROM parts WHERE  Description =  Description1 AND "
            "(PartNo = 1 OR PartNo = 3)");
  const auto expected = QueryRows(rig.dbPath,
                                  "SELECT PartNo, Description FROM parts WHERE Description = "
                                  "'Bolt' AND (PartNo = 1 OR PartNo = 3)");
  const auto rows = rig.ResultRows();
  ASSERT_EQ(rows.size(), expected.size());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][1], "Bolt");
}

// A name with a table in front is split: the field is called PartNo and its origin stays
// parts.PartNo. The statement selects the origin under the field's name, so the result column can
// be found by it.
TEST_P(SearchTest, QualifiedOriginIsListedWithAlias) {
  TQuaerixField* f = rig.panel->QuaerixFields()->AddField(db::TFieldKind::fkData, "parts.PartNo",
                                                          db::TFieldType::ftFloat, 0, false);
  EXPECT_EQ(f->Field()->FieldName(), "PartNo");
  EXPECT_EQ(f->Field()->Origin(), "parts.PartNo");
  f->SetSearcheable(true);
  rig.panel->Open();
  f->SetValue1(Variant("3"));
  rig.panel->Search();
  ASSERT_EQ(prepared.size(), 1u);
  // The dot cannot stay in the parameter's name, so parts.PartNo gives parts_PartNo1.
  EXPECT_EQ(prepared[0],
            "SELECT parts.PartNo AS PartNo FROM parts WHERE  parts.PartNo =  parts_PartNo1");
  // The value is bound as the text it was set as, although the field is a number, and still finds
  // its one row.
  EXPECT_TRUE(rig.query->Params().ParamByName("parts_PartNo1")->Value().Identical(Variant("3")));
  ASSERT_EQ(rig.ResultRows().size(), 1u);
}

TEST_P(SearchTest, ChangedValueReusesThePreparedStatement) {
  TQuaerixField& description =
      Add("Description", db::TFieldType::ftString, 30, TTypeSearch::tsStartingWith);
  rig.panel->Open();
  auto* edit = dynamic_cast<vcl::TCustomEdit*>(description.Editor1());
  edit->UserEdit("b");
  rig.panel->Search();
  ASSERT_EQ(prepared.size(), 1u);
  // Taken after the first search, so the check below shows that the second search did not have the
  // query prepared again, even if the panel built no new text.
  const int compiled = rig.query->PrepareCount();
  const auto firstRows = rig.ResultRows().size();

  edit->UserEdit("s");  // filled to filled: same shape
  EXPECT_TRUE(rig.panel->Prepared());
  rig.panel->Search();
  EXPECT_EQ(prepared.size(), 1u);
  EXPECT_EQ(rig.query->PrepareCount(), compiled);
  EXPECT_EQ(rig.query->RepreparedCount(), 0);
  EXPECT_EQ(rig.ResultRows().size(), 1u);  // Screw
  // "b" finds three parts and "s" one. The differing counts prove that the query ran again with
  // the new value and did not just keep its old rows.
  EXPECT_NE(firstRows, 1u);

  // A change between filled and empty alters the shape of the statement, so Prepared is cleared at
  // once, before the next search.
  edit->UserEdit("");  // filled to empty: the condition goes
  EXPECT_FALSE(rig.panel->Prepared());
  rig.panel->Search();
  ASSERT_EQ(prepared.size(), 2u);
  EXPECT_EQ(prepared[1], "SELECT Description FROM parts");
}

TEST_P(SearchTest, PreparedIsClearedByTheSettingsThatChangeTheShape) {
  TQuaerixField& f = Add("Description", db::TFieldType::ftString, 30, TTypeSearch::tsEgualTo);
  rig.panel->Open();
  // Brings the panel back to Prepared before a step, so that what is seen afterwards is the work
  // of that step alone. The ASSERT inside leaves just the lambda, not the test.
  auto search = [&] {
    rig.panel->Search();
    ASSERT_TRUE(rig.panel->Prepared());
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    bool clears;
  };
  // The order matters, as each step starts from the settings the earlier ones left. The "same"
  // steps repeat a value already in force and must keep the statement: the first repeats the type
  // given to Add, the others the step right before them.
  const std::vector<Step> steps = {
      {"same type of search", [&] { f.SetTypeSearch(TTypeSearch::tsEgualTo); }, false},
      {"other type of search", [&] { f.SetTypeSearch(TTypeSearch::tsContaining); }, true},
      {"case sensitivity", [&] { f.SetCaseSensitive(false); }, true},
      {"same case sensitivity", [&] { f.SetCaseSensitive(false); }, false},
      {"SQLWhere", [&] { rig.panel->SetSQLWhere("PartNo > 0"); }, true},
      {"same SQLWhere", [&] { rig.panel->SetSQLWhere("PartNo > 0"); }, false},
      {"SQLOrder", [&] { rig.panel->SetSQLOrder("PartNo"); }, true},
      {"Reset", [&] { rig.panel->Reset(); }, true},
      {"Tag", [&] { f.SetTag(5); }, false},
      {"searchable off", [&] { f.SetSearcheable(false); }, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    search();
    s.act();
    EXPECT_EQ(rig.panel->Prepared(), !s.clears);
  }
}

// An error from the database must come through Search to the caller, leave the query closed, and
// still put the cursor back.
TEST_P(SearchTest, ErrorsReachTheCallerAndRestoreTheCursor) {
  TQuaerixField& f = Add("Description", db::TFieldType::ftString, 30, TTypeSearch::tsEgualTo);
  rig.panel->Open();
  f.SetValue1(Variant("x"));
  rig.panel->SetSQLWhere("PartNo < )");  // the engine refuses the statement
  EXPECT_THROW(rig.panel->Search(), vcl::Exception);
  EXPECT_FALSE(rig.query->Active());
  // At least two changes are needed for the pair checked next: the hourglass when the search
  // begins and the default cursor after the error.
  ASSERT_GE(rig.services.Cursors.size(), 2u);
  EXPECT_EQ(rig.services.Cursors.front(), vcl::crHourGlass);
  EXPECT_EQ(rig.services.LastCursor(), vcl::crDefault);
}

TEST_P(SearchTest, NothingHappensWithoutQueryOrWhileInactive) {
  Add("Description", db::TFieldType::ftString, 30, TTypeSearch::tsEgualTo);
  // Open has not been called, so Search returns before it builds a statement or touches the
  // cursor.
  rig.panel->Search();  // inactive
  EXPECT_TRUE(prepared.empty());
  EXPECT_TRUE(rig.services.Cursors.empty());
}

TEST_P(SearchTest, CalculatedAndNullTestFields) {
  TQuaerixField* calc = rig.panel->QuaerixFields()->AddField(db::TFieldKind::fkCalculated, "Pippo",
                                                             db::TFieldType::ftString, 10, false);
  calc->SetSearcheable(true);
  TQuaerixField& date = Add("FieldDate", db::TFieldType::ftDateTime, 0, TTypeSearch::tsIsNull);
  rig.panel->Open();
  // Even with a value, the calculated field gives neither a column nor a condition, as the table
  // has no such column to ask for.
  calc->SetValue1(Variant("x"));
  rig.panel->Search();
  ASSERT_EQ(prepared.size(), 1u);
  EXPECT_EQ(prepared[0], "SELECT FieldDate FROM parts WHERE  (FieldDate IS NULL)");
  // The test for null is complete in the text itself, so there is nothing to bind. It also works
  // without a value in the editor, and finds part 5, the one without a date.
  EXPECT_EQ(rig.query->Params().Count(), 0);
  EXPECT_EQ(rig.ResultRows().size(), 1u);
  (void)date;
}

// The tests of this fixture further down run on these engines as well: googletest joins tests and
// instantiations when the program starts, so their order in the source does not matter.
QUAERIX_ON_EVERY_ENGINE(SearchTest);

}  // namespace
}  // namespace quaerix

namespace quaerix {
namespace {

// A statement replaced behind the panel's back (a host setting the query's text, or another
// panel sharing the query) is not reused: the next search builds the panel's own again.
// A filter field taken out of the collection takes its condition with it: the search after
// builds a statement without it (it reused the one that still restricted the gone field).
TEST_P(SearchTest, RemovedFieldTakesItsConditionWithIt) {
  Add("PartNo", db::TFieldType::ftFloat, 0, TTypeSearch::tsEgualTo);
  // This type of search restricts the rows without any value, so the condition is there from the
  // first search on.
  Add("FieldDate", db::TFieldType::ftDateTime, 0, TTypeSearch::tsNotIsNull);
  rig.panel->Open();
  rig.panel->Search();
  ASSERT_EQ(wheres.size(), 1u);
  EXPECT_EQ(wheres[0], " NOT (FieldDate IS NULL)");
  EXPECT_EQ(rig.ResultRows().size(), 6u);  // part 5 has no date

  // The first pass removes FieldDate, at index 1, through the collection. The second deletes the
  // remaining PartNo item directly, which has to take it out of the collection and clear Prepared
  // just the same.
  for (bool remove : {true, false}) {
    SCOPED_TRACE(remove ? "Delete" : "delete of the item");
    if (remove)
      rig.panel->QuaerixFields()->Delete(1);
    else
      delete rig.panel->QuaerixFields()->Items(0);
    EXPECT_FALSE(rig.panel->Prepared());
    rig.panel->Search();
    EXPECT_EQ(wheres.back(), "");
    // All seven parts are back, including part 5, which the date condition had kept out.
    EXPECT_EQ(rig.ResultRows().size(), 7u);
  }
}

TEST_P(SearchTest, StatementReplacedBehindThePanelIsBuiltAgain) {
  TQuaerixField& f = Add("Description", db::TFieldType::ftString, 30, TTypeSearch::tsStartingWith);
  rig.panel->Open();
  f.SetValue1(Variant("b"));
  rig.panel->Search();
  ASSERT_EQ(prepared.size(), 1u);

  // Changes the query without telling the panel, so the panel has to notice by itself that the
  // query no longer holds its statement.
  rig.query->SQL().SetText("SELECT * FROM vendors");
  rig.panel->Search();
  ASSERT_EQ(prepared.size(), 2u);
  // No setting of the panel has changed, so the rebuilt statement is the same text as the first.
  EXPECT_EQ(prepared[1], prepared[0]);
  EXPECT_EQ(rig.ResultRows().size(), 3u);  // Bolt, bolt nut, Bracket

  auto* copy = new TQuaerix(rig.form);
  copy->SetParent(rig.form);
  copy->Assign(rig.panel);
  // Without another order the copy would build the same text as the panel, and the panel's next
  // search would have nothing to notice.
  copy->SetSQLOrder("Description");  // a statement of its own
  copy->Open();
  copy->QuaerixFields()->Items(0)->SetValue1(Variant("s"));
  copy->Search();  // the shared query now holds the copy's statement
  EXPECT_EQ(rig.ResultRows().size(), 1u);
  rig.panel->Search();
  // The count goes from 2 to 3 through the panel's own rebuild; the copy's search is not recorded
  // in prepared. The three rows show that the panel's value "b" is bound again in place of the
  // copy's "s".
  EXPECT_EQ(prepared.size(), 3u);
  EXPECT_EQ(rig.ResultRows().size(), 3u);
}

}  // namespace
}  // namespace quaerix
