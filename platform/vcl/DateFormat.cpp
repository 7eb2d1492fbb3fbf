// Date-time text in the user's notation: formatting with a pattern and reading back the
// fields of the short date and long time formats.
#include <cstdio>
#include <string>

#include "vcl/SysUtils.h"

namespace vcl {

namespace {

// Changes only A to Z and passes other bytes through, so field letters match without regard to the
// locale.
char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The width is a minimum: Padded(7, 2) gives "07", while Padded(12, 1) still gives "12".
std::string Padded(int v, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", width, v);
  return buf;
}

// s[i] is read before any bounds test, so i must lie inside s. Case is ignored, which makes "Mm" a
// run of two.
std::size_t RunLength(std::string_view s, std::size_t i) {
  const char c = Lower(s[i]);
  std::size_t n = 1;
  while (i + n < s.size() && Lower(s[i + n]) == c) ++n;
  return n;
}

}  // namespace

// Walks the pattern once, copying literals and replacing runs of field letters with values decoded
// up front. A serial outside the calendar raises no error here; the fields are then written from
// the cleared parts.
std::string FormatDateTime(std::string_view pattern, TDateTime dt) {
  TDateTimeParts p;
  DecodeDateTime(dt, p);
  const TFormatSettings& fs = FormatSettings();
  std::string out;
  bool afterHour = false;  // an "m" right after an hour field means minutes
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    const char lc = Lower(c);
    if (c == '"' || c == '\'') {  // quoted literal text
      const std::size_t end = pattern.find(c, i + 1);
      // A quote without a partner takes the rest of the pattern as literal text. Inside quotes,
      // field letters and separators lose their meaning.
      const std::size_t stop = end == std::string_view::npos ? pattern.size() : end;
      out.append(pattern.substr(i + 1, stop - i - 1));
      i = stop == pattern.size() ? stop : stop + 1;
      continue;
    }
    if (std::string_view("dmyhnsz").find(lc) == std::string_view::npos) {
      // In a pattern, / and : stand for the user's own separators, so "d/m" prints 5.3 when
      // DateSeparator is a dot.
      if (c == '/') {
        out += fs.DateSeparator;
      } else if (c == ':') {
        out += fs.TimeSeparator;
      } else {
        out += c;
      }
      ++i;
      continue;
    }
    const std::size_t run = RunLength(pattern, i);
    // A field takes at most two letters unless its case below changes used; letters left over
    // start a new field on the next pass.
    std::size_t used = run < 2 ? run : 2;
    const bool two = used == 2;
    switch (lc) {
      case 'y':
        used = run;
        // One or two letters print the last two digits of the year, three or more the year in
        // four: 2007 becomes "07" or "2007". The whole run is consumed either way.
        out += run <= 2 ? Padded(p.Year % 100, 2) : Padded(p.Year, 4);
        break;
      case 'm':
        out += afterHour ? Padded(p.Minute, two ? 2 : 1) : Padded(p.Month, two ? 2 : 1);
        break;
      case 'd':
        out += Padded(p.Day, two ? 2 : 1);
        break;
      case 'h':
        out += Padded(p.Hour, two ? 2 : 1);
        break;
      case 'n':
        out += Padded(p.Minute, two ? 2 : 1);
        break;
      case 's':
        out += Padded(p.Second, two ? 2 : 1);
        break;
      case 'z':
        // Two letters count as two separate one-letter fields, because used is either 3 or 1.
        used = run >= 3 ? 3 : 1;
        out += Padded(p.MSec, used == 3 ? 3 : 1);
        break;
      default:
        break;
    }
    // Separators and quoted text continue before this line, so the hour is still remembered at the
    // "mm" of "hh:mm". The next field clears it: in "hh:mm mm" the first pair gives minutes and
    // the second the month.
    afterHour = lc == 'h';
    i += used;
  }
  return out;
}

std::string DateToStr(TDateTime dt) {
  return FormatDateTime(FormatSettings().ShortDateFormat, dt);
}
std::string TimeToStr(TDateTime dt) {
  return FormatDateTime(FormatSettings().LongTimeFormat, dt);
}

std::string DateTimeToStr(TDateTime dt) {
  TDateTimeParts p;
  DecodeDateTime(dt, p);
  std::string out = DateToStr(dt);
  // Midnight is shown as the date alone. TryStrToDateTime accepts that shorter form and reads it
  // back with time zero.
  if (p.Hour != 0 || p.Minute != 0 || p.Second != 0 || p.MSec != 0) out += " " + TimeToStr(dt);
  return out;
}

// ---- Reading ------------------------------------------------------------------------

namespace {

bool IsBlank(char c) {
  // Without the cast, bytes from 0x80 up could be negative where char is signed and would pass for
  // blanks.
  return static_cast<unsigned char>(c) <= 32 && c != 0;
}

void SkipBlanks(std::string_view s, std::size_t& pos) {
  while (pos < s.size() && IsBlank(s[pos])) ++pos;
}

bool ReadNumber(std::string_view s, std::size_t& pos, int& value, int& digits) {
  value = 0;
  digits = 0;
  // Stopping after nine digits keeps value within int, at most 999999999. A tenth digit stays
  // unread, and the caller then meets it where a separator or the end should be.
  while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && digits < 9) {
    value = value * 10 + (s[pos] - '0');
    ++digits;
    ++pos;
  }
  return digits > 0;
}

int CurrentYear() {
  int y = 0, m = 0, d = 0;
  DecodeDate(Date(), y, m, d);
  return y;
}

// A two-digit year lies within the 100 years that start 50 years before this one.
int ExpandYear(int year) {
  // With 2024 as the current year the window starts at 1974: 80 becomes 1980, while 30 first
  // becomes 1930, falls before the window and moves on to 2030.
  const int windowStart = CurrentYear() - 50;
  year += windowStart / 100 * 100;
  if (year < windowStart) year += 100;
  return year;
}

// The order of day, month and year in the short date format, as "DMY", "MDY" or "YMD".
std::string FieldOrder(std::string_view format) {
  std::string order;
  for (char c : format) {
    const char u = Lower(c);
    // The first appearance of a letter fixes its place, so "yyyy-mm-dd" gives "YMD". A format that
    // lacks one of the three fields falls back to "DMY".
    const char field = u == 'd' ? 'D' : u == 'm' ? 'M' : u == 'y' ? 'Y' : 0;
    if (field != 0 && order.find(field) == std::string::npos) order += field;
  }
  return order.size() == 3 ? order : "DMY";
}

// Works on a copy of the position and stores it in pos once the date has proved valid, so a failed
// scan leaves both pos and out unchanged.
bool ScanDate(std::string_view s, std::size_t& pos, TDateTime& out) {
  const TFormatSettings& fs = FormatSettings();
  int values[3] = {0, 0, 0};
  int digits[3] = {0, 0, 0};
  int count = 0;
  std::size_t p = pos;
  SkipBlanks(s, p);
  while (count < 3) {
    if (!ReadNumber(s, p, values[count], digits[count])) return false;
    ++count;
    // A separator is stepped over only when another number must follow, so "1/2/" fails at the
    // next ReadNumber instead of passing as day and month.
    if (count == 3 || p >= s.size() || s[p] != fs.DateSeparator) break;
    ++p;
  }
  if (count < 2) return false;

  std::string order = FieldOrder(fs.ShortDateFormat);
  int year = 0, month = 0, day = 0;
  if (count == 2) {  // day and month of the current year
    // FieldOrder returns three distinct letters, so the Y is found. Removing it turns "YMD" into
    // "MD", and two numbers then fill month and day.
    order.erase(order.find('Y'), 1);
    year = CurrentYear();
  }
  for (int i = 0; i < count; ++i) {
    switch (order[static_cast<std::size_t>(i)]) {
      case 'D':
        day = values[i];
        break;
      case 'M':
        month = values[i];
        break;
      default:
        // The digit count decides, not the value: "05" is expanded to a year near the present, but
        // "0005" means year 5.
        year = digits[i] <= 2 ? ExpandYear(values[i]) : values[i];
        break;
    }
  }
  if (!TryEncodeDate(year, month, day, out)) return false;
  pos = p;
  return true;
}

// Hours and minutes, optional seconds and an optional fraction of a second.
bool ScanTime(std::string_view s, std::size_t& pos, TDateTime& out) {
  const TFormatSettings& fs = FormatSettings();
  // As in ScanDate, pos moves only on success. A lone number is refused, so "12" is not a time.
  std::size_t p = pos;
  SkipBlanks(s, p);
  int fields[3] = {0, 0, 0};
  int digits = 0;
  int count = 0;
  while (count < 3) {
    if (!ReadNumber(s, p, fields[count], digits)) return false;
    ++count;
    if (count == 3 || p >= s.size() || s[p] != fs.TimeSeparator) break;
    ++p;
  }
  if (count < 2) return false;
  int ms = 0;
  // A dot is accepted beside the user's decimal separator, but a fraction may follow only the
  // seconds.
  if (count == 3 && p < s.size() && (s[p] == fs.DecimalSeparator || s[p] == '.')) {
    ++p;
    int n = 0;
    while (p < s.size() && s[p] >= '0' && s[p] <= '9') {
      // Digits past the third are consumed without being used, so ".1239" gives 123 ms and does
      // not round.
      if (n < 3) ms = ms * 10 + (s[p] - '0');
      ++n;
      ++p;
    }
    if (n == 0) return false;
    // Scales short fractions to milliseconds: ".5" leaves ms at 5 with n at 1, and two
    // multiplications make it 500.
    for (int i = n; i < 3; ++i) ms *= 10;
  }
  if (!TryEncodeTime(fields[0], fields[1], fields[2], ms, out)) return false;
  pos = p;
  return true;
}

// pos is passed by value, so looking past trailing blanks does not move the caller's position.
bool AtEnd(std::string_view s, std::size_t pos) {
  SkipBlanks(s, pos);
  return pos == s.size();
}

bool TryStrToDate(std::string_view s, TDateTime& out) {
  std::size_t pos = 0;
  return ScanDate(s, pos, out) && AtEnd(s, pos);
}

bool TryStrToTime(std::string_view s, TDateTime& out) {
  std::size_t pos = 0;
  return ScanTime(s, pos, out) && AtEnd(s, pos);
}

}  // namespace

bool TryStrToDateTime(std::string_view s, TDateTime& out) {
  std::size_t pos = 0;
  TDateTime date = 0;
  // Text that does not start with a valid date is tried from its beginning as a time alone, in
  // which case out holds just the day fraction.
  if (!ScanDate(s, pos, date)) return TryStrToTime(s, out);
  if (AtEnd(s, pos)) {
    out = date;
    return true;
  }
  // ScanDate stops right after its last digit, so a blank must stand there before the time;
  // ScanTime then skips it.
  if (pos >= s.size() || !IsBlank(s[pos])) return false;
  TDateTime time = 0;
  if (!ScanTime(s, pos, time) || !AtEnd(s, pos)) return false;
  out = ComposeDateTime(date, time);
  return true;
}

// The throwing form of TryStrToDate; the message carries the rejected text. Blanks around the date
// are accepted, other trailing text is not.
TDateTime StrToDate(std::string_view s) {
  TDateTime dt = 0;
  if (!TryStrToDate(s, dt)) throw EConvertError(FormatMessage(msg::InvalidDate, {s}));
  return dt;
}

TDateTime StrToTime(std::string_view s) {
  TDateTime dt = 0;
  if (!TryStrToTime(s, dt)) throw EConvertError(FormatMessage(msg::InvalidTime, {s}));
  return dt;
}

TDateTime StrToDateTime(std::string_view s) {
  TDateTime dt = 0;
  if (!TryStrToDateTime(s, dt)) throw EConvertError(FormatMessage(msg::InvalidDateTime, {s}));
  return dt;
}

}  // namespace vcl
