// A lookup field's (key, value) pairs and its drop-down items: loaded together from the
// lookup dataset, in its record order, once; and kept in step whatever happens.
#include <string>
#include <vector>

#include "filter/QFLookupList.h"
#include "panel/PanelFixture.h"
#include "vcl/headless/HeadlessWidgetSet.h"

namespace quaerix {
namespace {

using test::ErrorOf;
using test::PanelFixture;
using vcl::Variant;

std::vector<std::string> ItemsOf(const vcl::TComboBox* box) {
  return box->Items().ToVector();
}

// Reads the pairs by index and turns each value into text, so the result lines up position by
// position with what ItemsOf returns. Keys are not looked at here.
std::vector<std::string> ValuesOf(const TQFLookupList& list) {
  std::vector<std::string> values;
  for (int i = 0; i < list.Count(); ++i) values.push_back(list.Pairs(i).Value.ToString());
  return values;
}

// The engine comes in as the test parameter and goes straight to the fixture, which binds the
// panel before the test body starts.
class LookupListTest : public PanelFixture,
                       public ::testing::WithParamInterface<enginetest::TEngine> {
 protected:
  LookupListTest() : PanelFixture(GetParam()) {}
};

// The vendors come as 10 Beta, 20 Alpha, 30 Gamma. Beta ahead of Alpha shows that neither the
// items nor the pairs are sorted by name.
TEST_P(LookupListTest, LoadsItemsAndPairsInRecordOrder) {
  TQuaerixField& f = AddVendorLookup();
  EXPECT_EQ(Combo(f)->Items().Count(), 0);  // nothing before the panel opens
  Panel().Open();
  EXPECT_EQ(ItemsOf(Combo(f)), (std::vector<std::string>{"Beta", "Alpha", "Gamma"}));
  const TQFLookupList& list = f.GetLookupList();
  EXPECT_EQ(ValuesOf(list), (std::vector<std::string>{"Beta", "Alpha", "Gamma"}));
  EXPECT_TRUE(list.Pairs(0).Key.Identical(Variant(10.0)));
  EXPECT_TRUE(list.Pairs(1).Key.Identical(Variant(20.0)));
  EXPECT_TRUE(list.Pairs(2).Key.Identical(Variant(30.0)));
  // The position of the chosen item picks the pair: item 1 shows "Alpha", and the field's value is
  // the key of pair 1, which is 20, not the text.
  ASSERT_TRUE(vcl::headless::ChooseItem(*Combo(f), 1));
  EXPECT_EQ(Combo(f)->Text(), "Alpha");
  EXPECT_TRUE(f.GetValue1().Identical(Variant(20.0)));
}

TEST_P(LookupListTest, FillsTheListInOneCallWithDataAwareControlsHeld) {
  TQuaerixField& f = AddVendorLookup();
  vcl::headless::THeadlessPeer* peer = vcl::headless::PeerOf(*Combo(f));
  ASSERT_NE(peer, nullptr);
  // Building the editor may already have touched the items, so the count is taken first and only
  // the difference made by opening the panel is compared.
  const int before = peer->ChangeCount(vcl::TPeerChange::pcItems);
  bool heldWhileOpening = false;
  // The hold can be seen only while the load runs, because it has been released by the time Open
  // returns. The dataset's own event looks at it from inside the load.
  rig.vendors->AfterOpen = [&](db::TDataSet* d) { heldWhileOpening = d->ControlsDisabled(); };
  Panel().Open();
  EXPECT_EQ(peer->ChangeCount(vcl::TPeerChange::pcItems), before + 1);
  EXPECT_TRUE(heldWhileOpening);
  EXPECT_FALSE(rig.vendors->ControlsDisabled());
}

TEST_P(LookupListTest, AClosedLookupDatasetIsClosedAgainAndAnOpenOneStaysPastItsEnd) {
  TQuaerixField& f = AddVendorLookup();
  ASSERT_FALSE(rig.vendors->Active());
  Panel().Open();
  // The load opened the dataset itself, so it also closes it.
  EXPECT_FALSE(rig.vendors->Active());

  TQuaerixField& g = AddVendorLookup("Vendor2");
  rig.vendors->Open();
  // A second activation gives the new field its list, this time from a dataset that was open
  // beforehand.
  Panel().SetActive(true);
  EXPECT_TRUE(rig.vendors->Active());
  // The load reads on the dataset's own cursor and does not put it back, so a dataset that was
  // open is left after its last record.
  EXPECT_TRUE(rig.vendors->Eof());
  EXPECT_EQ(Combo(g)->Items().Count(), 3);
  EXPECT_EQ(Combo(f)->Items().Count(), 3);  // not loaded twice
}

TEST_P(LookupListTest, NoLookupDatasetEmptiesTheListAndLeavesNoPairs) {
  TQuaerixField& f = AddVendorLookup();
  f.Field()->SetLookupDataSet(nullptr);
  // A planted item makes the emptying visible; an untouched list would have been empty anyway.
  Combo(f)->Items().SetStrings({"stale"});
  Panel().Open();
  EXPECT_EQ(Combo(f)->Items().Count(), 0);
  EXPECT_EQ(f.GetLookupList().Count(), 0);
  EXPECT_TRUE(f.GetValue1().IsNull());
}

TEST_P(LookupListTest, AnEmptyLookupDatasetIsReadAgainAtEveryActivation) {
  TQuaerixField& f = AddVendorLookup();
  // No vendor has a negative number, so the first load succeeds with no records. An empty list
  // does not count as loaded, which is why the next activation reads the dataset again.
  rig.vendors->SQL().SetText("SELECT * FROM vendors WHERE VendorNo < 0");
  Panel().Open();
  EXPECT_EQ(f.GetLookupList().Count(), 0);
  // Key -1 meets the condition VendorNo < 0, so the same statement now gives one record.
  rig.Exec("INSERT INTO vendors VALUES (-1, 'Omega')");
  Panel().SetActive(true);
  EXPECT_EQ(ItemsOf(Combo(f)), (std::vector<std::string>{"Omega"}));
  EXPECT_EQ(f.GetLookupList().Count(), 1);
}

// Loading appends to what the list holds, so a repeated load over the first three pairs would show
// up here as six.
TEST_P(LookupListTest, ActivatingAgainDoesNotDuplicate) {
  TQuaerixField& f = AddVendorLookup();
  Panel().Open();
  Panel().Close();
  Panel().Open();
  Panel().SetActive(true);
  EXPECT_EQ(Combo(f)->Items().Count(), 3);
  EXPECT_EQ(f.GetLookupList().Count(), 3);
}

TEST_P(LookupListTest, NothingIsLoadedWithoutAnEditor) {
  TQuaerixField& f = AddVendorLookup("Vendor", /*searchable=*/false);
  // Called directly, without the panel: a field that is not searchable has no drop-down to fill,
  // so the call leaves no pairs and the dataset closed.
  f.LoadLookupList();
  EXPECT_EQ(f.GetLookupList().Count(), 0);
  EXPECT_FALSE(rig.vendors->Active());
  // Becoming searchable gives the field its editor, and the next opening loads the list as usual.
  f.SetSearcheable(true);
  Panel().Open();
  EXPECT_EQ(f.GetLookupList().Count(), 3);
}

// Whatever kinds of value the result column holds, the list holds what its field's Value
// gives at each record, with the text of each value as its item.
void ExpectPairsOfTheFieldValues(TQuaerixField& f, db::TDataSet& lookup) {
  // The expected pairs go through the same list class, so their texts are made by the same
  // conversion as those under test.
  TQFLookupList expected;
  // Counts on the load having closed the dataset: opening it afresh starts at the first record,
  // while one left open would stand past its end and give no expected pairs.
  lookup.Open();
  for (; !lookup.Eof(); lookup.Next())
    expected.Add(lookup.FieldByName("VendorNo")->Value(), lookup.FieldByName("VendorName")->Value());
  lookup.Close();
  const TQFLookupList& list = f.GetLookupList();
  // The loop below uses the same index on both lists, so a difference in length must end the
  // helper here.
  ASSERT_EQ(list.Count(), expected.Count());
  EXPECT_EQ(list.Texts().Items(), expected.Texts().Items());
  // The cast is written out because the fixture's Combo helper is protected and this is a free
  // function.
  EXPECT_EQ(ItemsOf(dynamic_cast<vcl::TComboBox*>(f.Editor1())), expected.Texts().Items());
  // Equal texts are not enough: the number 2.5 and the text "2.5" read the same, so keys and
  // values are also compared as variants.
  for (int i = 0; i < list.Count(); ++i) {
    EXPECT_TRUE(list.Key(i).Identical(expected.Key(i))) << i;
    EXPECT_TRUE(list.Value(i).Identical(expected.Value(i)))
        << i << ": " << list.Value(i).TypeName() << " instead of " << expected.Value(i).TypeName();
  }
}

TEST_P(LookupListTest, DateTimeResultsArePairedAsDateTimes) {
  TQuaerixField& f = AddVendorLookup();
  // The aliases give the columns of parts the names that the lookup field is already set to, so
  // only the statement has to change.
  rig.vendors->SQL().SetText(
      "SELECT PartNo AS VendorNo, FieldDate AS VendorName FROM parts ORDER BY PartNo");
  Panel().Open();
  ExpectPairsOfTheFieldValues(f, *rig.vendors);
  EXPECT_EQ(f.GetLookupList().Value(0).VarType(), vcl::TVarType::varDate);
  // The fifth part in PartNo order has no date; its pair is kept with a null value.
  EXPECT_TRUE(f.GetLookupList().Value(4).IsNull());
}

// SQLite only: a column of no declared type holds values of any kind, row by row.
class LookupValuesTest : public PanelFixture {};

TEST_F(LookupValuesTest, ResultsOfEveryKindArePairedAsTheirFieldGivesThem) {
  TQuaerixField& f = AddVendorLookup();
  // Three vendors are followed by six made-up rows, nine in all. Index 3 is therefore the NULL of
  // key 40, index 4 the number 2.5, index 6 the blob and index 8 the long text.
  rig.vendors->SQL().SetText(
      "SELECT VendorNo, VendorName FROM vendors UNION ALL "
      "SELECT 40, NULL UNION ALL SELECT 50, 2.5 UNION ALL SELECT 60, 7 UNION ALL "
      "SELECT 70, CAST('ABC' AS BLOB) UNION ALL SELECT 80, '' UNION ALL "
      "SELECT 90, 'a name longer than any short text'");
  Panel().Open();
  ExpectPairsOfTheFieldValues(f, *rig.vendors);
  const TQFLookupList& list = f.GetLookupList();
  ASSERT_EQ(list.Count(), 9);
  EXPECT_TRUE(list.Value(0).Identical(Variant("Beta")));
  EXPECT_TRUE(list.Value(3).IsNull());
  EXPECT_EQ(list.Texts()[4], "2.5");
  EXPECT_EQ(list.Texts()[6], "ABC");
  EXPECT_EQ(list.Texts()[8], "a name longer than any short text");
}

// An error stops the load; what was read before it stays, one item per pair.
struct LoadError {
  const char* name;
  const char* sql;
  const char* resultField;
  // Number of records paired before the error; 0 also skips the choice at the end of the test.
  int itemsKept;
};

class LookupErrorTest
    : public PanelFixture,
      public ::testing::WithParamInterface<std::tuple<enginetest::TEngine, LoadError>> {
 protected:
  LookupErrorTest() : PanelFixture(std::get<0>(GetParam())) {}
};

TEST_P(LookupErrorTest, PropagatesWithItemsAndPairsInStep) {
  const LoadError& c = std::get<1>(GetParam());
  TQuaerixField& f = AddVendorLookup();
  rig.vendors->SQL().SetText(c.sql);
  f.Field()->SetLookupResultField(c.resultField);
  // ErrorOf gives an empty string when nothing is raised, so any other text shows that the error
  // reached the caller of Open.
  EXPECT_NE(ErrorOf([&] { Panel().Open(); }), "");
  EXPECT_EQ(Combo(f)->Items().Count(), c.itemsKept);
  EXPECT_EQ(f.GetLookupList().Count(), c.itemsKept);
  // The failed load still has to undo what it did to the dataset: close it and release its
  // controls.
  EXPECT_FALSE(rig.vendors->Active());
  EXPECT_FALSE(rig.vendors->ControlsDisabled());
  if (c.itemsKept > 0) {
    // Chooses the last item kept. With one kept that is item 0, and its pair must still supply a
    // key.
    ASSERT_TRUE(vcl::headless::ChooseItem(*Combo(f), c.itemsKept - 1));
    EXPECT_FALSE(f.GetValue1().IsNull());
  }
}

// A result field that the dataset lacks stops the load before any pair is added, hence 0.
const std::vector<LoadError> loadErrors = {
    {"UnknownResultField", "SELECT * FROM vendors", "NoSuchField", 0},
};
// SQLite only: the server refuses the statement before its first record (the CASE mixes a
// number and a text), so no record before the failing one is read.
const std::vector<LoadError> sqliteLoadErrors = {
    // The second record cannot be computed: SQLite stops with an integer overflow.
    {"SecondRecordFails",
     "SELECT VendorNo, CASE WHEN VendorNo = 20 THEN abs(-9223372036854775807 - 1) "
     "ELSE VendorName END AS VendorName FROM vendors",
     "VendorName", 1},
};
// The parameter is a tuple of engine and case, so the test name is put together from both.
auto LoadErrorName = [](const auto& info) {
  return enginetest::CaseName(std::get<0>(info.param), std::get<1>(info.param).name);
};
INSTANTIATE_TEST_SUITE_P(Errors, LookupErrorTest, enginetest::OnEveryEngineWith(loadErrors),
                         LoadErrorName);
// A second instantiation of the same suite needs a prefix of its own.
INSTANTIATE_TEST_SUITE_P(ErrorsOnSQLite, LookupErrorTest,
                         ::testing::Combine(::testing::Values(enginetest::TEngine::SQLite),
                                            ::testing::ValuesIn(sqliteLoadErrors)),
                         LoadErrorName);

TEST_P(LookupListTest, LoadingIntoAListThatHoldsPairsKeepsTheItemsInStep) {
  TQuaerixField& f = AddVendorLookup();
  // In the order of the keys: without one, the server gives an updated row last.
  rig.vendors->SQL().SetText("SELECT * FROM vendors ORDER BY VendorNo");
  Panel().Open();
  // The changed name tells the two loads apart: the first three entries keep "Alpha", the three
  // appended ones have "Zeta".
  rig.Exec("UPDATE vendors SET VendorName = 'Zeta' WHERE VendorNo = 20");
  f.LoadLookupList();  // a second load appends
  ASSERT_EQ(f.GetLookupList().Count(), 6);
  EXPECT_EQ(ItemsOf(Combo(f)),
            (std::vector<std::string>{"Beta", "Alpha", "Gamma", "Beta", "Zeta", "Gamma"}));
  EXPECT_EQ(ValuesOf(f.GetLookupList()), ItemsOf(Combo(f)));
}

// ---- A rebuilt drop-down list --------------------------------------------------------------

TEST_P(LookupListTest, ARebuiltListForTheSameFieldIsRefilledInStepWithThePairs) {
  TQuaerixField& f = AddVendorLookup();
  Panel().Open();
  // Switching the field off and on replaces its drop-down. The dataset field is still the same, so
  // the new list is filled at once, with no activation in between and no extra pairs.
  f.SetSearcheable(false);
  f.SetSearcheable(true);
  EXPECT_EQ(ItemsOf(Combo(f)), (std::vector<std::string>{"Beta", "Alpha", "Gamma"}));
  EXPECT_EQ(f.GetLookupList().Count(), 3);
  ASSERT_TRUE(vcl::headless::ChooseItem(*Combo(f), 2));
  EXPECT_TRUE(f.GetValue1().Identical(Variant(30.0)));
}

TEST_P(LookupListTest, AListRebuiltForAnotherFieldDropsTheOldPairsAndReloads) {
  TQuaerixField& f = AddVendorLookup();
  Panel().Open();
  auto* byName = new dao::TDAOQuery(rig.form);
  byName->SetDatabase(rig.database);
  byName->SQL().SetText("SELECT * FROM vendors ORDER BY VendorName");
  // This field has no editor of its own; it only supplies a dataset field with a different lookup
  // dataset.
  TQuaerixField& other = AddVendorLookup("VendorByName", /*searchable=*/false);
  other.Field()->SetLookupDataSet(byName);

  // Old pairs must not outlive the change: item 0 was Beta with key 10, and in the new order it is
  // Alpha with key 20. Items and pairs both stay empty until the next activation.
  f.SetField(other.Field());
  EXPECT_EQ(Combo(f)->Items().Count(), 0);
  EXPECT_EQ(f.GetLookupList().Count(), 0);
  EXPECT_TRUE(f.GetValue1().IsNull());
  Panel().SetActive(true);
  EXPECT_EQ(ItemsOf(Combo(f)), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
  EXPECT_EQ(ValuesOf(f.GetLookupList()), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
  ASSERT_TRUE(vcl::headless::ChooseItem(*Combo(f), 0));
  EXPECT_TRUE(f.GetValue1().Identical(Variant(20.0)));
}

TEST_P(LookupListTest, TheDatasetFieldGoingTakesItsPairsAlong) {
  TQuaerixField& f = AddVendorLookup();
  Panel().Open();
  ASSERT_EQ(f.GetLookupList().Count(), 3);
  // The filter field outlives its dataset field: it forgets the pointer and drops the pairs that
  // were read through it.
  delete f.Field();
  EXPECT_EQ(f.Field(), nullptr);
  EXPECT_EQ(f.GetLookupList().Count(), 0);
}

// ---- The list itself ----------------------------------------------------------------------

QUAERIX_ON_EVERY_ENGINE(LookupListTest);

TEST(QFLookupList, LooksUpTheFirstMatchAndNeverNull) {
  TQFLookupList list;
  // A pair with a null key can be stored and counted, but searching for null does not find it.
  list.Add(Variant::Null(), Variant("no key"));
  list.Add(Variant(1), Variant("first"));
  list.Add(Variant(1.0), Variant("second"));
  list.Add(Variant("abc"), Variant("text"));
  EXPECT_TRUE(list.FindValue(Variant::Null()).IsNull());
  EXPECT_EQ(list.IndexOfKey(Variant::Null()), -1);
  EXPECT_EQ(list.IndexOfKey(Variant()), -1);
  // Keys match by numeric value across kinds: 1.0 finds the integer key 1 at index 1, ahead of the
  // 1.0 stored at index 2.
  EXPECT_TRUE(list.FindValue(Variant(1.0)).Identical(Variant("first")));
  EXPECT_EQ(list.IndexOfKey(Variant(1)), 1);
  EXPECT_EQ(list.IndexOfKey(Variant("abc")), 3);
  EXPECT_EQ(list.IndexOfKey(Variant("ABC")), -1);  // letter case counts
  EXPECT_TRUE(list.FindValue(Variant(2)).IsNull());
  EXPECT_EQ(list.Count(), 4);
  // Four pairs have the indexes 0 to 3, so 4 is the first one refused.
  EXPECT_EQ(ErrorOf([&] { list.Pairs(4); }), "List index out of bounds (4)");
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(QFLookupList, GivesEachPairTheTextOfItsValue) {
  TQFLookupList list;
  list.Add(Variant(1), Variant("Acme"));
  list.Add(Variant(2), Variant(2.5));
  list.Add(Variant(3), Variant::Null());
  // An array has no text of its own. Like the null and the empty value it gets an empty item,
  // which keeps texts and pairs the same in number.
  list.Add(Variant(4), Variant::Array({Variant(1), Variant("x")}));
  list.Add(Variant(5), Variant());
  EXPECT_EQ(list.Texts().Items(), (std::vector<std::string>{"Acme", "2.5", "", "", ""}));
  // The values keep their own kinds, a text included.
  EXPECT_TRUE(list.Value(0).Identical(Variant("Acme")));
  EXPECT_TRUE(list.Value(1).Identical(Variant(2.5)));
  EXPECT_TRUE(list.Value(2).IsNull());
  EXPECT_TRUE(list.Value(3).IsArray());
  EXPECT_TRUE(list.Value(4).IsEmpty());
  EXPECT_TRUE(list.Pairs(0).Value.Identical(Variant("Acme")));
  EXPECT_TRUE(list.FindValue(Variant(2)).Identical(Variant(2.5)));
  EXPECT_EQ(ErrorOf([&] { list.Value(5); }), "List index out of bounds (5)");
}

TEST_P(LookupListTest, TheDropDownItemsShareThePairsTexts) {
  TQuaerixField& f = AddVendorLookup();
  Panel().Open();
  // One copy of each name: the items are the list's texts, not a copy of them.
  EXPECT_TRUE(Combo(f)->Items().Store().SharesWith(f.GetLookupList().Texts()));
  EXPECT_EQ(ItemsOf(Combo(f)), ValuesOf(f.GetLookupList()));
}

TEST(QFLookupList, KeepsCopiesOfWhatItIsGiven) {
  TQFLookupList list;
  Variant key("k");
  list.Add(key, Variant("v"));
  // Assigning to the caller's variable after Add must not reach the stored key.
  key = Variant("changed");
  EXPECT_TRUE(list.Pairs(0).Key.Identical(Variant("k")));
}

}  // namespace
}  // namespace quaerix
