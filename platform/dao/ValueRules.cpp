/*
 * Settles what type a value binds as and turns its text into an integer, number or date, or
 * refuses it. The functions share no state and can be called in any order. Refusals leave as
 * db::EValueError with a reason, except in TextToInteger, where an empty result lets the caller go
 * on.
 */
#include "dao/ValueRules.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "db/DBError.h"
#include "vcl/EchoText.h"
#include "vcl/SysUtils.h"

namespace dao::values {

using db::TFieldType;
using vcl::TVarType;
using vcl::Variant;

void BindError(const Variant& Value, TFieldType Type) {
  throw db::EValueError(Value.IsArray() ? std::string("(array)") : Value.ToString(), Type,
                        db::EValueError::TReason::NotConvertible);
}

std::optional<std::int64_t> TextToInteger(const Variant& Value) {
  std::int64_t n = 0;
  const std::string s = vcl::Trim(Value.ToString());
  // Decimal digits after an optional sign: the general reader would also take "$1E" as
  // hexadecimal.
  const std::size_t digits = !s.empty() && (s[0] == '-' || s[0] == '+') ? 1 : 0;
  // An empty text or a lone sign has no digits left and gives none. Length is not checked here, so
  // a number too long for 64 bits is left to TryStrToInt64.
  if (digits == s.size() || s.find_first_not_of("0123456789", digits) != std::string::npos ||
      !vcl::TryStrToInt64(s, n))
    return std::nullopt;
  return n;
}

// Returns the argument itself, so the result lives only as long as the caller's string.
const std::string& CheckedText(const std::string& Text, TFieldType Type) {
  if (Text.find('\0') != std::string::npos)
    throw db::EValueError(Text, Type, db::EValueError::TReason::HoldsNul);
  return Text;
}

const std::string& CheckedServerText(const std::string& Text, TFieldType Type) {
  if (!vcl::IsValidUtf8(CheckedText(Text, Type)))
    throw db::EValueError(Text, Type, db::EValueError::TReason::NotUtf8);
  return Text;
}

double TextToNumber(const Variant& Value, TFieldType Type) {
  double d = 0;
  const std::string text = Value.ToString();
  if (vcl::TryStrToFloat(text, d)) return d;  // which reads it trimmed
  const std::string s = vcl::Trim(text);
  char* end = nullptr;
  d = std::strtod(s.c_str(), &end);
  // For "12abc" strtod stops at the "a", short of the end. An empty text needs its own test, since
  // there the end equals the start and it would pass as 0.
  if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(d)) BindError(Value, Type);
  return d;
}

TFieldType BindingType(const Variant& Value, TFieldType Type) {
  if (Type != TFieldType::ftUnknown && Type != TFieldType::ftVariant) return Type;
  switch (Value.VarType()) {
    case TVarType::varBoolean:
      return TFieldType::ftBoolean;
    case TVarType::varInteger:
      return TFieldType::ftLargeint;
    case TVarType::varDouble:
      return TFieldType::ftFloat;
    case TVarType::varDate:
      return TFieldType::ftDateTime;
    default:
      return TFieldType::ftString;
  }
}

namespace {

vcl::TDateTime StorableDate(vcl::TDateTime dt, TFieldType type) {
  vcl::TDateTimeParts parts;
  if (!vcl::DecodeDateTime(dt, parts) || parts.Year > 9999)
    throw db::EValueError(std::string(), type, db::EValueError::TReason::OutOfRange);
  return dt;
}

}  // namespace

vcl::TDateTime ToDate(const Variant& Value, TFieldType Type) {
  if (Value.VarType() == TVarType::varString) {
    vcl::TDateTime dt = 0;
    // ISO goes first, so it wins where both forms could read a text. A date read but out of range
    // is refused at once, without trying the second form.
    if (vcl::TryISOToDateTime(vcl::Trim(Value.ToString()), dt)) return StorableDate(dt, Type);
    if (vcl::TryStrToDateTime(Value.ToString(), dt)) return StorableDate(dt, Type);
    BindError(Value, Type);
  }
  vcl::TDateTime dt = 0;
  try {
    dt = Value.ToDateTime();
  } catch (const vcl::Exception&) {
    BindError(Value, Type);
  }
  return StorableDate(dt, Type);
}

}  // namespace dao::values
