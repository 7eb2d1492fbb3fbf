#pragma once
// A connected sample database in a folder of the test's own.
#include <memory>
#include <string>

#include "TestDb.h"
#include "dao/DAODatabase.h"
#include "dao/DAOQuery.h"

namespace daotest {

struct TSampleDb {
  explicit TSampleDb(const sampledb::TOptions& options = {}) {
    vcl::FormatSettings().DecimalSeparator = '.';
    path = testdb::MakeSample(dir, options);
    db.SetDatabaseName(path);
    db.SetConnected(true);
  }
  // A query on the database with the given text.
  std::unique_ptr<dao::TDAOQuery> Query(const std::string& sql) {
    auto q = std::make_unique<dao::TDAOQuery>(nullptr);
    q->SetDatabase(&db);
    q->SQL().SetText(sql);
    return q;
  }
  testdb::TTempDir dir;
  std::string path;
  dao::TDAODatabase db{nullptr};
};

// Counts the rows of an open query by walking it.
inline int CountRows(dao::TDAOQuery& q) {
  int n = 0;
  for (q.First(); !q.Eof(); q.Next()) ++n;
  return n;
}

}  // namespace daotest
