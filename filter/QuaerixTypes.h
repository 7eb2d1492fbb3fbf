#pragma once
// Types shared by the whole panel: types of search, layout modes and the event signatures.
#include <functional>
#include <string>
#include <vector>

#include "vcl/Classes.h"

#include <Quaerix/Export.h>

namespace quaerix {

class TQuaerixField;

// Stored in one byte; the ordinals are the condition menu's tags and the names are written
// to filter files letter for letter.
enum class TTypeSearch : unsigned char {
  tsEgualTo,
  tsGreaterThen,
  tsLessThen,
  tsBetween,
  tsStartingWith,
  tsContaining,
  tsDifferent,
  tsIsNull,
  tsNotIsNull
};
inline constexpr int TypeSearchCount = 9;
QUAERIX_EXPORT const std::vector<std::string>& TypeSearchNames();
inline bool IsNullTest(TTypeSearch t) {
  return t == TTypeSearch::tsIsNull || t == TTypeSearch::tsNotIsNull;
}

enum class TFieldAlignment : unsigned char { faLeft, faRight, faReport };
QUAERIX_EXPORT const std::vector<std::string>& FieldAlignmentNames();

// Editor-level events: the editor concerned and its filter field.
using TControlEvent = std::function<void(vcl::TObject* Sender, TQuaerixField* QuaerixField)>;
// After a new statement went into the query: the statement and the text after WHERE.
using TPrepareEvent =
    std::function<void(vcl::TObject* Sender, const std::string& SQL, const std::string& SQLWhere)>;

// After a search that opened the query: whether it ran the statement already in the query
// (only new values bound) rather than a new one.
using TAfterSearchEvent = std::function<void(vcl::TObject* Sender, bool StatementReused)>;

}  // namespace quaerix
