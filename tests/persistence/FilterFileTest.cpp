// The filter file of the demo's panel, byte for byte, and what loading it gives back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/Field.h"
#include "filter/QuaerixFields.h"
#include "persistence/FilterText.h"
#include "support/panel/PanelRig.h"
#include "vcl/ComCtrls.h"
#include "vcl/StdCtrls.h"

namespace quaerix {
namespace {

using test::LoadText;
using test::PanelRig;
using test::SaveText;

// The file the demo's start-up panel saves, line by line.
const std::vector<std::string> DemoFileLines = {
    "<?XML version = \"1.0\"?>",
    "",
    "<FieldAlignment>faLeft</FieldAlignment>",
    "<TableName>parts</TableName>",
    "<SQLWhere></SQLWhere>",
    "<SQLOrder></SQLOrder>",
    "<QuaerixFields>",
    "  <TQuaerixField>",
    "    <Style>fkData,PartNo,ftFloat,0,False</Style>",
    "    <CaseSensitive>True</CaseSensitive>",
    "    <Searcheable>True</Searcheable>",
    "    <Tag>0</Tag>",
    "    <TypeSearch>tsEgualTo</TypeSearch>",
    "  </TQuaerixField>",
    "",
    "  <TQuaerixField>",
    "    <Style>fkData,Description,ftString,30,False</Style>",
    "    <CaseSensitive>True</CaseSensitive>",
    "    <Searcheable>True</Searcheable>",
    "    <Tag>0</Tag>",
    "    <TypeSearch>tsStartingWith</TypeSearch>",
    "  </TQuaerixField>",
    "",
    "  <TQuaerixField>",
    "    <Style>fkData,VendorNo,ftFloat,0,False</Style>",
    "    <CaseSensitive>True</CaseSensitive>",
    "    <Searcheable>False</Searcheable>",
    "    <Tag>0</Tag>",
    "    <TypeSearch>tsEgualTo</TypeSearch>",
    "  </TQuaerixField>",
    "",
    "  <TQuaerixField>",
    "    <Style>fkLookup,Vendor,ftString,20,False</Style>",
    "    <CaseSensitive>True</CaseSensitive>",
    "    <Searcheable>True</Searcheable>",
    "    <Tag>0</Tag>",
    "    <TypeSearch>tsEgualTo</TypeSearch>",
    "  </TQuaerixField>",
    "",
    "  <TQuaerixField>",
    "    <Style>fkData,FieldDate,ftDateTime,0,False</Style>",
    "    <CaseSensitive>True</CaseSensitive>",
    "    <Searcheable>True</Searcheable>",
    "    <Tag>0</Tag>",
    "    <TypeSearch>tsBetween</TypeSearch>",
    "  </TQuaerixField>",
    "",
    "  <TQuaerixField>",
    "    <Style>fkData,FieldTrueBool,ftBoolean,0,False</Style>",
    "    <CaseSensitive>True</CaseSensitive>",
    "    <Searcheable>True</Searcheable>",
    "    <Tag>0</Tag>",
    "    <TypeSearch>tsEgualTo</TypeSearch>",
    "  </TQuaerixField>",
    "",
    "  <TQuaerixField>",
    "    <Style>fkCalculated,Pippo,ftString,10,False</Style>",
    "    <CaseSensitive>True</CaseSensitive>",
    "    <Searcheable>False</Searcheable>",
    "    <Tag>0</Tag>",
    "    <TypeSearch>tsEgualTo</TypeSearch>",
    "  </TQuaerixField>",
    "",
    "</QuaerixFields>",
};

// What one filter field looks like after a load, for comparing with before.
struct FieldState {
  // Holds the dataset field's name, or "" for a filter field without a dataset field. Suggestions
  // is not part of this struct, so the tests on that setting check it on the fields themselves.
  std::string name;
  db::TFieldKind kind;
  TTypeSearch typeSearch;
  bool caseSensitive;
  bool searcheable;
  int tag;
  // The defaulted operator compares member by member, which lets whole vectors of states be
  // compared with EXPECT_EQ. A member added to the struct joins the comparison by itself, but
  // StateOf must then fill it too.
  bool operator==(const FieldState&) const = default;
};

// Takes one state per filter field in collection order, so comparing two results also compares
// count and order. A filter field without a dataset field is recorded as "" and fkData instead of
// following a null pointer. Editor values are left out, because a load is expected to empty them.
std::vector<FieldState> StateOf(const TQuaerix& panel) {
  std::vector<FieldState> states;
  const TQuaerixFields& fields = *panel.QuaerixFields();
  for (int i = 0; i < fields.Count(); ++i) {
    const TQuaerixField& f = *fields.Items(i);
    states.push_back({f.Field() ? f.Field()->FieldName() : "",
                      f.Field() ? f.Field()->FieldKind() : db::TFieldKind::fkData, f.TypeSearch(),
                      f.CaseSensitive(), f.Searcheable(), f.Tag()});
  }
  return states;
}

// The demo's panel right after its start-up: query, faLeft, parts, seven fields, open.
class DemoFile : public ::testing::TestWithParam<enginetest::TEngine> {
 protected:
  // The handlers are attached after Open, so the opening done here leaves no entry and each test
  // starts with an empty events list.
  DemoFile() {
    rig.Bind();
    rig.AddDemoFields();
    rig.panel->Open();
    rig.panel->OnOpen = [this](vcl::TObject*) { events.push_back("open"); };
    rig.panel->OnClose = [this](vcl::TObject*) { events.push_back("close"); };
  }
  PanelRig rig{GetParam()};
  std::vector<std::string> events;
};

TEST_P(DemoFile, SavesExactlyTheSixtyFourLines) {
  // Checks the table before the panel: 7 lines up to the opening collection tag, 7 items of 8
  // lines each with their blank line, and 1 closing tag make 7 + 56 + 1 = 64. A slip in editing
  // the table then shows up as such, not as a wrong save.
  ASSERT_EQ(DemoFileLines.size(), 64u);
  const std::string saved = SaveText(*rig.panel);
  EXPECT_EQ(saved, test::Lines(DemoFileLines));
}

// Two saves in a row must give the same text, and the empty events list shows that saving does not
// close and reopen the panel behind the caller's back.
TEST_P(DemoFile, SavingChangesNothing) {
  const auto before = StateOf(*rig.panel);
  const std::string first = SaveText(*rig.panel);
  EXPECT_EQ(SaveText(*rig.panel), first);
  EXPECT_EQ(StateOf(*rig.panel), before);
  EXPECT_TRUE(rig.panel->Active());
  EXPECT_TRUE(events.empty());
}

TEST_P(DemoFile, LoadingRestoresEverySettingWithEmptyEditors) {
  // This reference is used again after the load, so the test relies on the panel keeping the same
  // collection object while its contents are replaced. The items are looked up anew through it
  // each time.
  TQuaerixFields& fields = *rig.panel->QuaerixFields();
  // These three settings are moved away from what the demo set up, before the state is taken and
  // the text saved. Restoring the demo's own values would therefore not be enough to pass.
  fields.Items(0)->SetTag(7);
  fields.Items(1)->SetCaseSensitive(false);
  fields.Items(4)->SetTypeSearch(TTypeSearch::tsIsNull);
  const auto saved = StateOf(*rig.panel);
  const std::string text = SaveText(*rig.panel);

  // Everything changed in between, and the editors hold values.
  rig.panel->Close();
  rig.panel->SetFieldAlignment(TFieldAlignment::faReport);
  fields.Items(2)->SetSearcheable(true);
  fields.Items(3)->SetTag(-4);
  // An eighth field that the file does not know. The later count of 7 shows that a load replaces
  // the collection instead of merging into it.
  fields.Add();
  rig.panel->Open();
  fields.Items(0)->SetValue1(vcl::Variant("12"));
  fields.Items(1)->SetValue1(vcl::Variant("bo"));
  // Drops the "close" and "open" that the test's own calls have just recorded, so the list below
  // holds what the load alone raises.
  events.clear();

  LoadText(*rig.panel, text);

  EXPECT_EQ(rig.panel->FieldAlignment(), TFieldAlignment::faLeft);
  EXPECT_EQ(rig.panel->TableName(), "parts");
  EXPECT_EQ(rig.panel->SQLWhere(), "");
  EXPECT_EQ(rig.panel->SQLOrder(), "");
  EXPECT_EQ(StateOf(*rig.panel), saved);
  EXPECT_TRUE(rig.panel->Active());
  // An open panel is closed for the load and opened again afterwards, once each and in this order.
  EXPECT_EQ(events, (std::vector<std::string>{"close", "open"}));
  ASSERT_EQ(fields.Count(), 7);
  for (int i = 0; i < fields.Count(); ++i) {
    SCOPED_TRACE(i);
    TQuaerixField& f = *fields.Items(i);
    EXPECT_TRUE(f.GetValue1().IsNull());
    EXPECT_TRUE(f.GetValue2().IsNull());
    // An editor exists exactly for the searcheable fields. VendorNo was switched to searcheable
    // after the save, so it must have lost its editor again with the file's False.
    EXPECT_EQ(f.Editor1() != nullptr, f.Searcheable());
  }
  // The loaded fields are the query's own, with the settings the file does not hold kept.
  EXPECT_EQ(fields.Items(0)->Field(), rig.query->FindField("PartNo"));
  EXPECT_EQ(fields.Items(0)->Field()->DisplayLabel(), "Part.No");
  // The lookup field's list was read again when the panel opened.
  auto* vendor = dynamic_cast<vcl::TComboBox*>(fields.Items(3)->Editor1());
  ASSERT_NE(vendor, nullptr);
  EXPECT_EQ(vendor->Items().Count(), 3);
  EXPECT_EQ(vendor->ItemIndex(), -1);
  // And the reloaded file saves the same bytes again.
  EXPECT_EQ(SaveText(*rig.panel), text);
}

// Suggestions on Description: its item gains the one line, in the property order, and the
// file reads back to the same fields.
TEST_P(DemoFile, SuggestionsOnAreWrittenAsOneLineAndReadBack) {
  TQuaerixFields& fields = *rig.panel->QuaerixFields();
  fields.Items(1)->SetSuggestions(true);
  std::vector<std::string> expected = DemoFileLines;
  // Index 18: 7 lines before the first item, 8 lines of the first item, then 3 steps past the
  // second item's opening tag, Style and CaseSensitive lines.
  const auto searcheable = expected.begin() + 7 + 8 + 3;  // the second item's Searcheable
  ASSERT_EQ(*searcheable, "    <Searcheable>True</Searcheable>");
  // The insert may move the vector's storage and makes the iterator invalid, so searcheable must
  // not be used after this line.
  expected.insert(searcheable + 1, "    <Suggestions>True</Suggestions>");
  const std::string text = SaveText(*rig.panel);
  EXPECT_EQ(text, test::Lines(expected));

  // The flags are swapped against the file, so the load has to switch item 1 on and item 0 off.
  // Starting from all off would not show the second half.
  fields.Items(1)->SetSuggestions(false);
  fields.Items(0)->SetSuggestions(true);
  LoadText(*rig.panel, text);
  ASSERT_EQ(fields.Count(), 7);
  for (int i = 0; i < fields.Count(); ++i) EXPECT_EQ(fields.Items(i)->Suggestions(), i == 1) << i;
  EXPECT_EQ(SaveText(*rig.panel), text);
}

// A file written before suggestions existed reads as it always did: every field with
// suggestions off, and it saves the same bytes again.
TEST_P(DemoFile, AFileWithoutSuggestionsReadsWithThemOff) {
  TQuaerixFields& fields = *rig.panel->QuaerixFields();
  // Every flag is on before the load. Finding them off afterwards shows that a missing Suggestions
  // line means off, and does not leave the previous setting standing.
  for (int i = 0; i < fields.Count(); ++i) fields.Items(i)->SetSuggestions(true);
  LoadText(*rig.panel, test::Lines(DemoFileLines));
  ASSERT_EQ(fields.Count(), 7);
  for (int i = 0; i < fields.Count(); ++i) EXPECT_FALSE(fields.Items(i)->Suggestions()) << i;
  EXPECT_EQ(SaveText(*rig.panel), test::Lines(DemoFileLines));
}

TEST_P(DemoFile, LoadingIntoAClosedPanelLeavesItClosed) {
  const std::string text = SaveText(*rig.panel);
  rig.panel->Close();
  events.clear();
  LoadText(*rig.panel, text);
  EXPECT_FALSE(rig.panel->Active());
  // The events were cleared after the test's own Close, so both entries come from the load:
  // OnClose is raised twice even though the panel was already closed, and OnOpen not at all.
  EXPECT_EQ(events, (std::vector<std::string>{"close", "close"}));
  EXPECT_EQ(rig.panel->QuaerixFields()->Count(), 7);
}

TEST_P(DemoFile, ALoadedPanelSearchesAsBefore) {
  std::vector<std::string> statements;
  // The handler writes into a local vector by reference, so no search may be prepared once this
  // test body has ended.
  rig.panel->OnPrepare = [&](vcl::TObject*, const std::string& sql, const std::string&) {
    statements.push_back(sql);
  };
  TQuaerixFields& fields = *rig.panel->QuaerixFields();
  fields.Items(0)->SetValue1(vcl::Variant("3"));
  rig.panel->Search();
  const std::string text = SaveText(*rig.panel);
  LoadText(*rig.panel, text);
  // The value has to be entered again because the load leaves the editors empty. Without it the
  // second search would have no condition on PartNo.
  fields.Items(0)->SetValue1(vcl::Variant("3"));
  rig.panel->Search();
  ASSERT_EQ(statements.size(), 2u);
  // The statement names the parameter PartNo1 and not the value 3, so equal statements say nothing
  // about the value itself. The row count below covers that.
  EXPECT_EQ(statements[1], statements[0]);
  EXPECT_EQ(statements[1],
            "SELECT PartNo, Description, VendorNo, FieldDate, FieldTrueBool FROM parts WHERE  "
            "PartNo =  PartNo1");
  ASSERT_EQ(rig.ResultRows().size(), 1u);
}

// TEST_P bodies run only for the parameters that an instantiation supplies. The fixture passes its
// parameter on to the rig through GetParam.
QUAERIX_ON_EVERY_ENGINE(DemoFile);

}  // namespace
}  // namespace quaerix
