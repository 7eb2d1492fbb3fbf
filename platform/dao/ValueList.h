#pragma once
// The distinct values of one text column that a Jet pattern matches, read for a list of
// suggestions while the user types: the first few in the column's index order, from the
// engine's prefix range on that index, one index seek per value (the form of
// SELECT DISTINCT ... LIMIT n that reads only the first n distinct keys), so the cost
// does not grow with the table. Values that differ only in letter case are one value to
// the column's index (and to the search): one spelling of each is offered, the first the
// index holds. NULLs are never values.
//
// A column that no index serves in that order is read only in a small table (at most
// SmallTableRows rows, counted first, reading at most that many). The read is held to its
// own time limit: a list that would come late comes not at all.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dao/JetLike.h"

#include <Quaerix/DaoExport.h>

namespace dao {

class TDAODatabase;

// The table size up to which a column without a serving index is read whole.
inline constexpr std::int64_t kSmallTableRows = 10000;

struct TValueListRequest {
  std::string Table;    // a table of the database
  std::string Column;   // one of its columns
  std::string Pattern;  // what the values must match, as a Jet LIKE pattern
  char32_t Escape = jet::kNoEscape;  // the pattern's escape character, if it has one
  int Limit = 12;                    // values wanted at most
  double TimeLimitSeconds = 0.05;    // for the whole read
  std::int64_t SmallTableRows = kSmallTableRows;
};

// The values, in the column's order; none when the engine does not list values for this
// column (no text column, no serving index and no small table) or ran out of time.
// Errors of the database are raised as EDatabaseError; not connected raises too.
QUAERIX_DAO_EXPORT std::optional<std::vector<std::string>> ListColumnValues(
    TDAODatabase& Database, const TValueListRequest& Request);

// The literal text a Jet pattern begins with: up to its first wildcard that is not
// escaped, with its escapes taken away. Every value the pattern matches begins with it
// (letter case aside).
QUAERIX_DAO_EXPORT std::string LiteralPrefix(const std::string& Pattern, char32_t Escape);

}  // namespace dao
