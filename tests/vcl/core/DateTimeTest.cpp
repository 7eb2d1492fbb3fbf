/*
 * Checks dates held as a count of days with the time of day as a fraction, from encoding and
 * decoding up to the text forms. The early tests fix the numbers, and the later ones use
 * EncodeDate and EncodeTime to state what parsing must return. Formatting and parsing by the
 * user's settings read the shared format settings, which a test changes through Use before it
 * converts anything. The ISO forms come last and keep their own fixed layout.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "FormatSettingsGuard.h"
#include "vcl/SysUtils.h"

namespace {

using vcl::EncodeDate;
using vcl::EncodeTime;

// The base fixture resets the settings before each test, so a test that doesn't call Use works
// with dd/mm/yyyy, '/' and ':'.
class DateTime : public FormatSettingsTest {};

// Day 0 is 30 December 1899, which makes 1 January 1900 day 2. A time is its share of 24 hours, so
// 06:00 is 6/24 = 0.25.
TEST_F(DateTime, SerialsCountDaysFrom18991230) {
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
  EXPECT_EQ(EncodeDate(1900, 1, 1), 2);
  EXPECT_EQ(EncodeDate(2000, 1, 1), 36526);
  EXPECT_EQ(EncodeDate(1899, 12, 29), -1);
  EXPECT_DOUBLE_EQ(EncodeTime(12, 0, 0, 0), 0.5);
  EXPECT_DOUBLE_EQ(EncodeTime(6, 0, 0, 0), 0.25);
}

TEST_F(DateTime, EncodeRejectsDaysThatDoNotExist) {
  EXPECT_NO_THROW(EncodeDate(2024, 2, 29));
  EXPECT_THROW(EncodeDate(2023, 2, 29), vcl::EConvertError);
  // 1900 divides by 4 but also by 100 and not by 400, so it has no 29 February; 2000 has one and
  // is among the dates decoded below.
  EXPECT_THROW(EncodeDate(1900, 2, 29), vcl::EConvertError);
  EXPECT_THROW(EncodeDate(2024, 13, 1), vcl::EConvertError);
  EXPECT_THROW(EncodeDate(0, 1, 1), vcl::EConvertError);
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), vcl::EConvertError);
  EXPECT_THROW(EncodeTime(0, 60, 0, 0), vcl::EConvertError);
  EXPECT_THROW(EncodeTime(0, 0, 0, 1000), vcl::EConvertError);
}

TEST_F(DateTime, DecodeGivesBackWhatWasEncoded) {
  const int dates[][3] = {{1, 1, 1},    {1752, 9, 14}, {1899, 12, 29}, {1899, 12, 30}, {1900, 3, 1},
                          {1970, 1, 1}, {2000, 2, 29}, {2024, 12, 31}, {9999, 12, 31}};
  for (const auto& d : dates) {
    // ComposeDateTime and not a plain sum, because some of these dates lie before day 0, where the
    // time must move the value away from zero. One millisecond short of a full second near
    // midnight also shows up any rounding that would spill into the next second or day.
    const vcl::TDateTime dt =
        vcl::ComposeDateTime(EncodeDate(d[0], d[1], d[2]), EncodeTime(23, 59, 58, 999));
    vcl::TDateTimeParts p;
    ASSERT_TRUE(vcl::DecodeDateTime(dt, p));
    EXPECT_EQ(p.Year, d[0]);
    EXPECT_EQ(p.Month, d[1]);
    EXPECT_EQ(p.Day, d[2]);
    EXPECT_EQ(p.Hour, 23);
    EXPECT_EQ(p.Minute, 59);
    EXPECT_EQ(p.Second, 58);
    EXPECT_EQ(p.MSec, 999);
  }
}

TEST_F(DateTime, BeforeDayZeroTheFractionIsStillTheTimeOfDay) {
  int y = 0, m = 0, d = 0, h = 0, n = 0, s = 0, ms = 0;
  vcl::DecodeDate(-1.25, y, m, d);
  vcl::DecodeTime(-1.25, h, n, s, ms);
  EXPECT_EQ(y * 10000 + m * 100 + d, 18991229);
  EXPECT_EQ(h, 6);
  EXPECT_DOUBLE_EQ(vcl::ComposeDateTime(EncodeDate(1899, 12, 29), EncodeTime(6, 0, 0, 0)), -1.25);
  // Cutting -0.75 toward zero leaves day 0, and 0.75 of 24 hours is 18:00. Rounding down would
  // wrongly land on day -1.
  vcl::DecodeDate(-0.75, y, m, d);  // day 0 at 18:00
  vcl::DecodeTime(-0.75, h, n, s, ms);
  EXPECT_EQ(y * 10000 + m * 100 + d, 18991230);
  EXPECT_EQ(h, 18);
  EXPECT_DOUBLE_EQ(vcl::DateOf(-1.25), -1);
  EXPECT_DOUBLE_EQ(vcl::TimeOf(-1.25), 0.25);
}

TEST_F(DateTime, DecodeOfAValueOutsideTheCalendarGivesZeros) {
  vcl::TDateTimeParts p;
  EXPECT_FALSE(vcl::DecodeDateTime(NAN, p));
  EXPECT_FALSE(vcl::DecodeDateTime(1e300, p));
  EXPECT_EQ(p.Year, 0);
  EXPECT_EQ(p.Month, 0);
}

TEST_F(DateTime, FormatDateTimeFillsFieldsAndSeparators) {
  // In a pattern '/' and ':' stand for the configured separators, so they come out here as '-' and
  // '.'; the '-' in "YYYY-MM-DD" is plain text.
  Use("dd/mm/yyyy", '-', '.', "hh:nn:ss", '.');
  const vcl::TDateTime dt = EncodeDate(2024, 3, 5) + EncodeTime(7, 8, 9, 10);
  EXPECT_EQ(vcl::FormatDateTime("dd/mm/yyyy hh:nn:ss.zzz", dt), "05-03-2024 07.08.09.010");
  // A single letter drops the leading zeros: 10 ms is "10" with z and "010" with zzz.
  EXPECT_EQ(vcl::FormatDateTime("d/m/yy h:n:s z", dt), "5-3-24 7.8.9 10");
  EXPECT_EQ(vcl::FormatDateTime("YYYY-MM-DD", dt), "2024-03-05");
  EXPECT_EQ(vcl::FormatDateTime("hh:mm", dt), "07.08");  // m after an hour is the minute
  // Quoted parts are copied without their quotes: 'mm' stays letters and "/" stays a slash, even
  // though the date separator is '-'.
  EXPECT_EQ(vcl::FormatDateTime("yyyy 'mm' \"/\" mm", dt), "2024 mm / 03");
}

TEST_F(DateTime, DateTimeToStrLeavesOutMidnight) {
  EXPECT_EQ(vcl::DateTimeToStr(EncodeDate(2024, 3, 5)), "05/03/2024");
  EXPECT_EQ(vcl::DateTimeToStr(EncodeDate(2024, 3, 5) + EncodeTime(13, 4, 5, 0)),
            "05/03/2024 13:04:05");
  EXPECT_EQ(vcl::TimeToStr(EncodeTime(13, 4, 5, 0)), "13:04:05");
}

TEST_F(DateTime, StrToDateReadsTheFieldsInTheShortDateOrder) {
  struct Case {
    const char* format;
    char sep;
    const char* text;
  };
  // The format decides just the order of the fields; the character between them comes from
  // DateSeparator. The number of letters is no demand on the digits, as "5.3.2024" is read under
  // dd/mm/yyyy, and blanks around the text are ignored.
  const Case cases[] = {{"dd/mm/yyyy", '/', "05/03/2024"},
                        {"mm/dd/yyyy", '/', "03/05/2024"},
                        {"yyyy/mm/dd", '-', "2024-03-05"},
                        {"dd/mm/yyyy", '.', "5.3.2024"},
                        {"d/m/yyyy", '/', " 5/3/2024 "}};
  for (const Case& c : cases) {
    Use(c.format, c.sep);
    EXPECT_EQ(vcl::StrToDate(c.text), EncodeDate(2024, 3, 5)) << c.format << " " << c.text;
  }
}

TEST_F(DateTime, TwoDigitYearsFallInAWindowAroundThisYear) {
  int thisYear = 0, m = 0, d = 0;
  vcl::DecodeDate(vcl::Date(), thisYear, m, d);
  for (int yy : {0, 24, 49, 50, 75, 99}) {
    // Adding 100 and dropping the first digit pads to two digits: 0 becomes "100" and then "00".
    const std::string text = "01/02/" + std::to_string(100 + yy).substr(1);
    int y = 0;
    vcl::DecodeDate(vcl::StrToDate(text), y, m, d);
    EXPECT_EQ(y % 100, yy) << text;
    // The bounds span exactly a hundred years, so each two-digit year has one possible answer. If
    // this year were 2024, the window would run from 1974 to 2073: 75 would be 1975 and 50 would
    // be 2050.
    EXPECT_GE(y, thisYear - 50) << text;
    EXPECT_LT(y, thisYear + 50) << text;
  }
}

TEST_F(DateTime, ADayAndMonthAloneAreInThisYear) {
  int thisYear = 0, m = 0, d = 0;
  vcl::DecodeDate(vcl::Date(), thisYear, m, d);
  EXPECT_EQ(vcl::StrToDate("05/03"), EncodeDate(thisYear, 3, 5));
}

TEST_F(DateTime, StrToDateTimeReadsAnOptionalTime) {
  const vcl::TDateTime day = EncodeDate(2024, 3, 5);
  EXPECT_EQ(vcl::StrToDateTime("05/03/2024"), day);
  EXPECT_EQ(vcl::StrToDateTime("05/03/2024 07:08:09"), day + EncodeTime(7, 8, 9, 0));
  EXPECT_EQ(vcl::StrToDateTime("05/03/2024 07:08"), day + EncodeTime(7, 8, 0, 0));
  EXPECT_EQ(vcl::StrToDateTime("07:08:09"), EncodeTime(7, 8, 9, 0));
  // The digit after the point is a fraction of a second, so ".5" is 500 ms and not 5.
  EXPECT_EQ(vcl::StrToTime("07:08:09.5"), EncodeTime(7, 8, 9, 500));
}

TEST_F(DateTime, BadTextRaisesTheClassicMessages) {
  // Returns the text of the conversion error. When nothing is thrown it returns "no error", so the
  // comparison fails with a readable value; an exception of another type leaves the lambda and
  // fails the test.
  auto message = [](auto&& fn) -> std::string {
    try {
      fn();
    } catch (const vcl::EConvertError& e) {
      return e.Message();
    }
    return "no error";
  };
  EXPECT_EQ(message([] { vcl::StrToDate("32/01/2024"); }), "'32/01/2024' is not a valid date");
  EXPECT_EQ(message([] { vcl::StrToDate("05/03/2024x"); }), "'05/03/2024x' is not a valid date");
  EXPECT_EQ(message([] { vcl::StrToTime("25:00"); }), "'25:00' is not a valid time");
  EXPECT_EQ(message([] { vcl::StrToDateTime("x"); }), "'x' is not a valid date and time");
  // An hour alone is no time, while "07:08" above is. The message quotes the whole text, though
  // just its second half is wrong.
  EXPECT_EQ(message([] { vcl::StrToDateTime("05/03/2024 7"); }),
            "'05/03/2024 7' is not a valid date and time");
}

TEST_F(DateTime, TextRoundTripsUnderSeveralSettings) {
  struct Settings {
    const char* date;
    char dateSep;
    const char* time;
    char timeSep;
  };
  // The third row has a dot between date fields and time fields alike, so the separator can't tell
  // where the date ends.
  const Settings settings[] = {{"dd/mm/yyyy", '/', "hh:nn:ss", ':'},
                               {"mm/dd/yyyy", '-', "h:n:s", ':'},
                               {"yyyy/mm/dd", '.', "hh:nn:ss", '.'}};
  // The times are whole seconds because none of the time formats above has a millisecond field; a
  // finer value would not survive the trip through text.
  const vcl::TDateTime values[] = {EncodeDate(2024, 3, 5) + EncodeTime(7, 8, 9, 0),
                                   EncodeDate(1999, 12, 31), EncodeDate(1800, 1, 2),
                                   EncodeDate(9999, 12, 31) + EncodeTime(23, 59, 59, 0)};
  for (const Settings& s : settings) {
    Use(s.date, s.dateSep, '.', s.time, s.timeSep);
    for (vcl::TDateTime v : values) {
      // 1e-9 of a day is about 0.09 ms, enough for floating-point noise but far less than a second
      // lost in the text.
      EXPECT_NEAR(vcl::StrToDateTime(vcl::DateTimeToStr(v)), v, 1e-9)
          << s.date << " " << vcl::DateTimeToStr(v);
    }
  }
}

TEST_F(DateTime, IsoFormsAreWrittenAndRead) {
  const vcl::TDateTime dt = EncodeDate(2024, 3, 5) + EncodeTime(7, 8, 9, 0);
  const vcl::TDateTime withMs = EncodeDate(2024, 3, 5) + EncodeTime(7, 8, 9, 10);
  EXPECT_EQ(vcl::DateToISO(dt), "2024-03-05");
  EXPECT_EQ(vcl::TimeToISO(dt), "07:08:09");
  EXPECT_EQ(vcl::DateTimeToISO(dt), "2024-03-05 07:08:09");
  // Milliseconds are written only when they aren't zero, always as three digits here.
  EXPECT_EQ(vcl::DateTimeToISO(withMs), "2024-03-05 07:08:09.010");

  struct Case {
    const char* text;
    vcl::TDateTime value;
  };
  // Both a blank and a T may divide date from time. Digits past the third are dropped: ".0105"
  // must give 10 ms, since 10.5 or 11 would miss the tolerance below.
  const Case good[] = {{"2024-03-05", EncodeDate(2024, 3, 5)},
                       {"07:08:09", EncodeTime(7, 8, 9, 0)},
                       {"2024-03-05 07:08:09", dt},
                       {"2024-03-05T07:08:09", dt},
                       {"2024-03-05 07:08:09.010", withMs},
                       {"2024-03-05 07:08:09.0105", withMs}};
  for (const Case& c : good) {
    // Starts at a value that no row expects, so a success that left the output unwritten would
    // fail the next check.
    vcl::TDateTime out = -1;
    ASSERT_TRUE(vcl::TryISOToDateTime(c.text, out)) << c.text;
    EXPECT_NEAR(out, c.value, 1e-9) << c.text;
  }
  // The text must match to its last character: a trailing x, a two-digit year, slashes or a point
  // without digits after it are refused.
  for (const char* bad : {"", "2024-13-01", "2024-03-05x", "24-03-05", "2024-03-05 25:00:00",
                          "2024/03/05", "2024-03-05 07:08:09."}) {
    vcl::TDateTime out = 0;
    EXPECT_FALSE(vcl::TryISOToDateTime(bad, out)) << bad;
  }
  vcl::TDateTime back = 0;
  ASSERT_TRUE(vcl::TryISOToDateTime(vcl::DateTimeToISO(withMs), back));
  EXPECT_NEAR(back, withMs, 1e-9);
}

}  // namespace
