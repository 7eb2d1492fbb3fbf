#pragma once
// The errors a person meets from the panel, said in the terms of its window: a field by
// its caption, the search by the panel's table, with what went wrong. Outside text in them
// is echoed safely (vcl::EchoText).
#include <string>
#include <string_view>

#include "db/DBError.h"

namespace quaerix {

class TQuaerixField;

// The field as its row names it: its dataset field's display label (its caption).
std::string CaptionOf(const TQuaerixField& Field);
// "Part.No: 'abc' is not a number", from what is wrong with the value ("'abc' is not a number").
std::string FieldValueErrorText(const TQuaerixField& Field, std::string_view Problem);
// What is wrong with a value, in the panel's words: "'abc' is not a number" (the value
// echoed safely), or that the date cannot be stored.
std::string ValueProblemText(std::string_view Value, db::TFieldType Type,
                             db::EValueError::TReason Reason = db::EValueError::TReason::NotConvertible);
// "Part.No: 'abc' is not a number" for a value the database layer refused.
std::string FieldValueErrorText(const TQuaerixField& Field, const db::EValueError& Error);
// The database's reason for refusing the search's statement, with the table searched.
std::string StatementErrorText(std::string_view TableName, std::string_view Reason);
// Why the field's drop-down list could not be filled from its lookup dataset.
std::string LookupErrorText(const TQuaerixField& Field, std::string_view Reason);

}  // namespace quaerix
