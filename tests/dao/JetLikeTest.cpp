// LIKE with Jet's wildcards, on its own and inside the engine.
#include <gtest/gtest.h>

#include "CaseName.h"
#include "DaoFixture.h"
#include "dao/JetLike.h"

namespace {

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
      return testdb::CaseName(
          std::string(i.param.pattern) + (i.param.match ? " matches " : " misses ") + i.param.text,
          i.index);
    });

TEST(JetLikeEscape, EscapedWildcardIsLiteral) {
  EXPECT_TRUE(dao::jet::LikeMatch("a!*", "a*", U'!'));
  EXPECT_FALSE(dao::jet::LikeMatch("a!*", "ab", U'!'));
}

class JetLikeInEngine : public ::testing::TestWithParam<TLikeCase> {};

TEST_P(JetLikeInEngine, SelectsTheMatchingRows) {
  testdb::TTempDir dir;
  const std::string path = testdb::MakeDatabase(
      dir, {"CREATE TABLE t (s TEXT(30) COLLATE NOCASE)",
            "INSERT INTO t VALUES ('Valve 50% flow'), ('Cable_2m'), ('Cable 2m'), ('cable'), "
            "('Bolt')"});
  dao::TDAODatabase db(nullptr);
  db.SetDatabaseName(path);
  dao::TDAOQuery q(nullptr);
  q.SetDatabase(&db);
  q.SQL().SetText("SELECT s FROM t WHERE s LIKE  Pattern1 ORDER BY s");
  q.ParamByName("Pattern1")->SetAsString(GetParam().pattern);
  q.Open();
  std::string found;
  for (; !q.Eof(); q.Next()) found += q.FieldByName("s")->AsString() + ";";
  EXPECT_EQ(found, GetParam().text) << GetParam().pattern;
}

INSTANTIATE_TEST_SUITE_P(Patterns, JetLikeInEngine,
                         ::testing::Values(TLikeCase{"*50%*", "Valve 50% flow;", true},
                                           TLikeCase{"Cable_2m", "Cable_2m;", true},
                                           TLikeCase{"CABLE*", "cable;Cable 2m;Cable_2m;", true},
                                           TLikeCase{"Cable?2m", "Cable 2m;Cable_2m;", true},
                                           TLikeCase{"%", "", true},
                                           TLikeCase{"b*", "Bolt;", true}),
                         [](const ::testing::TestParamInfo<TLikeCase>& i) {
                           return testdb::CaseName(i.param.pattern, i.index);
                         });

}  // namespace
