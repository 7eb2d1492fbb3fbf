// Edit boxes: every change of Text is reported, by code or by the user; letter case and the
// length limit.
#include "UiFixture.h"
#include "vcl/StdCtrls.h"

namespace vcl::test {
namespace {

using headless::PressKey;
using headless::Type;

// These tests cover the text of edit boxes and, further down, of memos. Each OnChange here stores
// the text at that moment, so the list shows both the number and the order of changes. Unlike
// combo boxes, edits report changes made by code as well as by the user. Typed keys first pass
// OnKeyDown, which can stop them, and are then subject to the read-only flag, the length limit and
// the letter case.
class EditTest : public UiTest {
 protected:
  EditTest() {
    edit = Make<TMaskEdit>();
    edit->SetName("E");
    edit->OnChange = [this](TObject*) { changes.push_back(edit->Text()); };
    form->Show();
  }
  TMaskEdit* edit;
  std::vector<std::string> changes;
};

TEST_F(EditTest, CodeAndUserChangesAreBothReported) {
  edit->SetText("ab");
  Type(*edit, "c");
  EXPECT_EQ(changes, (std::vector<std::string>{"ab", "abc"}));
}

TEST_F(EditTest, SettingTheSameTextFiresNothing) {
  edit->SetText("x");
  edit->SetText("x");
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(EditTest, UpperCaseTurnsTypedAndAssignedLettersIntoCapitals) {
  edit->SetCharCase(TEditCharCase::ecUpperCase);
  Type(*edit, "ab1");
  EXPECT_EQ(edit->Text(), "AB1");
  edit->SetText("xyz");
  EXPECT_EQ(edit->Text(), "XYZ");
}

// Switching the case rewrites the text already held, and since that alters Text it counts as a
// change of its own.
TEST_F(EditTest, SwitchingToUpperCaseConvertsTheTextHeldAndReportsIt) {
  edit->SetText("abc");
  edit->SetCharCase(TEditCharCase::ecUpperCase);
  EXPECT_EQ(edit->Text(), "ABC");
  EXPECT_EQ(changes, (std::vector<std::string>{"abc", "ABC"}));
}

// The limit of 3 cuts off typing only; the assigned twelve characters are kept whole.
TEST_F(EditTest, MaxLengthLimitsTypingButNotAssignment) {
  edit->SetMaxLength(3);
  Type(*edit, "abcdef");
  EXPECT_EQ(edit->Text(), "abc");
  edit->SetText("123456789012");
  EXPECT_EQ(edit->Text(), "123456789012");
}

TEST_F(EditTest, ReadOnlyRefusesTyping) {
  edit->SetReadOnly(true);
  Type(*edit, "abc");
  EXPECT_EQ(edit->Text(), "");
  EXPECT_TRUE(changes.empty());
}

TEST_F(EditTest, KeyDownReceivesClassicCodesAndZeroStopsTheKey) {
  std::vector<Word> keys;
  edit->OnKeyDown = [&](TObject*, Word& key, TShiftState) {
    keys.push_back(key);
    // Setting the key to zero consumes it, so "b" never reaches the text. The handler sees capital
    // codes although small letters were typed, because key codes name the key and not the
    // character.
    if (key == 'B') key = 0;
  };
  Type(*edit, "abc");
  EXPECT_EQ(keys, (std::vector<Word>{'A', 'B', 'C'}));
  EXPECT_EQ(edit->Text(), "ac");
}

// Only zero has an effect on the typed character. Any other replacement value leaves the "a" as it
// was.
TEST_F(EditTest, AKeyChangedToAnotherValueStillReachesTheControl) {
  edit->OnKeyDown = [](TObject*, Word& key, TShiftState) { key = VK_F1; };
  Type(*edit, "a");
  EXPECT_EQ(edit->Text(), "a");
}

TEST_F(EditTest, KeyDownSeesFunctionKeysWithShiftState) {
  Word seen = 0;
  TShiftState state;
  edit->OnKeyDown = [&](TObject*, Word& key, TShiftState shift) {
    seen = key;
    state = shift;
  };
  PressKey(*edit, VK_F1, {TShiftStateFlag::ssShift});
  // 112 is the numeric value of VK_F1, spelled out to pin the classic code rather than compare the
  // constant with itself.
  EXPECT_EQ(seen, 112);
  EXPECT_TRUE(state.Contains(TShiftStateFlag::ssShift));
}

TEST_F(EditTest, BackspaceDeletingTheLastCharacterIsReported) {
  Type(*edit, "a");
  PressKey(*edit, VK_BACK);
  EXPECT_EQ(edit->Text(), "");
  EXPECT_EQ(changes, (std::vector<std::string>{"a", ""}));
}

TEST_F(EditTest, MaxLengthCountsCharactersNotBytes) {
  edit->SetMaxLength(2);
  Type(*edit, "\xC3\xA8\xC3\xA9\xC3\xA0");  // three accented letters, two bytes each
  // The limit of 2 keeps two characters, which are four bytes in UTF-8. Counting bytes would have
  // stopped after the first letter.
  EXPECT_EQ(edit->Text(), "\xC3\xA8\xC3\xA9");
}

}  // namespace
}  // namespace vcl::test

namespace vcl::test {
namespace {

// Unlike EditTest, this fixture does not show the form, so the memo's text, lines and events are
// tested before it is on screen. OnChange only counts here.
class MemoTest : public UiTest {
 protected:
  MemoTest() {
    memo = Make<TMemo>();
    memo->OnChange = [this](TObject*) { ++changes; };
  }
  TMemo* memo;
  int changes = 0;
};

TEST_F(MemoTest, LinesAndTextAreOneValueAndEveryChangeIsReported) {
  memo->Lines().SetStrings({"Set filter conditions", "or F1 key"});
  // Lines are joined with a carriage return and line feed, with none after the last line. Assigned
  // text may use a bare line feed and is still split into two lines.
  EXPECT_EQ(memo->Text(), "Set filter conditions\r\nor F1 key");
  memo->SetText("SELECT *\nFROM parts");
  EXPECT_EQ(memo->Lines().Count(), 2);
  EXPECT_EQ(memo->Lines().Strings(1), "FROM parts");
  EXPECT_EQ(changes, 2);
}

TEST_F(MemoTest, TheSameTextFiresNothing) {
  memo->SetText("a\r\nb");
  memo->SetText("a\r\nb");
  // These lines join to exactly the text already held, so the third assignment is no change
  // either.
  memo->Lines().SetStrings({"a", "b"});
  EXPECT_EQ(changes, 1);
}

TEST_F(MemoTest, ReadOnlyRefusesTheUser) {
  memo->SetReadOnly(true);
  // The form is shown before typing because the constructor leaves it hidden. Read-only binds the
  // user alone, as the later SetText still works.
  form->Show();
  headless::Type(*memo, "x");
  EXPECT_EQ(memo->Text(), "");
  memo->SetText("code may");
  EXPECT_EQ(memo->Text(), "code may");
}

}  // namespace
}  // namespace vcl::test
