// Date/time pickers: one value, its date or time part edited; only a user's change
// (the check box included) is reported.
#include "UiFixture.h"
#include "vcl/ComCtrls.h"

namespace vcl::test {
namespace {

// These tests check how a picker merges edits into its single date/time value and when it raises
// OnChange. The value counts days, with the date in the whole part and the time in the fraction,
// so changing one part must preserve the other. Setters called from code are silent; the headless
// helpers play the user, whose real changes are counted. The last test covers CombineDateTime
// alone, including negative days.
class DateTimePickerTest : public UiTest {
 protected:
  DateTimePickerTest() {
    picker = Make<TDateTimePicker>();
    picker->OnChange = [this](TObject*) { ++changes; };
    picker->SetShowCheckbox(true);
    form->Show();
  }
  TDateTimePicker* picker;
  int changes = 0;
};

TEST_F(DateTimePickerTest, StartsWithTheTimeOfItsCreation) {
  const TDateTime before = Now();
  TDateTimePicker p(nullptr);
  // One day is 86400 seconds, so 1.0 / 86400 allows a second of slack for rounding on either side.
  EXPECT_GE(p.DateTime(), before - 1.0 / 86400);
  EXPECT_LE(p.DateTime(), Now() + 1.0 / 86400);
}

TEST_F(DateTimePickerTest, DateAndTimeSettersKeepTheOtherPart) {
  picker->SetDateTime(EncodeDate(2020, 5, 17) + EncodeTime(10, 30, 0, 0));
  // The 23:00 passed along is dropped, and the 10:30 already held stays.
  picker->SetDate(EncodeDate(2021, 1, 2) + EncodeTime(23, 0, 0, 0));
  EXPECT_DOUBLE_EQ(picker->DateTime(), EncodeDate(2021, 1, 2) + EncodeTime(10, 30, 0, 0));
  picker->SetTime(EncodeTime(8, 15, 0, 0));
  EXPECT_DOUBLE_EQ(picker->DateTime(), EncodeDate(2021, 1, 2) + EncodeTime(8, 15, 0, 0));
  EXPECT_DOUBLE_EQ(picker->Date(), EncodeDate(2021, 1, 2));
  // Taking the fraction out of a value in the tens of thousands loses some low digits, so the time
  // is compared with a tolerance rather than exactly.
  EXPECT_NEAR(picker->Time(), EncodeTime(8, 15, 0, 0), 1e-9);
}

TEST_F(DateTimePickerTest, ChangesFromCodeFireNothing) {
  picker->SetDateTime(EncodeDate(2020, 1, 1));
  picker->SetChecked(false);
  picker->SetChecked(true);
  EXPECT_EQ(changes, 0);
}

TEST_F(DateTimePickerTest, TheUsersDateChangeKeepsTheTimeHeldAndIsReported) {
  picker->SetDateTime(EncodeDate(2020, 5, 17) + EncodeTime(10, 30, 0, 0));
  headless::EditPicker(*picker, EncodeDate(2020, 6, 1));
  EXPECT_DOUBLE_EQ(picker->DateTime(), EncodeDate(2020, 6, 1) + EncodeTime(10, 30, 0, 0));
  EXPECT_EQ(changes, 1);
}

TEST_F(DateTimePickerTest, ATimePickerTakesOnlyTheTimeFromTheUser) {
  picker->SetKind(TDateTimeKind::dtkTime);
  picker->SetDateTime(EncodeDate(2020, 5, 17) + EncodeTime(10, 30, 0, 0));
  // A time picker ignores the day in the edited value: 1999 is discarded and 17 May 2020 stays,
  // with only 12:00 taken over.
  headless::EditPicker(*picker, EncodeDate(1999, 1, 1) + EncodeTime(12, 0, 0, 0));
  EXPECT_DOUBLE_EQ(picker->DateTime(), EncodeDate(2020, 5, 17) + EncodeTime(12, 0, 0, 0));
  EXPECT_EQ(changes, 1);
}

TEST_F(DateTimePickerTest, TheUsersCheckBoxIsReportedOncePerChange) {
  picker->SetChecked(false);
  headless::TickPicker(*picker, true);
  // The second tick finds the box already checked and must not be counted. The SetChecked call
  // above came from code, so it is not counted either.
  headless::TickPicker(*picker, true);
  EXPECT_TRUE(picker->Checked());
  EXPECT_EQ(changes, 1);
}

TEST_F(DateTimePickerTest, AnUnchangedValueFromTheUserIsNotReported) {
  picker->SetDateTime(EncodeDate(2020, 5, 17));
  headless::EditPicker(*picker, EncodeDate(2020, 5, 17));
  EXPECT_EQ(changes, 0);
}

TEST(CombineDateTimeTest, DaysBeforeTheEpochKeepAPositiveTimeFraction) {
  // 1899-12-29 06:00 is -1.25 in the classic encoding.
  EXPECT_DOUBLE_EQ(CombineDateTime(-1.0, 0.25), -1.25);
  // Each argument gives only its own part. For -1.75 the day is -1 and the new half day is taken
  // away from it, giving -1.5; for 2.9 and 1.5, the day 2 and the fraction 0.5 make 2.5.
  EXPECT_DOUBLE_EQ(CombineDateTime(-1.75, 0.5), -1.5);
  EXPECT_DOUBLE_EQ(CombineDateTime(2.9, 1.5), 2.5);
}

}  // namespace
}  // namespace vcl::test
