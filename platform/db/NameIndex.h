#pragma once
// Names looked up without regard to letter case in lists that may grow long: a host that
// adds a thousand filter fields looks every one up by name first, and a scan per look-up
// made that grow with the square of the count. Short lists are still scanned.
#include <string>
#include <string_view>
#include <unordered_map>

namespace db {

// Below this many entries a scan is cheaper than keeping a map in step.
inline constexpr std::size_t NameIndexFrom = 32;

// Name in upper case (vcl::UpperCase, the letter case SameText ignores) -> the value of the
// first entry of that name, in list order.
template <class V>
using TNameIndex = std::unordered_map<std::string, V>;

}  // namespace db
