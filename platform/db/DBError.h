#pragma once
// The dataset layer's error and its message texts.
#include <string>
#include <string_view>

#include "db/FieldTypes.h"
#include "vcl/SysUtils.h"

#include <Quaerix/DbExport.h>

namespace db {

class QUAERIX_DB_EXPORT EDatabaseError : public vcl::Exception {
  using vcl::Exception::Exception;
};

// A statement that the database refuses to compile (its syntax, a name it does not know,
// a second statement after the first); the message is the database's reason.
class QUAERIX_DB_EXPORT EStatementError : public EDatabaseError {
  using EDatabaseError::EDatabaseError;
};

// A parameter's value that the database cannot take as the parameter's type: a text that
// is no number, a date outside those that can be stored. Its parts travel with it, so that
// whoever asked for the value can say what failed in its own terms.
class QUAERIX_DB_EXPORT EValueError : public EDatabaseError {
 public:
  enum class TReason { NotConvertible, OutOfRange };
  // Value is the value as text, as it was given.
  EValueError(std::string Value, TFieldType Type, TReason Reason);

  const std::string& Value() const { return value_; }
  TFieldType Type() const { return type_; }
  TReason Reason() const { return reason_; }
  // What is wrong with the value, in words: "'abc' is not a number".
  const std::string& Problem() const { return problem_; }
  // The parameter it was meant for, named in the message once known.
  const std::string& ParamName() const { return paramName_; }
  void SetParamName(std::string Name);

 private:
  std::string value_;
  TFieldType type_;
  TReason reason_;
  std::string problem_;
  std::string paramName_;
};

namespace msg {
inline constexpr std::string_view FieldNotFound = "Field '%s' not found";
inline constexpr std::string_view ParamNotFound = "Parameter '%s' not found";
inline constexpr std::string_view DuplicateFieldName = "Duplicate field name '%s'";
inline constexpr std::string_view FieldReadOnly = "Field '%s' cannot be modified";
inline constexpr std::string_view CircularDataLink = "Circular datalinks are not allowed";
inline constexpr std::string_view DataSetClosed =
    "Cannot perform this operation on a closed dataset";
inline constexpr std::string_view DataSetOpen = "Cannot perform this operation on an open dataset";
// A value that is not of the kind its parameter takes; the kind is a noun with its article.
inline constexpr std::string_view ValueNotOfKind = "'%s' is not %s";
inline constexpr std::string_view DateNotStorable = "the date is outside 0001-01-01 .. 9999-12-31";
inline constexpr std::string_view ValueOfParam = "%s (parameter %s)";
}  // namespace msg

// What is wrong with a value that is not of the kind a type takes, in words: "'abc' is
// not a number". The value is echoed safely (vcl::EchoText).
QUAERIX_DB_EXPORT std::string ValueProblem(std::string_view Value, TFieldType Type);

// Throws EDatabaseError with the pattern filled with one argument, echoed safely.
[[noreturn]] void DatabaseError(std::string_view pattern, std::string_view arg = {});

}  // namespace db
