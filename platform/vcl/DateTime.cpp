// Date-time serials: encoding, decoding, the clock and the ISO 8601 storage forms.
//
// A TDateTime counts days since 1899-12-30; its fraction is the time of day. Before day 0
// the fraction still counts forward from midnight (-1.25 is 1899-12-29 06:00), so the day is
// the value truncated towards zero and the time is the absolute fraction.
#include <cmath>
#include <cstdio>
#include <ctime>

#include "vcl/SysUtils.h"

namespace vcl {

namespace {

constexpr std::int64_t kMsPerDay = 86400000;
// 1970-01-01 as a serial; civil day numbers below count from that day.
constexpr std::int64_t kUnixEpochSerial = 25569;
// Just outside 0001-01-01 00:00 and 9999-12-31 24:00, the range the calendar accepts (days
// before day 0 run from their serial towards zero, so 0001-01-01 covers -693593 .. -693594).
constexpr double kMinSerial = -693594.0;
constexpr double kMaxSerial = 2958466.0;

// Returns the days from 1970-01-01 to a civil date. The year is taken to start on 1 March, so the
// leap day falls at its end and month offsets need no leap test. For 1970-01-01, y becomes 1969,
// era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 gives 0.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2 ? 1 : 0;
  // Division truncates towards zero, so negative years are shifted by 399 first to get the floor;
  // yoe then stays within 0..399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // From March on, month lengths repeat in five-month runs of 153 days, which (153 * n + 2) / 5
  // sums up: 0 for March, 31 for April, 61 for May.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, working through the same 400-year eras and March-based years.
void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // The corrections take out the leap days so that a plain division by 365 finds the year. The
  // last term matters only on the final day of an era: for doe 146096 it gives 145999 / 365 = 399,
  // where 146000 would give 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const auto d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const auto m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February close the March-based year, so they belong to the next civil year.
  year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0));
  month = m;
  day = d;
}

bool IsLeapYear(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

std::string TwoDigits(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

}  // namespace

// The parts are reset before the range test, so on failure the caller finds a default
// TDateTimeParts and no leftovers. NaN and infinities fail too.
bool DecodeDateTime(TDateTime dt, TDateTimeParts& parts) {
  parts = TDateTimeParts{};
  if (!std::isfinite(dt) || dt <= kMinSerial || dt >= kMaxSerial) return false;
  // The whole value is rounded to milliseconds before it is split, so a carry reaches the day:
  // 0.999999999 becomes 86400000 ms, which is day 1 at 00:00 and not day 0 at 24:00.
  const auto total = static_cast<std::int64_t>(std::llround(dt * static_cast<double>(kMsPerDay)));
  const std::int64_t dayNumber = total / kMsPerDay;  // truncates towards zero
  std::int64_t ms = total % kMsPerDay;
  // The remainder has the sign of the total. For -1.25 the total is -108000000, the day -1 and the
  // remainder -21600000, which is 06:00 once made positive.
  if (ms < 0) ms = -ms;
  CivilFromDays(dayNumber - kUnixEpochSerial, parts.Year, parts.Month, parts.Day);
  parts.Hour = static_cast<int>(ms / 3600000);
  parts.Minute = static_cast<int>(ms / 60000 % 60);
  parts.Second = static_cast<int>(ms / 1000 % 60);
  parts.MSec = static_cast<int>(ms % 1000);
  return true;
}

bool TryEncodeDate(int year, int month, int day, TDateTime& out) {
  // The month is tested before DaysInMonth uses it as an array index, so this order must stay. The
  // output is left alone on failure.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month))
    return false;
  out = static_cast<TDateTime>(
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
      kUnixEpochSerial);
  return true;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& out) {
  if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999)
    return false;
  const std::int64_t ms = ((hour * 60 + min) * 60 + sec) * std::int64_t{1000} + msec;
  // At most 86399999 ms get here, so the result stays below 1 and never spills into the next day;
  // 06:00 gives 0.25.
  out = static_cast<double>(ms) / static_cast<double>(kMsPerDay);
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime dt = 0;
  if (!TryEncodeDate(year, month, day, dt)) throw EConvertError(Text(msg::DateEncodeError));
  return dt;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
  TDateTime dt = 0;
  if (!TryEncodeTime(hour, min, sec, msec, dt))
    throw EConvertError(Text(msg::TimeEncodeError));
  return dt;
}

void DecodeDate(TDateTime dt, int& year, int& month, int& day) {
  TDateTimeParts p;
  // The result is ignored on purpose of the signature: a value out of range yields the default
  // parts, without an exception.
  DecodeDateTime(dt, p);
  year = p.Year;
  month = p.Month;
  day = p.Day;
}

void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec) {
  TDateTimeParts p;
  DecodeDateTime(dt, p);
  hour = p.Hour;
  min = p.Minute;
  sec = p.Second;
  msec = p.MSec;
}

// Joins the day of one value with the time of the other. Before day 0 the fraction must be
// subtracted: day -1 at 06:00 is -1.25, while adding would give -0.75, which is day 0 at 18:00.
TDateTime ComposeDateTime(TDateTime date, TDateTime time) {
  const double day = std::trunc(date);
  const double frac = std::fabs(time - std::trunc(time));
  return day < 0 ? day - frac : day + frac;
}

TDateTime DateOf(TDateTime dt) {
  TDateTimeParts p;
  // Decoding lets DateOf see the same rounding as DecodeDateTime, so a value a hair before
  // midnight gives the next day. Only values that cannot be decoded are simply truncated.
  if (!DecodeDateTime(dt, p)) return std::trunc(dt);
  TDateTime day = 0;
  TryEncodeDate(p.Year, p.Month, p.Day, day);
  return day;
}

// The result is a fraction from 0 up to but not including 1, also for serials before day 0; a
// value that cannot be decoded gives 0.
TDateTime TimeOf(TDateTime dt) {
  TDateTimeParts p;
  if (!DecodeDateTime(dt, p)) return 0;
  TDateTime time = 0;
  TryEncodeTime(p.Hour, p.Minute, p.Second, p.MSec, time);
  return time;
}

TDateTime Now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm local{};
  localtime_r(&ts.tv_sec, &local);
  TDateTime date = 0;
  TDateTime time = 0;
  TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, date);
  // A leap second shows as second 60; fold it into 59.
  TryEncodeTime(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec,
                static_cast<int>(ts.tv_nsec / 1000000), time);
  // Plain addition is enough for a day number that is not negative; earlier dates need
  // ComposeDateTime.
  return date + time;
}

TDateTime Date() {
  return DateOf(Now());
}
TDateTime Time() {
  return TimeOf(Now());
}

// ---- ISO 8601 ---------------------------------------------------------------------------

std::string DateToISO(TDateTime dt) {
  TDateTimeParts p;
  DecodeDateTime(dt, p);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", p.Year, p.Month, p.Day);
  return buf;
}

std::string TimeToISO(TDateTime dt) {
  TDateTimeParts p;
  DecodeDateTime(dt, p);
  return TwoDigits(p.Hour) + ":" + TwoDigits(p.Minute) + ":" + TwoDigits(p.Second);
}

std::string DateTimeToISO(TDateTime dt) {
  TDateTimeParts p;
  DecodeDateTime(dt, p);
  std::string out = DateToISO(dt) + " " + TimeToISO(dt);
  // TimeToISO stops at seconds, so milliseconds are appended here, and only when there are some.
  if (p.MSec != 0) {
    char buf[8];
    std::snprintf(buf, sizeof buf, ".%03d", p.MSec);
    out += buf;
  }
  return out;
}

namespace {

// Reads exactly `width` digits at pos.
bool ReadFixed(std::string_view s, std::size_t& pos, std::size_t width, int& out) {
  // The position and the output change only when all digits were read.
  if (pos + width > s.size()) return false;
  int v = 0;
  for (std::size_t i = 0; i < width; ++i) {
    const char c = s[pos + i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  pos += width;
  out = v;
  return true;
}

bool ReadISODate(std::string_view s, std::size_t& pos, TDateTime& out) {
  int y = 0, m = 0, d = 0;
  // The bounds test must come before s[pos++]. A failure may leave pos advanced, so callers give
  // up instead of trying again from there.
  if (!ReadFixed(s, pos, 4, y) || pos >= s.size() || s[pos++] != '-') return false;
  if (!ReadFixed(s, pos, 2, m) || pos >= s.size() || s[pos++] != '-') return false;
  if (!ReadFixed(s, pos, 2, d)) return false;
  return TryEncodeDate(y, m, d, out);
}

// HH:MM, HH:MM:SS or HH:MM:SS.f (fraction digits beyond milliseconds are dropped).
bool ReadISOTime(std::string_view s, std::size_t& pos, TDateTime& out) {
  int h = 0, n = 0, sec = 0, ms = 0;
  if (!ReadFixed(s, pos, 2, h) || pos >= s.size() || s[pos++] != ':') return false;
  if (!ReadFixed(s, pos, 2, n)) return false;
  if (pos < s.size() && s[pos] == ':') {
    ++pos;
    if (!ReadFixed(s, pos, 2, sec)) return false;
    if (pos < s.size() && s[pos] == '.') {
      ++pos;
      int digits = 0;
      while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
        // Digits past the third are consumed but not added to ms; the loop below fills up short
        // fractions. Thus .5 gives 500 and .1239 gives 123.
        if (digits < 3) ms = ms * 10 + (s[pos] - '0');
        ++digits;
        ++pos;
      }
      if (digits == 0) return false;
      for (int i = digits; i < 3; ++i) ms *= 10;
    }
  }
  return TryEncodeTime(h, n, sec, ms, out);
}

}  // namespace

bool TryISOToDateTime(std::string_view s, TDateTime& out) {
  std::size_t pos = 0;
  TDateTime date = 0;
  TDateTime time = 0;
  // A colon in third place can only be a time, as a date has a year digit there. The result is
  // then a bare fraction on day 0.
  if (s.size() >= 3 && s[2] == ':') {
    if (!ReadISOTime(s, pos, time) || pos != s.size()) return false;
    out = time;
    return true;
  }
  if (!ReadISODate(s, pos, date)) return false;
  if (pos < s.size()) {
    if (s[pos] != ' ' && s[pos] != 'T') return false;
    ++pos;
    // Anything left after the time, such as a zone suffix, makes the whole text invalid.
    if (!ReadISOTime(s, pos, time) || pos != s.size()) return false;
  }
  out = ComposeDateTime(date, time);
  return true;
}

}  // namespace vcl
