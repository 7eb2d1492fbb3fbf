// The tagged value: type, text form, conversions and equality.
#include "vcl/Variant.h"

#include <cmath>

namespace vcl {

namespace {

// Reads and compares values whose kind is known only at run time. Each conversion switches on
// VarType, takes the matching alternative out of value_, and ends in CastError for a kind it does
// not accept. Empty converts to false, zero or the empty text, while Null converts to text alone
// and throws from the other conversions. Sameness comes in two strengths: operator== compares
// numbers across kinds through NumericValue, whereas Identical also demands the same kind.
[[noreturn]] void CastError(const Variant& from, const char* to) {
  throw EVariantTypeCastError(FormatMessage(msg::VarTypeCast, {from.TypeName(), to}));
}

// Tells by its result whether the value counts as a number, so that operator== can test a mixed
// pair without an exception. A string gives false even when its text reads as a number, and out is
// then left untouched.
bool NumericValue(const Variant& v, double& out) {
  switch (v.VarType()) {
    case TVarType::varBoolean:
    case TVarType::varInteger:
    case TVarType::varDouble:
    case TVarType::varDate:
      out = v.ToDouble();
      return true;
    default:
      return false;
  }
}

}  // namespace

Variant Variant::Null() {
  Variant v;
  v.value_ = NullTag{};
  return v;
}

Variant Variant::FromDateTime(TDateTime dt) {
  Variant v;
  v.value_ = DateTag{dt};
  return v;
}

Variant Variant::Array(std::vector<Variant> items) {
  Variant v;
  v.value_ = ArrayTag{std::move(items)};
  return v;
}

bool Variant::ArrayTag::operator==(const ArrayTag& other) const {
  if (items.size() != other.items.size()) return false;
  // Items are compared with Identical, not ==, so two arrays that hold Null in the same place
  // still match. Nested arrays come back here through Identical.
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!items[i].Identical(other.items[i])) return false;
  return true;
}

const char* Variant::TypeName() const {
  static constexpr const char* kNames[] = {"Empty",  "Null", "Boolean", "Int64",
                                           "Double", "Date", "String",  "Array"};
  // The names are looked up by position, so the table must keep the order of the alternatives in
  // value_ and of TVarType.
  return kNames[value_.index()];
}

bool Variant::IsNumeric() const {
  return VarType() == TVarType::varInteger || VarType() == TVarType::varDouble;
}

const std::vector<Variant>& Variant::Items() const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::vector<Variant> kNone;
  if (const auto* a = std::get_if<ArrayTag>(&value_)) return a->items;
  return kNone;
}

std::string Variant::ToString() const& {
  switch (VarType()) {
    case TVarType::varEmpty:
    case TVarType::varNull:
      return {};
    case TVarType::varBoolean:
      return std::get<bool>(value_) ? "-1" : "0";
    case TVarType::varInteger:
      return IntToStr(std::get<std::int64_t>(value_));
    case TVarType::varDouble:
      return FloatToStr(std::get<double>(value_));
    case TVarType::varDate:
      return DateTimeToStr(std::get<DateTag>(value_).serial);
    case TVarType::varString:
      return std::get<std::string>(value_);
    case TVarType::varArray:
      break;
  }
  // Arrays alone get here. CastError does not return, which is why no return statement follows it.
  CastError(*this, "String");
}

bool Variant::ToBool() const {
  switch (VarType()) {
    case TVarType::varEmpty:
      return false;
    case TVarType::varBoolean:
      return std::get<bool>(value_);
    case TVarType::varInteger:
      return std::get<std::int64_t>(value_) != 0;
    case TVarType::varDouble:
      return std::get<double>(value_) != 0;
    case TVarType::varDate:
      return std::get<DateTag>(value_).serial != 0;
    case TVarType::varString: {
      const std::string& s = std::get<std::string>(value_);
      // The trimmed copy is used for matching, while the error message shows the text as it was
      // given. After the two words a number is tried, so " 0.5 " gives true and "0" gives false.
      const std::string t = Trim(s);
      if (SameText(t, "True")) return true;
      if (SameText(t, "False")) return false;
      double d = 0;
      if (TryStrToFloat(t, d)) return d != 0;
      throw EConvertError(FormatMessage(msg::InvalidBoolean, {s}));
    }
    // Null lands here with the arrays and throws, unlike Empty, which reads as false.
    default:
      break;
  }
  CastError(*this, "Boolean");
}

std::int64_t Variant::ToInt64() const {
  // Doubles and dates alone leave the switch through d and are rounded below. The other accepted
  // kinds return directly, so an integer keeps all its 64 bits.
  double d = 0;
  switch (VarType()) {
    case TVarType::varEmpty:
      return 0;
    case TVarType::varBoolean:
      return std::get<bool>(value_) ? -1 : 0;
    case TVarType::varInteger:
      return std::get<std::int64_t>(value_);
    case TVarType::varString:
      return StrToInt64(std::get<std::string>(value_));
    case TVarType::varDouble:
      d = std::get<double>(value_);
      break;
    case TVarType::varDate:
      d = std::get<DateTag>(value_).serial;
      break;
    default:
      CastError(*this, "Int64");
  }
  // Half-way cases go to the even neighbour, as the classic rounding does.
  const double r = std::nearbyint(d);
  // The upper bound is exclusive because 2^63 is a double but the largest int64, 2^63 - 1, is not.
  // NaN would pass both comparisons, hence the separate finite test. The check must precede the
  // cast, which is undefined for values out of range. With the default rounding mode 2.5 gives 2
  // and 3.5 gives 4.
  if (!std::isfinite(r) || r < -9223372036854775808.0 || r >= 9223372036854775808.0)
    CastError(*this, "Int64");
  return static_cast<std::int64_t>(r);
}

double Variant::ToDouble() const {
  switch (VarType()) {
    case TVarType::varEmpty:
      return 0;
    case TVarType::varBoolean:
      return std::get<bool>(value_) ? -1.0 : 0.0;
    case TVarType::varInteger:
      return static_cast<double>(std::get<std::int64_t>(value_));
    case TVarType::varDouble:
      return std::get<double>(value_);
    case TVarType::varDate:
      return std::get<DateTag>(value_).serial;
    case TVarType::varString:
      return StrToFloat(std::get<std::string>(value_));
    default:
      break;
  }
  CastError(*this, "Double");
}

TDateTime Variant::ToDateTime() const {
  switch (VarType()) {
    case TVarType::varEmpty:
      return 0;
    case TVarType::varBoolean:
    case TVarType::varInteger:
    case TVarType::varDouble:
    case TVarType::varDate:
      // The number becomes the serial as it stands, so a Boolean true gives -1.
      return ToDouble();
    case TVarType::varString:
      return StrToDateTime(std::get<std::string>(value_));
    default:
      break;
  }
  CastError(*this, "Date");
}

bool operator==(const Variant& a, const Variant& b) {
  // This comes first so that it holds for every kind on the other side. Since array items are
  // compared with this same operator, an array containing Null does not equal even itself.
  if (a.IsNullOrEmpty() || b.IsNullOrEmpty()) return false;
  if (a.VarType() == TVarType::varString || b.VarType() == TVarType::varString) {
    // The kinds are compared before the texts are fetched, because std::get throws on a value that
    // is not a string. The text "1" therefore differs from the integer 1.
    return a.VarType() == b.VarType() &&
           std::get<std::string>(a.value_) == std::get<std::string>(b.value_);
  }
  if (a.IsArray() || b.IsArray()) {
    if (!a.IsArray() || !b.IsArray() || a.Items().size() != b.Items().size()) return false;
    for (std::size_t i = 0; i < a.Items().size(); ++i)
      if (!(a.Items()[i] == b.Items()[i])) return false;
    return true;
  }
  // Integers beyond 2^53 lose precision as doubles, so two integers compare exactly.
  if (a.VarType() == TVarType::varInteger && b.VarType() == TVarType::varInteger)
    return std::get<std::int64_t>(a.value_) == std::get<std::int64_t>(b.value_);
  double x = 0, y = 0;
  // Other numeric pairs meet as doubles: Boolean true equals the integer -1, not 1, and a date
  // equals its serial.
  return NumericValue(a, x) && NumericValue(b, y) && x == y;
}

// The variant comparison checks the alternative first, so the integer 1 and the double 1.0 differ
// here although == calls them equal.
bool Variant::Identical(const Variant& other) const {
  return value_ == other.value_;
}

}  // namespace vcl
