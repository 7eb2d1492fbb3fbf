// LIKE with Jet's wildcards, on its own and inside the engine.
#include <gtest/gtest.h>

#include "CaseName.h"
#include "EngineSample.h"
#include "dao/JetLike.h"

namespace {

// One pattern with what is expected of it. The plain suite reads text as the string to match and
// match as the answer. The engine suite reads text as the rows it expects back, each followed by
// ";", and never looks at match.
struct TLikeCase {
  const char* pattern;
  const char* text;
  bool match;
};

void PrintTo(const TLikeCase& c, std::ostream* os) {
  *os << '\'' << c.pattern << "' on '" << c.text << '\'';
}

class JetLike : public ::testing::TestWithParam<TLikeCase> {};

TEST_P(JetLike, Matches) {
  const TLikeCase& c = GetParam();
  EXPECT_EQ(dao::jet::LikeMatch(c.pattern, c.text), c.match)
      << "'" << c.text << "' LIKE '" << c.pattern << "'";
}

// The pattern must cover the whole text, so "*cd" misses "abcdef". Jet's wildcards are the star
// and the question mark, while "%" and "_" stand for themselves: "100%" misses "1000". Letter case
// is ignored beyond ASCII too ("à*" matches "ÀB"), and "?" takes a whole character, not a byte:
// "é" is two bytes in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Patterns, JetLike,
    ::testing::Values(TLikeCase{"abc*", "abcdef", true}, TLikeCase{"*def", "abcdef", true},
                      TLikeCase{"*cd*", "abcdef", true}, TLikeCase{"*cd", "abcdef", false},
                      TLikeCase{"a?c", "abc", true}, TLikeCase{"a?c", "ac", false},
                      TLikeCase{"a?c", "abbc", false}, TLikeCase{"ABC*", "abcdef", true},
                      TLikeCase{"*DEF", "abCdEf", true}, TLikeCase{"100%", "100%", true},
                      TLikeCase{"100%", "1000", false}, TLikeCase{"%", "anything", false},
                      TLikeCase{"a_c", "abc", false}, TLikeCase{"a_c", "a_c", true},
                      TLikeCase{"*", "", true}, TLikeCase{"**", "x", true},
                      TLikeCase{"?", "", false}, TLikeCase{"", "", true}, TLikeCase{"", "a", false},
                      TLikeCase{"a*b*c", "aXbYc", true}, TLikeCase{"a*b*c", "aXbY", false},
                      TLikeCase{"*a", "bbb", false}, TLikeCase{"à*", "ÀB", true},
                      TLikeCase{"?b", "éb", true}, TLikeCase{"*ø*", "FILTRO Ø 40", true},
                      TLikeCase{"*x*y", "xaxbxy", true}),
    [](const ::testing::TestParamInfo<TLikeCase>& i) {
      // gtest wants unique names without punctuation, and patterns such as "*" and "**" consist of
      // nothing else, so the index goes along with the words.
      return testdb::CaseName(
          std::string(i.param.pattern) + (i.param.match ? " matches " : " misses ") + i.param.text,
          i.index);
    });

TEST(JetLikeEscape, EscapedWildcardIsLiteral) {
  // After "!" the star is a plain star, so only the text "a*" fits. Were it still a wildcard, "ab"
  // would match as well.
  EXPECT_TRUE(dao::jet::LikeMatch("a!*", "a*", U'!'));
  EXPECT_FALSE(dao::jet::LikeMatch("a!*", "ab", U'!'));
}

class JetLikeInEngine : public enginetest::TOnEveryEngine<TLikeCase> {};

TEST_P(JetLikeInEngine, SelectsTheMatchingRows) {
  enginetest::TEngineTables t(Engine(), [](dao::TDatabaseBuilder& b) {
    b.CreateTable(
        "t", {{"n", db::TFieldType::ftInteger}, {"s", db::TFieldType::ftString, 30, false, true}});
    b.Execute(
        "INSERT INTO t VALUES (1, 'Valve 50% flow'), (2, 'Cable_2m'), (3, 'Cable 2m'), "
        "(4, 'cable'), (5, 'Bolt')");
  });
  // In the order of writing: the server orders texts by its own collation, not SQLite's
  // NOCASE, and the matching is what is asked here.
  auto q = t.Query("SELECT s FROM t WHERE s LIKE  Pattern1 ORDER BY n");
  // The pattern travels as a bound value, so the statement's text is the same for every case.
  q->ParamByName("Pattern1")->SetAsString(Case().pattern);
  q->Open();
  std::string found;
  for (; !q->Eof(); q->Next()) found += q->FieldByName("s")->AsString() + ";";
  // Rows come in the order of n: "CABLE*" gives rows 2, 3 and 4. "%" gives an empty list, since no
  // row is a lone percent sign.
  EXPECT_EQ(found, Case().text) << Case().pattern;
}

INSTANTIATE_TEST_SUITE_P(Patterns, JetLikeInEngine,
                         enginetest::OnEveryEngineWith(std::vector<TLikeCase>{
                             {"*50%*", "Valve 50% flow;", true},
                             {"Cable_2m", "Cable_2m;", true},
                             {"CABLE*", "Cable_2m;Cable 2m;cable;", true},
                             {"Cable?2m", "Cable_2m;Cable 2m;", true},
                             {"%", "", true},
                             {"b*", "Bolt;", true}}),
                         [](const auto& i) {
                           return enginetest::CaseName(
                               std::get<0>(i.param),
                               testdb::CaseName(std::get<1>(i.param).pattern, i.index));
                         });

}  // namespace

// A guard that counts the questions and ends the match at the Nth.
class TCountingGuard final : public dao::jet::TMatchGuard {
 public:
  explicit TCountingGuard(int stopAt) : stopAt_(stopAt) {}
  // True at exactly one question, the one numbered stopAt_. The count starts at 1, so -1 is never
  // reached.
  bool StopNow() override { return ++asked == stopAt_; }
  int asked = 0;

 private:
  int stopAt_;
};

TEST(JetLikeGuard, ALongMatchAsksAndEndsWhenTold) {
  const std::string text(4'000'000, 'a');
  // On a text of a's alone, a plain scan finds fifty a's at nearly every start and fails only at
  // the "b": some 200 million comparisons for 4,000,000 characters.
  const dao::jet::TLikePattern nearly("*" + std::string(50, 'a') + "b*");
  bool stopped = false;
  TCountingGuard stopAtThird(3);
  EXPECT_FALSE(nearly.Matches(text, stopAtThird, stopped));
  EXPECT_TRUE(stopped);
  // Exactly three: once told to stop, the match asks no more.
  EXPECT_EQ(stopAtThird.asked, 3);
  // Never told to stop, it answers as the unguarded match does.
  TCountingGuard never(-1);
  const dao::jet::TLikePattern found("*" + std::string(50, 'a') + "*");
  EXPECT_TRUE(found.Matches(text + "b", never, stopped));
  // The flag was still true from the stopped match, so this also shows that each call sets it
  // afresh.
  EXPECT_FALSE(stopped);
  EXPECT_FALSE(nearly.Matches(text, never, stopped));
  EXPECT_FALSE(stopped);
  EXPECT_GT(never.asked, 3);
  // A short text needs no guard: its match is done within a few milliseconds.
  EXPECT_FALSE(nearly.NeedsGuard(std::string(100, 'a') + "b"));
  EXPECT_TRUE(nearly.NeedsGuard(text));
  // This guard would end the match at its first question, so a true answer with none asked shows
  // that it was not consulted.
  TCountingGuard shortText(1);
  EXPECT_TRUE(nearly.Matches(std::string(100, 'a') + "b", shortText, stopped));
  EXPECT_FALSE(stopped);
  EXPECT_EQ(shortText.asked, 0);
}
