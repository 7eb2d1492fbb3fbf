// The journal mode: a user's file keeps its own unless the database component is told
// otherwise; the sample database is made with a write-ahead log.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "DaoFixture.h"
#include "vcl/TypInfo.h"

namespace {

// The file's own record of its journal (bytes 18 and 19 of its header): 1 for a rollback
// journal, 2 for a write-ahead log.
int FileJournalVersion(const std::string& path) {
  const std::string bytes = testdb::ReadFile(path);
  if (bytes.size() < 100 || bytes[18] != bytes[19]) return 0;
  return bytes[18];
}

// Asked of the component's own connection, past the query's dialect.
std::string ConnectionJournalMode(dao::TDAODatabase& db) {
  std::string mode;
  sqlite3_exec(
      db.Handle(), "PRAGMA journal_mode",
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) = values[0] != nullptr ? values[0] : "";
        return 0;
      },
      &mode, nullptr);
  return mode;
}

TEST(JournalMode, TheSampleDatabaseHasAWriteAheadLog) {
  daotest::TSampleDb s;
  s.db.SetConnected(false);
  EXPECT_EQ(FileJournalVersion(s.path), 2);
}

struct TJournalCase {
  const char* Name;
  bool WalFile;  // the sample database; otherwise a file with a rollback journal
  dao::TJournalMode Mode;
  const char* ConnectionMode;  // what the connection uses
  int FileVersionAfter;        // what the file says once the connection is closed
};

class JournalModeCase : public ::testing::TestWithParam<TJournalCase> {};

TEST_P(JournalModeCase, IsTheFilesUnlessSetAndOnlyAWriteAheadLogStays) {
  const TJournalCase& c = GetParam();
  testdb::TTempDir dir;
  const std::string path =
      c.WalFile ? testdb::MakeSample(dir)
                : testdb::MakeDatabase(
                      dir, {"CREATE TABLE parts (PartNo FLOAT)", "INSERT INTO parts VALUES (1)"});
  ASSERT_EQ(FileJournalVersion(path), c.WalFile ? 2 : 1);
  dao::TDAODatabase db(nullptr);
  db.SetDatabaseName(path);
  db.SetJournalMode(c.Mode);
  db.SetConnected(true);
  EXPECT_EQ(ConnectionJournalMode(db), c.ConnectionMode);
  db.SetConnected(false);
  EXPECT_EQ(FileJournalVersion(path), c.FileVersionAfter);
}

using dao::TJournalMode;
INSTANTIATE_TEST_SUITE_P(
    Cases, JournalModeCase,
    ::testing::Values(TJournalCase{"RollbackKept", false, TJournalMode::jmKeep, "delete", 1},
                      TJournalCase{"WalKept", true, TJournalMode::jmKeep, "wal", 2},
                      TJournalCase{"RollbackToWal", false, TJournalMode::jmWal, "wal", 2},
                      TJournalCase{"WalToDelete", true, TJournalMode::jmDelete, "delete", 1},
                      TJournalCase{"Truncate", false, TJournalMode::jmTruncate, "truncate", 1},
                      TJournalCase{"Persist", false, TJournalMode::jmPersist, "persist", 1}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(JournalMode, IsPublishedWithItsNames) {
  dao::TDAODatabase db(nullptr);
  EXPECT_EQ(db.JournalMode(), TJournalMode::jmKeep);
  const vcl::TPropInfo* p = db.ClassType().FindProp("JournalMode");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Kind, vcl::TTypeKind::tkEnumeration);
  EXPECT_EQ(p->EnumNames,
            (std::vector<std::string>{"jmKeep", "jmDelete", "jmTruncate", "jmPersist", "jmWal"}));
  p->SetOrd(db, 4);
  EXPECT_EQ(db.JournalMode(), TJournalMode::jmWal);
}

}  // namespace
