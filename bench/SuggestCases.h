#pragma once
// What the benchmarks of the list of suggestions type into Description, on either engine:
// a selective beginning ("hex bolt m1", ten values), a broad one ("S", the list's twelve)
// and one that matches nothing.
#include <array>
#include <cstddef>
#include <string>

namespace quaerix::bench {

inline constexpr int kLimit = 12;

inline constexpr std::array<const char*, 8> kKinds = {"Hex",    "Steel", "Brass", "Nylon",
                                                      "Copper", "Heavy", "Mini",  "Double"};
inline constexpr std::array<const char*, 8> kItems = {"Bolt", "Nut",  "Gear",  "Valve",
                                                      "Hose", "Pump", "Clamp", "Relay"};

// "hex bolt m1": ten sizes of one kind of one item, typed in small letters.
inline std::string Selective(std::size_t i) {
  std::string s = std::string(kKinds[i % kKinds.size()]) + " " +
                  kItems[(i / kKinds.size()) % kItems.size()] + " m1";
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}
inline std::string Broad(std::size_t) {
  return "S";
}
// No size is written with an X.
inline std::string Missing(std::size_t i) {
  return std::string(kKinds[i % kKinds.size()]) + " " +
         kItems[(i / kKinds.size()) % kItems.size()] + " X" + std::to_string(i % 10);
}

struct TCase {
  const char* name;
  std::string (*typed)(std::size_t);
};
inline const std::array<TCase, 3> kCases = {
    {{"Selective", Selective}, {"Broad", Broad}, {"NoMatch", Missing}}};

// The range of texts that begin with an ASCII prefix, in the order of the lowered texts:
// the prefix lowered, and that with its last byte raised.
inline void Range(const std::string& typed, std::string& low, std::string& high) {
  low = typed;
  for (char& ch : low)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  high = low;
  high.back() = static_cast<char>(high.back() + 1);
}

}  // namespace quaerix::bench
