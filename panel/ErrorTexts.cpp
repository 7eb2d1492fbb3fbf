/*
 * Turns failures around a filter field into message texts: a value that does not fit its type, a
 * statement that failed, a lookup that did not load. A value error passes through two stages,
 * first a sentence about the value, then that sentence set behind the field's caption. The
 * functions keep no state, and text from outside goes through EchoText before it enters a message.
 */
#include "panel/ErrorTexts.h"

#include "filter/QuaerixField.h"
#include "panel/ResourceStrings.h"
#include "vcl/EchoText.h"
#include "vcl/SysUtils.h"

namespace quaerix {

namespace {

// A reason of the database or of the dataset layer is a sentence, not a value: it may run
// longer than an echoed value before it is cut.
constexpr int ReasonMaxChars = 160;

vcl::TTextKey ProblemKey(db::TFieldType type) {
  using db::TFieldType;
  // Numeric types are settled here, so the switch sees only the rest; a type without its own case,
  // such as ftString, gets NotOfKind.
  if (db::IsIntegerType(type) || db::IsFloatType(type)) return res::NotANumber;
  switch (type) {
    case TFieldType::ftDate:
      return res::NotADate;
    case TFieldType::ftTime:
      return res::NotATime;
    case TFieldType::ftDateTime:
      return res::NotADateTime;
    case TFieldType::ftBoolean:
      return res::NotABoolean;
    default:
      return res::NotOfKind;
  }
}

}  // namespace

std::string ValueProblemText(std::string_view Value, db::TFieldType Type,
                             db::EValueError::TReason Reason) {
  using TReason = db::EValueError::TReason;
  // Reason is weighed before Type: a NUL typed into a date field gives TextHoldsNul, not NotADate.
  if (Reason == TReason::OutOfRange) return vcl::Text(res::DateNotStorable);
  if (Reason == TReason::HoldsNul)
    return vcl::FormatMessage(res::TextHoldsNul, {vcl::EchoText(Value)});
  if (Reason == TReason::NotUtf8) return vcl::FormatMessage(res::TextNotUtf8, {vcl::EchoText(Value)});
  return vcl::FormatMessage(ProblemKey(Type), {vcl::EchoText(Value)});
}

std::string FieldValueErrorText(const TQuaerixField& Field, const db::EValueError& Error) {
  // The temporary string lives until the outer call returns, so the view taken of it stays valid.
  return FieldValueErrorText(Field, ValueProblemText(Error.Value(), Error.Type(), Error.Reason()));
}

std::string CaptionOf(const TQuaerixField& Field) {
  return vcl::EchoText(Field.DisplayName());
}

std::string FieldValueErrorText(const TQuaerixField& Field, std::string_view Problem) {
  // Problem goes in as it comes; a caller with raw text must echo it first.
  return vcl::FormatMessage(res::FieldValueError, {CaptionOf(Field), Problem});
}

std::string StatementErrorText(std::string_view TableName, std::string_view Reason) {
  return vcl::FormatMessage(res::StatementError,
                            {vcl::EchoText(TableName), vcl::EchoText(Reason, ReasonMaxChars)});
}

std::string LookupErrorText(const TQuaerixField& Field, std::string_view Reason) {
  return vcl::FormatMessage(res::LookupLoadError,
                            {CaptionOf(Field), vcl::EchoText(Reason, ReasonMaxChars)});
}

}  // namespace quaerix
