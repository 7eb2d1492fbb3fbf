// The panel as a component: its state after construction, activation and deactivation with
// their events, the setters' refusals, binding to a query and a table, and what happens
// when the components it refers to go away.
#include <functional>
#include <string>
#include <vector>

#include "panel/PanelFixture.h"
#include "vcl/Menus.h"

namespace quaerix {
namespace {

using test::ErrorOf;
using test::PanelFixture;

// Drives a panel through its public calls and checks the state, message texts and events that
// result. Tests built on the fixture start from a panel already bound to the parts table, with its
// open, close, unprepare and reset events logged by name so that they can be counted. Tests that
// make a PanelRig of their own start unbound and call Bind, or the two setters, when they need a
// query and a table. Most cases depend on order: the state that a call should change, such as
// Prepared, focus or an open query, is set up just before that call.
class ComponentTest : public PanelFixture {
 protected:
  // The base fixture is built before this body runs, so the binding done there leaves nothing in
  // the log and counts start at zero.
  ComponentTest() {
    Panel().OnOpen = [this](vcl::TObject* s) { Log("open", s); };
    Panel().OnClose = [this](vcl::TObject* s) { Log("close", s); };
    Panel().OnUnPrepare = [this](vcl::TObject* s) { Log("unprepare", s); };
    Panel().OnReset = [this](vcl::TObject* s) { Log("reset", s); };
  }
  // Checks that the event names the panel itself as its sender. The check does not stop the test,
  // so the event is recorded even when the sender is wrong.
  void Log(const std::string& what, vcl::TObject* sender) {
    EXPECT_EQ(sender, rig.panel) << what;
    events.push_back(what);
  }
  // The comparison adds 1 for a match and 0 otherwise: a log of open, open, close gives 2 for
  // "open" and 0 for "reset".
  int Count(const std::string& what) const {
    int n = 0;
    for (const auto& e : events) n += e == what;
    return n;
  }
  std::vector<std::string> events;
};

TEST(ComponentConstruction, StartsSmallEmptyAndInactiveWithItsMenu) {
  test::PanelRig rig;  // a fresh panel: nothing bound yet
  TQuaerix& p = *rig.panel;
  EXPECT_EQ(p.Width(), 400);  // the rig resizes it; a new one is checked below
  // With a null owner no other component deletes this panel, so it can live on the stack and end
  // with the scope.
  TQuaerix fresh(nullptr);
  EXPECT_EQ(fresh.Width(), 185);
  EXPECT_EQ(fresh.Height(), 41);
  EXPECT_FALSE(fresh.Active());
  EXPECT_EQ(fresh.Query(), nullptr);
  EXPECT_EQ(fresh.TableName(), "");
  EXPECT_EQ(fresh.SearchKey(), 0);
  EXPECT_EQ(fresh.FieldAlignment(), TFieldAlignment::faLeft);
  EXPECT_EQ(fresh.SQLWhere(), "");
  EXPECT_EQ(fresh.SQLOrder(), "");
  EXPECT_FALSE(fresh.Prepared());
  EXPECT_EQ(fresh.FirstEditor(), nullptr);
  EXPECT_EQ(fresh.UpperFunction(), "");
  // The dialect characters stay zero until a table is bound; the binding test below finds '*' and
  // ' ' in their place.
  EXPECT_EQ(fresh.WildcardChar(), '\0');
  EXPECT_EQ(fresh.ParamPrefix(), '\0');
  EXPECT_EQ(fresh.TableNames().Count(), 0);
  ASSERT_NE(fresh.QuaerixFields(), nullptr);
  EXPECT_EQ(fresh.QuaerixFields()->Count(), 0);
  EXPECT_EQ(fresh.Align(), vcl::TAlign::alNone);

  struct Row {
    const char* name;
    const char* caption;
    int tag;
  };
  // The position in this table is the position in the menu, and other tests pick items by it: 0 to
  // 8 are the search types, 10 is the case item. Tags do not identify an item alone, since the
  // first separator and the case item share -1.
  const Row rows[] = {{"mnEgualTo", "Uguale a", 0},
                      {"mnGreater", "Maggiore di", 1},
                      {"mnLess", "Minore di", 2},
                      {"mnBetween", "Compreso", 3},
                      {"mnStarting", "Comincia con", 4},
                      {"mnContaining", "Contiene", 5},
                      {"mnDifferent", "Diverso", 6},
                      {"mnIsNull", "Non contiene valore", 7},
                      {"mnNotIsNull", "Contiene valore", 8},
                      {"", "-", -1},
                      {"mnCaseSensitive", "Maiuscole/minuscole", -1},
                      {"", "-", -2},
                      {"mnClearField", "Pulisci campo", -3}};
  ASSERT_NE(fresh.ConditionMenu(), nullptr);
  const vcl::TMenuItem& items = fresh.ConditionMenu()->Items();
  // Stops the test on a different count, because the loop below indexes thirteen items.
  ASSERT_EQ(items.Count(), 13);
  for (int i = 0; i < 13; ++i) {
    SCOPED_TRACE(i);
    const vcl::TMenuItem& item = *items.Items(i);
    EXPECT_EQ(item.Name(), rows[i].name);
    EXPECT_EQ(item.Caption(), rows[i].caption);
    EXPECT_EQ(item.Tag(), rows[i].tag);
    EXPECT_EQ(item.Checked(), i == 0);
    // The nine search types form one radio group, so checking one clears the others. The
    // separators, the case item and the clear item stay outside it with group index 0.
    const bool type = i < 9;
    EXPECT_EQ(item.RadioItem(), type);
    EXPECT_EQ(item.GroupIndex(), type ? 1 : 0);
    EXPECT_EQ(item.ShortCut(), 0);
    EXPECT_TRUE(item.Enabled());
    // The two separators carry no handler, while the items that can be chosen do.
    EXPECT_EQ(static_cast<bool>(item.OnClick), !item.IsLine());
  }
}

// ---- The failure rows -----------------------------------------------------------------------

struct Refusal {
  // One refused call. The name becomes part of the test's name, so it must be unique and hold no
  // spaces. arrange brings the rig to the starting state, act makes the call that must fail, and
  // activeAfter is the state the panel had before act: true for the rows whose arrange opens it.
  const char* name;
  std::function<void(test::PanelRig&)> arrange;
  std::function<void(TQuaerix&)> act;
  const char* message;
  bool activeAfter;
};

class RefusalTest : public ::testing::TestWithParam<Refusal> {};

// The query and table are read after arrange and compared after act, so a setter that stored its
// new value before refusing would be caught, as would a refusal that closed an open panel.
TEST_P(RefusalTest, RaisesItsMessageAndChangesNothing) {
  const Refusal& r = GetParam();
  test::PanelRig rig;
  r.arrange(rig);
  dao::TDAOQuery* queryBefore = rig.panel->Query();
  const std::string tableBefore = rig.panel->TableName();
  int opens = 0;
  // Attached after arrange, so the Open made by some rows is not counted and any opening seen here
  // comes from the refused call.
  rig.panel->OnOpen = [&](vcl::TObject*) { ++opens; };
  EXPECT_EQ(ErrorOf([&] { r.act(*rig.panel); }), r.message);
  EXPECT_EQ(rig.panel->Active(), r.activeAfter);
  EXPECT_EQ(rig.panel->Query(), queryBefore);
  EXPECT_EQ(rig.panel->TableName(), tableBefore);
  EXPECT_EQ(opens, 0);
}

// The first two rows each leave out one half of the binding, so the message shows which half was
// found wanting. The other three open the panel first, and there the setters and a second Open
// give different messages.
const Refusal refusals[] = {
    {"ActiveWithoutQuery", [](test::PanelRig& rig) { rig.panel->SetTableName("parts"); },
     [](TQuaerix& p) { p.SetActive(true); }, "Proprietà Query non assegnata", false},
    {"OpenWithoutTable", [](test::PanelRig& rig) { rig.panel->SetQuery(rig.query); },
     [](TQuaerix& p) { p.Open(); }, "Proprietà TableName non assegnata", false},
    {"QueryWhileActive",
     [](test::PanelRig& rig) {
       rig.Bind();
       rig.panel->Open();
     },
     [](TQuaerix& p) { p.SetQuery(nullptr); },
     "Non è possibile eseguire questa operazione su un database aperto", true},
    {"TableWhileActive",
     [](test::PanelRig& rig) {
       rig.Bind();
       rig.panel->Open();
     },
     [](TQuaerix& p) { p.SetTableName("vendors"); },
     "Non è possibile eseguire questa operazione su un database aperto", true},
    {"OpenWhileActive",
     [](test::PanelRig& rig) {
       rig.Bind();
       rig.panel->Open();
     },
     [](TQuaerix& p) { p.Open(); },
     "Non è possibile eseguire questa operazione su un Quaerix aperto", true},
};
INSTANTIATE_TEST_SUITE_P(Rows, RefusalTest, ::testing::ValuesIn(refusals),
                         [](const auto& info) { return std::string(info.param.name); });

// Had the refused Open left the panel marked active, the second Open would fail with the message
// for an open panel instead of succeeding.
TEST_F(ComponentTest, RefusedActivationLeavesInactiveSoALaterOpenIsAccepted) {
  test::PanelRig bare;
  EXPECT_NE(ErrorOf([&] { bare.panel->Open(); }), "");
  EXPECT_FALSE(bare.panel->Active());
  bare.Bind();
  EXPECT_EQ(ErrorOf([&] { bare.panel->Open(); }), "");
  EXPECT_TRUE(bare.panel->Active());
}

// ---- Activation and deactivation ------------------------------------------------------------

TEST_F(ComponentTest, ActivatingTwiceOpensTwiceAndClosingAnInactivePanelStillCloses) {
  // SetActive(true) on an active panel runs the activation again and fires a second event, whereas
  // Open refuses in that state, as the last refusal row shows.
  Panel().SetActive(true);
  Panel().SetActive(true);
  EXPECT_EQ(Count("open"), 2);
  Panel().Close();
  // The panel is already inactive here, yet Close still fires its event, which makes the count
  // two.
  Panel().Close();
  EXPECT_EQ(Count("close"), 2);
  EXPECT_FALSE(Panel().Active());
}

TEST_F(ComponentTest, ActivationFocusesTheFirstEditorAndResetsScrolling) {
  AddData("PartNo", db::TFieldType::ftFloat);
  TQuaerixField& description = AddData("Description", db::TFieldType::ftString);
  Panel().Open();
  ASSERT_NE(Panel().FirstEditor(), nullptr);
  // The first editor belongs to item 0 of the collection, so the order in which fields were added
  // decides the focus.
  EXPECT_EQ(Panel().FirstEditor(), Fields().Items(0)->Editor1());
  EXPECT_TRUE(Panel().FirstEditor()->Focused());
  EXPECT_FALSE(description.Editor1()->Focused());
  EXPECT_EQ(Panel().VertScrollBar().Position(), 0);
  EXPECT_EQ(Panel().HorzScrollBar().Position(), 0);
}

TEST_F(ComponentTest, DesignTimeActivationFocusesNothing) {
  AddData("PartNo", db::TFieldType::ftFloat);
  // Must come before Open, since the focus is given during activation. The first editor is still
  // determined at design time; it just doesn't receive the focus.
  Panel().SetDesigning(true);
  Panel().Open();
  EXPECT_EQ(Count("open"), 1);
  ASSERT_NE(Panel().FirstEditor(), nullptr);
  EXPECT_FALSE(Panel().FirstEditor()->Focused());
}

TEST_F(ComponentTest, DeactivationClosesTheQueryWithoutUnprepareAndKeepsPrepared) {
  Panel().Open();
  // Opened directly on the query, so that the panel's Close has an open dataset to shut.
  rig.query->Open();
  Panel().SetPrepared(true);
  Panel().Close();
  EXPECT_FALSE(rig.query->Active());
  EXPECT_EQ(Count("unprepare"), 0);
  EXPECT_EQ(Count("close"), 1);
  // Closing keeps Prepared, unlike Reset, Clear, or a change of SQLWhere or SQLOrder, which drop
  // it.
  EXPECT_TRUE(Panel().Prepared());
}

TEST_F(ComponentTest, DeactivationDestroysOnlyTheDatasetFieldsThePanelOwns) {
  TQuaerixField& partNo = AddData("PartNo", db::TFieldType::ftFloat);
  // Ownership is what marks this field for destruction: its owner is the panel, although it is
  // attached to the query like the others.
  auto* own = new db::TField(rig.panel);
  own->SetFieldName("Extra");
  own->SetDataType(db::TFieldType::ftString);
  own->SetDataSet(rig.query);
  Panel().Open();
  Panel().Close();
  // The lookup goes by name because own points to a deleted object after Close and must not be
  // used.
  EXPECT_EQ(rig.query->FindField("Extra"), nullptr);
  EXPECT_EQ(rig.query->FindField("PartNo"), partNo.Field());
  EXPECT_NE(partNo.Field(), nullptr);
}

TEST_F(ComponentTest, ClearClosesBeforeTheFieldsGo) {
  AddData("PartNo", db::TFieldType::ftFloat);
  Panel().Open();
  Panel().SetPrepared(true);
  // The value -1 means that the event did not fire. A result of 1 shows the field still in place
  // during OnClose, and 0 would mean that the collection had been emptied first.
  int fieldsWhenClosed = -1;
  Panel().OnClose = [&](vcl::TObject*) { fieldsWhenClosed = Fields().Count(); };
  Panel().Clear();
  EXPECT_EQ(fieldsWhenClosed, 1);
  EXPECT_EQ(Fields().Count(), 0);
  EXPECT_FALSE(Panel().Active());
  EXPECT_FALSE(Panel().Prepared());
  EXPECT_EQ(Panel().FirstEditor(), nullptr);
}

TEST_F(ComponentTest, ResetEmptiesEveryEditorFocusesTheFirstAndClearsPrepared) {
  // A null test hides its editor, so this field comes first in the collection but cannot take the
  // focus. Its value must be emptied all the same.
  TQuaerixField& hidden = AddData("PartNo", db::TFieldType::ftFloat, 0, TTypeSearch::tsIsNull);
  TQuaerixField& description = AddData("Description", db::TFieldType::ftString);
  TQuaerixField& date = AddData("FieldDate", db::TFieldType::ftDateTime, 0, TTypeSearch::tsBetween);
  hidden.SetValue1(vcl::Variant("1"));
  description.SetValue1(vcl::Variant("bolt"));
  date.SetValue1(vcl::Variant::FromDateTime(vcl::EncodeDate(2001, 3, 1)));
  date.SetValue2(vcl::Variant::FromDateTime(vcl::EncodeDate(2001, 3, 9)));
  Panel().SetPrepared(true);
  Panel().Reset();  // inactive: still empties and fires
  EXPECT_TRUE(hidden.GetValue1().IsNull());
  EXPECT_TRUE(description.GetValue1().IsNull());
  EXPECT_TRUE(date.GetValue1().IsNull());
  EXPECT_TRUE(date.GetValue2().IsNull());
  EXPECT_TRUE(description.Editor1()->Focused());  // the hidden editor is passed over
  EXPECT_FALSE(Panel().Prepared());
  EXPECT_EQ(Count("reset"), 1);
  EXPECT_FALSE(Panel().Active());
  // Reset empties values but leaves the chosen search type alone.
  EXPECT_EQ(hidden.TypeSearch(), TTypeSearch::tsIsNull);
}

// ---- Binding ------------------------------------------------------------------------------

TEST_F(ComponentTest, BindingWritesTheBaseStatementAndTheDialect) {
  // The text of a string list ends each line with a line break, hence the trailing \r\n after the
  // single line.
  EXPECT_EQ(rig.query->SQL().Text(), "SELECT * FROM parts\r\n");
  EXPECT_EQ(Panel().UpperFunction(), "");
  EXPECT_EQ(Panel().WildcardChar(), '*');
  EXPECT_EQ(Panel().ParamPrefix(), ' ');
  EXPECT_GE(Panel().TableNames().IndexOf("vendors"), 0);
  EXPECT_GE(rig.query->FieldDefs().IndexOf("Description"), 0);
  EXPECT_TRUE(rig.services.MessageBoxes.empty());
}

TEST_F(ComponentTest, SameQueryOrSameTableDoesNothing) {
  // The open query serves as a probe: a real rebind closes it and fires the unprepare event, as
  // the next test shows, so finding it open proves that both setters returned early.
  rig.query->Open();
  Panel().SetQuery(rig.query);
  Panel().SetTableName("parts");
  EXPECT_TRUE(rig.query->Active());
  EXPECT_EQ(Count("unprepare"), 0);
}

// Two comparisons differ here. The setter compares names exactly, so "PARTS" counts as a change
// from "parts", but the check against the database's tables ignores case, so no message appears.
// The statement takes the spelling that was given.
TEST_F(ComponentTest, ATableNameDifferingOnlyInLetterCaseRebinds) {
  rig.query->Open();
  Panel().SetTableName("PARTS");
  EXPECT_FALSE(rig.query->Active());
  EXPECT_EQ(Count("unprepare"), 1);
  EXPECT_EQ(rig.query->SQL().Text(), "SELECT * FROM PARTS\r\n");
  EXPECT_TRUE(rig.services.MessageBoxes.empty());
}

TEST_F(ComponentTest, AMissingTableIsReportedOncePerBindAndActivationIsStillAccepted) {
  Panel().SetTableName("nothing");
  Panel().SetTableName("none");
  ASSERT_EQ(rig.services.MessageBoxes.size(), 2u);
  EXPECT_EQ(rig.services.MessageBoxes[0].Text, "Tabella nothing inesistente");
  EXPECT_EQ(rig.services.MessageBoxes[1].Text, "Tabella none inesistente");
  // The mask keeps the button bits alone, so an icon flag in the same value does not disturb the
  // comparison.
  EXPECT_EQ(rig.services.MessageBoxes[0].Flags & vcl::MB_BUTTONMASK, vcl::MB_OK);
  EXPECT_EQ(rig.query->SQL().Text(), "SELECT * FROM parts\r\n");  // kept
  Panel().Open();
  EXPECT_TRUE(Panel().Active());
}

TEST(ComponentBinding, ADatabaseWithoutTablesReadsTheNamesAtEveryBind) {
  test::PanelRig rig;
  const std::string empty = rig.dir.File("empty.db");
  // Creating and dropping a table leaves a valid database file that has no tables, which is
  // different from a file that cannot be opened.
  test::ExecSql(empty, "CREATE TABLE t (x); DROP TABLE t;");
  rig.database->SetDatabaseName(empty);
  // A second query is needed to force another bind, because setting the same query again does
  // nothing.
  auto* other = new dao::TDAOQuery(rig.form);
  other->SetDatabase(rig.database);
  rig.panel->SetQuery(rig.query);
  rig.panel->SetTableName("parts");
  EXPECT_EQ(rig.panel->TableNames().Count(), 0);
  ASSERT_EQ(rig.services.MessageBoxes.size(), 1u);
  EXPECT_EQ(rig.services.MessageBoxes[0].Text, "Tabella parts inesistente");
  // The table appears; the next bind reads the names again and finds it.
  test::ExecSql(empty, "CREATE TABLE parts (PartNo FLOAT)");
  // The table name is still "parts" from the failed bind, so changing the query is enough to check
  // it again. The message count stays at 1 because the table is now found.
  rig.panel->SetQuery(other);
  EXPECT_EQ(rig.services.MessageBoxes.size(), 1u);
  EXPECT_EQ(rig.panel->TableNames().Count(), 1);
  EXPECT_EQ(other->SQL().Text(), "SELECT * FROM parts\r\n");
}

TEST(ComponentBinding, AFailingConnectionPropagatesAndKeepsTheNewValue) {
  test::PanelRig rig;
  rig.database->SetDatabaseName(rig.dir.File("missing.mdb"));
  // Passes without an error even though the database cannot be opened; the failure comes with the
  // table name below, once both halves of the binding are set.
  rig.panel->SetQuery(rig.query);
  EXPECT_NE(ErrorOf([&] { rig.panel->SetTableName("parts"); }), "");
  // The name stays assigned although the setter threw. A failed connection reaches the caller as
  // an exception, so no message box is shown for it.
  EXPECT_EQ(rig.panel->TableName(), "parts");
  EXPECT_EQ(rig.panel->TableNames().Count(), 0);
  EXPECT_FALSE(rig.database->Connected());
  EXPECT_TRUE(rig.services.MessageBoxes.empty());
}

TEST_F(ComponentTest, SQLWhereAndSQLOrderClearPreparedOnlyWhenTheyChange) {
  Panel().SetPrepared(true);
  // The texts are empty already, so these two calls change nothing and must leave Prepared set.
  Panel().SetSQLWhere("");
  Panel().SetSQLOrder("");
  EXPECT_TRUE(Panel().Prepared());
  Panel().SetSQLWhere("PartNo > 1");
  EXPECT_FALSE(Panel().Prepared());
  // Set again because the change of SQLWhere has just cleared it; otherwise the last check would
  // pass without SQLOrder doing anything.
  Panel().SetPrepared(true);
  Panel().SetSQLOrder("PartNo");
  EXPECT_FALSE(Panel().Prepared());
}

// ---- Assign -------------------------------------------------------------------------------

TEST_F(ComponentTest, AssignCopiesLayoutBindingAndFieldsButNotKeysTextsOrEvents) {
  TQuaerixField& description =
      AddData("Description", db::TFieldType::ftString, 0, TTypeSearch::tsContaining);
  description.SetCaseSensitive(false);
  description.SetTag(7);
  description.SetValue1(vcl::Variant("BOLT"));
  Panel().SetFieldAlignment(TFieldAlignment::faReport);
  Panel().SetSearchKey(vcl::VK_F1);
  Panel().SetSQLWhere("PartNo > 1");
  Panel().SetSQLOrder("PartNo");

  // The form owns the copy and destroys it, so the test does not delete it.
  auto* copy = new TQuaerix(rig.form);
  copy->SetParent(rig.form);
  int copyOpens = 0;
  // Attached before Assign, so the count of 0 at the end shows that copying from a panel does not
  // open the destination.
  copy->OnOpen = [&](vcl::TObject*) { ++copyOpens; };
  copy->Assign(rig.panel);
  EXPECT_EQ(copy->FieldAlignment(), TFieldAlignment::faReport);
  EXPECT_EQ(copy->Query(), rig.query);
  EXPECT_EQ(copy->TableName(), "parts");
  EXPECT_EQ(copy->SearchKey(), 0);
  EXPECT_EQ(copy->SQLWhere(), "");
  EXPECT_EQ(copy->SQLOrder(), "");
  EXPECT_FALSE(copy->Active());
  EXPECT_FALSE(static_cast<bool>(copy->OnClose));
  ASSERT_EQ(copy->QuaerixFields()->Count(), 1);
  TQuaerixField& copied = *copy->QuaerixFields()->Items(0);
  // Both filter fields point to the same dataset field; Assign does not duplicate it.
  EXPECT_EQ(copied.Field(), description.Field());
  EXPECT_EQ(copied.TypeSearch(), TTypeSearch::tsContaining);
  EXPECT_FALSE(copied.CaseSensitive());
  EXPECT_TRUE(copied.Searcheable());
  EXPECT_EQ(copied.Tag(), 7);
  EXPECT_TRUE(copied.GetValue1().Identical(vcl::Variant("BOLT")));
  EXPECT_EQ(copyOpens, 0);
}

// Copying a panel or its collection onto itself leaves them as they were; emptying the
// destination first used to empty the source too.
TEST_F(ComponentTest, AssigningThePanelOrItsFieldsToThemselvesChangesNothing) {
  TQuaerixField& description =
      AddData("Description", db::TFieldType::ftString, 0, TTypeSearch::tsContaining);
  description.SetTag(7);
  description.SetValue1(vcl::Variant("BOLT"));
  AddData("PartNo", db::TFieldType::ftFloat);
  Panel().SetFieldAlignment(TFieldAlignment::faReport);
  // The two ways of self-copying run one after the other on the same data, so the second also
  // checks what the first left behind.
  const std::function<void()> selfCopies[] = {[this] { Panel().Assign(rig.panel); },
                                              [this] { Fields().Assign(&Fields()); }};
  for (const auto& copyOntoItself : selfCopies) {
    copyOntoItself();
    ASSERT_EQ(Fields().Count(), 2);
    // Compares addresses: the item must be the same object, and a rebuilt equal one would leave
    // the reference held above dangling.
    EXPECT_EQ(Fields().Items(0), &description);
    EXPECT_EQ(description.TypeSearch(), TTypeSearch::tsContaining);
    EXPECT_EQ(description.Tag(), 7);
    EXPECT_TRUE(description.GetValue1().Identical(vcl::Variant("BOLT")));
    EXPECT_EQ(Fields().Items(1)->Field()->FieldName(), "PartNo");
    EXPECT_EQ(Panel().FieldAlignment(), TFieldAlignment::faReport);
    EXPECT_EQ(Panel().Query(), rig.query);
    EXPECT_EQ(Panel().TableName(), "parts");
  }
}

// A lookup field's value is a key of its pairs: the copy gets the pairs and the drop-down
// items with them, so the chosen vendor survives the copy and the copy searches for it.
TEST_F(ComponentTest, AssignKeepsTheChosenValueOfALookupField) {
  AddData("VendorNo", db::TFieldType::ftFloat, 0, TTypeSearch::tsEgualTo, false);
  TQuaerixField& vendor = AddVendorLookup();
  Panel().Open();
  // Set as an integer but read back as the floating-point key 20.0, which is the form the copy
  // must hold as well.
  vendor.SetValue1(vcl::Variant(20));
  ASSERT_TRUE(vendor.GetValue1().Identical(vcl::Variant(20.0)));

  auto* copy = new TQuaerix(rig.form);
  copy->SetParent(rig.form);
  copy->Assign(rig.panel);
  ASSERT_EQ(copy->QuaerixFields()->Count(), 2);
  TQuaerixField& copied = *copy->QuaerixFields()->Items(1);
  EXPECT_TRUE(copied.GetValue1().Identical(vcl::Variant(20.0)));
  EXPECT_EQ(Combo(copied)->Items().ToVector(),
            (std::vector<std::string>{"Beta", "Alpha", "Gamma"}));
  // Index 1 is "Alpha", the name paired with key 20. Item order matters here, because the
  // selection is kept as a position in the list.
  EXPECT_EQ(Combo(copied)->ItemIndex(), 1);
  ASSERT_EQ(copied.GetLookupList().Count(), 3);

  // Opening the copy does not load the pairs a second time.
  copy->Open();
  // Three pairs were copied by Assign, so loading them again on top would give six.
  EXPECT_EQ(copied.GetLookupList().Count(), 3);
  EXPECT_EQ(Combo(copied)->Items().Count(), 3);
  copy->Search();
  EXPECT_EQ(rig.ResultRows().size(), 2u);  // Screw, Nut_big
}

TEST_F(ComponentTest, AssignFromAnotherKindIsRefused) {
  vcl::TStringList list;
  EXPECT_EQ(ErrorOf([&] { Panel().Assign(&list); }), "Cannot assign a TStringList to a TQuaerix");
}

// ---- Components going away -----------------------------------------------------------------

TEST_F(ComponentTest, RemovingADatasetFieldLeavesItsFilterFieldsWithoutFieldAndControls) {
  TQuaerixField& first = AddData("PartNo", db::TFieldType::ftFloat);
  // A second filter field on the same dataset field, so that the deletion below has to reach more
  // than the first match.
  TQuaerixField& second = *Fields().AddDataField(first.Field());
  second.SetSearcheable(true);
  TQuaerixField& other = AddData("Description", db::TFieldType::ftString);
  Panel().Open();
  ASSERT_EQ(Panel().FirstEditor(), first.Editor1());
  Panel().SetPrepared(true);
  // Kept for comparing addresses only. The editor is gone after the deletion, so this pointer must
  // not be followed.
  const vcl::TWinControl* oldEditor = first.Editor1();
  delete first.Field();
  for (TQuaerixField* f : {&first, &second}) {
    EXPECT_EQ(f->Field(), nullptr);
    EXPECT_EQ(f->CaptionLabel(), nullptr);
    EXPECT_EQ(f->ConditionButton(), nullptr);
    EXPECT_EQ(f->Editor1(), nullptr);
    EXPECT_EQ(f->Editor2(), nullptr);
    EXPECT_EQ(f->NullLabel(), nullptr);
  }
  EXPECT_FALSE(Panel().Prepared());
  EXPECT_NE(Panel().FirstEditor(), oldEditor);
  // The remaining field moves up into the first row.
  Panel().ArrangeFields();
  // 5 is the caption position of the first row, reached once the two fields without controls no
  // longer take up space.
  EXPECT_EQ(other.CaptionLabel()->Top(), 5);
  EXPECT_EQ(Panel().FirstEditor(), other.Editor1());
}

TEST_F(ComponentTest, DestroyingTheQueryOfAnActivePanelLeavesItInactiveAndUnbound) {
  AddData("Description", db::TFieldType::ftString);
  Panel().Open();
  delete rig.query;
  // The rig holds a plain pointer that the deletion does not reset, so it is cleared by hand to
  // keep later code from using it.
  rig.query = nullptr;
  EXPECT_FALSE(Panel().Active());
  EXPECT_EQ(Panel().Query(), nullptr);
  Panel().Close();  // nothing left to close
  // One event in total for the deletion and the explicit Close together.
  EXPECT_EQ(Count("close"), 1);
  EXPECT_EQ(ErrorOf([&] { Panel().Open(); }), "Proprietà Query non assegnata");
  Panel().Search();  // does nothing without a query
  // Accepted because losing the query made the panel inactive; an active panel would refuse the
  // new one.
  EXPECT_EQ(ErrorOf([&] { Panel().SetQuery(rig.vendors); }), "");
}

}  // namespace
}  // namespace quaerix
