#pragma once
// A sample database with a parts query and a vendors query, as the demonstration sets them.
#include <memory>
#include <string>

#include "TestDb.h"
#include "dao/DAODatabase.h"
#include "dao/DAOQuery.h"
#include "db/DataSet.h"
#include "db/DataSource.h"

namespace dbtest {

struct TDemoData {
  TDemoData() {
    vcl::FormatSettings().DecimalSeparator = '.';
    path = testdb::MakeSample(dir);
    db.SetDatabaseName(path);
    parts.SetDatabase(&db);
    parts.SQL().SetText("SELECT * FROM parts");
    vendors.SetDatabase(&db);
    vendors.SQL().SetText("SELECT * FROM vendors");
  }
  testdb::TTempDir dir;
  std::string path;
  dao::TDAODatabase db{nullptr};
  dao::TDAOQuery parts{nullptr};
  dao::TDAOQuery vendors{nullptr};
};

// A data link that counts what it hears.
class TCountingLink : public db::TDataLink {
 public:
  int active = 0, moved = 0, changed = 0;

 protected:
  void ActiveChanged() override { ++active; }
  void RecordMoved() override { ++moved; }
  void DataSetChanged() override { ++changed; }
};

}  // namespace dbtest
