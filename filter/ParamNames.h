#pragma once
// The names of the parameters of one statement. Each condition names its parameters after
// its column (the base name and one digit: PartNo1); a name is kept unless another
// condition of the statement already uses it or the database would read it as a column or
// a table of the statement, which would leave the value unbound or compare the column with
// itself. Then the base name gets the first free suffix "_2_", "_3_", ... (PartNo_2_1), so
// the names stay the same from one build of the same statement to the next.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quaerix {

class TParamNames {
 public:
  // Columns: the columns of the statement's table; IsTable tells whether the database knows
  // a word as a table (letter case ignored).
  TParamNames(std::vector<std::string> Columns, std::function<bool(const std::string&)> IsTable);

  // The base name for a condition on a column whose own base name is Base and which uses
  // the parameters Base followed by each of Digits. Reserves those names.
  std::string Name(const std::string& Base, std::string_view Digits);

 private:
  bool IsFree(const std::string& Base, std::string_view Digits) const;

  // A table has a few columns and a statement a few parameters: a scan of them costs less
  // than an upper-cased copy of every name for a set.
  std::vector<std::string> columns_;
  std::function<bool(const std::string&)> isTable_;
  std::vector<std::string> used_;
};

}  // namespace quaerix
