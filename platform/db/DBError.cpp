#include "db/DBError.h"

#include "vcl/EchoText.h"

namespace db {

namespace {

// The kind of value a type takes, as a person names it.
std::string_view KindOf(TFieldType type) {
  if (IsIntegerType(type) || IsFloatType(type)) return "a number";
  switch (type) {
    case TFieldType::ftDate:
      return "a date";
    case TFieldType::ftTime:
      return "a time";
    case TFieldType::ftDateTime:
      return "a date and time";
    case TFieldType::ftBoolean:
      return "yes or no";
    default:
      return "a value of this kind";
  }
}

std::string ProblemOf(const std::string& value, TFieldType type, EValueError::TReason reason) {
  if (reason == EValueError::TReason::OutOfRange) return std::string(msg::DateNotStorable);
  if (reason == EValueError::TReason::HoldsNul)
    return vcl::FormatMessage(msg::TextHoldsNul, {vcl::EchoText(value)});
  if (reason == EValueError::TReason::NotUtf8)
    return vcl::FormatMessage(msg::TextNotUtf8, {vcl::EchoText(value)});
  return ValueProblem(value, type);
}

}  // namespace

std::string ValueProblem(std::string_view Value, TFieldType Type) {
  return vcl::FormatMessage(msg::ValueNotOfKind, {vcl::EchoText(Value), KindOf(Type)});
}

EValueError::EValueError(std::string Value, TFieldType Type, TReason Reason)
    : EDatabaseError(ProblemOf(Value, Type, Reason)),
      value_(std::move(Value)),
      type_(Type),
      reason_(Reason),
      problem_(Message()) {}

void EValueError::SetParamName(std::string Name) {
  paramName_ = std::move(Name);
  SetMessage(vcl::FormatMessage(msg::ValueOfParam, {problem_, vcl::EchoText(paramName_)}));
}

}  // namespace db
