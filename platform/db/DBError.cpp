/*
 * Turns a value the database cannot take into message text. The EValueError constructor picks the
 * wording by reason through ProblemOf, which falls back on ValueProblem and the wording for the
 * value's type; SetParamName can later wrap that wording with the parameter's name.
 */
#include "db/DBError.h"

#include "vcl/EchoText.h"

namespace db {

vcl::TTextKey ValueProblemText(TFieldType Type) {
  if (IsIntegerType(Type) || IsFloatType(Type)) return msg::NotANumber;
  switch (Type) {
    case TFieldType::ftDate:
      return msg::NotADate;
    case TFieldType::ftTime:
      return msg::NotATime;
    case TFieldType::ftDateTime:
      return msg::NotADateTime;
    case TFieldType::ftBoolean:
      return msg::NotABoolean;
    default:
      return msg::NotOfKind;
  }
}

namespace {

std::string ProblemOf(const std::string& value, TFieldType type, EValueError::TReason reason) {
  if (reason == EValueError::TReason::OutOfRange) return vcl::Text(msg::DateNotStorable);
  if (reason == EValueError::TReason::HoldsNul)
    return vcl::FormatMessage(msg::TextHoldsNul, {vcl::EchoText(value)});
  if (reason == EValueError::TReason::NotUtf8)
    return vcl::FormatMessage(msg::TextNotUtf8, {vcl::EchoText(value)});
  return ValueProblem(value, type);
}

}  // namespace

std::string ValueProblem(std::string_view Value, TFieldType Type) {
  return vcl::FormatMessage(ValueProblemText(Type), {vcl::EchoText(Value)});
}

// The base is initialised before the members, so ProblemOf reads Value before it is moved into
// value_; problem_ then keeps the message as it stood without a parameter name.
EValueError::EValueError(std::string Value, TFieldType Type, TReason Reason)
    : EDatabaseError(ProblemOf(Value, Type, Reason)),
      value_(std::move(Value)),
      type_(Type),
      reason_(Reason),
      problem_(Message()) {}

void EValueError::SetParamName(std::string Name) {
  paramName_ = std::move(Name);
  // Built from problem_, not from the current message, so a second call replaces the name instead
  // of wrapping the text twice.
  SetMessage(vcl::FormatMessage(msg::ValueOfParam, {problem_, vcl::EchoText(paramName_)}));
}

}  // namespace db
