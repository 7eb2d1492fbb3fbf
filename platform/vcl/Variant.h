#pragma once
// A tagged value: Empty, Null, Boolean, integer, double, date-time, string or an array of
// variants. Condition values, lookup keys and field values travel as variants.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "vcl/SysUtils.h"

#include <Quaerix/VclExport.h>

namespace vcl {

enum class TVarType { varEmpty, varNull, varBoolean, varInteger, varDouble, varDate, varString, varArray };

class QUAERIX_VCL_EXPORT Variant {
 public:
  Variant() = default;  // Empty
  Variant(bool v) : value_(v) {}
  Variant(int v) : value_(std::int64_t{v}) {}
  Variant(std::int64_t v) : value_(v) {}
  Variant(double v) : value_(v) {}
  Variant(const std::string& v) : value_(v) {}
  Variant(std::string&& v) : value_(std::move(v)) {}
  Variant(const char* v) : value_(std::in_place_type<std::string>, v) {}
  Variant(std::string_view v) : value_(std::in_place_type<std::string>, v) {}

  static Variant Null();
  static Variant FromDateTime(TDateTime dt);
  static Variant Array(std::vector<Variant> items);

  // The alternatives are declared in the order of TVarType. (Inline: every look at a value
  // asks for it.)
  TVarType VarType() const { return static_cast<TVarType>(value_.index()); }
  // Name of the type as the conversion error shows it: "Empty", "Null", "Boolean",
  // "Int64", "Double", "Date", "String", "Array".
  const char* TypeName() const;

  bool IsEmpty() const { return VarType() == TVarType::varEmpty; }
  bool IsNull() const { return VarType() == TVarType::varNull; }
  // Null or Empty: no value at all.
  bool IsNullOrEmpty() const { return IsEmpty() || IsNull(); }
  bool IsArray() const { return VarType() == TVarType::varArray; }
  bool IsNumeric() const;  // integer or double (not date, not Boolean)

  const std::vector<Variant>& Items() const;  // the array's items; empty for non-arrays

  // Text form: a string unchanged; an integer in decimal; a double with FloatToStr (the
  // format settings' decimal separator); a date-time with DateTimeToStr; a Boolean as
  // "-1" for true and "0" for false; Null and Empty as the empty text; an array throws
  // EVariantTypeCastError.
  std::string ToString() const&;
  // The same, taking a string's text over instead of copying it (the variant is left
  // holding an unspecified text).
  std::string ToString() && {
    if (auto* text = std::get_if<std::string>(&value_)) return std::move(*text);
    return static_cast<const Variant&>(*this).ToString();
  }

  // Conversions raising EVariantTypeCastError (msg::VarTypeCast) or, for texts that do not
  // read as the wanted type, EConvertError with the classic message.
  bool ToBool() const;             // numbers: non-zero; texts: "True"/"False" any case, or a number
  std::int64_t ToInt64() const;    // doubles round to nearest
  double ToDouble() const;         // Boolean true gives -1
  TDateTime ToDateTime() const;    // numbers are serials; texts parse with the format settings

  // Equality as the lookups need it: numbers (integer, double, date, Boolean) by value,
  // texts exactly, arrays item by item; Null and Empty equal nothing, not even themselves.
  friend QUAERIX_VCL_EXPORT bool operator==(const Variant& a, const Variant& b);
  friend bool operator!=(const Variant& a, const Variant& b) { return !(a == b); }

  // True when both hold the same type and value (Null is identical to Null). For tests and
  // for "did the value change" checks.
  bool Identical(const Variant& other) const;

 private:
  struct NullTag {
    bool operator==(const NullTag&) const = default;
  };
  struct DateTag {
    double serial;
    bool operator==(const DateTag&) const = default;
  };
  struct ArrayTag {
    std::vector<Variant> items;
    bool operator==(const ArrayTag&) const;
  };
  std::variant<std::monostate, NullTag, bool, std::int64_t, double, DateTag, std::string, ArrayTag>
      value_;
};

// Text of a variant, Null giving the empty text (the classic VarToStr).
inline std::string VarToStr(const Variant& v) { return v.ToString(); }

}  // namespace vcl
