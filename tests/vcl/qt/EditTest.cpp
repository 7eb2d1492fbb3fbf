// Edit boxes and memos on Qt: changes by code and by typing both fire OnChange; the
// letter case and the length limit apply to typing.
#include <QLineEdit>
#include <QPlainTextEdit>

#include "QtFixture.h"
#include "vcl/StdCtrls.h"

namespace vcl::qt::test {
namespace {

// The handler is attached before a test touches the box, so changes_ also holds texts assigned
// before the form is shown. Each entry is the text as OnChange saw it.
class EditTest : public QtFixture {
 protected:
  void SetUp() override {
    QtFixture::SetUp();
    edit_ = Make<TEdit>();
    edit_->OnChange = [this](TObject*) { changes_.push_back(edit_->Text()); };
  }
  TEdit* edit_ = nullptr;
  std::vector<std::string> changes_;
};

TEST_F(EditTest, CodeAndTypingBothFireOnChangeAndSameValueFiresNothing) {
  ShowForm();
  auto* native = Native<QLineEdit>(edit_);
  edit_->SetText("x");
  edit_->SetText("x");
  EXPECT_EQ(native->text(), QStringLiteral("x"));
  ASSERT_TRUE(ClickInto(native));
  // The click may leave the caret in front of the x; end(false) puts it behind without selecting,
  // so the typed letters give xy and then xyz.
  native->end(false);
  QTest::keyClicks(native, "yz");
  EXPECT_EQ(edit_->Text(), "xyz");
  EXPECT_EQ(changes_, (std::vector<std::string>{"x", "xy", "xyz"}));
}

TEST_F(EditTest, TypingIntoAnUpperCaseBoxWithAMaxLength) {
  edit_->SetCharCase(TEditCharCase::ecUpperCase);
  edit_->SetMaxLength(10);
  ShowForm();
  auto* native = Native<QLineEdit>(edit_);
  ASSERT_TRUE(ClickInto(native));
  // Thirteen letters against a limit of ten: the last three change nothing and so fire nothing,
  // which leaves ten events.
  QTest::keyClicks(native, "abcdefghijklm");
  EXPECT_EQ(edit_->Text(), "ABCDEFGHIJ");
  EXPECT_EQ(native->text(), QStringLiteral("ABCDEFGHIJ"));
  EXPECT_EQ(changes_.size(), 10u);
}

TEST_F(EditTest, UpperCaseKeepsTheCaretWhereTheUserTypes) {
  edit_->SetCharCase(TEditCharCase::ecUpperCase);
  edit_->SetText("AC");
  ShowForm();
  auto* native = Native<QLineEdit>(edit_);
  ASSERT_TRUE(ClickInto(native));
  // The caret stands between A and C. The typed b must go in as B and leave the caret at 2;
  // replacing the text with QLineEdit::setText would send it to the end, at 3.
  native->setCursorPosition(1);
  QTest::keyClicks(native, "b");
  EXPECT_EQ(edit_->Text(), "ABC");
  EXPECT_EQ(native->cursorPosition(), 2);
}

TEST_F(EditTest, AssignedTextLongerThanTheLimitIsKeptButTypingCannotGrowIt) {
  edit_->SetMaxLength(3);
  // The limit binds typing, not assignment. QLineEdit cuts text to its own maxLength, so a native
  // limit of 3 could not show these six letters.
  edit_->SetText("abcdef");
  ShowForm();
  auto* native = Native<QLineEdit>(edit_);
  EXPECT_EQ(native->text(), QStringLiteral("abcdef"));
  ASSERT_TRUE(ClickInto(native));
  native->end(false);
  QTest::keyClicks(native, "g");
  EXPECT_EQ(edit_->Text(), "abcdef");
  // Five letters are still over the limit of 3, yet shortening must be allowed.
  QTest::keyClick(native, Qt::Key_Backspace);
  EXPECT_EQ(edit_->Text(), "abcde");
  EXPECT_EQ(native->text(), QStringLiteral("abcde"));
}

TEST_F(EditTest, ReadOnlyBoxRefusesTyping) {
  edit_->SetText("keep");
  edit_->SetReadOnly(true);
  ShowForm();
  auto* native = Native<QLineEdit>(edit_);
  ASSERT_TRUE(ClickInto(native));
  QTest::keyClicks(native, "zz");
  EXPECT_EQ(edit_->Text(), "keep");
  // The one entry comes from the assignment above; the refused keys add none.
  EXPECT_EQ(changes_, (std::vector<std::string>{"keep"}));
}

TEST_F(EditTest, MemoReportsTypedLinesAndShowsAssignedOnes) {
  auto* memo = Make<TMemo>();
  memo->SetTop(40);
  int changes = 0;
  memo->OnChange = [&](TObject*) { ++changes; };
  ShowForm();
  auto* native = Native<QPlainTextEdit>(memo);
  ASSERT_TRUE(ClickInto(native));
  QTest::keyClicks(native, "ab");
  QTest::keyClick(native, Qt::Key_Return);
  QTest::keyClicks(native, "c");
  ASSERT_EQ(memo->Lines().Count(), 2);
  EXPECT_EQ(memo->Lines().Strings(0), "ab");
  EXPECT_EQ(memo->Lines().Strings(1), "c");
  // The memo's text ends every line with CR LF, so the Return alone changed nothing.
  EXPECT_EQ(changes, 3);
  // Assigning both lines is one change, from 3 to 4. The native text joins them with a bare line
  // feed.
  memo->Lines().SetStrings({"SELECT *", "FROM parts"});
  EXPECT_EQ(native->toPlainText(), QStringLiteral("SELECT *\nFROM parts"));
  EXPECT_EQ(changes, 4);
}

// Tab into a read-only memo: it shows its caret, which the keys move, and its text stays.
TEST_F(EditTest, AFocusedReadOnlyMemoShowsItsCaretAndTheKeysMoveIt) {
  edit_->SetBounds(0, 0, 100, 21);
  auto* memo = Make<TMemo>();
  memo->SetBounds(0, 40, 200, 80);
  memo->SetReadOnly(true);
  memo->SetBorderStyle(TBorderStyle::bsNone);
  memo->Lines().SetStrings({"SELECT *", "FROM parts"});
  ShowForm();
  auto* native = Native<QPlainTextEdit>(memo);
  ASSERT_TRUE(ClickInto(Native<QLineEdit>(edit_)));
  QTest::keyClick(Native<QLineEdit>(edit_), Qt::Key_Tab);
  ASSERT_TRUE(QTest::qWaitFor([&] { return native->hasFocus(); }, 1000));
  EXPECT_TRUE(memo->Focused());
  // In a read-only QPlainTextEdit this flag is what lets the keys move the caret and keeps it
  // visible.
  EXPECT_TRUE(native->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard));
  const int before = native->textCursor().position();
  QTest::keyClick(native, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(native->textCursor().position(), native->toPlainText().size());
  // Guards against a caret that stood at the end from the start, where Ctrl+End would prove
  // nothing.
  EXPECT_NE(native->textCursor().position(), before);
  QTest::keyClicks(native, "x");
  EXPECT_EQ(memo->Text(), "SELECT *\r\nFROM parts");
  // The caret is drawn where the text cursor stands.
  EXPECT_TRUE(native->viewport()->rect().contains(native->cursorRect()));
}

}  // namespace
}  // namespace vcl::qt::test
