// A LIKE pattern read once is matched against every row, and a new value, or a pattern
// that changes from row to row, is read afresh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineSample.h"
#include "dao/JetLike.h"

namespace {

std::string Found(dao::TDAOQuery& q) {
  std::string found;
  for (; !q.Eof(); q.Next()) found += q.FieldByName("s")->AsString() + ";";
  return found;
}

TEST(JetLikeReuse, OnePatternMatchesManyTextsAsLikeMatchDoes) {
  const dao::jet::TLikePattern pattern("*b?L*");
  for (const char* text : {"Bolt", "a bel", "ABL", "bl", "xbxlx", "", "B\xC3\xA9L", "bbbl"})
    EXPECT_EQ(pattern.Matches(text), dao::jet::LikeMatch("*b?L*", text)) << text;
  EXPECT_TRUE(pattern.Is("*b?L*", dao::jet::kNoEscape));
  EXPECT_FALSE(pattern.Is("*b?l*", dao::jet::kNoEscape));
}

class JetLikeReuseInEngine : public ::testing::TestWithParam<enginetest::TEngine> {};

TEST_P(JetLikeReuseInEngine, ANewValueOfTheBoundPatternIsUsedAtTheNextOpen) {
  enginetest::TEngineTables t(GetParam(), {"CREATE TABLE t (s TEXT)",
                                           "INSERT INTO t VALUES ('Bolt'), ('Nut'), ('Bolt nut')"});
  auto query = t.Query("SELECT s FROM t WHERE s LIKE  Pattern1 ORDER BY s");
  dao::TDAOQuery& q = *query;
  const std::vector<std::pair<std::string, std::string>> cases = {{"*nut*", "Bolt nut;Nut;"},
                                                                  {"b*", "Bolt;Bolt nut;"},
                                                                  {"*x*", ""},
                                                                  {"*T", "Bolt;Bolt nut;Nut;"}};
  for (const auto& [pattern, expected] : cases) {
    q.Close();
    q.ParamByName("Pattern1")->SetAsString(pattern);
    q.Open();
    EXPECT_EQ(Found(q), expected) << pattern;
  }
  // Compiled once for all the values: on the server, where the column takes the range of
  // a prefix, once with the range ("b*") and once without.
  EXPECT_EQ(q.PrepareCount(), t.OnSQLite() ? 1 : 2);
}

TEST_P(JetLikeReuseInEngine, APatternTakenFromEachRowIsReadForThatRow) {
  enginetest::TEngineTables t(
      GetParam(), {"CREATE TABLE t (n INTEGER, s TEXT, p TEXT)",
                   "INSERT INTO t VALUES (1, 'Bolt', 'b*'), (2, 'Nut', 'b*'), (3, 'Nut', '*T'),"
                   " (4, 'Gear', '?EAR'), (5, 'Gear', '?EA')"});
  auto q = t.Query("SELECT s FROM t WHERE s LIKE p ORDER BY n");
  q->Open();
  EXPECT_EQ(Found(*q), "Bolt;Nut;Gear;");
}

// SQLite only: the server refuses ESCAPE with Jet's wildcards (its patterns escape with '\').
TEST(JetLikeReuse, AnEscapeTakenFromEachRowIsUsedForThatRow) {
  enginetest::TEngineTables t(
      enginetest::TEngine::SQLite,
      {"CREATE TABLE t (n INTEGER, s TEXT, e TEXT)",
       "INSERT INTO t VALUES (1, 'a*', '!'), (2, 'a!b', '!'), (3, 'a!b', '#'), (4, 'a*', '#')"});
  // With "!" the star is a plain star; with "#" the "!" is plain and the star a wildcard.
  auto q = t.Query("SELECT s || e AS s FROM t WHERE s LIKE 'a!*' ESCAPE e ORDER BY n");
  q->Open();
  EXPECT_EQ(Found(*q), "a*!;a!b#;");
}

QUAERIX_ON_EVERY_ENGINE(JetLikeReuseInEngine);

}  // namespace
