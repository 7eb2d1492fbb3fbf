// Datasets: default and persistent fields, values by name, data links.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DbFixture.h"

namespace {

using db::TFieldType;

// Checks datasets over a small demo database: where their fields come from, how names are looked
// up, what data links and events are told, and how parameters take types and values. Each test
// that needs a dataset makes its own TDemoData, so no state passes from one test to the next. Many
// tests are sequences in which a later check depends on the steps before it. The link tests count
// notices, some against a number taken beforehand, since connecting a link may itself be counted.
TEST(DefaultFields, AreMadeOnOpenAndGoOnClose) {
  dbtest::TDemoData d;
  d.parts.Open();
  ASSERT_EQ(d.parts.Fields().Count(), 5);
  EXPECT_TRUE(d.parts.DefaultFields());
  EXPECT_EQ(d.parts.Fields()[0]->Owner(), &d.parts);
  EXPECT_EQ(d.parts.Fields()[1]->FieldName(), "Description");
  EXPECT_EQ(d.parts.Fields()[1]->Size(), 30);
  d.parts.Close();
  EXPECT_EQ(d.parts.Fields().Count(), 0);
}

TEST(PersistentFields, AreBoundByNameAndSurviveClosing) {
  dbtest::TDemoData d;
  // Fills the definitions while the dataset is still closed, so that Find has columns to return.
  d.parts.FieldDefs().Update();
  db::TField* description = d.parts.FieldDefs().Find("Description")->CreateField(&d.parts);
  db::TField* no = d.parts.FieldDefs().Find("PartNo")->CreateField(&d.parts);
  no->SetFieldName("PARTNO");  // letter case does not matter for binding
  d.parts.Open();
  ASSERT_EQ(d.parts.Fields().Count(), 2);  // no default fields beside them
  EXPECT_EQ(d.parts.Fields()[0], description);
  // FieldNo is the column's place in the result, not the field's place in the list: PartNo is
  // column 0 but was created second, so it is Fields()[1].
  EXPECT_EQ(no->FieldNo(), 0);
  EXPECT_DOUBLE_EQ(no->AsFloat(), 1000.0);
  EXPECT_FALSE(description->AsString().empty());
  d.parts.Close();
  EXPECT_EQ(d.parts.Fields().Count(), 2);
  EXPECT_TRUE(no->IsNull());  // no record while closed
}

TEST(PersistentFields, ADataFieldWithoutAColumnFailsTheOpen) {
  dbtest::TDemoData d;
  // Adds a definition by hand, so the field exists although the statement returns no such column.
  d.parts.FieldDefs().Add("Vendor", TFieldType::ftString, 20)->CreateField(&d.parts);
  try {
    d.parts.Open();
    FAIL();
  } catch (const db::EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Field 'Vendor' not found");
  }
  // The failed open leaves the dataset closed, so the field can be changed and Open tried again.
  EXPECT_FALSE(d.parts.Active());
  // As a lookup field it needs no column.
  d.parts.FieldByName("Vendor")->SetLookup(true);
  EXPECT_NO_THROW(d.parts.Open());
}

TEST(FieldDefs, AddRefusesADuplicateAndCreateFieldCopiesTheDefinition) {
  dbtest::TDemoData d;
  db::TFieldDef* def = d.parts.FieldDefs().Add("Extra", TFieldType::ftString, 12, true);
  // The name alone decides, in any letter case; the different type does not help.
  EXPECT_THROW(d.parts.FieldDefs().Add("EXTRA", TFieldType::ftInteger), db::EDatabaseError);
  db::TField* f = def->CreateField(&d.parts);
  EXPECT_EQ(f->FieldName(), "Extra");
  EXPECT_EQ(f->DataType(), TFieldType::ftString);
  EXPECT_EQ(f->Size(), 12);
  EXPECT_TRUE(f->Required());
  EXPECT_EQ(f->DataSet(), &d.parts);
  EXPECT_THROW(def->CreateField(&d.parts), db::EDatabaseError);  // one field per name
}

// Long lists are looked up through an index kept in step with additions, removals and
// renames; the answers must be those of a scan.
TEST(FieldNames, LongListsAnswerAsAScanWould) {
  dbtest::TDemoData d;
  std::vector<db::TField*> fields;
  for (int i = 0; i < 40; ++i)
    fields.push_back(d.parts.FieldDefs()
                         .Add("Col" + std::to_string(i), TFieldType::ftInteger)
                         ->CreateField(&d.parts));
  // Positions count from 0, so the last of the 40 names is at 39.
  EXPECT_EQ(d.parts.FieldDefs().IndexOf("COL39"), 39);
  EXPECT_EQ(d.parts.FindField("col7"), fields[7]);
  EXPECT_EQ(d.parts.FindField("Col40"), nullptr);

  // A rename has to drop the old name from the index as well as enter the new one.
  fields[7]->SetFieldName("Renamed");
  EXPECT_EQ(d.parts.FindField("Col7"), nullptr);
  EXPECT_EQ(d.parts.FindField("RENAMED"), fields[7]);
  EXPECT_THROW(fields[8]->SetFieldName("renamed"), db::EDatabaseError);

  // Deleting a field takes it out of the dataset, and the fields behind it move up: Col4 goes from
  // place 4 to 3 and must still be found. The pointer left in the vector must not be used again.
  delete fields[3];
  EXPECT_EQ(d.parts.FindField("Col3"), nullptr);
  EXPECT_EQ(d.parts.FindField("Col4"), fields[4]);
  db::TField* late =
      d.parts.FieldDefs().Add("Late", TFieldType::ftString, 5)->CreateField(&d.parts);
  EXPECT_EQ(d.parts.FindField("late"), late);
  // Renaming and deleting fields left the definitions alone: there are still 40, at 0 to 39, so
  // the new one is at 40.
  EXPECT_EQ(d.parts.FieldDefs().IndexOf("LATE"), 40);
  EXPECT_THROW(d.parts.FieldDefs().Add("late", TFieldType::ftString), db::EDatabaseError);

  d.parts.FieldDefs().Clear();
  EXPECT_EQ(d.parts.FieldDefs().IndexOf("Col0"), -1);
  // A stale index entry would make this a duplicate; after Clear the name is free and starts again
  // at 0.
  d.parts.FieldDefs().Add("Col0", TFieldType::ftInteger);
  EXPECT_EQ(d.parts.FieldDefs().IndexOf("col0"), 0);
}

TEST(Values, FieldValuesGivesAnArrayForSeveralNames) {
  dbtest::TDemoData d;
  d.vendors.Open();
  const vcl::Variant one = d.vendors.FieldValues("VendorNo");
  // A single name gives the bare value, not an array of one, and as a floating-point number.
  EXPECT_TRUE(one.Identical(vcl::Variant(1.0)));
  // Names are separated by semicolons, and the space after one is not part of the name.
  const vcl::Variant both = d.vendors.FieldValues("VendorNo; VendorName");
  ASSERT_TRUE(both.IsArray());
  ASSERT_EQ(both.Items().size(), 2u);
  EXPECT_EQ(both.Items()[1].ToString(), sampledb::VendorName(0));
  EXPECT_THROW(d.vendors.FieldValues("VendorNo;Nope"), db::EDatabaseError);
}

TEST(Values, ReadingAClosedDataSetMovesNothing) {
  dbtest::TDemoData d;
  EXPECT_THROW(d.parts.Next(), db::EDatabaseError);
  EXPECT_THROW(d.parts.First(), db::EDatabaseError);
  EXPECT_TRUE(d.parts.Eof());
}

TEST(DataLinks, HearOpenMovesCloseAndANewStatement) {
  dbtest::TDemoData d;
  db::TDataSource source(nullptr);
  dbtest::TCountingLink link;
  link.SetDataSource(&source);
  source.SetDataSet(&d.parts);
  // Connecting the dataset may already have counted as a change of state, so only the difference
  // counts: one for Open and one for Close.
  const int activeBefore = link.active;
  d.parts.Open();
  d.parts.Next();
  d.parts.Close();
  d.parts.SQL().SetText("SELECT * FROM vendors");
  EXPECT_EQ(link.active - activeBefore, 2);
  EXPECT_EQ(link.moved, 1);
  // The new statement text is heard even though the dataset is closed by then.
  EXPECT_EQ(link.changed, 1);
}

TEST(DataLinks, DisabledControlsHearOnceAtTheEnd) {
  dbtest::TDemoData d;
  db::TDataSource source(nullptr);
  source.SetDataSet(&d.parts);
  d.parts.Open();
  dbtest::TCountingLink link;
  link.SetDataSource(&source);
  const int active = link.active;
  d.parts.DisableControls();
  // The calls nest: two DisableControls need two EnableControls before the link hears anything.
  d.parts.DisableControls();
  for (int i = 0; i < 5; ++i) d.parts.Next();
  d.parts.EnableControls();
  EXPECT_EQ(link.moved + link.changed, 0);  // still held by the outer call
  d.parts.EnableControls();
  EXPECT_EQ(link.moved, 0);
  // The five moves are told as one general change, not as five moves or as the last one.
  EXPECT_EQ(link.changed, 1);
  EXPECT_EQ(link.active, active);
  // Opened or closed meanwhile: told as such.
  d.parts.DisableControls();
  d.parts.Close();
  d.parts.EnableControls();
  // Closing changes the active state, so it is reported as that and not folded into a general
  // change.
  EXPECT_EQ(link.active, active + 1);
}

TEST(DataLinks, TheSourceForgetsADestroyedDataSet) {
  dbtest::TDemoData d;
  auto query = std::make_unique<dao::TDAOQuery>(nullptr);
  db::TDataSource source(nullptr);
  dbtest::TCountingLink link;
  link.SetDataSource(&source);
  source.SetDataSet(query.get());
  // The source outlives its dataset here, so both it and the link must drop their pointers to it.
  query.reset();
  EXPECT_EQ(source.DataSet(), nullptr);
  EXPECT_EQ(link.DataSet(), nullptr);
  EXPECT_FALSE(link.Active());
}

TEST(DataLinks, ADestroyedSourceLeavesTheLinkAlone) {
  dbtest::TDemoData d;
  auto source = std::make_unique<db::TDataSource>(nullptr);
  source->SetDataSet(&d.parts);
  dbtest::TCountingLink link;
  link.SetDataSource(source.get());
  source.reset();
  EXPECT_EQ(link.DataSource(), nullptr);
  d.parts.Open();  // nobody left to tell, nothing dangling
  EXPECT_TRUE(d.parts.Active());
}

TEST(Events, OpenAndCloseEventsFireInOrder) {
  dbtest::TDemoData d;
  std::string order;
  d.parts.AfterOpen = [&](db::TDataSet* ds) { order += ds == &d.parts ? "open;" : "?"; };
  // Each handler also checks the state it runs in: the dataset is still active before the close
  // and no longer active after it. A wrong state puts "?" into the text. The handlers hold the
  // local string by reference, and it is destroyed before d, so the dataset should be closed
  // before the test ends.
  d.parts.BeforeClose = [&](db::TDataSet* ds) { order += ds->Active() ? "before;" : "?"; };
  d.parts.AfterClose = [&](db::TDataSet* ds) { order += ds->Active() ? "?" : "after;"; };
  d.parts.SetActive(true);
  d.parts.SetActive(false);
  EXPECT_EQ(order, "open;before;after;");
}

TEST(Params, TypedSettersAndAssignFieldValue) {
  db::TParams params;
  db::TParam* p = params.CreateParam(TFieldType::ftUnknown, "VendorNo1");
  EXPECT_TRUE(p->IsNull());
  p->SetAsString("3");
  EXPECT_EQ(p->DataType(), TFieldType::ftString);
  db::TField key(nullptr);
  key.SetDataType(TFieldType::ftFloat);
  // The type comes from the field and the value is stored as given, so the parameter is now
  // ftFloat but still holds the text "3".
  p->AssignFieldValue(&key, vcl::Variant("3"));
  EXPECT_EQ(p->DataType(), TFieldType::ftFloat);
  EXPECT_TRUE(p->Value().Identical(vcl::Variant("3")));  // converted only when bound
  p->SetAsBoolean(true);
  EXPECT_EQ(p->DataType(), TFieldType::ftBoolean);
  p->Clear();
  EXPECT_TRUE(p->IsNull());
  EXPECT_EQ(params.ParamByName("vendorno1"), p);
  EXPECT_EQ(params.FindParam("Other"), nullptr);
  try {
    params.ParamByName("Other");
    // FAIL is reached only if no exception comes; the lookup by FindParam above returns null for
    // the same name instead.
    FAIL();
  } catch (const db::EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Parameter 'Other' not found");
  }
}

}  // namespace
