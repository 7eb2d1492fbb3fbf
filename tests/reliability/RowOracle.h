#pragma once
// The rows a panel's search must find, worked out apart from the panel: what its editors
// show (as a person reads them) is turned into one statement with the values written into
// it as literals, by the rules of the Jet dialect (a chosen day on a date-time column is
// the whole day, text compares without regard to letter case on text columns, patterns use
// "*" and "?"), and run straight on the database file through SQLite. Used by the soak, so
// it needs no test framework.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dao {
class TDAOQuery;
}
namespace quaerix {
class TQuaerix;
}

namespace quaerix::reliability {

// One row as text, column by column, each value written in one form whichever side read it
// (numbers and Booleans as numbers, date-times as YYYY-MM-DD HH:MM:SS.mmm, NULL as NULL).
using TRow = std::vector<std::string>;

// The rows the query holds now (every data field of it), sorted.
std::vector<TRow> QueryRows(dao::TDAOQuery& Query);

// What the oracle makes of the editors: the rows; a value the panel must refuse (a text
// that is no number for a number column, a column the query has no field for); a value it
// cannot place (the search is then not checked); or a statement the database refuses too.
enum class TVerdict { Rows, Refused, Unplaceable, Fails };
// How Why begins for a statement the database refuses only for its order (SQLOrder).
inline constexpr const char* kOrderFails = "the order fails: ";

class TRowOracle {
 public:
  // Every lookup key that a value shown in a drop-down list has ever stood for; the one
  // who changes the lookup table keeps it up to date (a name never comes back with another
  // key).
  std::map<std::string, double> LookupKeys;

  // The rows the panel's search must have found, sorted, with Verdict Rows; otherwise
  // nothing, Verdict and Why say what stood in the way. Columns are those of the query's
  // data fields after the search.
  std::optional<std::vector<TRow>> ExpectedRows(const TQuaerix& Panel, TVerdict& Verdict,
                                                std::string& Why) const;
  // The statement of the last ExpectedRows, for reports.
  const std::string& LastStatement() const { return statement_; }

 private:
  mutable std::string statement_;
};

}  // namespace quaerix::reliability
