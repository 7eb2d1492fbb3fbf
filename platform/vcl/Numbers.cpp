// Integer and floating-point conversions to and from text.
//
// Everything here is independent of the C library's locale: the only regional setting that
// matters is FormatSettings().DecimalSeparator, so the conversions use to_chars/from_chars.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "vcl/SysUtils.h"

namespace vcl {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads an optionally signed decimal or "$"-hexadecimal integer of the given width.
// Hexadecimal values use the full unsigned range of the width and wrap into the signed one,
// as the classic conversions do ("$FFFFFFFF" is -1 for 32 bits).
bool ParseInteger(std::string_view text, int bits, std::int64_t& out) {
  const std::string s = Trim(text);
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i == s.size()) return false;

  const std::uint64_t unsignedMax =
      bits == 64 ? std::numeric_limits<std::uint64_t>::max() : (std::uint64_t{1} << bits) - 1;
  std::uint64_t value = 0;
  if (s[i] == '$' || (s[i] == '0' && i + 1 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X'))) {
    i += s[i] == '$' ? 1 : 2;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i) {
      const int d = HexDigit(s[i]);
      if (d < 0) return false;
      if (value > (unsignedMax >> 4)) return false;
      value = (value << 4) | static_cast<std::uint64_t>(d);
    }
    if (negative) value = (~value + 1) & unsignedMax;
    if (bits == 64) {
      out = static_cast<std::int64_t>(value);
    } else {
      out = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }
    return true;
  }

  // Decimal: the magnitude may reach 2^(bits-1) only for a negative number.
  const std::uint64_t limit = (std::uint64_t{1} << (bits - 1)) - (negative ? 0 : 1);
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    const auto d = static_cast<std::uint64_t>(s[i] - '0');
    if (value > (limit - d) / 10) return false;
    value = value * 10 + d;
  }
  out = negative ? static_cast<std::int64_t>(~value + 1) : static_cast<std::int64_t>(value);
  return true;
}

[[noreturn]] void ThrowInvalidInteger(std::string_view s) {
  throw EConvertError(FormatMessage(msg::InvalidInteger, {s}));
}

}  // namespace

std::string IntToStr(std::int64_t v) {
  return std::to_string(v);
}

bool TryStrToInt(std::string_view s, std::int32_t& out) {
  std::int64_t v = 0;
  if (!ParseInteger(s, 32, v)) return false;
  out = static_cast<std::int32_t>(v);
  return true;
}

bool TryStrToInt64(std::string_view s, std::int64_t& out) {
  return ParseInteger(s, 64, out);
}

std::int32_t StrToInt(std::string_view s) {
  std::int32_t v = 0;
  if (!TryStrToInt(s, v)) ThrowInvalidInteger(s);
  return v;
}

std::int64_t StrToInt64(std::string_view s) {
  std::int64_t v = 0;
  if (!TryStrToInt64(s, v)) ThrowInvalidInteger(s);
  return v;
}

std::string FloatToStr(double v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  if (v == 0) return "0";
  // A whole number of at most 15 digits is written as its digits, which the general way
  // below gives too, without the rounding to 15 digits (a part number typed into a
  // search is one).
  if (std::fabs(v) < 1e15 && std::trunc(v) == v) {
    char whole[24];
    const auto written = std::to_chars(whole, whole + sizeof whole, static_cast<std::int64_t>(v));
    return std::string(whole, written.ptr);
  }

  // 15 significant digits, correctly rounded: d.dddddddddddddde[+-]x
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
  const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
  const std::size_t ePos = sci.find('e');
  std::string digits;
  bool negative = false;
  for (char c : sci.substr(0, ePos)) {
    if (c == '-') negative = true;
    if (c >= '0' && c <= '9') digits += c;
  }
  int exponent = 0;
  const std::string_view expText = sci.substr(ePos + 1);
  std::from_chars(expText.data() + (expText[0] == '+' ? 1 : 0), expText.data() + expText.size(),
                  exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  const char sep = FormatSettings().DecimalSeparator;
  std::string out = negative ? "-" : "";
  // Fixed notation while the integer digits fit the precision and the value is not tiny.
  if (exponent >= 15 || exponent < -4) {
    out += digits[0];
    if (digits.size() > 1) {
      out += sep;
      out.append(digits, 1);
    }
    out += 'E';
    out += std::to_string(exponent);
  } else if (exponent >= 0) {
    const auto intDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= intDigits) {
      out += digits;
      out.append(intDigits - digits.size(), '0');
    } else {
      out.append(digits, 0, intDigits);
      out += sep;
      out.append(digits, intDigits);
    }
  } else {
    out += '0';
    out += sep;
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += digits;
  }
  return out;
}

bool TryStrToFloat(std::string_view text, double& out) {
  // The text without the blanks and control characters at its ends (as Trim cuts them).
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
  const std::string_view s = text.substr(begin, end - begin);
  const char sep = FormatSettings().DecimalSeparator;
  // A sign, digits, the separator and digits, an exponent with its sign and digits. Most
  // numbers are read as they stand; one with a '+' or another separator than the point is
  // read in its normal form ('.' as separator, no '+' signs).
  bool normalize = false;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    normalize = normalize || s[i] == '+';
    ++i;
  }
  std::size_t mantissaDigits = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++mantissaDigits) {
  }
  std::size_t sepAt = std::string_view::npos;
  if (i < s.size() && s[i] == sep) {
    sepAt = i;
    normalize = normalize || sep != '.';
    for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++mantissaDigits) {
    }
  }
  if (mantissaDigits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
      normalize = normalize || s[i] == '+';
      ++i;
    }
    std::size_t expDigits = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++expDigits) {
    }
    if (expDigits == 0) return false;
  }
  if (i != s.size()) return false;

  // Whole numbers of up to 15 digits are exact in a double: their value is summed here
  // (from_chars would give the same, through the slower general reader).
  if (sepAt == std::string_view::npos && mantissaDigits <= 15 &&
      mantissaDigits == s.size() - (s[0] == '-' || s[0] == '+' ? 1 : 0)) {
    std::int64_t whole = 0;
    for (const char c : s)
      if (c >= '0' && c <= '9') whole = whole * 10 + (c - '0');
    out = s[0] == '-' ? -static_cast<double>(whole) : static_cast<double>(whole);
    return true;
  }

  std::string normal;
  std::string_view number = s;
  if (normalize) {
    normal.reserve(s.size());
    for (std::size_t k = 0; k < s.size(); ++k) {
      if (s[k] == '+') continue;  // only ever a sign
      normal += k == sepAt ? '.' : s[k];
    }
    number = normal;
  }
  double v = 0;
  const auto res = std::from_chars(number.data(), number.data() + number.size(), v);
  if (res.ec != std::errc() || res.ptr != number.data() + number.size()) return false;
  out = v;
  return true;
}

double StrToFloat(std::string_view s) {
  double v = 0;
  if (!TryStrToFloat(s, v)) throw EConvertError(FormatMessage(msg::InvalidFloat, {s}));
  return v;
}

}  // namespace vcl
