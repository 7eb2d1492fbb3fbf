// Connecting: never creating, refusing other files, failing on a lock within the wait;
// the table definitions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "DaoFixture.h"
#include "vcl/TypInfo.h"

namespace {

using ::testing::HasSubstr;

// The message must carry both the path and SQLite's own reason. The last check matters because
// SQLite's usual way of opening creates a file that is missing.
TEST(Connect, AMissingFileIsAnErrorNamingItAndNothingIsCreated) {
  testdb::TTempDir dir;
  const std::string path = dir.File("missing.mdb");
  dao::TDAODatabase db(nullptr);
  db.SetDatabaseName(path);
  try {
    db.SetConnected(true);
    // FAIL returns from the test at once, so the checks after the catch run only when the
    // connection was refused.
    FAIL() << "connected to a missing file";
  } catch (const db::EDatabaseError& e) {
    EXPECT_THAT(e.Message(), HasSubstr(path));
    EXPECT_THAT(e.Message(), HasSubstr("unable to open database file"));
  }
  EXPECT_FALSE(db.Connected());
  EXPECT_FALSE(std::filesystem::exists(path));
}

// Read as a URI, this name would ask SQLite to create made.db. Read as a plain path, it names a
// file that does not exist, so connecting fails. Neither file may appear.
TEST(Connect, AUriNameIsTakenAsAPlainPath) {
  testdb::TTempDir dir;
  const std::filesystem::path before = std::filesystem::current_path();
  // The name is relative, so the working directory moves to the empty temporary one, where a file
  // made by mistake would be seen.
  std::filesystem::current_path(dir.Path());
  dao::TDAODatabase db(nullptr);
  db.SetDatabaseName("file:made.db?mode=rwc");
  EXPECT_THROW(db.SetConnected(true), db::EDatabaseError);
  // The working directory belongs to the whole process and must be put back for the other tests.
  // EXPECT_THROW does not leave the test when it fails, so this line is still reached.
  std::filesystem::current_path(before);
  EXPECT_FALSE(std::filesystem::exists(dir.File("made.db")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("file:made.db?mode=rwc")));
}

// SQLite does not look at a file's contents when it opens it, only at the first read. The error
// therefore shows that connecting also reads from the file.
TEST(Connect, AFileThatIsNoDatabaseFailsWithSQLitesMessageAndStaysUnchanged) {
  testdb::TTempDir dir;
  const std::string bytes(4096, 'x');
  const std::string path = testdb::WriteFile(dir, "notes.mdb", bytes);
  dao::TDAODatabase db(nullptr);
  db.SetDatabaseName(path);
  try {
    db.SetConnected(true);
    FAIL() << "took a text file for a database";
  } catch (const db::EDatabaseError& e) {
    EXPECT_THAT(e.Message(), HasSubstr("file is not a database"));
  }
  EXPECT_EQ(testdb::ReadFile(path), bytes);
  // Counts the directory's entries: only notes.mdb itself may be there, with no journal or other
  // side file next to it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                          std::filesystem::directory_iterator()),
            1);
}

// SQLite would make a new, empty database of its own for these names, and the table
// check would then report the program's tables as missing.
class NoDatabaseFileNamed : public ::testing::TestWithParam<const char*> {};

// Both names must be refused before SQLite sees them as a request for a database of its own. The
// whole message is compared, for example "Cannot open database ':memory:': no database file
// named".
TEST_P(NoDatabaseFileNamed, IsAConnectionErrorAndMakesNoFile) {
  testdb::TTempDir dir;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  dao::TDAODatabase db(nullptr);
  db.SetDatabaseName(GetParam());
  try {
    db.SetConnected(true);
    // ADD_FAILURE and not FAIL, which would return here and leave the process in the temporary
    // directory.
    ADD_FAILURE() << "connected to '" << GetParam() << "'";
  } catch (const db::EDatabaseError& e) {
    EXPECT_EQ(e.Message(),
              "Cannot open database '" + std::string(GetParam()) + "': no database file named");
  }
  std::filesystem::current_path(before);
  EXPECT_FALSE(db.Connected());
  // The temporary directory was the working one during the attempt, so even a file literally
  // called ":memory:" would be counted here.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                          std::filesystem::directory_iterator()),
            0);
  // A query on it gives the same error instead of "no such table".
  dao::TDAOQuery q(nullptr);
  // The database is still unconnected, so opening the query makes it try to connect, and the error
  // of that attempt must come through.
  q.SetDatabase(&db);
  q.SQL().SetText("SELECT * FROM parts");
  try {
    q.Open();
    ADD_FAILURE() << "a query ran on '" << GetParam() << "'";
  } catch (const db::EDatabaseError& e) {
    EXPECT_THAT(e.Message(), HasSubstr("no database file named"));
  }
}

INSTANTIATE_TEST_SUITE_P(Names, NoDatabaseFileNamed, ::testing::Values("", ":memory:"),
                         [](const auto& info) {
                           // GoogleTest takes only letters, digits and underscores in a test name,
                           // so neither parameter can serve as its own. The empty one is known by
                           // its first character being the terminating zero.
                           return std::string(*info.param == 0 ? "Empty" : "Memory");
                         });

TEST(Connect, ALockedDatabaseFailsWithinTheBusyTimeout) {
  // A file with a rollback journal, where a writer's exclusive lock keeps readers out (with
  // a write-ahead log, as the sample database has, it does not).
  testdb::TTempDir dir;
  const std::string path = testdb::MakeDatabase(
      dir, {"CREATE TABLE parts (PartNo FLOAT)", "INSERT INTO parts VALUES (1)"});
  dao::TDAODatabase before(nullptr);  // connected before the lock
  before.SetDatabaseName(path);
  before.SetConnected(true);
  // Another connection takes the write lock and keeps it.
  dao::TDAODatabase other(nullptr);
  other.SetDatabaseName(path);
  dao::TDAOQuery lock(nullptr);
  lock.SetDatabase(&other);
  // EXCLUSIVE takes the lock at once; a plain BEGIN would wait for the first read or write. The
  // database connects by itself when the statement runs, and the lock lasts until the COMMIT
  // below.
  lock.SQL().SetText("BEGIN EXCLUSIVE");
  lock.ExecSQL();

  dao::TDAODatabase db(nullptr);
  db.SetDatabaseName(path);
  // A short wait, so that the test does not sit out a long one while the lock is held.
  db.SetBusyTimeout(100);
  try {
    db.SetConnected(true);
    FAIL() << "connected to a locked database";
  } catch (const db::EDatabaseError& e) {
    EXPECT_THAT(e.Message(), HasSubstr("database is locked"));
  }
  // One connected before the lock fails on reading instead.
  before.SetBusyTimeout(100);
  before.SetConnected(false);
  dao::TDAOQuery q(nullptr);
  q.SetDatabase(&before);
  q.SQL().SetText("SELECT * FROM parts");
  try {
    q.Open();
    FAIL();
  } catch (const db::EDatabaseError& e) {
    EXPECT_THAT(e.Message(), HasSubstr("database is locked"));
  }
  // Sent through the same query, because the transaction belongs to that query's connection.
  lock.SQL().SetText("COMMIT");
  lock.ExecSQL();
  // The query whose Open failed above opens once the lock is gone, so a failure does not leave it
  // unusable.
  EXPECT_NO_THROW(q.Open());
}

// A prepared statement belongs to its connection, so disconnecting must drop it as well as close
// the result. The query keeps its text and can be opened again.
TEST(Connect, DisconnectingClosesTheQueries) {
  daotest::TSampleDb s;
  auto q = s.Query("SELECT * FROM parts");
  q->Open();
  s.db.SetConnected(false);
  EXPECT_FALSE(q->Active());
  EXPECT_FALSE(q->Prepared());
  q->Open();  // connects again
  EXPECT_TRUE(s.db.Connected());
}

// Uses a second database component on the sample's file, so that it can be destroyed while the
// query lives on. The query must then hold no pointer to it, and a later Open must raise an error.
TEST(Connect, DestroyingTheDatabaseClearsTheQueriesReference) {
  daotest::TSampleDb s;
  auto db = std::make_unique<dao::TDAODatabase>(nullptr);
  db->SetDatabaseName(s.path);
  dao::TDAOQuery q(nullptr);
  q.SetDatabase(db.get());
  q.SQL().SetText("SELECT * FROM parts");
  q.Open();
  db.reset();
  EXPECT_EQ(q.Database(), nullptr);
  EXPECT_FALSE(q.Active());
  EXPECT_THROW(q.Open(), db::EDatabaseError);
}

// AUTOINCREMENT makes SQLite add its sqlite_sequence table, and the index is no table, so three
// names remain. Their order ignores case: by bytes "Vendors" would come first, as capital V sorts
// before small c. Lookup by name ignores case too, and index 3 is one past the end.
TEST(TableDefs, ListsTablesAndViewsButNotSQLitesOwn) {
  testdb::TTempDir dir;
  const std::string path = testdb::MakeDatabase(
      dir, {"CREATE TABLE parts (PartNo INTEGER PRIMARY KEY AUTOINCREMENT, x TEXT)",
            "INSERT INTO parts (x) VALUES ('a')", "CREATE TABLE Vendors (VendorNo FLOAT)",
            "CREATE VIEW cheap AS SELECT * FROM parts", "CREATE INDEX parts_x ON parts (x)"});
  dao::TDAODatabase db(nullptr);
  db.SetDatabaseName(path);
  db.SetConnected(true);
  dao::TTableDefs& defs = db.TableDefs();
  ASSERT_EQ(defs.Count(), 3);  // sqlite_sequence exists but is left out
  EXPECT_EQ(defs.Items(vcl::Variant(0)).Name(), "cheap");
  EXPECT_EQ(defs.Items(vcl::Variant(1)).Name(), "parts");
  EXPECT_EQ(defs.Items(vcl::Variant(2)).Name(), "Vendors");
  EXPECT_EQ(defs.Items(vcl::Variant("vendors")).Name(), "Vendors");
  EXPECT_THROW(defs.Items(vcl::Variant(3)), db::EDatabaseError);
}

// A database that was never connected raises an error instead of giving an empty list.
TEST(TableDefs, NeedAConnection) {
  dao::TDAODatabase db(nullptr);
  EXPECT_THROW(db.TableDefs(), db::EDatabaseError);
}

TEST(Options, AreStoredAndPublished) {
  dao::TDAODatabase db(nullptr);
  db.SetExecOptions({dao::TDAOExecOption::doConsistent, dao::TDAOExecOption::doFailOnError});
  db.SetUserName("admin");
  EXPECT_TRUE(db.ExecOptions().Contains(dao::TDAOExecOption::doFailOnError));
  EXPECT_EQ(db.UserName(), "admin");
  const vcl::TPropInfo* exec = db.ClassType().FindProp("ExecOptions");
  ASSERT_NE(exec, nullptr);
  // A published set property is read as an ordinal, which must equal the bit mask of the set
  // itself. The check before it is fatal because the pointer is used here.
  EXPECT_EQ(exec->GetOrd(db), static_cast<std::int64_t>(db.ExecOptions().Bits()));
  EXPECT_EQ(db.ClassType().FindProp("Password"), nullptr);  // never streamed in the clear
  dao::TDAOQuery q(nullptr);
  q.SetDataSetOptions({dao::TDAODataSetOption::dsSeeChanges, dao::TDAODataSetOption::dsConsistent});
  EXPECT_TRUE(q.DataSetOptions().Contains(dao::TDAODataSetOption::dsConsistent));
}

}  // namespace
