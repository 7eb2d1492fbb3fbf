#pragma once
// Which values a filter field's first editor offers while the user types: those of its
// column that start with the typed text as the search would match it, for a text field
// (not a lookup field) whose type of search is "starting with" or "equal to".
#include <optional>
#include <string>

#include "dao/ValueList.h"

#include <Quaerix/Export.h>

namespace quaerix {

class TQuaerixField;

// Whether the field offers values at all (Suggestions on, a text data field, a type of
// search that takes a beginning), whatever its editor holds now.
QUAERIX_EXPORT bool OffersSuggestions(const TQuaerixField& F);

// The request for the values that fit what the first editor holds now, for a list of up
// to Limit values; none when the field offers none, its editor is empty, or it restricts
// no single column of the panel's table.
QUAERIX_EXPORT std::optional<dao::TValueListRequest> SuggestionRequest(const TQuaerixField& F,
                                                                       int Limit);

}  // namespace quaerix
