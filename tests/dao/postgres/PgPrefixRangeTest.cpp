// A LIKE whose pattern begins with a literal prefix reads a B-tree on the server: the
// range of the prefix goes beside the ILIKE, the rows are the ILIKE's own whatever the
// pattern, and the server's plan reads the index.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "CaseName.h"
#include "PgFixture.h"
#include "dao/DAODatabase.h"
#include "dao/DAOQuery.h"
#include "dao/postgres/PgPrefixRange.h"

namespace {

using dao::postgres::LikePrefix;
using vcl::Variant;

struct TPrefixCase {
  std::string_view pattern;
  std::optional<std::string> prefix;
};

class PgLikePrefix : public ::testing::TestWithParam<TPrefixCase> {};

TEST_P(PgLikePrefix, IsTheTextBeforeTheFirstWildcard) {
  EXPECT_EQ(LikePrefix(GetParam().pattern), GetParam().prefix);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, PgLikePrefix,
    ::testing::Values(TPrefixCase{"Zinc Widget Q9*", "Zinc Widget Q9"}, TPrefixCase{"ab?c", "ab"},
                      TPrefixCase{"abc", "abc"}, TPrefixCase{"*ab", std::nullopt},
                      TPrefixCase{"?ab", std::nullopt}, TPrefixCase{"", std::nullopt},
                      // The server's wildcards and its escape are characters of a Jet pattern.
                      TPrefixCase{"50%*", "50%"}, TPrefixCase{"Cable_2m*", "Cable_2m"},
                      TPrefixCase{"a\\b*", "a\\b"}, TPrefixCase{"d'a*", "d'a"},
                      // Letters beyond ASCII stay whole: the server lowers them itself.
                      TPrefixCase{"\xC3\x89lan*", "\xC3\x89lan"},
                      TPrefixCase{"\xC4\xB0s*", "\xC4\xB0s"},
                      // A byte that starts no character, and the code points without a next
                      // one, end the prefix.
                      TPrefixCase{"a\xFF*", "a"}, TPrefixCase{"\xFF", std::nullopt},
                      TPrefixCase{"a\xED\x9F\xBF" "b", "a"},
                      TPrefixCase{"ab\xF4\x8F\xBF\xBF", "ab"},
                      TPrefixCase{std::string_view("a\0b", 3), "a"}),
    [](const ::testing::TestParamInfo<TPrefixCase>& i) {
      return testdb::CaseName(std::string(i.param.pattern), i.index);
    });

// Texts around the prefixes of the patterns below: case partners the server's lower()
// folds and those only Jet folds, letters beyond ASCII, the server's wildcards and its
// escape, a quote, a number's text, an empty text and NULL.
const char* const kRows[] = {"'Zinc Widget Q9'",
                             "'zinc widget q9x'",
                             "'ZINC'",
                             "'Zinca'",
                             "'Zind'",
                             "'Zin'",
                             "'Zinc'",
                             "'\xC3\x89lan'",
                             "'\xC3\xA9lan'",
                             "'Elan'",
                             "'\xC3\x8Blan'",
                             "'\xC3\x98re'",
                             "'\xC3\xB8re'",
                             "'Ore'",
                             "'Stra\xC3\x9F" "e'",
                             "'STRASSE'",
                             "'\xC4\xB0stanbul'",
                             "'istanbul'",
                             "'\xC4\xB1stanbul'",
                             "'Istanbul'",
                             "'\xCE\xA9mega'",
                             "'\xCF\x89mega'",
                             "'Omega'",
                             "'\xCE\xA3\xCE\xBF\xCF\x82'",
                             "'\xCF\x83\xCE\xBF\xCF\x82'",
                             "'50% off'",
                             "'50 off'",
                             "'5_0'",
                             "'Cable_2m'",
                             "'Cable 2m'",
                             "'a\\b'",
                             "'a\\\\b'",
                             "'ab'",
                             "'a@b'",
                             "'a[b'",
                             "'aAb'",
                             "'\xE2\x82\xACuro'",
                             "'\xD0\x96uk'",
                             "'\xD0\xB6uk'",
                             "'Perno d''acciaio'",
                             "'\xED\x9F\xBF'",
                             "''",
                             "NULL",
                             "'500'"};

const char* const kPatterns[] = {"Zinc*",
                                 "zinc w*",
                                 "ZINC",
                                 "Zin?",
                                 "Zinc?*",
                                 "*inc*",
                                 "?inc*",
                                 "\xC3\x89lan*",
                                 "\xC3\xA9lan*",
                                 "\xC3\xABlan",
                                 "\xC3\x98*",
                                 "\xC3\xB8*",
                                 "Stra*",
                                 "Stra\xC3\x9F" "e*",
                                 "STRASSE",
                                 "\xC4\xB0*",
                                 "i*",
                                 "I*",
                                 "\xC4\xB1*",
                                 "\xCE\xA9*",
                                 "\xCF\x89*",
                                 "\xCE\xA3\xCE\x9F\xCE\xA3",
                                 "\xCE\xA3\xCE\x9F\xCE\xA3*",
                                 "50%*",
                                 "5_*",
                                 "5*",
                                 "Cable_*",
                                 "a\\*",
                                 "a\\b",
                                 "a@*",
                                 "a[*",
                                 "\xE2\x82\xAC*",
                                 "\xED\x9F\xBF*",
                                 "\xD0\xB6*",
                                 "Perno d'*",
                                 "*",
                                 "**",
                                 "?",
                                 "",
                                 "*b",
                                 "Zinc b*",
                                 "\xFF*",
                                 "a\xC3*"};

// The rows twice: s of the database's collation, c of the collation "C", whose ILIKE
// folds ASCII letters only (a range lowered in the database's collation would miss its
// capitals beyond ASCII); both indexed for the range.
struct TPrefixDb {
  TPrefixDb() : pg(sampledb::TOptions{}, false) {
    std::string sql = "CREATE TABLE t (id integer PRIMARY KEY, s text, c varchar(40) COLLATE \"C\");";
    int id = 0;
    for (const char* row : kRows) {
      const std::string v(row), n = std::to_string(++id);
      sql += "INSERT INTO t VALUES (" + n + ", " + v + ", " + v + ");";
    }
    sql += "CREATE INDEX t_s ON t ((lower(s) COLLATE \"C\"));";
    sql += "CREATE INDEX t_c ON t ((lower(c) COLLATE \"C\"));";
    pg.schema.Execute(sql);
    db.SetDatabaseName(pg.schema.ConnectionString());
    db.SetConnected(true);
  }
  std::unique_ptr<dao::TDAOQuery> Query(const std::string& text) {
    auto q = std::make_unique<dao::TDAOQuery>(nullptr);
    q->SetDatabase(&db);
    q->SQL().SetText(text);
    return q;
  }
  pgtest::TPgSample pg;
  dao::TDAODatabase db{nullptr};
};

// The ids a query finds, sorted; "error" when it fails (a pattern the server refuses).
std::vector<std::string> Ids(dao::TDAOQuery& q) {
  std::vector<std::string> ids;
  try {
    q.Close();
    for (q.Open(); !q.Eof(); q.Next()) ids.push_back(q.FieldByName("id")->AsString());
  } catch (const db::EDatabaseError&) {
    return {"error"};
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

TEST(PgPrefixRange, FindsTheRowsOfTheIlikeAloneForEveryPattern) {
  TPrefixDb d;
  int found = 0, ranged = 0;
  for (const char* column : {"s", "c"}) {
    const std::string col(column);
    // One query for all the patterns: its forms change from run to run.
    auto q = d.Query("SELECT id FROM t WHERE " + col + " LIKE  Pattern1");
    // The ILIKE alone: of an expression, which takes no range.
    auto alone = d.Query("SELECT id FROM t WHERE (" + col + " || '') LIKE  Pattern1");
    for (const char* pattern : kPatterns) {
      SCOPED_TRACE(col + " LIKE '" + pattern + "'");
      alone->ParamByName("Pattern1")->SetAsString(pattern);
      const std::vector<std::string> expected = Ids(*alone);
      q->ParamByName("Pattern1")->SetAsString(pattern);
      EXPECT_EQ(Ids(*q), expected);
      const bool refused = expected == std::vector<std::string>{"error"};
      if (col == "s" && LikePrefix(pattern) && !refused) {
        ++ranged;
        EXPECT_NE(q->QueryPlan().find("lower"), std::string::npos) << q->QueryPlan();
      }
      // The pattern written in the statement instead of bound.
      std::string quoted;
      for (const char* p = pattern; *p != '\0'; ++p) quoted += *p == '\'' ? "''" : std::string(1, *p);
      auto literal = d.Query("SELECT id FROM t WHERE " + col + " LIKE '" + quoted + "'");
      EXPECT_EQ(Ids(*literal), expected);
      if (!refused) found += static_cast<int>(expected.size());
    }
    // Two forms, whatever the number of patterns: with the range and without.
    EXPECT_EQ(q->PrepareCount(), col == "s" ? 2 : 1);
  }
  EXPECT_GT(ranged, 30);
  EXPECT_GT(found, 100);
}

TEST(PgPrefixRange, TheTableOfPatternsFindsRowsOfEveryKind) {
  // No table of empty results: the letters beyond ASCII, the case partners and the signs
  // are found, and the collation "C" folds ASCII only.
  TPrefixDb d;
  auto q = d.Query("SELECT id FROM t WHERE s LIKE  Pattern1");
  auto c = d.Query("SELECT id FROM t WHERE c LIKE  Pattern1");
  auto count = [](dao::TDAOQuery& query, const char* pattern) {
    query.ParamByName("Pattern1")->SetAsString(pattern);
    return Ids(query).size();
  };
  EXPECT_EQ(count(*q, "Zinc*"), 5u);
  EXPECT_EQ(count(*q, "\xC3\x89lan*"), 2u);
  EXPECT_EQ(count(*c, "\xC3\x89lan*"), 1u);
  EXPECT_EQ(count(*q, "\xCE\xA9*"), 2u);
  EXPECT_EQ(count(*q, "50%*"), 1u);
  EXPECT_EQ(count(*q, "a\\*"), 2u);  // a\b and a\\b
  EXPECT_EQ(count(*q, "a\\b"), 1u);
  EXPECT_EQ(count(*q, "5*"), 4u);
}

// The plan of the statement the server runs (EXPLAIN EXECUTE of the prepared statement
// with the bound values), on the sample's parts.
TEST(PgPrefixRange, ThePlanReadsTheSampleBuildersPrefixIndex) {
  pgtest::TPgSample pg(sampledb::TOptions{20000, 40, 20010315});
  auto q = pg.Prepare("SELECT PartNo FROM parts WHERE Description LIKE  Description1");
  const std::vector<std::string> rows = pg.Column0(*q, {Variant("Hex Bolt M1*")});
  EXPECT_FALSE(rows.empty());
  const std::string custom = q->Plan();
  EXPECT_NE(custom.find("parts_Description_prefix"), std::string::npos) << custom;
  // The plan the server keeps for every value once it stops planning each run.
  pg.conn->Execute("SET plan_cache_mode = force_generic_plan");
  const std::string generic = q->Plan();
  EXPECT_NE(generic.find("parts_Description_prefix"), std::string::npos) << generic;
  EXPECT_EQ(pg.Column0(*q, {Variant("Hex Bolt M1*")}), rows);
  // A pattern without a prefix reads the table.
  pg.Column0(*q, {Variant("*Bolt M1*")});
  const std::string scan = q->Plan();
  EXPECT_NE(scan.find("Seq Scan"), std::string::npos) << scan;
  EXPECT_EQ(scan.find("prefix"), std::string::npos) << scan;
}

}  // namespace
