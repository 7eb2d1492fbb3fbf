// What the panel does when a person works in an editor: the remembered values and the
// Prepared flag, the events passed on, and the search key.
#include <string>
#include <vector>

#include "panel/PanelFixture.h"
#include "vcl/headless/HeadlessWidgetSet.h"

namespace quaerix {
namespace {

using db::TFieldType;
using test::PanelFixture;
using vcl::Variant;
namespace person = vcl::headless;

// The constructor puts handlers on the panel that write to events and searches, so a test acts on
// an editor as a person would and then reads those members. A test that checks the log fills
// editors first, which gives each control a short name. The key handler reads replaceKey at each
// key press, so a test can let some keys through unchanged and set it later.
class EditorEventTest : public PanelFixture {
 protected:
  EditorEventTest() {
    Panel().OnControlChange = [this](vcl::TObject* s, TQuaerixField* f) { Log("change", s, f); };
    Panel().OnControlEnter = [this](vcl::TObject* s, TQuaerixField* f) { Log("enter", s, f); };
    Panel().OnControlExit = [this](vcl::TObject* s, TQuaerixField* f) { Log("exit", s, f); };
    // The pressed key is logged before replaceKey is applied, so the log shows what the person
    // pressed and the panel goes on with the replaced code.
    Panel().OnControlKeyDown = [this](vcl::TObject* s, vcl::Word& key, vcl::TShiftState) {
      events.push_back("key " + std::to_string(key) + " " + Name(s));
      if (replaceKey) key = *replaceKey;
    };
    // OnPrepare serves as the sign that a search was started; the arguments are of no interest,
    // only the count.
    Panel().OnPrepare = [this](vcl::TObject*, const std::string&, const std::string&) {
      ++searches;
    };
  }
  std::string Name(vcl::TObject* s) const {
    for (const auto& [name, editor] : editors)
      if (editor == s) return name;
    // Tests that leave editors empty get "?" for each sender, which is harmless as they don't
    // compare the log.
    return "?";
  }
  void Log(const std::string& what, vcl::TObject* s, TQuaerixField* f) {
    events.push_back(what + " " + Name(s));
    // The editor's Tag must hold the address of the same field that the event passes. The sender
    // has to be a TComponent, since the result of the cast is used at once.
    EXPECT_EQ(reinterpret_cast<vcl::NativeInt>(f), dynamic_cast<vcl::TComponent*>(s)->Tag());
  }

  std::vector<std::pair<std::string, vcl::TObject*>> editors;
  std::vector<std::string> events;
  std::optional<vcl::Word> replaceKey;
  int searches = 0;
};

// The text goes from empty to "b", "bo", "b", empty and empty again. Only the first step and the
// fourth cross between empty and filled, so only those two clear the flag.
TEST_F(EditorEventTest, PreparedIsClearedOnlyWhenAFieldTurnsFilledOrEmpty) {
  TQuaerixField& f = AddData("Description", TFieldType::ftString, 10);
  Panel().Open();
  vcl::TWinControl& e = *f.Editor1();
  struct Step {
    const char* action;
    bool preparedAfter;
  };
  const Step steps[] = {
      {"type b", false}, {"type o", true}, {"back", true}, {"back", false}, {"back", true}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.action);
    // The flag is set again before each step, so that a clearing in one step can't be taken for
    // one in the next.
    Panel().SetPrepared(true);
    const std::string a = s.action;
    if (a.rfind("type ", 0) == 0)
      ASSERT_TRUE(person::Type(e, a.substr(5)));
    else
      ASSERT_TRUE(person::PressKey(e, vcl::VK_BACK));
    EXPECT_EQ(Panel().Prepared(), s.preparedAfter);
    // The remembered value must follow each change, also those that leave Prepared alone;
    // otherwise the next step would be compared with an old value.
    EXPECT_TRUE(f.LastValue1().Identical(f.GetValue1()));
  }
}

TEST_F(EditorEventTest, TheSecondEditorHasItsOwnRememberedValue) {
  TQuaerixField& f = AddData("FieldDate", TFieldType::ftDateTime, 10, TTypeSearch::tsBetween);
  Panel().Open();
  auto& to = *Picker2(f);
  Panel().SetPrepared(true);
  // Ticking turns the second value from Null to a date, which counts as filling the field.
  ASSERT_TRUE(person::TickPicker(to, true));
  EXPECT_FALSE(Panel().Prepared());
  EXPECT_FALSE(f.LastValue2().IsNull());
  EXPECT_TRUE(f.LastValue1().IsNull());
  Panel().SetPrepared(true);
  ASSERT_TRUE(person::EditPicker(to, vcl::EncodeDate(2001, 3, 31)));
  EXPECT_TRUE(Panel().Prepared());  // filled before, filled after
  EXPECT_EQ(vcl::DateOf(f.LastValue2().ToDateTime()), vcl::EncodeDate(2001, 3, 31));
}

TEST_F(EditorEventTest, EnteringAnEditorRemembersWhatItHolds) {
  TQuaerixField& f = AddData("FieldDate", TFieldType::ftDateTime, 10);
  // Set on the picker itself, which tells nobody of a change made from code.
  Picker1(f)->SetDateTime(vcl::EncodeDate(2001, 3, 1));
  Picker1(f)->SetChecked(true);
  // Still Null although the picker now holds a ticked date, because no event has reached the
  // panel.
  EXPECT_TRUE(f.LastValue1().IsNull());
  ASSERT_TRUE(person::Focus(*f.Editor1()));
  EXPECT_TRUE(f.LastValue1().Identical(f.GetValue1()));
  Panel().SetPrepared(true);
  // Unticking goes from a date to Null. Had entering not stored the date, this would compare Null
  // with Null and Prepared would stay set.
  ASSERT_TRUE(person::TickPicker(*Picker1(f), false));
  EXPECT_FALSE(Panel().Prepared());
}

TEST_F(EditorEventTest, EventsArePassedOnInTheOrderTheyHappen) {
  TQuaerixField& f = AddData("Description", TFieldType::ftString, 10, TTypeSearch::tsBetween);
  TQuaerixField& b = AddData("FieldTrueBool", TFieldType::ftBoolean, 3);
  // The names can be given only after the fields are added, as the editors exist from then on.
  editors = {{"e1", f.Editor1()}, {"e2", f.Editor2()}, {"check", b.Editor1()}};
  ASSERT_TRUE(person::Focus(*f.Editor1()));
  ASSERT_TRUE(person::Type(*f.Editor1(), "x"));
  ASSERT_TRUE(person::Focus(*f.Editor2()));
  ASSERT_TRUE(person::Focus(*b.Editor1()));
  ASSERT_TRUE(person::Click(*b.Editor1()));
  // Key 88 is the code of the X key, logged before the change it causes. The old editor's exit
  // comes before the next one's enter. The click adds only a change, since the check box already
  // has the focus.
  EXPECT_EQ(events,
            (std::vector<std::string>{"enter e1", "key 88 e1", "change e1", "exit e1", "enter e2",
                                      "exit e2", "enter check", "change check"}));
}

TEST_F(EditorEventTest, TheChangeEventSeesTheFieldAlreadyUpdated) {
  TQuaerixField& f = AddData("Description", TFieldType::ftString, 10);
  // Starts as true, so the test also fails if the handler is never called.
  bool prepared = true;
  Variant last;
  // This replaces the fixture's logging handler. The state is copied inside the event, because a
  // look after typing could not tell whether the update came before or after it.
  Panel().OnControlChange = [&](vcl::TObject*, TQuaerixField* field) {
    prepared = Panel().Prepared();
    last = field->LastValue1();
  };
  Panel().SetPrepared(true);
  ASSERT_TRUE(person::Type(*f.Editor1(), "q"));
  EXPECT_FALSE(prepared);
  EXPECT_TRUE(last.Identical(Variant("q")));
}

// ---- The search key -------------------------------------------------------------------------

struct KeyCase {
  const char* name;
  vcl::TShortCut searchKey;
  vcl::Word pressed;
  vcl::TShiftState shift;
  std::optional<vcl::Word> handlerKey;  // what OnControlKeyDown turns the key into
  bool searches;
};

class SearchKeyTest : public EditorEventTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SearchKeyTest, SearchesWhenTheKeyEqualsTheSearchKey) {
  const KeyCase& c = GetParam();
  TQuaerixField& f = AddData("Description", TFieldType::ftString, 10);
  Panel().Open();
  Panel().SetSearchKey(c.searchKey);
  // The typed letter fills the field, which clears Prepared, so there is something to search for.
  // replaceKey is still unset here and leaves this key alone.
  ASSERT_TRUE(person::Type(*f.Editor1(), "b"));
  replaceKey = c.handlerKey;
  ASSERT_TRUE(person::PressKey(*f.Editor1(), c.pressed, c.shift));
  EXPECT_EQ(searches, c.searches ? 1 : 0);
  EXPECT_EQ(rig.query->Active(), c.searches);
  // The key is not consumed: the editor still gets it.
  EXPECT_EQ(Edit1(f)->Text(), "b");
}

using vcl::TShiftStateFlag;
// Only the key code is compared: 112 matches F1 with or without Shift, while a search key of
// scShift | 112 is a different number and never matches. The code is compared after the handler
// has run, so a handler can cause a search or prevent one. Search key 0 means none, so a key
// zeroed by the handler must not match it.
const KeyCase keyCases[] = {
    {"F1", 112, vcl::VK_F1, {}, std::nullopt, true},
    {"ShiftF1", 112, vcl::VK_F1, {TShiftStateFlag::ssShift}, std::nullopt, true},
    {"CtrlF1", 112, vcl::VK_F1, {TShiftStateFlag::ssCtrl}, std::nullopt, true},
    {"F2", 112, vcl::VK_F2, {}, std::nullopt, false},
    {"SearchKeyWithShiftNeverMatches",
     vcl::scShift | 112,
     vcl::VK_F1,
     {TShiftStateFlag::ssShift},
     std::nullopt,
     false},
    {"HandlerTurnsKeyIntoSearchKey", 112, vcl::VK_F2, {}, vcl::Word{112}, true},
    {"HandlerTurnsSearchKeyAway", 112, vcl::VK_F1, {}, vcl::Word{vcl::VK_F2}, false},
    {"NoSearchKeyAndAZeroedKey", 0, vcl::VK_F1, {}, vcl::Word{0}, false},
};
INSTANTIATE_TEST_SUITE_P(Keys, SearchKeyTest, ::testing::ValuesIn(keyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorEventTest, TheSearchKeyWorksInEveryKindOfEditor) {
  TQuaerixField& date = AddData("FieldDate", TFieldType::ftDateTime, 10, TTypeSearch::tsBetween);
  TQuaerixField& check = AddData("FieldTrueBool", TFieldType::ftBoolean, 3);
  TQuaerixField& vendor = AddVendorLookup();
  Panel().Open();
  Panel().SetSearchKey(vcl::VK_F1);
  int expected = 0;
  for (vcl::TWinControl* e : {date.Editor1(), date.Editor2(), check.Editor1(), vendor.Editor1()}) {
    // Clears what the previous editor's search may have left, so that each press has to prepare
    // anew and raise the count by one.
    Panel().SetPrepared(false);
    ASSERT_TRUE(person::PressKey(*e, vcl::VK_F1));
    EXPECT_EQ(searches, ++expected) << e->ClassName();
  }
}

}  // namespace
}  // namespace quaerix
