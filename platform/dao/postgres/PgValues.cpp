#include "dao/postgres/PgValues.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "dao/ColumnTypes.h"
#include "dao/ValueRules.h"
#include "db/DBError.h"
#include "vcl/SysUtils.h"

namespace dao::postgres {

namespace {

using db::TFieldType;
using vcl::TVarType;
using vcl::Variant;

using values::BindError;
using values::BindingType;
using values::TextToNumber;
using values::ToDate;

std::string NumberText(double d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
  char buffer[32];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, d);
  return std::string(buffer, r.ptr);
}

double ToNumber(const Variant& v, TFieldType type) {
  if (v.VarType() == TVarType::varString) return TextToNumber(v, type);
  try {
    return v.ToDouble();
  } catch (const vcl::Exception&) {
    BindError(v, type);
  }
}

bool ToBool(const Variant& v, TFieldType type) {
  try {
    return v.ToBool();
  } catch (const vcl::Exception&) {
    BindError(v, type);
  }
}

// The server's type for a value the server gave no type: the parameter's own type, else
// the value's.
TOid TypeFor(const Variant& v, TFieldType fieldType) {
  const TFieldType type = BindingType(v, fieldType);
  if (type == TFieldType::ftBoolean) return oid::Bool;
  if (db::IsIntegerType(type)) return oid::Int8;
  if (db::IsFloatType(type)) return oid::Float8;
  if (type == TFieldType::ftDate) return oid::Date;
  if (type == TFieldType::ftTime) return oid::Time;
  if (type == TFieldType::ftDateTime) return oid::Timestamp;
  if (type == TFieldType::ftBlob || type == TFieldType::ftGraphic || type == TFieldType::ftBytes ||
      type == TFieldType::ftVarBytes)
    return oid::Bytea;
  return oid::Text;
}

std::string HexBytes(const std::string& bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\\x";
  out.reserve(2 + bytes.size() * 2);
  for (unsigned char c : bytes) {
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string UnHex(std::string_view s) {
  if (s.size() < 2 || s[0] != '\\' || s[1] != 'x') return std::string(s);
  std::string out;
  out.reserve((s.size() - 2) / 2);
  for (std::size_t i = 2; i + 1 < s.size(); i += 2) {
    const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return std::string(s);
    out += static_cast<char>(hi * 16 + lo);
  }
  return out;
}

bool Digits(std::string_view s, std::size_t at, std::size_t width, int& value) {
  if (at + width > s.size()) return false;
  value = 0;
  for (std::size_t i = at; i < at + width; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    value = value * 10 + (s[i] - '0');
  }
  return true;
}

// HH:MM:SS[.f...] at At, to the end of the text: the time as milliseconds (the fraction
// cut to milliseconds, which is all a date-time holds).
bool ReadTime(std::string_view s, std::size_t at, std::int64_t& ms) {
  int hour = 0, minute = 0, second = 0;
  if (!Digits(s, at, 2, hour) || at + 2 >= s.size() || s[at + 2] != ':' ||
      !Digits(s, at + 3, 2, minute) || at + 5 >= s.size() || s[at + 5] != ':' ||
      !Digits(s, at + 6, 2, second))
    return false;
  if (hour > 24 || minute > 59 || second > 59) return false;
  int msec = 0;
  std::size_t pos = at + 8;
  if (pos < s.size()) {
    if (s[pos] != '.') return false;
    int scale = 100;
    for (++pos; pos < s.size(); ++pos) {
      if (s[pos] < '0' || s[pos] > '9') return false;
      msec += (s[pos] - '0') * scale;
      scale /= 10;
    }
  }
  ms = ((hour * 60 + minute) * 60 + second) * std::int64_t{1000} + msec;
  return true;
}

// Where the offset from UTC starts that the server writes after the time of a date-time
// with a time zone (+HH, -HH:MM or +HH:MM:SS, the session's TimeZone's offset at that
// time); npos when the text ends in no such offset.
std::size_t OffsetAt(std::string_view s) {
  constexpr std::size_t kTimeEnd = 19;  // YYYY-MM-DD HH:MM:SS
  const std::size_t at = s.find_first_of("+-", kTimeEnd);
  if (at == std::string_view::npos) return at;
  std::size_t pos = at + 1;
  for (int part = 0; part < 3; ++part) {
    int value = 0;
    if (!Digits(s, pos, 2, value)) break;
    pos += 2;
    if (pos == s.size()) return at;
    if (s[pos] != ':') break;
    ++pos;
  }
  return std::string_view::npos;
}

// YYYY-MM-DD[ HH:MM:SS[.f...]] or HH:MM:SS[.f...], worked out as the SQLite engine works
// out its stored form, to the same bits.
bool ReadDateTime(std::string_view s, TOid type, vcl::TDateTime& out) {
  constexpr double kDay = 86400000.0;
  if (type == oid::Time) {
    std::int64_t ms = 0;
    if (!ReadTime(s, 0, ms)) return false;
    out = static_cast<double>(ms) / kDay;
    return true;
  }
  int year = 0, month = 0, day = 0;
  if (s.size() < 10 || !Digits(s, 0, 4, year) || s[4] != '-' || !Digits(s, 5, 2, month) ||
      s[7] != '-' || !Digits(s, 8, 2, day))
    return false;
  vcl::TDateTime date = 0;
  if (!vcl::TryEncodeDate(year, month, day, date)) return false;
  if (s.size() == 10) {
    out = date;
    return true;
  }
  std::int64_t ms = 0;
  if (s[10] != ' ' || !ReadTime(s, 11, ms)) return false;
  const double time = static_cast<double>(ms) / kDay;
  out = date < 0 ? date - time : date + time;
  return true;
}

// A number the server wrote as a whole number of at most 15 digits (a key, a count), read
// without the general reader: every such number is a double exactly, so the value is the
// one std::from_chars gives.
bool WholeNumber(std::string_view s, double& out) {
  std::size_t at = s.size() > 0 && s[0] == '-' ? 1 : 0;
  if (s.size() == at || s.size() - at > 15) return false;
  std::int64_t n = 0;
  for (std::size_t i = at; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    n = n * 10 + (s[i] - '0');
  }
  out = at == 1 ? -static_cast<double>(n) : static_cast<double>(n);  // "-0" is -0.0
  return true;
}

}  // namespace

TOid ServerType(TFieldType fieldType) {
  return TypeFor(Variant::Null(), fieldType);
}

bool IsPlainText(TOid type) {
  return type == oid::Text || type == oid::Varchar || type == oid::Bpchar || type == oid::Name;
}

engine::TResultColumn ColumnOf(TOid type, int modifier, TOid citext) {
  engine::TResultColumn c;
  c.Declared = true;
  switch (type) {
    case oid::Bool:
      c.DataType = TFieldType::ftBoolean;
      break;
    case oid::Int2:
      c.DataType = TFieldType::ftSmallint;
      break;
    case oid::Int4:
    case oid::Oid:
      c.DataType = TFieldType::ftInteger;
      break;
    case oid::Int8:
      c.DataType = TFieldType::ftLargeint;
      break;
    case oid::Float4:
    case oid::Float8:
    case oid::Numeric:
      c.DataType = TFieldType::ftFloat;
      break;
    case oid::Money:
      c.DataType = TFieldType::ftCurrency;
      break;
    case oid::Date:
      c.DataType = TFieldType::ftDate;
      break;
    case oid::Time:
      c.DataType = TFieldType::ftTime;
      break;
    case oid::Timestamp:
    case oid::TimestampTz:
      c.DataType = TFieldType::ftDateTime;
      break;
    case oid::Bytea:
      c.DataType = TFieldType::ftBlob;
      break;
    case oid::Uuid:
      c.DataType = TFieldType::ftGuid;
      c.Size = 38;
      break;
    case oid::Varchar:
    case oid::Bpchar:
      c.DataType = TFieldType::ftString;
      c.Size = modifier > 4 ? modifier - 4 : kDefaultTextSize;
      break;
    case oid::Name:
      c.DataType = TFieldType::ftString;
      c.Size = 64;
      break;
    default:
      // text, citext and the rest arrive as texts.
      (void)citext;
      c.DataType = TFieldType::ftString;
      c.Size = kDefaultTextSize;
      break;
  }
  return c;
}

std::optional<std::string> BindText(const Variant& value, TFieldType fieldType, TOid type) {
  if (value.IsNullOrEmpty()) return std::nullopt;
  if (value.IsArray()) BindError(value, fieldType);
  if (type == 0 || type == oid::Unknown) type = TypeFor(value, fieldType);
  switch (type) {
    case oid::Bool:
      return std::string(ToBool(value, TFieldType::ftBoolean) ? "t" : "f");
    case oid::Int2:
    case oid::Int4:
    case oid::Int8:
    case oid::Oid: {
      if (value.VarType() == TVarType::varInteger) return std::to_string(value.ToInt64());
      if (value.VarType() == TVarType::varString)
        if (const auto exact = values::TextToInteger(value)) return std::to_string(*exact);
      const double d = ToNumber(value, TFieldType::ftInteger);
      if (std::nearbyint(d) == d && std::fabs(d) < 9.2e18)
        return std::to_string(static_cast<std::int64_t>(d));
      return NumberText(d);
    }
    case oid::Float4:
    case oid::Float8:
    case oid::Numeric:
    case oid::Money:
      if (value.VarType() == TVarType::varInteger) return std::to_string(value.ToInt64());
      return NumberText(ToNumber(value, TFieldType::ftFloat));
    case oid::Date:
      return vcl::DateToISO(ToDate(value, TFieldType::ftDate));
    case oid::Time:
      return vcl::TimeToISO(ToDate(value, TFieldType::ftTime));
    case oid::Timestamp:
    case oid::TimestampTz:
      return vcl::DateTimeToISO(ToDate(value, TFieldType::ftDateTime));
    case oid::Bytea:
      return HexBytes(value.ToString());
    default:
      // Texts; a date-time given to a text parameter keeps the exact ISO form.
      if (value.VarType() == TVarType::varDate) return vcl::DateTimeToISO(value.ToDateTime());
      // The server's texts hold no NUL; the parameter's C string would end at one.
      return values::CheckedServerText(value.ToString(), fieldType);
  }
}

Variant ValueOf(std::string_view text, TOid type, TFieldType fieldType) {
  switch (type) {
    case oid::Bool: {
      const bool b = !text.empty() && text[0] == 't';
      if (db::IsIntegerType(fieldType)) return Variant(std::int64_t{b ? -1 : 0});
      return Variant(b);
    }
    case oid::Int2:
    case oid::Int4:
    case oid::Int8:
    case oid::Oid: {
      std::int64_t n = 0;
      std::from_chars(text.data(), text.data() + text.size(), n);
      if (fieldType == TFieldType::ftBoolean) return Variant(n != 0);
      if (db::IsFloatType(fieldType)) return Variant(static_cast<double>(n));
      return Variant(n);
    }
    case oid::Float4:
    case oid::Float8:
    case oid::Numeric: {
      double d = 0;
      if (!WholeNumber(text, d)) std::from_chars(text.data(), text.data() + text.size(), d);
      if (fieldType == TFieldType::ftBoolean) return Variant(d != 0);
      return Variant(d);
    }
    case oid::Date:
    case oid::Time:
    case oid::Timestamp:
    case oid::TimestampTz: {
      // A date-time with a time zone is the wall-clock time of the session's TimeZone, as
      // the server writes it: its offset is left out. A date-time bound to one is taken in
      // that zone, so a value read and bound again names the same moment.
      std::string_view local = text;
      TOid read = type;
      if (type == oid::TimestampTz) {
        const std::size_t offset = OffsetAt(text);
        if (offset != std::string_view::npos) local = text.substr(0, offset);
        read = oid::Timestamp;
      }
      vcl::TDateTime dt = 0;
      if (ReadDateTime(local, read, dt)) return Variant::FromDateTime(dt);
      return Variant(std::string(text));  // infinity, years before 1
    }
    case oid::Bytea:
      return Variant(UnHex(text));
    default:
      // The texts (ReadsAsText names the same types).
      return Variant(std::string(text));
  }
}

bool ReadsAsText(TOid type) {
  // The types ValueOf reads; all the others are its texts.
  switch (type) {
    case oid::Bool:
    case oid::Int2:
    case oid::Int4:
    case oid::Int8:
    case oid::Oid:
    case oid::Float4:
    case oid::Float8:
    case oid::Numeric:
    case oid::Date:
    case oid::Time:
    case oid::Timestamp:
    case oid::TimestampTz:
    case oid::Bytea:
      return false;
    default:
      return true;
  }
}

void AppendCopyField(std::string& out, const std::optional<std::string>& text) {
  if (!text) {
    out += "\\N";
    return;
  }
  for (char c : *text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
}

}  // namespace dao::postgres
