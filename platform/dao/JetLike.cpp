#include "dao/JetLike.h"

#include <vector>

namespace dao::jet {

char32_t NextCodePoint(std::string_view s, std::size_t& pos) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  auto invalid = [&]() -> char32_t {
    ++pos;
    return 0x110000 + b0;
  };
  int len = 0;
  char32_t cp = 0;
  if (b0 < 0x80) {
    ++pos;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    cp = b0 & 0x07;
  } else {
    return invalid();
  }
  if (pos + static_cast<std::size_t>(len) > s.size()) return invalid();
  for (int i = 1; i < len; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + static_cast<std::size_t>(i)]);
    if ((b & 0xC0) != 0x80) return invalid();
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past the range are no characters.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return invalid();
  pos += static_cast<std::size_t>(len);
  return cp;
}

char32_t FoldCase(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c < 0xC0) return c;
  if (c <= 0xDE) return c == 0xD7 ? c : c + 32;  // Latin-1 capitals, not the multiplication sign
  if (c >= 0x100 && c <= 0x17F) {
    // Latin Extended-A pairs capitals with the next code point, with the parity changing
    // at U+0138 and back at U+0149; U+0178 (Y diaeresis) pairs with U+00FF.
    if (c == 0x178) return 0xFF;
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return (c % 2 == 0) ? c + 1 : c;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 1) ? c + 1 : c;
    return c;
  }
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;  // Greek
  if (c >= 0x410 && c <= 0x42F) return c + 32;                // Cyrillic
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

namespace {

struct TPatternChar {
  char32_t c;
  enum Kind { Literal, Any, One } kind;
};

std::vector<TPatternChar> CompilePattern(std::string_view pattern, char32_t escape) {
  std::vector<TPatternChar> out;
  std::size_t pos = 0;
  while (pos < pattern.size()) {
    char32_t c = NextCodePoint(pattern, pos);
    if (c == escape && pos < pattern.size()) {
      out.push_back({FoldCase(NextCodePoint(pattern, pos)), TPatternChar::Literal});
    } else if (c == '*') {
      if (out.empty() || out.back().kind != TPatternChar::Any)
        out.push_back({c, TPatternChar::Any});
    } else if (c == '?') {
      out.push_back({c, TPatternChar::One});
    } else {
      out.push_back({FoldCase(c), TPatternChar::Literal});
    }
  }
  return out;
}

}  // namespace

bool LikeMatch(std::string_view pattern, std::string_view text, char32_t escape) {
  const std::vector<TPatternChar> p = CompilePattern(pattern, escape);
  std::vector<char32_t> t;
  t.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) t.push_back(FoldCase(NextCodePoint(text, pos)));

  // Greedy matching that goes back only to the last "*": a run after a star either
  // matches at the current place or the star swallows one more character.
  std::size_t pi = 0, ti = 0;
  std::size_t starP = std::string_view::npos, starT = 0;
  while (ti < t.size()) {
    if (pi < p.size() && p[pi].kind == TPatternChar::Any) {
      starP = pi++;
      starT = ti;
    } else if (pi < p.size() && (p[pi].kind == TPatternChar::One || p[pi].c == t[ti])) {
      ++pi;
      ++ti;
    } else if (starP != std::string_view::npos) {
      pi = starP + 1;
      ti = ++starT;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi].kind == TPatternChar::Any) ++pi;
  return pi == p.size();
}

}  // namespace dao::jet
