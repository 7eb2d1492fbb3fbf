#pragma once
// What a value must be to go into a parameter, the same on every engine, so that a search
// takes the same texts and dates and finds the same rows on a file and on a server.
#include <cstdint>
#include <optional>

#include "db/FieldTypes.h"
#include "vcl/SysUtils.h"
#include "vcl/Variant.h"

namespace dao::values {

// The value cannot be taken as the parameter's type (db::EValueError, NotConvertible).
[[noreturn]] void BindError(const vcl::Variant& Value, db::TFieldType Type);

// A text that reads as a whole number within 64 bits, exactly (beyond 2^53 a double
// would round it); none for any other text.
std::optional<std::int64_t> TextToInteger(const vcl::Variant& Value);

// The text a value binds as, when the parameter takes it as text: one with a NUL character
// is refused (db::EValueError, HoldsNul), on every engine.
const std::string& CheckedText(const std::string& Text, db::TFieldType Type);
// The same for a server, whose texts are UTF-8 throughout: bytes that are no UTF-8 are
// refused too (NotUtf8), where the server would fail with its own bare reason. (A file's
// texts are bytes: a search there takes them as they are.)
const std::string& CheckedServerText(const std::string& Text, db::TFieldType Type);

// A text read as a number: the format settings' form first, then the plain C form. Only a
// finite number is one: the C form also reads "nan", "inf" and "1e999" (infinite), which
// no column holds and which would find nothing without a word.
double TextToNumber(const vcl::Variant& Value, db::TFieldType Type);

// A date for a date, time or date-time parameter: a variant date, or a text in ISO form or
// in the format settings' form. Only 0001-01-01 .. 9999-12-31: dates are stored as ISO
// text with a four-digit year, which compares right in that range only (db::EValueError,
// OutOfRange).
vcl::TDateTime ToDate(const vcl::Variant& Value, db::TFieldType Type);

// The type a value is bound as: the parameter's own, or for an untyped parameter
// (ftUnknown, ftVariant) the value's: Boolean, large integer, float, date-time, else text.
db::TFieldType BindingType(const vcl::Variant& Value, db::TFieldType Type);

}  // namespace dao::values
