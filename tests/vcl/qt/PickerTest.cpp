// The date/time picker on Qt: one control (a check box and a date or time editor) that
// fires OnChange only for a user's change, its check box included.
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTimeEdit>

#include "QtFixture.h"
#include "vcl/ComCtrls.h"

namespace vcl::qt::test {
namespace {

// Drives the picker both from code and with mouse and keys, and counts OnChange calls in changes_
// to tell the two apart. SetUp leaves an unticked picker on 28 February 2024 at 10:30, a leap
// year, so one step up gives the 29th and still stays in the month. Check and Editor need the
// native widget and so come after ShowForm; they search again on every call because a change of
// kind replaces the editor. Key tests first give the editor the focus through FocusEditor,
// ClickAfter or Tab.
class PickerTest : public QtFixture {
 protected:
  void SetUp() override {
    QtFixture::SetUp();
    // Fixing the format fixes the character places the tests click on: day at 0 to 1, month at 3
    // to 4, year at 6 to 9.
    FormatSettings().ShortDateFormat = "dd/mm/yyyy";
    FormatSettings().DateSeparator = '/';
    picker_ = Make<TDateTimePicker>();
    picker_->SetShowCheckbox(true);
    picker_->SetChecked(false);
    picker_->SetDateTime(EncodeDate(2024, 2, 28) + EncodeTime(10, 30, 0, 0));
    picker_->OnChange = [this](TObject*) { ++changes_; };
  }
  QCheckBox* Check() const { return NativeWidget(picker_)->findChild<QCheckBox*>(); }
  // Searches for the common base class, so it finds the editor of either kind.
  QDateTimeEdit* Editor() const { return NativeWidget(picker_)->findChild<QDateTimeEdit*>(); }
  void FocusEditor() {
    Editor()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Editor()->hasFocus(); }, 1000));
  }

  // Clicks into the shown text just after its first Chars characters, as a person clicks
  // into a part of the date.
  void ClickAfter(int chars) {
    QLineEdit* line = Editor()->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    const QString text = line->text();
    // Three pixels past the measured text lands inside the next character. With 28/02/2024 and
    // chars = 4 the click falls on the second digit of the month.
    const int x = line->fontMetrics().horizontalAdvance(text.left(chars)) + 3;
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(x, line->height() / 2));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Editor()->hasFocus(); }, 1000));
  }

  TDateTimePicker* picker_ = nullptr;
  int changes_ = 0;
};

TEST_F(PickerTest, ValueAndCheckBoxFromCodeShowButFireNothing) {
  ShowForm();
  picker_->SetDate(EncodeDate(2023, 12, 31));
  EXPECT_EQ(Editor()->date(), QDate(2023, 12, 31));
  picker_->SetChecked(true);
  EXPECT_TRUE(Check()->isChecked());
  EXPECT_EQ(changes_, 0);
  // Months are mm in the format setting but MM in Qt, where mm would mean minutes.
  EXPECT_EQ(Editor()->displayFormat(), QStringLiteral("dd/MM/yyyy"));
}

TEST_F(PickerTest, TickingTheCheckBoxByMouseFiresOnChangeAndFocusesThePicker) {
  ShowForm();
  // Six pixels from the left hits the box itself; the middle of the widget could miss it.
  QTest::mouseClick(Check(), Qt::LeftButton, {}, QPoint(6, Check()->height() / 2));
  EXPECT_TRUE(picker_->Checked());
  EXPECT_EQ(changes_, 1);
  // Focus may arrive only once events are processed, so the test waits for it.
  EXPECT_TRUE(QTest::qWaitFor([this] { return picker_->Focused(); }, 1000));
  QTest::mouseClick(Check(), Qt::LeftButton, {}, QPoint(6, Check()->height() / 2));
  EXPECT_FALSE(picker_->Checked());
  EXPECT_EQ(changes_, 2);
}

TEST_F(PickerTest, EditingTheDateKeepsTheTimeOfDayAndFiresOnChange) {
  picker_->SetChecked(true);
  ShowForm();
  FocusEditor();
  // The day is the first section: Up moves to the next day.
  QTest::keyClick(Editor(), Qt::Key_Up);
  EXPECT_EQ(changes_, 1);
  // 10:30 is 0.4375 of a day, and that fraction must survive the change of the whole-day part.
  EXPECT_DOUBLE_EQ(picker_->DateTime(), EncodeDate(2024, 2, 29) + EncodeTime(10, 30, 0, 0));
  EXPECT_TRUE(picker_->Checked());
}

TEST_F(PickerTest, EditingAnUntickedPickerTicksIt) {
  ShowForm();
  FocusEditor();
  QTest::keyClick(Editor(), Qt::Key_Up);
  EXPECT_TRUE(picker_->Checked());
  EXPECT_TRUE(Check()->isChecked());
  EXPECT_DOUBLE_EQ(picker_->Date(), EncodeDate(2024, 2, 29));
  // One call is for the tick and one for the new date.
  EXPECT_EQ(changes_, 2);
}

TEST_F(PickerTest, SpaceBarTicksAndUnticks) {
  ShowForm();
  FocusEditor();
  QTest::keyClick(Editor(), Qt::Key_Space);
  EXPECT_TRUE(picker_->Checked());
  QTest::keyClick(Editor(), Qt::Key_Space);
  EXPECT_FALSE(picker_->Checked());
  EXPECT_EQ(changes_, 2);
}

// Digits typed edit the part under the caret and hand on to the next part once it is full,
// as a date box does; every change is the user's.
TEST_F(PickerTest, TypedDigitsEditThePartUnderTheCaretAndMoveOn) {
  struct TCase {
    const char* name;
    int clickAfter;  // characters before the click; -1: reached by the Tab key instead
    const char* typed;
    int year, month, day;
  };
  // A part hands on as soon as no further digit fits. In "412" no day starts with 4 and has two
  // digits, so the day is 4 at once and 12 goes to the month. "3102" asks for 31 February and has
  // to settle on the 29th, the last day in 2024. Parts not typed keep their value, as in "7",
  // which changes only the month.
  const TCase cases[] = {
      {"day clicked into", 1, "20", 2024, 2, 20},
      {"every part, from Tab", -1, "01032001", 2001, 3, 1},
      {"day and month", 0, "3112", 2024, 12, 31},
      {"a day that cannot take a second digit", 0, "412", 2024, 12, 4},
      {"month clicked into", 4, "7", 2024, 7, 28},
      {"month, then the year", 3, "062025", 2025, 6, 28},
      {"a day beyond the month's last", 0, "3102", 2024, 2, 29},
      {"year clicked into", 8, "1999", 1999, 2, 28},
  };
  ShowForm();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one picker, so each starts again from the same value, unticked and with the
    // count at zero.
    picker_->SetDateTime(EncodeDate(2024, 2, 28) + EncodeTime(10, 30, 0, 0));
    picker_->SetChecked(false);
    changes_ = 0;
    if (c.clickAfter < 0) {
      // Focus is dropped in the form and in the native editor alike, so that Tab enters the picker
      // afresh and not at the caret left by the previous row.
      form_->SetActiveControl(nullptr);
      Editor()->clearFocus();
      QTest::keyClick(NativeWidget(form_), Qt::Key_Tab);
      ASSERT_TRUE(QTest::qWaitFor([this] { return Editor()->hasFocus(); }, 1000));
    } else {
      ClickAfter(c.clickAfter);
    }
    QTest::keyClicks(Editor(), QString::fromLatin1(c.typed));
    EXPECT_EQ(Editor()->date(), QDate(c.year, c.month, c.day));
    EXPECT_DOUBLE_EQ(picker_->DateTime(),
                     EncodeDate(c.year, c.month, c.day) + EncodeTime(10, 30, 0, 0));
    EXPECT_TRUE(picker_->Checked());  // typing a date is choosing a value
    // The number of calls varies with the digits typed, so only a lower bound is checked.
    EXPECT_GE(changes_, 1);
  }
}

TEST_F(PickerTest, TypedDigitsSetTheTimeOfATimePicker) {
  picker_->SetKind(TDateTimeKind::dtkTime);
  FormatSettings().LongTimeFormat = "hh:nn:ss";
  ShowForm();
  ClickAfter(0);
  // 07 fills the hour and the caret moves on, 45 fills the minutes, and the seconds stay 0 from
  // the starting value.
  QTest::keyClicks(Editor(), QStringLiteral("0745"));
  EXPECT_EQ(Editor()->time(), QTime(7, 45, 0));
  EXPECT_DOUBLE_EQ(picker_->DateTime(), EncodeDate(2024, 2, 28) + EncodeTime(7, 45, 0, 0));
  EXPECT_TRUE(picker_->Checked());
  EXPECT_GE(changes_, 2);  // the tick and the value
}

TEST_F(PickerTest, TimeKindEditsOnlyTheTime) {
  picker_->SetKind(TDateTimeKind::dtkTime);
  picker_->SetChecked(true);
  FormatSettings().LongTimeFormat = "hh:nn:ss";
  ShowForm();
  ASSERT_NE(qobject_cast<QTimeEdit*>(Editor()), nullptr);
  // Minutes are nn in the format setting and mm in Qt; HH is Qt's 24-hour form.
  EXPECT_EQ(Editor()->displayFormat(), QStringLiteral("HH:mm:ss"));
  FocusEditor();
  QTest::keyClick(Editor(), Qt::Key_Up);  // the hour
  EXPECT_DOUBLE_EQ(picker_->DateTime(), EncodeDate(2024, 2, 28) + EncodeTime(11, 30, 0, 0));
  // The picker was ticked beforehand, so only the value changes and one call is due.
  EXPECT_EQ(changes_, 1);
}

TEST_F(PickerTest, ChangingTheKindAfterTheWidgetExistsSwapsTheEditor) {
  ShowForm();
  ASSERT_NE(qobject_cast<QDateEdit*>(Editor()), nullptr);
  picker_->SetKind(TDateTimeKind::dtkTime);
  ASSERT_NE(qobject_cast<QTimeEdit*>(Editor()), nullptr);
  EXPECT_EQ(Editor()->time(), QTime(10, 30, 0));
  // The swap comes from code, so it must not be reported as a user's change.
  EXPECT_EQ(changes_, 0);
}

TEST_F(PickerTest, AHandlerThatChangesTheKindWhileTheUserEditsIsSafe) {
  picker_->SetChecked(true);
  picker_->OnChange = [this](TObject*) {
    ++changes_;
    // This replaces the editor while that same editor is still handling the key press.
    picker_->SetKind(TDateTimeKind::dtkTime);
  };
  ShowForm();
  FocusEditor();
  QTest::keyClick(Editor(), Qt::Key_Up);
  EXPECT_EQ(changes_, 1);
  // Runs deletions that were put off, so the checks below see the state after the replaced editor
  // is gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_NE(qobject_cast<QTimeEdit*>(Editor()), nullptr);
  // Up changed the day, not the time, so the new editor still shows 10:30.
  EXPECT_EQ(Editor()->time(), QTime(10, 30, 0));
}

}  // namespace
}  // namespace vcl::qt::test
