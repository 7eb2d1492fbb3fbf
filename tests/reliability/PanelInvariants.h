#pragma once
// What a panel promises about itself after any sequence of operations, checked from the
// outside: every filter field has exactly the controls its state calls for, drop-down items
// and lookup pairs are in step, and no reference points at a control or a dataset field
// that is gone. Used by the soak test and by the filter-file fuzzer, so it needs no test
// framework: it returns the broken promises as text, empty when all hold.
#include <set>
#include <string>
#include <vector>

namespace db {
class TDataSet;
class TField;
}  // namespace db
namespace quaerix {
class TQuaerix;
}

namespace quaerix::reliability {

struct TInvariantContext {
  // Every dataset field that is still alive; a filter field must refer to one of these or
  // to none. Empty set and CheckFields false skips the check.
  std::set<const db::TField*> LiveFields;
  bool CheckFields = false;
  // Whether a prepared statement must be over the panel's table, and (with the database
  // file given) one that SQLite accepts. Off where a filter file supplies SQL of its own:
  // its SQLWhere, SQLOrder and field names go into the statement as they stand.
  bool CheckStatement = true;
  std::string DatabasePath;
};

std::vector<std::string> CheckPanel(const TQuaerix& Panel, const TInvariantContext& Context);

// Adds the fields of a dataset to TInvariantContext::LiveFields.
void AddLiveFields(const db::TDataSet& DataSet, TInvariantContext& Context);

}  // namespace quaerix::reliability
