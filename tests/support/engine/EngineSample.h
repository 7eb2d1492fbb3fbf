#pragma once
// The same data on each engine the build has: a SQLite file in a folder of the test's own,
// or a schema of its own on the test run's PostgreSQL server. Behaviour suites take the
// engine as their parameter and are instantiated with QUAERIX_ON_EVERY_ENGINE, so each
// case is written once and runs on both.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "SampleDatabase.h"
#include "TestDb.h"
#include "dao/DAODatabase.h"
#include "dao/DAOQuery.h"
#include "dao/DatabaseBuilder.h"

namespace enginetest {

enum class TEngine { SQLite, PostgreSQL };

std::string EngineName(TEngine Engine);
inline void PrintTo(TEngine Engine, std::ostream* Out) {
  *Out << EngineName(Engine);
}

// SQLite, and PostgreSQL when the build has its engine.
std::vector<TEngine> Engines();
inline auto OnEveryEngine() {
  return ::testing::ValuesIn(Engines());
}
inline std::string EngineCaseName(const ::testing::TestParamInfo<TEngine>& Info) {
  return EngineName(Info.param);
}

// A suite whose cases are a table, each case run on every engine.
template <class TCase>
class TOnEveryEngine : public ::testing::TestWithParam<std::tuple<TEngine, TCase>> {
 public:
  static TEngine Engine() { return std::get<0>(TOnEveryEngine::GetParam()); }
  static const TCase& Case() { return std::get<1>(TOnEveryEngine::GetParam()); }
};
// Every case of a table on every engine, for INSTANTIATE_TEST_SUITE_P.
template <class TCase>
auto OnEveryEngineWith(const std::vector<TCase>& Cases) {
  return ::testing::Combine(OnEveryEngine(), ::testing::ValuesIn(Cases));
}
// A case's name on one engine: the engine's name, then the case's own.
inline std::string CaseName(TEngine Engine, const std::string& Case) {
  return EngineName(Engine) + "_" + Case;
}

// Where a test's database lives on one engine; everything in it goes with the object.
class TDatabasePlace {
 public:
  explicit TDatabasePlace(TEngine Engine);
  ~TDatabasePlace();
  TDatabasePlace(const TDatabasePlace&) = delete;
  TDatabasePlace& operator=(const TDatabasePlace&) = delete;
  TEngine Engine() const { return engine_; }
  // The DatabaseName that opens it: a file's path, or the server's connection string.
  const std::string& Name() const { return name_; }

 private:
  struct TServerSchema;
  TEngine engine_;
  std::string name_;
  std::unique_ptr<testdb::TTempDir> dir_;
  std::unique_ptr<TServerSchema> schema_;
};

// Fills a place with statements that both engines take as they are written.
void MakeDatabase(const TDatabasePlace& Place, const std::vector<std::string>& Statements);
// Fills a place through a builder, which writes tables in each engine's own terms.
void MakeDatabase(const TDatabasePlace& Place,
                  const std::function<void(dao::TDatabaseBuilder&)>& Fill);

// A connected database on one engine, with the queries of a test.
struct TEngineDb {
  explicit TEngineDb(TEngine Engine);
  // A query on the database with the given text.
  std::unique_ptr<dao::TDAOQuery> Query(const std::string& Sql);
  // The first column of the first row of a statement, e.g. a count(*).
  std::int64_t Count(const std::string& Sql);
  // Runs a statement without rows.
  void Exec(const std::string& Sql);
  // Connects to what the place holds now.
  void Connect();
  TEngine Engine() const { return place.Engine(); }
  bool OnSQLite() const { return place.Engine() == TEngine::SQLite; }

  TDatabasePlace place;
  dao::TDAODatabase db{nullptr};
};

// The demo's sample data (its builder, its options), connected.
struct TEngineSample : TEngineDb {
  explicit TEngineSample(TEngine Engine, const sampledb::TOptions& Options = {});
};

// A database made of statements both engines take, connected.
struct TEngineTables : TEngineDb {
  TEngineTables(TEngine Engine, const std::vector<std::string>& Statements);
  TEngineTables(TEngine Engine, const std::function<void(dao::TDatabaseBuilder&)>& Fill);
};

// Counts the rows of an open query by walking it.
inline int CountRows(dao::TDAOQuery& q) {
  int n = 0;
  for (q.First(); !q.Eof(); q.Next()) ++n;
  return n;
}

}  // namespace enginetest

// Runs every case of a suite whose parameter is the engine on every engine.
#define QUAERIX_ON_EVERY_ENGINE(Suite)                                    \
  INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::enginetest::OnEveryEngine(), \
                           ::enginetest::EngineCaseName)
