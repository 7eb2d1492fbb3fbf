// Comparisons of text columns ignore letter case whatever collation the column was
// declared with, and still read an index in NOCASE order where the column has one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CaseName.h"
#include "EngineSample.h"

namespace {

// p is declared plain (binary) with no index, n NOCASE with an index, x plain with a
// plain index; every row holds the same word in each.
struct TWordsDb : enginetest::TEngineTables {
  explicit TWordsDb(enginetest::TEngine engine)
      : TEngineTables(engine, [](dao::TDatabaseBuilder& b) {
          using db::TFieldType;
          b.CreateTable("w", {{"id", TFieldType::ftInteger},
                              {"p", TFieldType::ftString, 20},
                              {"n", TFieldType::ftString, 20, false, true},
                              {"x", TFieldType::ftString, 20},
                              {"k", TFieldType::ftFloat}});
          b.CreateIndex("w_n", "w", {"n"});
          b.CreateIndex("w_x", "w", {"x"});
          b.Execute(
              "INSERT INTO w (id, p, n, x, k) VALUES (1, 'BOLT', 'BOLT', 'BOLT', 1), "
              "(2, 'bolt', 'bolt', 'bolt', 2), (3, 'Bolt', 'Bolt', 'Bolt', 3), "
              "(4, 'Nut', 'Nut', 'Nut', 4), (5, 'NUT', 'NUT', 'NUT', 5), "
              "(6, 'washer', 'washer', 'washer', 6), (7, NULL, NULL, NULL, 7)");
        }) {}
};

// The same words in a file whose id is the rowid, so that an index on n covers a search.
const std::vector<std::string> kWordsFile = {
    "CREATE TABLE w (id INTEGER PRIMARY KEY, p TEXT(20), n TEXT(20) COLLATE NOCASE, "
    "x TEXT(20), k FLOAT)",
    "CREATE INDEX w_n ON w (n)", "CREATE INDEX w_x ON w (x)",
    "INSERT INTO w (p, n, x, k) VALUES ('BOLT', 'BOLT', 'BOLT', 1), "
    "('bolt', 'bolt', 'bolt', 2), ('Bolt', 'Bolt', 'Bolt', 3), ('Nut', 'Nut', 'Nut', 4), "
    "('NUT', 'NUT', 'NUT', 5), ('washer', 'washer', 'washer', 6), (NULL, NULL, NULL, 7)"};

std::string Ids(dao::TDAOQuery& q) {
  std::vector<int> ids;
  for (q.First(); !q.Eof(); q.Next()) ids.push_back(q.FieldByName("id")->AsInteger());
  std::sort(ids.begin(), ids.end());
  std::string out;
  for (int id : ids) out += std::to_string(id) + ";";
  return out;
}

struct TCompareCase {
  const char* condition;  // over column C, with parameters V1 and V2
  const char* v1;
  const char* v2;
  const char* ids;
};

class TextCompare : public enginetest::TOnEveryEngine<TCompareCase> {};

TEST_P(TextCompare, IgnoresLetterCaseOnEveryTextColumn) {
  TWordsDb d(Engine());
  const TCompareCase& c = Case();
  for (const char* column : {"p", "n", "x"}) {
    std::string where = c.condition;
    for (std::size_t at; (at = where.find('C')) != std::string::npos;) where.replace(at, 1, column);
    auto q = d.Query("SELECT id FROM w WHERE " + where);
    q->ParamByName("V1")->SetAsString(c.v1);
    if (c.v2 != nullptr) q->ParamByName("V2")->SetAsString(c.v2);
    q->Open();
    EXPECT_EQ(Ids(*q), c.ids) << column << ": " << where;
  }
}

INSTANTIATE_TEST_SUITE_P(Operators, TextCompare,
                         enginetest::OnEveryEngineWith(std::vector<TCompareCase>{
                             TCompareCase{" C =  V1", "BOLT", nullptr, "1;2;3;"},
                             TCompareCase{" C =  V1", "bolt", nullptr, "1;2;3;"},
                             TCompareCase{"  V1 = C", "nut", nullptr, "4;5;"},
                             TCompareCase{" C <>  V1", "BOLT", nullptr, "4;5;6;"},
                             TCompareCase{" C !=  V1", "nUT", nullptr, "1;2;3;6;"},
                             TCompareCase{" C <  V1", "NUT", nullptr, "1;2;3;"},
                             TCompareCase{" C >  V1", "BOLT", nullptr, "4;5;6;"},
                             TCompareCase{" C <=  V1", "nut", nullptr, "1;2;3;4;5;"},
                             TCompareCase{" C >=  V1", "NUT", nullptr, "4;5;6;"},
                             TCompareCase{" C BETWEEN  V1 AND  V2", "bolt", "NUT", "1;2;3;4;5;"},
                             TCompareCase{" C NOT BETWEEN  V1 AND  V2", "BOLT", "nut", "6;"},
                             TCompareCase{" w.C =  V1", "WASHER", nullptr, "6;"}}),
                         [](const auto& i) {
                           const TCompareCase& c = std::get<1>(i.param);
                           return enginetest::CaseName(
                               std::get<0>(i.param),
                               testdb::CaseName(std::string(c.condition) + " " + c.v1, i.index));
                         });

// SQLite only: the engine's text is SQLite's.
TEST(TextCompareText, TheStatementTextStaysAndTheEngineComparesWithoutCase) {
  enginetest::TEngineTables d(enginetest::TEngine::SQLite, kWordsFile);
  const std::string sql = "SELECT id FROM w WHERE  p =  V1 AND  k >  K1";
  auto q = d.Query(sql);
  EXPECT_EQ(vcl::Trim(q->SQL().Text()), sql);
  EXPECT_EQ(vcl::Trim(q->EngineSQL()),
            "SELECT id FROM w WHERE  p COLLATE NOCASE =  ?1 AND  k >  ?2");
}

class TextCompareUpdate : public ::testing::TestWithParam<enginetest::TEngine> {};

TEST_P(TextCompareUpdate, AnUpdateAssignsItsColumnsAsWritten) {
  TWordsDb d(GetParam());
  auto q = d.Query("UPDATE w SET p =  V1, x =  V1 WHERE  n =  Old1");
  q->ParamByName("V1")->SetAsString("screw");
  q->ParamByName("Old1")->SetAsString("nut");
  q->ExecSQL();
  EXPECT_EQ(q->RowsAffected(), 2);
  auto check = d.Query("SELECT id FROM w WHERE  x =  V1");
  check->ParamByName("V1")->SetAsString("SCREW");
  check->Open();
  EXPECT_EQ(Ids(*check), "4;5;");
}

QUAERIX_ON_EVERY_ENGINE(TextCompareUpdate);

struct TIndexCase {
  const char* column;
  const char* plan;
};

class TextCompareIndex : public ::testing::TestWithParam<TIndexCase> {};

// SQLite only (its query plan): an index in NOCASE order serves the comparison; a plain one cannot,
// as its order sets "BOLT" and "bolt" apart: such a column is read in full.
TEST_P(TextCompareIndex, ReadsAnIndexInNoCaseOrderOnly) {
  enginetest::TEngineTables d(enginetest::TEngine::SQLite, kWordsFile);
  auto q = d.Query("SELECT id FROM w WHERE  " + std::string(GetParam().column) + " =  V1");
  q->ParamByName("V1")->SetAsString("BOLT");
  const std::string plan = q->QueryPlan();
  EXPECT_NE(plan.find(GetParam().plan), std::string::npos) << plan;
  q->Open();
  EXPECT_EQ(Ids(*q), "1;2;3;");
}

INSTANTIATE_TEST_SUITE_P(Columns, TextCompareIndex,
                         ::testing::Values(TIndexCase{"n", "USING COVERING INDEX w_n (n=?)"},
                                           TIndexCase{"x", "SCAN w"}, TIndexCase{"p", "SCAN w"}),
                         [](const ::testing::TestParamInfo<TIndexCase>& i) {
                           return testdb::CaseName(i.param.column, i.index);
                         });

}  // namespace
