#pragma once
// Readable names for the cases of a parameterized test: the case's own words, letters and
// digits only, with the case number so that names stay unique.
#include <cctype>
#include <string>

namespace testdb {

inline std::string CaseName(const std::string& words, std::size_t index) {
  std::string out;
  bool upper = true;
  for (char c : words) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
      upper = false;
    } else {
      upper = true;
    }
  }
  return std::to_string(index) + "_" + (out.empty() ? std::string("Case") : out);
}

}  // namespace testdb
