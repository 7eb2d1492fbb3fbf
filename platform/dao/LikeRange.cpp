#include "dao/LikeRange.h"

#include <utility>
#include <vector>

#include "dao/JetLike.h"

namespace dao::jet {

namespace {

char FoldAscii(char b) {
  return b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b;
}

// A code point's bytes as NOCASE compares them.
std::string NoCaseBytes(char32_t c) {
  std::string s;
  AppendCodePoint(s, c);
  for (char& b : s) b = FoldAscii(b);
  return s;
}

// The upper bound of the texts that begin with Low: Low with its last byte one higher;
// bytes that are already the highest give way to the byte before them. None when every
// byte is the highest.
std::optional<std::string> UpperBound(const std::string& low) {
  std::string high = low;
  while (!high.empty() && static_cast<unsigned char>(high.back()) == 0xFF) high.pop_back();
  if (high.empty()) return std::nullopt;
  const auto next = static_cast<unsigned char>(static_cast<unsigned char>(high.back()) + 1);
  // NOCASE reads capitals as small letters: the byte after "@" is "[" in its order.
  high.back() = next >= 'A' && next <= 'Z' ? '[' : static_cast<char>(next);
  return high;
}

}  // namespace

std::optional<TLikeRange> PrefixRange(std::string_view pattern) {
  // The ASCII characters it begins with: their case partners (a letter's other case, no
  // code point beyond ASCII) are the same byte in NOCASE's folding.
  std::size_t pos = 0;
  while (pos < pattern.size()) {
    const auto b = static_cast<unsigned char>(pattern[pos]);
    if (b >= 0x80 || b == '*' || b == '?') break;
    ++pos;
  }
  std::string prefix(pattern.substr(0, pos));
  for (char& b : prefix) b = FoldAscii(b);
  const bool ascii = pos == pattern.size() || static_cast<unsigned char>(pattern[pos]) < 0x80;
  while (pos < pattern.size()) {
    if (const auto b = static_cast<unsigned char>(pattern[pos]); b < 0x80) {
      if (b == '*' || b == '?') break;
      prefix += FoldAscii(static_cast<char>(b));
      ++pos;
      continue;
    }
    const char32_t c = NextCodePoint(pattern, pos);
    const std::vector<char32_t> variants = CaseVariants(c);
    std::string common = NoCaseBytes(variants.front());
    bool same = true;
    for (std::size_t i = 1; i < variants.size(); ++i) {
      const std::string other = NoCaseBytes(variants[i]);
      same = same && other == common;
      std::size_t n = 0;
      while (n < common.size() && n < other.size() && common[n] == other[n]) ++n;
      common.resize(n);
    }
    prefix += common;
    if (!same) break;
  }
  if (prefix.empty()) return std::nullopt;
  std::optional<TLikeRange> range(std::in_place);
  range->High = UpperBound(prefix);
  // What follows an ASCII prefix: nothing but stars (one at least) leaves the range exact.
  range->Exact = ascii && range->High && pos < pattern.size() &&
                 pattern.find_first_not_of('*', pos) == std::string_view::npos;
  range->Low = std::move(prefix);
  return range;
}

}  // namespace dao::jet
