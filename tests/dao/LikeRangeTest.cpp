// The range of texts that a LIKE pattern's prefix allows, in SQLite's NOCASE order: its
// bounds for a table of prefixes, and that no text the pattern matches ever falls outside.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CaseName.h"
#include "dao/JetLike.h"
#include "dao/LikeRange.h"

namespace {

using dao::jet::PrefixRange;

struct TRangeCase {
  const char* pattern;
  std::optional<std::string> low;  // none: no range at all
  std::optional<std::string> high;
};

class LikeRange : public ::testing::TestWithParam<TRangeCase> {};

TEST_P(LikeRange, HasTheBoundsOfThePrefix) {
  const TRangeCase& c = GetParam();
  const auto range = PrefixRange(c.pattern);
  ASSERT_EQ(range.has_value(), c.low.has_value()) << c.pattern;
  if (!range) return;
  EXPECT_EQ(range->Low, *c.low) << c.pattern;
  EXPECT_EQ(range->High, c.high) << c.pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Prefixes, LikeRange,
    ::testing::Values(
        TRangeCase{"Zinc Widget Q9*", "zinc widget q9", "zinc widget q:"},
        TRangeCase{"ab?", "ab", "ac"}, TRangeCase{"abc", "abc", "abd"},
        TRangeCase{"*ab", std::nullopt, std::nullopt},
        TRangeCase{"?ab", std::nullopt, std::nullopt}, TRangeCase{"", std::nullopt, std::nullopt},
        // Signs that are wildcards elsewhere are characters of the prefix.
        TRangeCase{"50%*", "50%", "50&"}, TRangeCase{"Cable_2m*", "cable_2m", "cable_2n"},
        TRangeCase{"az*", "az", "a{"},
        // NOCASE reads A to Z as a to z: after "@" comes "[".
        TRangeCase{"a@*", "a@", "a["},
        // E acute has a partner written with other bytes: the prefix ends after the byte
        // they share.
        TRangeCase{"\xC3\x89lan*", "\xC3", "\xC4"}, TRangeCase{"a\xC3\x89*", "a\xC3", "a\xC4"},
        // Dotted capital I pairs with the dotless small i.
        TRangeCase{"\xC4\xB0s*", "\xC4", "\xC5"},
        // Greek capital omega and its small letter share no byte.
        TRangeCase{"\xCE\xA9mega*", std::nullopt, std::nullopt}, TRangeCase{"a\xCE\xA9*", "a", "b"},
        // Characters without a partner stay whole.
        TRangeCase{"\xE2\x82\xACuro*", "\xE2\x82\xACuro", "\xE2\x82\xACurp"},
        TRangeCase{"Stra\xC3\x9F"
                   "e*",
                   "stra\xC3\x9F"
                   "e",
                   "stra\xC3\x9F"
                   "f"},
        // Bytes that start no character stand for themselves; the highest byte cannot be
        // raised.
        TRangeCase{"a\xFF*", "a\xFF", "b"}, TRangeCase{"\xFF\xFF*", "\xFF\xFF", std::nullopt}),
    [](const ::testing::TestParamInfo<TRangeCase>& i) {
      return testdb::CaseName(i.param.pattern, i.index);
    });

// Exact: the range holds only texts the pattern matches, so the LIKE need not look at them.
struct TExactCase {
  const char* pattern;
  bool exact;
};

class LikeRangeExact : public ::testing::TestWithParam<TExactCase> {};

TEST_P(LikeRangeExact, IsExactForAnAsciiPrefixAndStarsOnly) {
  const auto range = PrefixRange(GetParam().pattern);
  ASSERT_TRUE(range.has_value()) << GetParam().pattern;
  EXPECT_EQ(range->Exact, GetParam().exact) << GetParam().pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Prefixes, LikeRangeExact,
    ::testing::Values(TExactCase{"Hex Bolt M1*", true}, TExactCase{"a@**", true},
                      TExactCase{"50%*", true}, TExactCase{"Cable_2m*", true},
                      // A text longer than the prefix is in the range and no match.
                      TExactCase{"abc", false},
                      // The rest must be stars only.
                      TExactCase{"ab?", false}, TExactCase{"ab*c", false},
                      TExactCase{"ab*?", false},
                      // Beyond ASCII the range is wider than the match: a partner cut
                      // short, a character with no partner, a byte that starts none.
                      TExactCase{"\xC3\x89lan*", false},
                      TExactCase{"\xE2\x82\xACuro*", false}, TExactCase{"a\xC3*", false},
                      TExactCase{"a\xFF*", false}),
    [](const ::testing::TestParamInfo<TExactCase>& i) {
      return testdb::CaseName(i.param.pattern, i.index);
    });

// SQLite's NOCASE order: bytes compared with A to Z read as a to z, a shorter text first.
int NoCaseCompare(const std::string& a, const std::string& b) {
  auto fold = [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? u + 32 : u;
  };
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return fold(a[i]) < fold(b[i]) ? -1 : 1;
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Patterns and texts drawn from letters whose case partners NOCASE does and does not know,
// bytes that start no character, and the wildcards: every text the pattern matches lies
// in the range, and an exact range holds no other.
TEST(LikeRangeCover, EveryTextThePatternMatchesLiesInTheRange) {
  const std::vector<std::string> letters = {"a",        "A",        "z",        "Z",
                                            "@",        "[",        "`",        "{",
                                            "%",        "_",        "i",        "I",
                                            "\xC4\xB0", "\xC4\xB1", "\xC3\xA9", "\xC3\x89",
                                            "\xC3\x9F", "\xCE\xA9", "\xCF\x89", "\xE2\x82\xAC",
                                            "\xFF",     "\xC3",     "\xD0\x96", "\xD0\xB6"};
  std::uint64_t state = 12345;
  auto next = [&state](std::size_t n) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::size_t>((state >> 33) % n);
  };
  auto draw = [&](std::size_t maxLength, bool wildcards) {
    std::string s;
    const std::size_t n = next(maxLength + 1);
    for (std::size_t i = 0; i < n; ++i) {
      if (wildcards && next(5) == 0)
        s += next(2) == 0 ? "*" : "?";
      else
        s += letters[next(letters.size())];
    }
    return s;
  };
  std::vector<std::string> texts;
  for (int i = 0; i < 400; ++i) texts.push_back(draw(5, false));
  int ranged = 0, matched = 0, inExact = 0;
  for (int p = 0; p < 1500; ++p) {
    std::string pattern = draw(4, true);
    // The LIKE of a prefix search: the typed text and a star.
    if (p % 2 == 0) pattern += "*";
    const auto range = PrefixRange(pattern);
    if (!range) continue;
    ++ranged;
    // Besides the drawn texts, some made to match: the pattern's wildcards filled in and
    // its letters written as any of their case partners.
    std::vector<std::string> candidates = texts;
    for (int k = 0; k < 4; ++k) {
      std::string made;
      for (std::size_t pos = 0; pos < pattern.size();) {
        const char32_t c = dao::jet::NextCodePoint(pattern, pos);
        if (c == '*') {
          made += draw(2, false);
        } else if (c == '?') {
          made += letters[next(letters.size())];
        } else {
          const std::vector<char32_t> partners = dao::jet::CaseVariants(c);
          dao::jet::AppendCodePoint(made, partners[next(partners.size())]);
        }
      }
      candidates.push_back(made);
    }
    const dao::jet::TLikePattern like(pattern);
    for (const std::string& text : candidates) {
      // An exact range holds no text the pattern does not match.
      if (range->Exact && NoCaseCompare(text, range->Low) >= 0 &&
          NoCaseCompare(text, *range->High) < 0) {
        ++inExact;
        EXPECT_TRUE(like.Matches(text)) << pattern << " / " << text;
      }
      if (!like.Matches(text)) continue;
      ++matched;
      EXPECT_GE(NoCaseCompare(text, range->Low), 0) << pattern << " / " << text;
      if (range->High) {
        EXPECT_LT(NoCaseCompare(text, *range->High), 0) << pattern << " / " << text;
      }
    }
  }
  EXPECT_GT(ranged, 500);
  EXPECT_GT(matched, 1000);
  EXPECT_GT(inExact, 100);
}

}  // namespace
