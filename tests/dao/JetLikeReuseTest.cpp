// A LIKE pattern read once is matched against every row, and a new value, or a pattern
// that changes from row to row, is read afresh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DaoFixture.h"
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

TEST(JetLikeReuse, ANewValueOfTheBoundPatternIsUsedAtTheNextOpen) {
  testdb::TTempDir dir;
  const std::string path = testdb::MakeDatabase(
      dir, {"CREATE TABLE t (s TEXT)", "INSERT INTO t VALUES ('Bolt'), ('Nut'), ('Bolt nut')"});
  dao::TDAODatabase db(nullptr);
  db.SetDatabaseName(path);
  dao::TDAOQuery q(nullptr);
  q.SetDatabase(&db);
  q.SQL().SetText("SELECT s FROM t WHERE s LIKE  Pattern1 ORDER BY s");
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
  EXPECT_EQ(q.PrepareCount(), 1);
}

TEST(JetLikeReuse, APatternTakenFromEachRowIsReadForThatRow) {
  testdb::TTempDir dir;
  const std::string path = testdb::MakeDatabase(
      dir, {"CREATE TABLE t (s TEXT, p TEXT)",
            "INSERT INTO t VALUES ('Bolt', 'b*'), ('Nut', 'b*'), ('Nut', '*T'), ('Gear', '?EAR'),"
            " ('Gear', '?EA')"});
  dao::TDAODatabase db(nullptr);
  db.SetDatabaseName(path);
  dao::TDAOQuery q(nullptr);
  q.SetDatabase(&db);
  q.SQL().SetText("SELECT s FROM t WHERE s LIKE p ORDER BY rowid");
  q.Open();
  EXPECT_EQ(Found(q), "Bolt;Nut;Gear;");
}

TEST(JetLikeReuse, AnEscapeTakenFromEachRowIsUsedForThatRow) {
  testdb::TTempDir dir;
  const std::string path = testdb::MakeDatabase(
      dir, {"CREATE TABLE t (s TEXT, e TEXT)",
            "INSERT INTO t VALUES ('a*', '!'), ('a!b', '!'), ('a!b', '#'), ('a*', '#')"});
  dao::TDAODatabase db(nullptr);
  db.SetDatabaseName(path);
  dao::TDAOQuery q(nullptr);
  q.SetDatabase(&db);
  // With "!" the star is a plain star; with "#" the "!" is plain and the star a wildcard.
  q.SQL().SetText("SELECT s || e AS s FROM t WHERE s LIKE 'a!*' ESCAPE e ORDER BY rowid");
  q.Open();
  EXPECT_EQ(Found(q), "a*!;a!b#;");
}

}  // namespace
