// A LIKE whose pattern begins with a literal prefix reads the column's case-insensitive
// index; the rows are those of the same LIKE over the whole table, whatever the pattern,
// and a pattern that begins with a wildcard scans as before.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CaseName.h"
#include "DaoFixture.h"
#include "dao/DAOOptions.h"
#include "dao/JetLike.h"

namespace {

// Texts around the prefixes of the patterns below: letters whose case partners NOCASE
// knows and does not know, signs that are wildcards elsewhere, bytes that start no
// character, a blob, a number, an empty text and NULL.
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
                             ("'Stra\xC3\x9F"
                              "e'"),
                             "'STRASSE'",
                             "'\xC4\xB0stanbul'",
                             "'istanbul'",
                             "'\xC4\xB1stanbul'",
                             "'Istanbul'",
                             "'\xCE\xA9mega'",
                             "'\xCF\x89mega'",
                             "'Omega'",
                             "'50% off'",
                             "'50 off'",
                             "'5_0'",
                             "'Cable_2m'",
                             "'Cable 2m'",
                             "'a@b'",
                             "'a[b'",
                             "'aAb'",
                             "'a`b'",
                             "'\xE2\x82\xACuro'",
                             "CAST(x'FFFE626164' AS TEXT)",
                             "CAST(x'C3' AS TEXT)",
                             "'\xD0\x96uk'",
                             "'\xD0\xB6uk'",
                             "'Perno d''acciaio'",
                             "''",
                             "NULL",
                             "x'5A696E6320626C6F62'",
                             "500"};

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
                                 ("Stra\xC3\x9F"
                                  "e*"),
                                 "STRASSE",
                                 "\xC4\xB0*",
                                 "i*",
                                 "I*",
                                 "\xC4\xB1*",
                                 "\xCE\xA9*",
                                 "\xCF\x89*",
                                 "50%*",
                                 "5_*",
                                 "5*",
                                 "Cable_*",
                                 "a@*",
                                 "a[*",
                                 "a`*",
                                 "\xE2\x82\xAC*",
                                 "\xFF*",
                                 "\xC3*",
                                 "\xD0\xB6*",
                                 "Perno d'*",
                                 "*",
                                 "**",
                                 "?",
                                 "",
                                 "*b",
                                 "Zinc b*"};

// The same rows twice: in t, whose columns s (declared NOCASE) and b (declared plain,
// with an index in NOCASE order) have indexes, and c has none; and in u, with no index.
struct TIndexedDb {
  TIndexedDb() {
    std::vector<std::string> sql = {
        "CREATE TABLE t (id INTEGER PRIMARY KEY, s TEXT(40) COLLATE NOCASE, b TEXT(40), "
        "c TEXT(40))",
        "CREATE TABLE u (id INTEGER PRIMARY KEY, s TEXT(40) COLLATE NOCASE, b TEXT(40), "
        "c TEXT(40))",
        "CREATE INDEX t_s ON t (s)", "CREATE INDEX t_b ON t (b COLLATE NOCASE)"};
    for (const char* row : kRows) {
      const std::string v(row);
      sql.push_back("INSERT INTO t (s, b, c) VALUES (" + v + ", " + v + ", " + v + ")");
    }
    sql.push_back("INSERT INTO u SELECT * FROM t");
    path = testdb::MakeDatabase(dir, sql);
    db.SetDatabaseName(path);
    db.SetConnected(true);
  }
  std::unique_ptr<dao::TDAOQuery> Query(const std::string& text) {
    auto q = std::make_unique<dao::TDAOQuery>(nullptr);
    q->SetDatabase(&db);
    q->SQL().SetText(text);
    return q;
  }
  testdb::TTempDir dir;
  std::string path;
  dao::TDAODatabase db{nullptr};
};

std::vector<int> Ids(dao::TDAOQuery& q) {
  std::vector<int> ids;
  for (q.First(); !q.Eof(); q.Next()) ids.push_back(q.FieldByName("id")->AsInteger());
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::vector<int> Found(TIndexedDb& d, const std::string& table, const std::string& column,
                       const std::string& pattern) {
  auto q = d.Query("SELECT id FROM " + table + " WHERE  " + column + " LIKE  Pattern1");
  q->ParamByName("Pattern1")->SetAsString(pattern);
  q->Open();
  return Ids(*q);
}

std::string Quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

class IndexedLike : public ::testing::TestWithParam<const char*> {};

TEST_P(IndexedLike, FindsTheRowsOfTheLikeOverTheWholeTable) {
  TIndexedDb d;
  const std::string pattern = GetParam();
  // What the LIKE accepts, row by row, as read from the table without an index.
  std::vector<int> expected;
  auto all = d.Query("SELECT id, s FROM u");
  for (all->Open(); !all->Eof(); all->Next())
    if (!all->FieldByName("s")->IsNull() &&
        dao::jet::LikeMatch(pattern, all->FieldByName("s")->AsString()))
      expected.push_back(all->FieldByName("id")->AsInteger());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Found(d, "u", "s", pattern), expected) << "no index";
  for (const char* column : {"s", "b", "c"}) {
    EXPECT_EQ(Found(d, "t", column, pattern), expected) << column;
    // The pattern written in the statement instead of bound.
    auto literal =
        d.Query("SELECT id FROM t WHERE " + std::string(column) + " LIKE " + Quoted(pattern));
    literal->Open();
    EXPECT_EQ(Ids(*literal), expected) << column << " literal";
  }
}

INSTANTIATE_TEST_SUITE_P(Patterns, IndexedLike, ::testing::ValuesIn(kPatterns),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                           return testdb::CaseName(i.param, i.index);
                         });

TEST(IndexedLikeCases, TheTableOfPatternsFindsRowsOfEveryKind) {
  // The table above is no table of empty results: the blob, the number, the letters
  // beyond ASCII and the signs are found.
  TIndexedDb d;
  EXPECT_EQ(Found(d, "t", "s", "Zinc*").size(), 6u);  // five texts and the blob
  EXPECT_EQ(Found(d, "t", "s", "5*").size(), 4u);     // with the number 500
  EXPECT_EQ(Found(d, "t", "s", "\xC3\x89lan*").size(), 2u);
  EXPECT_EQ(Found(d, "t", "s", "\xC4\xB0*").size(), 2u);  // dotted capital, dotless small
  EXPECT_EQ(Found(d, "t", "s", "\xCE\xA9*").size(), 2u);
  EXPECT_EQ(Found(d, "t", "s", "50%*").size(), 1u);
  EXPECT_EQ(Found(d, "t", "s", "\xFF*").size(), 1u);
}

struct TPlanCase {
  const char* column;
  const char* pattern;
  const char* plan;  // what SQLite's plan shows
  bool scans;        // rows are read by a full scan
};

class IndexedLikePlan : public ::testing::TestWithParam<TPlanCase> {};

TEST_P(IndexedLikePlan, ReadsTheIndexWhereThePrefixAllows) {
  TIndexedDb d;
  const TPlanCase& c = GetParam();
  auto q = d.Query("SELECT id FROM t WHERE  " + std::string(c.column) + " LIKE  Pattern1");
  q->ParamByName("Pattern1")->SetAsString(c.pattern);
  const std::string plan = q->QueryPlan();
  EXPECT_NE(plan.find(c.plan), std::string::npos) << plan;
  q->Open();
  Ids(*q);
  if (c.scans)
    EXPECT_GT(q->FullScanSteps(), 0) << plan;
  else
    EXPECT_EQ(q->FullScanSteps(), 0) << plan;
}

INSTANTIATE_TEST_SUITE_P(
    Plans, IndexedLikePlan,
    ::testing::Values(
        TPlanCase{"s", "Zinc*", "SEARCH t USING COVERING INDEX t_s (s>? AND s<?)", false},
        TPlanCase{"s", "\xC3\x89lan*", "USING COVERING INDEX t_s (s>? AND s<?)", false},
        TPlanCase{"b", "Zinc*", "USING COVERING INDEX t_b (b>? AND b<?)", false},
        TPlanCase{"s", "*inc", "SCAN t", true}, TPlanCase{"s", "?inc*", "SCAN t", true},
        TPlanCase{"s", "\xCE\xA9*", "SCAN t", true}, TPlanCase{"c", "Zinc*", "SCAN t", true}),
    [](const ::testing::TestParamInfo<TPlanCase>& i) {
      return testdb::CaseName(std::string(i.param.column) + " " + i.param.pattern, i.index);
    });

struct TFormCase {
  const char* where;  // over table T (t or u), with the pattern "Zinc*"
  const char* plan;
};

class IndexedLikeForms : public ::testing::TestWithParam<TFormCase> {};

// Forms whose LIKE is not the column's own, or whose rows could be other than the
// range allows, read as before; those that can, read the index. Every one finds the rows
// that the same statement finds over the table without an index.
TEST_P(IndexedLikeForms, ReadTheIndexOnlyWhereTheRangeHolds) {
  TIndexedDb d;
  auto run = [&](const std::string& table) {
    std::string sql = std::string("SELECT id FROM ") + GetParam().where;
    for (std::size_t at; (at = sql.find(" T ")) != std::string::npos;)
      sql.replace(at, 3, " " + table + " ");
    auto q = d.Query(sql);
    q->ParamByName("P1")->SetAsString("Zinc*");
    return q;
  };
  auto indexed = run("t");
  const std::string plan = indexed->QueryPlan();
  EXPECT_NE(plan.find(GetParam().plan), std::string::npos) << plan;
  indexed->Open();
  auto plain = run("u");
  plain->Open();
  EXPECT_EQ(Ids(*indexed), Ids(*plain));
}

INSTANTIATE_TEST_SUITE_P(Forms, IndexedLikeForms,
                         ::testing::Values(TFormCase{" T WHERE  s LIKE  P1 AND id > 0",
                                                     "USING COVERING INDEX t_s (s>? AND s<?)"},
                                           TFormCase{" T WHERE id > 0 AND ( s LIKE  P1)",
                                                     "USING COVERING INDEX t_s (s>? AND s<?)"},
                                           TFormCase{" T WHERE NOT  s LIKE  P1", "SCAN"},
                                           TFormCase{" T WHERE  s NOT LIKE  P1", "SCAN"},
                                           TFormCase{" T WHERE  s LIKE  P1 ESCAPE '!'", "SCAN"},
                                           TFormCase{" T WHERE  s || '' LIKE  P1", "SCAN"},
                                           TFormCase{" (SELECT id, s FROM T ) WHERE  s LIKE  P1",
                                                     "SCAN"}),
                         [](const ::testing::TestParamInfo<TFormCase>& i) {
                           return testdb::CaseName(i.param.where, i.index);
                         });

// A TEXT column of a STRICT table holds no blob: its range needs no second branch for
// them, and the index is read as one range, for the same rows.
TEST(IndexedLikeStrict, AColumnThatHoldsNoBlobsReadsOneRange) {
  TIndexedDb d;
  std::vector<std::string> sql = {
      "CREATE TABLE st (id INTEGER PRIMARY KEY, s TEXT COLLATE NOCASE) STRICT",
      "CREATE INDEX st_s ON st (s)"};
  for (const char* row : kRows)
    if (row[0] != 'x') sql.push_back("INSERT INTO st (s) VALUES (" + std::string(row) + ")");
  testdb::TTempDir dir;
  dao::TDAODatabase db(nullptr);
  db.SetDatabaseName(testdb::MakeDatabase(dir, sql));
  auto query = [&db](const std::string& pattern) {
    auto q = std::make_unique<dao::TDAOQuery>(nullptr);
    q->SetDatabase(&db);
    q->SQL().SetText("SELECT id FROM st WHERE  s LIKE  P1");
    q->ParamByName("P1")->SetAsString(pattern);
    return q;
  };
  const std::string plan = query("Zinc*")->QueryPlan();
  EXPECT_NE(plan.find("USING COVERING INDEX st_s (s>? AND s<?)"), std::string::npos) << plan;
  EXPECT_EQ(plan.find("MULTI-INDEX OR"), std::string::npos) << plan;
  // The column that may hold blobs reads two ranges.
  auto mayHoldBlobs = d.Query("SELECT id FROM t WHERE  s LIKE  P1");
  mayHoldBlobs->ParamByName("P1")->SetAsString("Zinc*");
  const std::string both = mayHoldBlobs->QueryPlan();
  EXPECT_NE(both.find("MULTI-INDEX OR"), std::string::npos) << both;
  std::size_t found = 0;
  for (const char* pattern : kPatterns) {
    std::vector<int> expected;
    auto all = query(pattern);
    all->SQL().SetText("SELECT id, s FROM st");
    for (all->Open(); !all->Eof(); all->Next())
      if (!all->FieldByName("s")->IsNull() &&
          dao::jet::LikeMatch(pattern, all->FieldByName("s")->AsString()))
        expected.push_back(all->FieldByName("id")->AsInteger());
    auto q = query(pattern);
    q->Open();
    EXPECT_EQ(Ids(*q), expected) << pattern;
    found += expected.size();
  }
  EXPECT_GT(found, 50u);
}

// A column that may hold blobs but holds none has its blob branch shut, as long as the data
// stays as it was seen. A blob that comes afterwards, by whatever way, is found by the next
// run of the same statement; one taken away again is no longer found.
enum class TBlobWay { OtherConnection, SameConnection, OwnTransaction, Rewind };
struct TBlobCase {
  const char* name;
  TBlobWay way;
  dao::TJournalMode mode;
};

class IndexedLikeBlobs : public ::testing::TestWithParam<TBlobCase> {};

TEST_P(IndexedLikeBlobs, ABlobWrittenAfterTheColumnWasSeenWithoutIsFound) {
  const TBlobCase& c = GetParam();
  testdb::TTempDir dir;
  const std::string path = testdb::MakeDatabase(
      dir, {"CREATE TABLE t (id INTEGER PRIMARY KEY, s TEXT(40) COLLATE NOCASE)",
            "CREATE INDEX t_s ON t (s)", "INSERT INTO t (s) VALUES ('Zinc a'), ('zinc B'), ('Zin')"});
  dao::TDAODatabase db(nullptr);
  db.SetDatabaseName(path);
  db.SetJournalMode(c.mode);
  db.SetConnected(true);
  // Another program's connection, and the component's own, written to past the query.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> closeOther(other, sqlite3_close);
  auto run = [](sqlite3* on, const char* sql) {
    ASSERT_EQ(sqlite3_exec(on, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  };
  dao::TDAOQuery q(nullptr);
  q.SetDatabase(&db);
  q.SQL().SetText("SELECT id FROM t WHERE  s LIKE  P1");
  // An exact range ("Zinc*") and one whose texts the LIKE decides ("Zinc ?").
  for (const char* pattern : {"Zinc*", "Zinc ?*"}) {
    SCOPED_TRACE(pattern);
    q.Close();
    q.ParamByName("P1")->SetAsString(pattern);
    q.Open();
    ASSERT_EQ(Ids(q), (std::vector<int>{1, 2}));  // the column seen without blobs
    const char* insert = "INSERT INTO t (id, s) VALUES (10, x'5A696E6320626C6F62')";
    switch (c.way) {
      case TBlobWay::OtherConnection:
        run(other, insert);
        break;
      case TBlobWay::SameConnection:
        run(db.Handle(), insert);
        break;
      case TBlobWay::OwnTransaction:
        run(db.Handle(), "BEGIN");
        run(db.Handle(), insert);
        break;
      case TBlobWay::Rewind:
        run(other, insert);
        EXPECT_EQ(Ids(q), (std::vector<int>{1, 2, 10})) << "the open query read again";
        break;
    }
    q.Close();
    q.Open();
    EXPECT_EQ(Ids(q), (std::vector<int>{1, 2, 10}));
    if (c.way == TBlobWay::OwnTransaction)
      run(db.Handle(), "ROLLBACK");
    else
      run(other, "DELETE FROM t WHERE id = 10");
    q.Close();
    q.Open();
    EXPECT_EQ(Ids(q), (std::vector<int>{1, 2})) << "the blob taken away";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, IndexedLikeBlobs,
    ::testing::Values(
        TBlobCase{"OtherConnectionWal", TBlobWay::OtherConnection, dao::TJournalMode::jmWal},
        TBlobCase{"OtherConnectionRollbackJournal", TBlobWay::OtherConnection,
                  dao::TJournalMode::jmDelete},
        TBlobCase{"SameConnection", TBlobWay::SameConnection, dao::TJournalMode::jmWal},
        TBlobCase{"OwnTransaction", TBlobWay::OwnTransaction, dao::TJournalMode::jmWal},
        TBlobCase{"RewindWal", TBlobWay::Rewind, dao::TJournalMode::jmWal},
        TBlobCase{"RewindRollbackJournal", TBlobWay::Rewind, dao::TJournalMode::jmDelete}),
    [](const ::testing::TestParamInfo<TBlobCase>& i) { return std::string(i.param.name); });

// A table the statement reads that is not the main database's, although the main one has a
// table of that name with the index: a temporary table that shadows it, or a table of an
// attached database. The data version counts none of their changes, so their blob branch
// stays open, and a blob written to them after a first run is found.
TEST(IndexedLikeBlobsElsewhere, ABlobOfAnotherDatabasesTableIsFound) {
  for (const bool attached : {false, true}) {
    SCOPED_TRACE(attached ? "attached" : "temporary");
    testdb::TTempDir dir;
    const std::vector<std::string> schema = {
        "CREATE TABLE t (id INTEGER PRIMARY KEY, s TEXT(40) COLLATE NOCASE)",
        "CREATE INDEX t_s ON t (s)", "INSERT INTO t (s) VALUES ('Zinc a'), ('zinc B')"};
    const std::string path = testdb::MakeDatabase(dir, schema);
    const std::string otherPath = testdb::MakeDatabase(dir, schema, "other.db");
    dao::TDAODatabase db(nullptr);
    db.SetDatabaseName(path);
    db.SetConnected(true);
    auto run = [](sqlite3* on, const std::string& sql) {
      ASSERT_EQ(sqlite3_exec(on, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    };
    sqlite3* writer = nullptr;  // writes where the statement reads
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> closeWriter(nullptr, sqlite3_close);
    std::string table = "t";
    if (attached) {
      run(db.Handle(), "ATTACH DATABASE '" + otherPath + "' AS aux");
      ASSERT_EQ(sqlite3_open(otherPath.c_str(), &writer), SQLITE_OK);
      closeWriter.reset(writer);
      table = "aux.t";
    } else {
      run(db.Handle(), "CREATE TEMP TABLE t (id INTEGER PRIMARY KEY, s TEXT(40))");
      run(db.Handle(), "INSERT INTO temp.t (s) VALUES ('Zinc a'), ('zinc B')");
      writer = db.Handle();
    }
    dao::TDAOQuery q(nullptr);
    q.SetDatabase(&db);
    q.SQL().SetText("SELECT id FROM " + table + " WHERE  s LIKE  P1");
    q.ParamByName("P1")->SetAsString("Zinc*");
    q.Open();
    ASSERT_EQ(Ids(q), (std::vector<int>{1, 2}));
    run(writer, std::string("INSERT INTO ") + (attached ? "t" : "temp.t") +
                    " (id, s) VALUES (10, x'5A696E6320626C6F62')");
    q.Close();
    q.Open();
    EXPECT_EQ(Ids(q), (std::vector<int>{1, 2, 10}));
  }
}

// A table named with its schema may be another than the one of that name whose column the
// engine knows: an attached database's table of the same name, whose column keeps numbers,
// is read in full and gives its numbers too.
TEST(IndexedLikeAffinity, AnAttachedTableOfTheSameNameIsReadAsItIs) {
  testdb::TTempDir dir;
  const std::string path = testdb::MakeDatabase(
      dir, {"CREATE TABLE m (id INTEGER PRIMARY KEY, v TEXT(40) COLLATE NOCASE)",
            "CREATE INDEX m_v ON m (v)", "INSERT INTO m (v) VALUES ('5 in main')"});
  const std::string otherPath = testdb::MakeDatabase(
      dir,
      {"CREATE TABLE m (id INTEGER PRIMARY KEY, v MEMO COLLATE NOCASE)",
       "CREATE INDEX m_v ON m (v)", "INSERT INTO m (v) VALUES (500), ('500x'), ('5a'), ('6')"},
      "other.db");
  dao::TDAODatabase db(nullptr);
  db.SetDatabaseName(path);
  db.SetConnected(true);
  const std::string attach = "ATTACH DATABASE '" + otherPath + "' AS aux";
  ASSERT_EQ(sqlite3_exec(db.Handle(), attach.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  dao::TDAOQuery q(nullptr);
  q.SetDatabase(&db);
  q.SQL().SetText("SELECT id FROM aux.m WHERE  v LIKE  P1");
  q.ParamByName("P1")->SetAsString("5*");
  q.Open();
  EXPECT_EQ(Ids(q), (std::vector<int>{1, 2, 3}));
}

// A column whose declaration gives it no TEXT affinity keeps numbers as numbers, which
// sort before every text: a range would lose them, so such a column is read in full.
TEST(IndexedLikeAffinity, AColumnThatKeepsNumbersIsReadInFull) {
  testdb::TTempDir dir;
  const std::string path =
      testdb::MakeDatabase(dir, {"CREATE TABLE m (id INTEGER PRIMARY KEY, v MEMO COLLATE NOCASE)",
                                 "CREATE INDEX m_v ON m (v)",
                                 "INSERT INTO m (v) VALUES (500), ('500x'), ('5a'), ('6')"});
  dao::TDAODatabase db(nullptr);
  db.SetDatabaseName(path);
  dao::TDAOQuery q(nullptr);
  q.SetDatabase(&db);
  q.SQL().SetText("SELECT id FROM m WHERE  v LIKE  P1");
  q.ParamByName("P1")->SetAsString("5*");
  EXPECT_NE(q.QueryPlan().find("SCAN m"), std::string::npos) << q.QueryPlan();
  q.Open();
  EXPECT_EQ(Ids(q), (std::vector<int>{1, 2, 3}));
}

TEST(IndexedLikeReuse, APatternThatChangesBetweenPrefixAndWildcardCompilesEachFormOnce) {
  TIndexedDb d;
  auto q = d.Query("SELECT id FROM t WHERE  s LIKE  Pattern1");
  for (const char* pattern : {"Zinc*", "*inc*", "Zinc*", "*a*", "Zi*", "*", "Zinc*"}) {
    q->Close();
    q->ParamByName("Pattern1")->SetAsString(pattern);
    q->Open();
    EXPECT_EQ(Ids(*q), Found(d, "u", "s", pattern)) << pattern;
  }
  EXPECT_EQ(q->PrepareCount(), 2);
  EXPECT_EQ(q->RepreparedCount(), 0);
}

TEST(IndexedLikeText, TheStatementTextStaysAsWritten) {
  TIndexedDb d;
  const std::string sql = "SELECT id FROM t WHERE  s LIKE  Pattern1";
  auto q = d.Query(sql);
  q->ParamByName("Pattern1")->SetAsString("Zinc*");
  q->Open();
  EXPECT_EQ(vcl::Trim(q->SQL().Text()), sql);
  EXPECT_EQ(vcl::Trim(q->EngineSQL()), "SELECT id FROM t WHERE  s LIKE  ?1");
}

}  // namespace
