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
  // HoldsNul: a text with a NUL character, which a server's texts cannot hold (it would cut
  // the value there); refused on every engine, so that they agree. NotUtf8: a text with
  // bytes that are no UTF-8, refused by a server.
  enum class TReason { NotConvertible, OutOfRange, HoldsNul, NotUtf8 };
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

// The dataset layer's messages: keys of the catalogues (component "db").
namespace msg {
using namespace ::txt::db;
}  // namespace msg

// The message that a value is not of the kind a type takes ("'%s' is not a number").
vcl::TTextKey ValueProblemText(TFieldType Type);
// What is wrong with a value that is not of the kind a type takes, in words: "'abc' is
// not a number". The value is echoed safely (vcl::EchoText).
QUAERIX_DB_EXPORT std::string ValueProblem(std::string_view Value, TFieldType Type);

// Throws EDatabaseError with the pattern filled with one argument, echoed safely.
[[noreturn]] void DatabaseError(vcl::TTextKey pattern, std::string_view arg = {});

}  // namespace db
