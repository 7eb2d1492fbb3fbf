#pragma once
// Exceptions, message formatting, text helpers, number and date conversions and the
// format settings: the basic services every other layer builds on.
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>

#include <Quaerix/VclExport.h>
#include "vcl/Texts.h"

namespace vcl {

// ---- Exceptions -------------------------------------------------------------------------
// Every error of the component library carries its message text; what() returns it.
class QUAERIX_VCL_EXPORT Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const { return message_; }
  void SetMessage(std::string m) { message_ = std::move(m); }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// conversions, Assign
class QUAERIX_VCL_EXPORT EConvertError : public Exception {
  using Exception::Exception;
};
// list index errors
class QUAERIX_VCL_EXPORT EListError : public Exception {
  using Exception::Exception;
};
class QUAERIX_VCL_EXPORT EStringListError : public EListError {
  using EListError::EListError;
};
class QUAERIX_VCL_EXPORT EStreamError : public Exception {
  using Exception::Exception;
};
class QUAERIX_VCL_EXPORT EFCreateError : public EStreamError {
  using EStreamError::EStreamError;
};
class QUAERIX_VCL_EXPORT EFOpenError : public EStreamError {
  using EStreamError::EStreamError;
};
class QUAERIX_VCL_EXPORT EReadError : public EStreamError {
  using EStreamError::EStreamError;
};
class QUAERIX_VCL_EXPORT EWriteError : public EStreamError {
  using EStreamError::EStreamError;
};
class QUAERIX_VCL_EXPORT EVariantError : public Exception {
  using Exception::Exception;
};
class QUAERIX_VCL_EXPORT EVariantTypeCastError : public EVariantError {
  using EVariantError::EVariantError;
};
// e.g. no parent window
class QUAERIX_VCL_EXPORT EInvalidOperation : public Exception {
  using Exception::Exception;
};
class QUAERIX_VCL_EXPORT EResNotFound : public Exception {
  using Exception::Exception;
};
// duplicate names...
class QUAERIX_VCL_EXPORT EComponentError : public Exception {
  using Exception::Exception;
};

// The component library's messages: keys of the catalogues (lang/*.lang, component "vcl"),
// given in the language of the moment by Text and FormatMessage (vcl/Texts.h).
namespace msg {
using namespace ::txt::vcl;
}  // namespace msg

// Fills a message pattern: each "%s" or "%d" takes the next argument, in order, as plain
// text; "%%" gives "%". Arguments are never read as patterns themselves, so outside text
// can be passed safely. Missing arguments leave the placeholder empty.
QUAERIX_VCL_EXPORT std::string FormatMessage(std::string_view pattern,
                                             std::initializer_list<std::string_view> args);
// Convenience for numbers in messages.
QUAERIX_VCL_EXPORT std::string FormatMessage(std::string_view pattern, std::int64_t number);

// ---- Text ---------------------------------------------------------------------------------
// Letter-case-insensitive comparison of names (ASCII letters; other bytes compare as they are).
// The one helper used everywhere a name is compared without regard to case.
QUAERIX_VCL_EXPORT bool SameText(std::string_view a, std::string_view b);
// <0, 0, >0 like strcmp, ignoring ASCII letter case.
QUAERIX_VCL_EXPORT int CompareText(std::string_view a, std::string_view b);
QUAERIX_VCL_EXPORT std::string UpperCase(std::string_view s);  // ASCII letters only
QUAERIX_VCL_EXPORT std::string LowerCase(std::string_view s);
// Removes characters with codes <= 32 at both ends.
QUAERIX_VCL_EXPORT std::string Trim(std::string_view s);
// Replaces every occurrence of one character by another.
QUAERIX_VCL_EXPORT std::string ReplaceChar(std::string_view s, char from, char to);

// ---- Numbers --------------------------------------------------------------------------
QUAERIX_VCL_EXPORT std::string IntToStr(std::int64_t v);
// Decimal integer (optional sign, optional blanks around it); "$FF" hexadecimal is accepted
// as well. Throws EConvertError with msg::InvalidInteger on anything else or on overflow.
QUAERIX_VCL_EXPORT std::int32_t StrToInt(std::string_view s);
QUAERIX_VCL_EXPORT std::int64_t StrToInt64(std::string_view s);
QUAERIX_VCL_EXPORT bool TryStrToInt(std::string_view s, std::int32_t& out);
QUAERIX_VCL_EXPORT bool TryStrToInt64(std::string_view s, std::int64_t& out);
// General format, up to 15 significant digits, the format settings' decimal separator,
// no thousands separators; exponent form ("1.5E20") only where fixed form would not fit.
QUAERIX_VCL_EXPORT std::string FloatToStr(double v);
// Accepts the format settings' decimal separator and an optional exponent. Throws
// EConvertError with msg::InvalidFloat otherwise.
QUAERIX_VCL_EXPORT double StrToFloat(std::string_view s);
QUAERIX_VCL_EXPORT bool TryStrToFloat(std::string_view s, double& out);

// ---- Dates and times ------------------------------------------------------------------
// A date-time is a day count since 1899-12-30 with the time of day as fraction.
using TDateTime = double;

// Both throw EConvertError.
QUAERIX_VCL_EXPORT TDateTime EncodeDate(int year, int month, int day);
QUAERIX_VCL_EXPORT TDateTime EncodeTime(int hour, int min, int sec, int msec);
QUAERIX_VCL_EXPORT bool TryEncodeDate(int year, int month, int day, TDateTime& out);
QUAERIX_VCL_EXPORT bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& out);
QUAERIX_VCL_EXPORT void DecodeDate(TDateTime dt, int& year, int& month, int& day);
// Every calendar field at once; the day and the time are rounded together to the
// millisecond, so 23:59:59.9996 becomes midnight of the next day. False, with every field 0,
// outside 0001-01-01 .. 9999-12-31 or for a value that is no number.
struct TDateTimeParts {
  int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, MSec = 0;
};
QUAERIX_VCL_EXPORT bool DecodeDateTime(TDateTime dt, TDateTimeParts& parts);
QUAERIX_VCL_EXPORT void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec);
// Joins a day and a time of day; before day 0 the time is subtracted, since the fraction
// always counts forward from midnight whatever the sign of the day.
QUAERIX_VCL_EXPORT TDateTime ComposeDateTime(TDateTime date, TDateTime time);
QUAERIX_VCL_EXPORT TDateTime DateOf(TDateTime dt);  // the day at 00:00:00
QUAERIX_VCL_EXPORT TDateTime TimeOf(TDateTime dt);  // the time of day on day 0
QUAERIX_VCL_EXPORT TDateTime Now();
QUAERIX_VCL_EXPORT TDateTime Date();
QUAERIX_VCL_EXPORT TDateTime Time();

// Format settings: start from the process locale (InitFormatSettingsFromLocale, run once
// at first use) and can be set by code; tests set them explicitly.
struct TFormatSettings {
  std::string ShortDateFormat = "dd/mm/yyyy";  // d, dd, m, mm, yy, yyyy; "/" = DateSeparator
  std::string LongTimeFormat = "hh:nn:ss";     // h, hh, n, nn, s, ss, z, zzz; ":" = TimeSeparator
  char DecimalSeparator = '.';
  char DateSeparator = '/';
  char TimeSeparator = ':';
};
QUAERIX_VCL_EXPORT TFormatSettings& FormatSettings();
QUAERIX_VCL_EXPORT void InitFormatSettingsFromLocale();

// Formats with a pattern of the kinds above (plus "yyyy-mm-dd hh:nn:ss" style mixes).
QUAERIX_VCL_EXPORT std::string FormatDateTime(std::string_view pattern, TDateTime dt);
QUAERIX_VCL_EXPORT std::string DateToStr(TDateTime dt);  // ShortDateFormat
QUAERIX_VCL_EXPORT std::string TimeToStr(TDateTime dt);  // LongTimeFormat
// The date, and " " + time when the time is not 00:00:00.
QUAERIX_VCL_EXPORT std::string DateTimeToStr(TDateTime dt);
// Parse with the format settings: the date's fields in ShortDateFormat order separated by
// DateSeparator, an optional time after a blank. Throw EConvertError on bad input.
QUAERIX_VCL_EXPORT TDateTime StrToDate(std::string_view s);
QUAERIX_VCL_EXPORT TDateTime StrToTime(std::string_view s);
QUAERIX_VCL_EXPORT TDateTime StrToDateTime(std::string_view s);
QUAERIX_VCL_EXPORT bool TryStrToDateTime(std::string_view s, TDateTime& out);

// ISO 8601 forms used for storage: "YYYY-MM-DD", "HH:MM:SS", "YYYY-MM-DD HH:MM:SS[.fff]".
QUAERIX_VCL_EXPORT std::string DateToISO(TDateTime dt);
QUAERIX_VCL_EXPORT std::string TimeToISO(TDateTime dt);
// ".fff" only when the milliseconds are not 0.
QUAERIX_VCL_EXPORT std::string DateTimeToISO(TDateTime dt);
// Reads any of the three ISO forms (a "T" may stand for the blank). False on bad input.
QUAERIX_VCL_EXPORT bool TryISOToDateTime(std::string_view s, TDateTime& out);

}  // namespace vcl
