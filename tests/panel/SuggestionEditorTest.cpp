// The list of suggestions under a text editor on the headless widget set: only the
// person's typing into the first editor of a text field that offers values asks for them,
// after the pause (the headless timers fire when the test says); the list's keys work the
// list, taking a value is a change as typing makes it, and a list that cannot be read is
// not shown and says nothing.
#include <sqlite3.h>

#include "PanelFixture.h"
#include "panel/SuggestionEditor.h"
#include "vcl/SuggestionList.h"
#include "vcl/Timer.h"
#include "vcl/headless/HeadlessWidgetSet.h"

namespace quaerix::test {
namespace {

namespace headless = vcl::headless;

class SuggestionEditor : public PanelFixture {
 protected:
  SuggestionEditor() {
    rig.Exec("CREATE INDEX parts_Description ON parts (Description)");
    rig.Exec("INSERT INTO parts (PartNo, Description) VALUES (8, 'Bolt M8'), (9, 'BOLT M8'), "
             "(10, 'Bo*lt')");
    // Time enough for a sanitizer build on a busy machine; the lock below is held to the
    // limit a person's list has.
    Panel().SetSuggestionTimeLimit(10);
  }

  TQuaerixField& Description(TTypeSearch ts = TTypeSearch::tsStartingWith) {
    TQuaerixField& f = AddData("Description", db::TFieldType::ftString, 20, ts);
    f.SetSuggestions(true);
    return f;
  }
  // Types into the field's first editor as a person does, and lets the pause end.
  void TypeAndPause(TQuaerixField& f, const std::string& text) {
    headless::Focus(*f.Editor1());
    headless::Type(*f.Editor1(), text);
    headless::FireTimers();
  }
  vcl::TSuggestionList* List() {
    TSuggestionEditor* s = Panel().SuggestionEditorIfAny();
    return s ? s->List() : nullptr;
  }
  std::vector<std::string> Offered() {
    vcl::TSuggestionList* list = List();
    return list && list->DroppedDown() ? list->Items() : std::vector<std::string>();
  }
};

TEST_F(SuggestionEditor, TheKeysWorkTheListAndEnterTakesAValueAsTypingWould) {
  TQuaerixField& f = Description();
  Panel().Open();
  std::vector<std::string> changes;
  Panel().OnControlChange = [&](vcl::TObject* sender, TQuaerixField*) {
    changes.push_back(dynamic_cast<vcl::TCustomEdit*>(sender)->Text());
  };
  TypeAndPause(f, "bo");
  EXPECT_EQ(Offered(), (std::vector<std::string>{"Bo*lt", "Bolt", "Bolt M8", "bolt nut"}));
  EXPECT_EQ(List()->Editor(), f.Editor1());
  Panel().Search();
  ASSERT_TRUE(Panel().Prepared());

  TypeAndPause(f, "l");
  EXPECT_EQ(Offered(), (std::vector<std::string>{"Bolt", "Bolt M8", "bolt nut"}));
  changes.clear();
  int keysSeen = 0;
  Panel().OnControlKeyDown = [&](vcl::TObject*, vcl::Word&, vcl::TShiftState) { ++keysSeen; };
  for (vcl::Word key : {vcl::VK_DOWN, vcl::VK_DOWN, vcl::VK_DOWN, vcl::VK_UP})
    headless::PressKey(*f.Editor1(), key);
  EXPECT_EQ(List()->ItemIndex(), 1);
  EXPECT_EQ(keysSeen, 0);  // the list's keys went to the list
  headless::PressKey(*f.Editor1(), vcl::VK_RETURN);
  EXPECT_FALSE(List()->DroppedDown());
  EXPECT_EQ(Edit1(f)->Text(), "Bolt M8");
  EXPECT_EQ(changes, (std::vector<std::string>{"Bolt M8"}));
  EXPECT_EQ(f.LastValue1().ToString(), "Bolt M8");
  EXPECT_TRUE(Panel().Prepared());  // one filled value for another, as typing
  EXPECT_EQ(headless::TimersCounting(), 0);  // taking it asks for no list
  // Enter with nothing highlighted, and keys with the list closed, are the editor's.
  headless::PressKey(*f.Editor1(), vcl::VK_RETURN);
  headless::PressKey(*f.Editor1(), vcl::VK_DOWN);
  EXPECT_EQ(keysSeen, 2);
}

TEST_F(SuggestionEditor, EscapeClosesAndTheSearchKeySearchesAndCloses) {
  TQuaerixField& f = Description();
  Panel().SetSearchKey(vcl::VK_F1);
  Panel().Open();
  TypeAndPause(f, "b");
  ASSERT_TRUE(List()->DroppedDown());
  headless::PressKey(*f.Editor1(), vcl::VK_ESCAPE);
  EXPECT_FALSE(List()->DroppedDown());
  EXPECT_EQ(Edit1(f)->Text(), "b");
  TypeAndPause(f, "r");
  EXPECT_EQ(Offered(), (std::vector<std::string>{"Bracket"}));
  headless::PressKey(*f.Editor1(), vcl::VK_F1);
  EXPECT_FALSE(List()->DroppedDown());
  EXPECT_EQ(rig.ResultRows().size(), 1u);
}

TEST_F(SuggestionEditor, EqualToOffersTheValuesThatBeginWithTheTextAsItStands) {
  TQuaerixField& f = Description(TTypeSearch::tsEgualTo);
  Panel().Open();
  TypeAndPause(f, "bo*");
  EXPECT_EQ(Offered(), (std::vector<std::string>{"Bo*lt"}));
  f.SetTypeSearch(TTypeSearch::tsStartingWith);
  headless::PressKey(*f.Editor1(), vcl::VK_BACK);
  headless::Type(*f.Editor1(), "*");
  headless::FireTimers();
  EXPECT_EQ(Offered(), (std::vector<std::string>{"Bo*lt", "Bolt", "Bolt M8", "bolt nut"}));
}

TEST_F(SuggestionEditor, OnlyTheUsersTypingIntoATextFieldThatOffersValuesAsksForThem) {
  TQuaerixField& text = Description();
  TQuaerixField& number = AddData("PartNo", db::TFieldType::ftFloat);
  TQuaerixField& vendor = AddVendorLookup();
  TQuaerixField& contains = AddData("Description", db::TFieldType::ftString, 20,
                                    TTypeSearch::tsContaining);
  TQuaerixField& off = AddData("Description", db::TFieldType::ftString, 20,
                               TTypeSearch::tsStartingWith);
  // The panel's setting turns it on for its text data fields only.
  off.SetSuggestions(false);
  Panel().SetSuggestions(true);
  EXPECT_TRUE(off.Suggestions());
  EXPECT_FALSE(number.Suggestions());
  EXPECT_FALSE(vendor.Suggestions());
  off.SetSuggestions(false);
  number.SetSuggestions(true);
  Panel().Open();

  for (TQuaerixField* f : {&number, &contains, &off}) {
    TypeAndPause(*f, "1");
    EXPECT_TRUE(Offered().empty());
  }
  headless::Focus(*vendor.Editor1());
  headless::ChooseItem(*Combo(vendor), 0);
  headless::FireTimers();
  EXPECT_TRUE(Offered().empty());
  // A value written by code is no typing.
  headless::Focus(*text.Editor1());
  text.SetValue1(vcl::Variant("bo"));
  EXPECT_EQ(headless::FireTimers(), 0);
  EXPECT_TRUE(Offered().empty());
  TypeAndPause(text, "l");
  EXPECT_EQ(Offered().size(), 3u);
  // Emptying the editor by code closes the list.
  text.SetValue1(vcl::Variant::Null());
  EXPECT_TRUE(Offered().empty());
  // Leaving the editor closes it too.
  TypeAndPause(text, "b");
  ASSERT_FALSE(Offered().empty());
  headless::Focus(*off.Editor1());
  EXPECT_TRUE(Offered().empty());
}

TEST_F(SuggestionEditor, AListThatCannotBeReadShowsNothingAndSaysNothing) {
  TQuaerixField& f = Description();
  Panel().SetSuggestionTimeLimit(0);  // back to the default
  EXPECT_EQ(Panel().SuggestionTimeLimit(), TSuggestionEditor::kTimeLimitS);
  Panel().Open();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(rig.dbPath.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  TypeAndPause(f, "bo");
  EXPECT_TRUE(Offered().empty());
  EXPECT_TRUE(rig.services.MessageBoxes.empty());
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  Panel().SetSuggestionTimeLimit(10);
  TypeAndPause(f, "l");
  EXPECT_EQ(Offered().size(), 3u);
  EXPECT_TRUE(rig.services.MessageBoxes.empty());
}

}  // namespace
}  // namespace quaerix::test
