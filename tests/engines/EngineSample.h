#pragma once
// The sample database on one engine: a SQLite file in a folder of the test's own, or a
// schema of its own on the test run's PostgreSQL server. The same cases run on both.
#include <memory>
#include <string>

#include "PgTestServer.h"
#include "TestDb.h"
#include "dao/DAODatabase.h"
#include "dao/DAOQuery.h"
#include "vcl/SysUtils.h"

namespace enginetest {

enum class TEngine { SQLite, PostgreSQL };

inline std::string EngineName(TEngine e) {
  return e == TEngine::SQLite ? "SQLite" : "PostgreSQL";
}

struct TEngineSample {
  explicit TEngineSample(TEngine engine, const sampledb::TOptions& options = {}) {
    vcl::FormatSettings().DecimalSeparator = '.';
    if (engine == TEngine::SQLite) {
      dir = std::make_unique<testdb::TTempDir>();
      name = testdb::MakeSample(*dir, options);
    } else {
      schema = std::make_unique<pgtest::TTempSchema>();
      pgtest::BuildSample(*schema, options);
      name = schema->ConnectionString();
    }
    db.SetDatabaseName(name);
    db.SetConnected(true);
  }
  std::unique_ptr<dao::TDAOQuery> Query(const std::string& sql) {
    auto q = std::make_unique<dao::TDAOQuery>(nullptr);
    q->SetDatabase(&db);
    q->SQL().SetText(sql);
    return q;
  }
  std::int64_t Count(const std::string& sql) {
    auto q = Query(sql);
    q->Open();
    return q->Fields()[0]->AsInteger();
  }
  std::unique_ptr<testdb::TTempDir> dir;
  std::unique_ptr<pgtest::TTempSchema> schema;
  std::string name;
  dao::TDAODatabase db{nullptr};
};

inline int CountRows(dao::TDAOQuery& q) {
  int n = 0;
  for (q.First(); !q.Eof(); q.Next()) ++n;
  return n;
}

}  // namespace enginetest
