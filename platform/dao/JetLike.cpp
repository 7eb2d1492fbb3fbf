#include "dao/JetLike.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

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

std::vector<char32_t> CaseVariants(char32_t c) {
  // Every code point that FoldCase changes, by what it becomes; made once, from FoldCase
  // itself, so that the two never disagree.
  static const std::vector<std::pair<char32_t, char32_t>> folded = [] {
    std::vector<std::pair<char32_t, char32_t>> pairs;
    for (char32_t t = 0; t <= 0x10FFFF; ++t)
      if (const char32_t f = FoldCase(t); f != t) pairs.emplace_back(f, t);
    std::sort(pairs.begin(), pairs.end());
    return pairs;
  }();
  const char32_t f = FoldCase(c);
  std::vector<char32_t> out;
  if (FoldCase(f) == f) out.push_back(f);
  auto it = std::lower_bound(folded.begin(), folded.end(), std::pair<char32_t, char32_t>(f, 0));
  for (; it != folded.end() && it->first == f; ++it) out.push_back(it->second);
  std::sort(out.begin(), out.end());
  return out;
}

void AppendCodePoint(std::string& out, char32_t c) {
  auto put = [&out](unsigned int b) { out += static_cast<char>(b); };
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  } else if (c <= 0x10FFFF) {
    put(0xF0 | (c >> 18));
    put(0x80 | ((c >> 12) & 0x3F));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    put(c - 0x110000);  // a byte that started no valid sequence
  }
}

namespace {

// The ASCII cases first, without a call: LIKE runs once per row of a scan.
inline char32_t Next(std::string_view s, std::size_t& pos) {
  const auto b = static_cast<unsigned char>(s[pos]);
  if (b < 0x80) {
    ++pos;
    return b;
  }
  return NextCodePoint(s, pos);
}

inline char32_t Fold(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
  return FoldCase(c);
}

constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

// The first place at or after From that holds byte A or byte B. memchr looks at many
// bytes at a time, where a loop over the text takes one per step.
std::size_t FindEither(std::string_view s, std::size_t from, char a, char b) {
  if (from >= s.size()) return kNotFound;
  const char* begin = s.data() + from;
  std::size_t length = s.size() - from;
  const char* found = static_cast<const char*>(std::memchr(begin, a, length));
  if (b != a) {
    if (found != nullptr) length = static_cast<std::size_t>(found - begin);
    if (const void* other = std::memchr(begin, b, length)) found = static_cast<const char*>(other);
  }
  return found != nullptr ? static_cast<std::size_t>(found - s.data()) : kNotFound;
}

}  // namespace

// The work of a match is at most about one step per pattern element and text byte; below
// this many a match ends within a few milliseconds and is never asked to stop.
constexpr std::size_t kUnguardedWork = std::size_t{1} << 22;
// Steps between two questions to the guard: a fraction of a millisecond.
constexpr std::uint32_t kStepsPerQuestion = 1u << 16;

TLikePattern::TLikePattern(std::string_view pattern, char32_t escape)
    : source_(pattern), escape_(escape) {
  elements_.reserve(pattern.size());
  for (std::size_t pos = 0; pos < pattern.size();) {
    const char32_t c = Next(pattern, pos);
    TElement e{TElement::Literal, 0};
    if (c == escape && pos < pattern.size())
      e.c = Fold(Next(pattern, pos));
    else if (c == '*')
      e = {TElement::Any, c};
    else if (c == '?')
      e = {TElement::One, c};
    else
      e.c = Fold(c);
    if (e.kind == TElement::Any && !elements_.empty() && elements_.back().kind == TElement::Any)
      continue;
    elements_.push_back(e);
  }
  guardFrom_ = kUnguardedWork / (elements_.size() + 1);
}

// Inlined into both Matches: the unguarded one runs once per row of a scan.
template <bool Guarded>
[[gnu::always_inline]] inline bool TLikePattern::Match(std::string_view text, TMatchGuard* guard, bool& stopped) const {
  // Greedy matching that goes back only to the last star: the run after a star either
  // matches at the current place or the star swallows one more character. Text positions
  // are byte offsets; nothing is allocated.
  const TElement* p = elements_.data();
  const std::size_t n = elements_.size();
  constexpr std::size_t kNoStar = static_cast<std::size_t>(-1);
  std::size_t pi = 0, ti = 0;
  std::size_t starP = kNoStar, starT = 0;
  // When a star is followed by an ASCII letter or sign, the star swallows at least
  // everything before that character's next appearance, found by scanning bytes: no
  // other code point folds to an ASCII one, and no byte of a longer sequence is ASCII.
  char lower = 0, upper = 0;
  auto skipToLiteral = [&]() {
    if (lower == 0) return true;
    const std::size_t k = FindEither(text, starT, lower, upper);
    if (k == kNotFound) return false;
    starT = ti = k;
    return true;
  };
  [[maybe_unused]] std::uint32_t untilQuestion = kStepsPerQuestion;
  while (ti < text.size()) {
    if constexpr (Guarded) {
      if (--untilQuestion == 0) {
        untilQuestion = kStepsPerQuestion;
        if (guard->StopNow()) {
          stopped = true;
          return false;
        }
      }
    }
    if (pi < n) {
      const TElement& e = p[pi];
      if (e.kind == TElement::Any) {
        starP = pi++;
        starT = ti;
        lower = upper = 0;
        if (pi < n && p[pi].kind == TElement::Literal && p[pi].c > 0 && p[pi].c < 0x80) {
          lower = static_cast<char>(p[pi].c);
          upper = lower >= 'a' && lower <= 'z' ? static_cast<char>(lower - 32) : lower;
        }
        if (!skipToLiteral()) return false;
        continue;
      }
      std::size_t tn = ti;
      const char32_t t = Fold(Next(text, tn));
      if (e.kind == TElement::One || e.c == t) {
        ++pi;
        ti = tn;
        continue;
      }
    }
    if (starP == kNoStar) return false;
    pi = starP + 1;
    Next(text, starT);
    ti = starT;
    if (!skipToLiteral()) return false;
  }
  while (pi < n && p[pi].kind == TElement::Any) ++pi;
  return pi == n;
}

bool TLikePattern::Matches(std::string_view text) const {
  bool stopped = false;
  return Match<false>(text, nullptr, stopped);
}

bool TLikePattern::Matches(std::string_view text, TMatchGuard& guard, bool& stopped) const {
  stopped = false;
  return Match<true>(text, &guard, stopped);
}

bool LikeMatch(std::string_view pattern, std::string_view text, char32_t escape) {
  return TLikePattern(pattern, escape).Matches(text);
}

}  // namespace dao::jet
