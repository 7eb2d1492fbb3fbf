// The database misbehaving: locked by another process during a search, a PROVA.MDB that is
// missing or broken, and a lookup dataset that fails half way through its records.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SampleDatabase.h"
#include "db/DBError.h"
#include "db/Field.h"
#include "filter/QuaerixFields.h"
#include "reliability/PanelInvariants.h"
#include "support/panel/PanelRig.h"
#include "vcl/Keys.h"
#include "vcl/StdCtrls.h"
#include "vcl/headless/HeadlessWidgetSet.h"

extern char** environ;

namespace quaerix {
namespace {

namespace fs = std::filesystem;
namespace hl = vcl::headless;

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::set<std::string> Listing(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

std::vector<std::string> Problems(const test::PanelRig& rig) {
  reliability::TInvariantContext c;
  reliability::AddLiveFields(*rig.query, c);
  reliability::AddLiveFields(*rig.vendors, c);
  c.DatabasePath = rig.dbPath;
  return reliability::CheckPanel(*rig.panel, c);
}

// Another process, the sqlite3 shell, holding an exclusive lock on the database file
// until it is released: no other connection may then read it.
class TLocker {
 public:
  explicit TLocker(const std::string& dbPath) {
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string path = dbPath;
    char shell[] = "sqlite3";
    char* argv[] = {shell, path.data(), nullptr};
    const int rc = posix_spawnp(&pid_, "sqlite3", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    toShell_ = fdopen(in[1], "w");
    fromShell_ = fdopen(out[0], "r");
    if (rc != 0) {
      pid_ = -1;
      return;
    }
    // The shell says so once the lock is held; if it cannot get it, it stops.
    std::fputs(".bail on\n.timeout 2000\nBEGIN EXCLUSIVE;\n.print locked\n", toShell_);
    std::fflush(toShell_);
    char line[64] = {};
    locked_ = std::fgets(line, sizeof line, fromShell_) != nullptr &&
              std::string(line).rfind("locked", 0) == 0;
  }
  ~TLocker() { Release(); }
  bool Locked() const { return locked_; }
  void Release() {
    if (toShell_) {
      std::fputs("COMMIT;\n.quit\n", toShell_);
      std::fclose(toShell_);
      toShell_ = nullptr;
    }
    if (fromShell_) {
      std::fclose(fromShell_);
      fromShell_ = nullptr;
    }
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    pid_ = -1;
    locked_ = false;
  }

 private:
  pid_t pid_ = -1;
  std::FILE* toShell_ = nullptr;
  std::FILE* fromShell_ = nullptr;
  bool locked_ = false;
};

std::vector<std::string> Descriptions(test::PanelRig& rig) {
  std::vector<std::string> out;
  for (const auto& row : rig.ResultRows()) out.push_back(row.at(1));
  return out;
}

// Whether the statement is reused or must be rebuilt while the file is locked, the search
// fails with the engine's error, the panel stays as it was, and once the lock is gone the
// next search finds the rows.
class LockedDatabaseTest : public ::testing::TestWithParam<bool> {};

TEST_P(LockedDatabaseTest, SearchShowsTheErrorAndWorksOnceTheLockIsGone) {
  const bool searchedBefore = GetParam();
  test::PanelRig rig;
  rig.database->SetBusyTimeout(50);
  rig.Bind();
  rig.AddDemoFields();
  rig.panel->SetSearchKey(vcl::VK_F1);
  rig.panel->Open();
  auto* description =
      dynamic_cast<vcl::TCustomEdit*>(rig.panel->QuaerixFields()->Items(1)->Editor1());
  ASSERT_NE(description, nullptr);
  ASSERT_TRUE(hl::Focus(*description));
  ASSERT_TRUE(hl::Type(*description, "b"));
  if (searchedBefore) {
    rig.panel->Search();
    // Reading every row ends the query's read of the file, so that the lock can be taken.
    EXPECT_EQ(Descriptions(rig), (std::vector<std::string>{"Bolt", "bolt nut", "Bracket"}));
  }

  TLocker locker(rig.dbPath);
  ASSERT_TRUE(locker.Locked()) << "the sqlite3 shell could not lock the file";
  try {
    rig.panel->Search();
    ADD_FAILURE() << "the search went through a locked database";
  } catch (const db::EDatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("locked"), std::string::npos) << e.what();
  }
  EXPECT_EQ(rig.services.LastCursor(), vcl::crDefault);
  // From the search key the error lands in the error box.
  const std::size_t boxes = rig.services.MessageBoxes.size();
  EXPECT_FALSE(hl::PressKey(*description, vcl::VK_F1));
  ASSERT_EQ(rig.services.MessageBoxes.size(), boxes + 1);
  EXPECT_NE(rig.services.MessageBoxes.back().Text.find("locked"), std::string::npos);
  EXPECT_TRUE(rig.panel->Active());

  locker.Release();
  EXPECT_EQ(Problems(rig), std::vector<std::string>{});
  rig.panel->Search();
  EXPECT_EQ(Descriptions(rig), (std::vector<std::string>{"Bolt", "bolt nut", "Bracket"}));
  EXPECT_EQ(Problems(rig), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Statement, LockedDatabaseTest, ::testing::Values(false, true),
                         [](const auto& info) {
                           return std::string(info.param ? "Reused" : "Rebuilt");
                         });

// Opening the panel while another program holds the file: the lookup list cannot be
// read, the error reaches the caller and the panel stays closed, so that once the lock is
// gone the next Open is accepted and fills the list.
TEST(FailedActivation, LeavesThePanelClosedAndTheNextOpenTriesAgain) {
  test::PanelRig rig;
  rig.database->SetBusyTimeout(50);
  rig.Bind();
  rig.AddDemoFields();
  TQuaerixField& vendor = *rig.panel->QuaerixFields()->Items(3);
  int opened = 0;
  rig.panel->OnOpen = [&](vcl::TObject*) { ++opened; };

  TLocker locker(rig.dbPath);
  ASSERT_TRUE(locker.Locked()) << "the sqlite3 shell could not lock the file";
  try {
    rig.panel->Open();
    ADD_FAILURE() << "opened over a locked database";
  } catch (const db::EDatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("database is locked"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(rig.panel->Active());
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(vendor.GetLookupList().Count(), 0);

  locker.Release();
  ASSERT_NO_THROW(rig.panel->Open());
  EXPECT_TRUE(rig.panel->Active());
  EXPECT_EQ(opened, 1);
  auto* combo = dynamic_cast<vcl::TComboBox*>(vendor.Editor1());
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->Items().ToVector(), (std::vector<std::string>{"Beta", "Alpha", "Gamma"}));
  EXPECT_EQ(vendor.GetLookupList().Count(), 3);
  EXPECT_EQ(Problems(rig), std::vector<std::string>{});
}

// The database file deleted, replaced by another or emptied while the panel is open: the
// next search says so instead of answering from the old file or finding no tables, and
// the search after it connects to what is there now.
struct TFileChange {
  const char* Name;
  void (*Change)(const test::PanelRig& rig);
  const char* NextError;  // the search after: its error, or none when it finds rows
  std::size_t NextRows;
  bool WriteAheadLog = false;  // the database is in WAL mode, as the sample databases are
};

// Another database of eight parts, in WAL mode.
std::string OtherDatabase(const test::PanelRig& rig) {
  const std::string other = rig.dir.File("other.db");
  test::CreateSampleTables(other);
  test::ExecSql(other, "INSERT INTO parts VALUES (8, 'Gear', 10, NULL, 0)");
  test::ExecSql(other, "PRAGMA journal_mode=WAL");
  return other;
}

const TFileChange kFileChanges[] = {
    {"Deleted", [](const test::PanelRig& rig) { fs::remove(rig.dbPath); },
     "unable to open database file", 0},
    {"Replaced",
     [](const test::PanelRig& rig) {
       const std::string other = rig.dir.File("other.db");
       test::CreateSampleTables(other);
       test::ExecSql(other, "INSERT INTO parts VALUES (8, 'Gear', 10, NULL, 0)");
       fs::rename(other, rig.dbPath);
     },
     nullptr, 8},
    {"Emptied", [](const test::PanelRig& rig) { fs::resize_file(rig.dbPath, 0); },
     "file is not a database", 0},
    // Its bytes copied into the open file (the same file, written over), while the log
    // and its index are those of the old contents.
    {"CopiedOverInWalMode",
     [](const test::PanelRig& rig) { WriteBytes(rig.dbPath, ReadBytes(OtherDatabase(rig))); },
     nullptr, 8, true},
};

class ChangedDatabaseFileTest : public ::testing::TestWithParam<TFileChange> {};

TEST_P(ChangedDatabaseFileTest, TheNextSearchSaysSo) {
  const TFileChange& c = GetParam();
  test::PanelRig rig;
  if (c.WriteAheadLog) test::ExecSql(rig.dbPath, "PRAGMA journal_mode=WAL");
  rig.Bind();
  rig.AddDemoFields();
  rig.panel->Open();
  rig.panel->Search();
  ASSERT_EQ(rig.ResultRows().size(), 7u);

  c.Change(rig);
  try {
    rig.panel->Search();
    ADD_FAILURE() << "searched a changed file; rows: " << rig.ResultRows().size();
  } catch (const db::EDatabaseError& e) {
    EXPECT_EQ(std::string(e.what()),
              "The database file '" + rig.dbPath +
                  "' changed or vanished while it was open (deleted, replaced or emptied); the "
                  "next search connects to it again");
  }
  EXPECT_FALSE(rig.query->Active());
  EXPECT_EQ(rig.services.LastCursor(), vcl::crDefault);

  if (c.NextError == nullptr) {
    ASSERT_NO_THROW(rig.panel->Search());
    EXPECT_EQ(rig.ResultRows().size(), c.NextRows);
  } else {
    try {
      rig.panel->Search();
      ADD_FAILURE() << "searched a file that is not there";
    } catch (const db::EDatabaseError& e) {
      EXPECT_NE(std::string(e.what()).find(c.NextError), std::string::npos) << e.what();
    }
  }
  EXPECT_TRUE(rig.panel->Active());
}

// In WAL mode the database file is written by checkpoints, of other connections too:
// that is no copy over it, and every search answers from what was committed.
TEST(WalDatabaseWrittenElsewhere, EverySearchFindsTheCommittedRows) {
  test::PanelRig rig;
  test::ExecSql(rig.dbPath, "PRAGMA journal_mode=WAL");
  rig.Bind();
  rig.AddDemoFields();
  rig.panel->Open();
  rig.panel->Search();
  ASSERT_EQ(rig.ResultRows().size(), 7u);
  const char* checkpoints[] = {"PRAGMA wal_checkpoint(PASSIVE)", "PRAGMA wal_checkpoint(FULL)",
                               "PRAGMA wal_checkpoint(RESTART)", "PRAGMA wal_checkpoint(TRUNCATE)",
                               ""};
  std::size_t rows = 7;
  for (const char* checkpoint : checkpoints) {
    SCOPED_TRACE(checkpoint);
    test::ExecSql(rig.dbPath, "INSERT INTO parts VALUES (" + std::to_string(100 + rows) +
                                  ", 'Gear', 10, NULL, 0)");
    if (*checkpoint != '\0') test::ExecSql(rig.dbPath, checkpoint);
    ASSERT_NO_THROW(rig.panel->Search());
    EXPECT_EQ(rig.ResultRows().size(), ++rows);
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, ChangedDatabaseFileTest, ::testing::ValuesIn(kFileChanges),
                         [](const auto& info) { return std::string(info.param.Name); });

// A PROVA.MDB that is not a usable database gives the connection error and nothing else:
// no file is made, none is changed, nothing is shown.
struct TBrokenFile {
  const char* Name;
  // Makes the file from the bytes of a good sample database; false makes none.
  bool (*Make)(const std::string& sample, std::string& bytes);
};

const TBrokenFile kBrokenFiles[] = {
    {"Missing", [](const std::string&, std::string&) { return false; }},
    {"Empty", [](const std::string&, std::string& b) { return b.clear(), true; }},
    {"TruncatedHeader",
     [](const std::string& s, std::string& b) { return b = s.substr(0, 60), true; }},
    {"TruncatedToOnePage",
     [](const std::string& s, std::string& b) { return b = s.substr(0, 4096), true; }},
    {"TruncatedToHalf",
     [](const std::string& s, std::string& b) { return b = s.substr(0, s.size() / 2), true; }},
    {"CorruptHeader",
     [](const std::string& s, std::string& b) {
       b = s;
       for (std::size_t i = 0; i < 100; ++i) b[i] = static_cast<char>(0xA5 ^ i);
       return true;
     }},
    {"CorruptSchema",
     [](const std::string& s, std::string& b) {
       b = s;
       for (std::size_t i = 100; i < 4096; ++i) b[i] = static_cast<char>(i * 7);
       return true;
     }},
    {"NotADatabase",
     [](const std::string&, std::string& b) { return b = "Hello, world\r\n", true; }},
};

class BrokenDatabaseFileTest : public ::testing::TestWithParam<TBrokenFile> {};

// A database in WAL mode needs its folder and room on the disk for its log and the log's
// index: a folder it may not write (as a user other than root, who may write anywhere) and
// a full disk (a file size limit) give the connection error in those terms, not SQLite's
// bare "attempt to write a readonly database" or "disk I/O error". Each runs in a child
// process, so that neither the user nor the limit reaches the test.
struct TWalFolderFault {
  const char* Name;
  bool Unprivileged;
  std::function<void(const fs::path& folder)> Make;
  std::function<void()> InChild;
  const char* Reason;
};

class WalFolderFaultTest : public ::testing::TestWithParam<TWalFolderFault> {};

TEST_P(WalFolderFaultTest, TheConnectionErrorSaysWhatTheLogNeeds) {
  const TWalFolderFault& c = GetParam();
  test::TempDir dir;
  const fs::path folder = dir.Path() / "data";
  fs::create_directories(folder);
  const std::string path = (folder / "PROVA.MDB").string();
  test::CreateSampleTables(path);
  test::ExecSql(path, "PRAGMA journal_mode=WAL");  // the log and its index go with the connection
  ASSERT_EQ(Listing(folder), std::set<std::string>{"PROVA.MDB"});
  fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read |
                                  fs::perms::others_exec);
  fs::permissions(path, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec |
                                           fs::perms::others_exec));
  c.Make(folder);
  const std::string expected = "Cannot open database '" + path + "': " + c.Reason;
  const pid_t pid = fork();
  if (pid == 0) {
    if (c.Unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(98);
    c.InChild();
    dao::TDAODatabase database(nullptr);
    database.SetDatabaseName(path);
    try {
      database.SetConnected(true);
    } catch (const db::EDatabaseError& e) {
      if (std::string(e.what()) == expected) _exit(0);
      std::fprintf(stderr, "message: %s\n", e.what());
      _exit(3);
    }
    _exit(1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: connected, 3: another message (on stderr)";
  EXPECT_EQ(ReadBytes(path).substr(0, 16), std::string("SQLite format 3", 16));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WalFolderFaultTest,
    ::testing::Values(
        TWalFolderFault{"ReadOnlyFolder", true,
                        [](const fs::path& folder) {
                          fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec |
                                                      fs::perms::group_read |
                                                      fs::perms::group_exec |
                                                      fs::perms::others_read |
                                                      fs::perms::others_exec);
                        },
                        [] {},
                        "its folder may not be written, and a database in WAL mode keeps its "
                        "log (-wal) and the log's index (-shm) beside it"},
        TWalFolderFault{"FullDisk", false, [](const fs::path&) {},
                        [] {
                          std::signal(SIGXFSZ, SIG_IGN);
                          const rlimit limit{1024, 1024};
                          if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(96);
                        },
                        "the log's index (-shm) beside it cannot be made: the disk may be "
                        "full"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A schema whose text holds stray bytes (bytes that are no UTF-8): SQLite
// repeats them in its reason, which the connection error shows written out, so that the
// message reads as it is meant to.
TEST(CorruptSchemaText, IsEchoedSafelyInTheConnectionError) {
  test::TempDir dir;
  const std::string path = dir.File("PROVA.MDB");
  test::CreateSampleTables(path);
  std::string bytes = ReadBytes(path);
  const std::size_t at = bytes.find("CREATE TABLE parts");
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at + 8, 2, "\xFF\xFE");  // CREATE T..LE parts: no UTF-8
  WriteBytes(path, bytes);
  dao::TDAODatabase database(nullptr);
  database.SetDatabaseName(path);
  try {
    database.SetConnected(true);
    ADD_FAILURE() << "connected to a broken file";
  } catch (const db::EDatabaseError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open database '" + path +
                                         "': malformed database schema (parts) - near "
                                         "\"T\\xFF\\xFELE\": syntax error");
  }
  EXPECT_FALSE(database.Connected());
}

TEST_P(BrokenDatabaseFileTest, GivesTheConnectionErrorAndNothingElse) {
  test::TempDir dir;
  const std::string samplePath = dir.File("sample.db");
  sampledb::Build(samplePath, {300, 40, 20010315});
  const std::string sample = ReadBytes(samplePath);
  fs::remove(samplePath);
  ASSERT_GT(sample.size(), 8192u);
  const fs::path folder = dir.Path() / "program";
  fs::create_directories(folder);
  const std::string path = (folder / "PROVA.MDB").string();
  std::string bytes;
  const bool exists = GetParam().Make(sample, bytes);
  if (exists) WriteBytes(path, bytes);
  const std::set<std::string> before = Listing(folder);

  vcl::RecordingServices services;
  dao::TDAODatabase database(nullptr);
  database.SetDatabaseName(path);
  try {
    database.SetConnected(true);
    ADD_FAILURE() << "connected to a broken file";
  } catch (const db::EDatabaseError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Cannot open database '" + path + "'", 0), 0u)
        << e.what();
  }
  EXPECT_FALSE(database.Connected());
  EXPECT_EQ(Listing(folder), before);
  if (exists) {
    EXPECT_EQ(ReadBytes(path), bytes);
  }
  EXPECT_TRUE(services.MessageBoxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenDatabaseFileTest, ::testing::ValuesIn(kBrokenFiles),
                         [](const auto& info) { return std::string(info.param.Name); });

// The lookup dataset failing part way through its records: the error reaches the caller of
// the activation, the items read so far and their pairs stay in step, the lookup dataset is
// closed again as it was, and its controls are enabled again.
struct TLookupFailure {
  const char* Name;
  const char* Sql;
  const char* KeyFields;
  const char* ResultField;
  std::vector<std::string> Items;  // the items (and pairs) read before the failure
};

const TLookupFailure kLookupFailures[] = {
    {"NoResultField", "SELECT * FROM vendors", "VendorNo", "NoSuchName", {}},
    {"NoKeyField", "SELECT * FROM vendors", "NoSuchKey", "VendorName", {}},
    {"EngineErrorAtSecondRecord",
     "SELECT VendorNo, CASE WHEN VendorNo = 20 THEN abs(-9223372036854775807 - 1) "
     "ELSE VendorName END AS VendorName FROM vendors ORDER BY rowid",
     "VendorNo",
     "VendorName",
     {"Beta"}},
};

class LookupFailureTest : public ::testing::TestWithParam<TLookupFailure> {};

TEST_P(LookupFailureTest, LeavesItemsAndPairsInStep) {
  const TLookupFailure& c = GetParam();
  test::PanelRig rig;
  rig.vendors->SQL().SetText(c.Sql);
  rig.Bind();
  rig.AddDemoFields();
  TQuaerixField& vendor = *rig.panel->QuaerixFields()->Items(3);
  vendor.Field()->SetLookupKeyFields(c.KeyFields);
  vendor.Field()->SetLookupResultField(c.ResultField);

  EXPECT_THROW(rig.panel->Open(), vcl::Exception);

  auto* combo = dynamic_cast<vcl::TComboBox*>(vendor.Editor1());
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->Items().ToVector(), c.Items);
  EXPECT_EQ(vendor.GetLookupList().Count(), static_cast<int>(c.Items.size()));
  EXPECT_FALSE(rig.vendors->Active());
  EXPECT_FALSE(rig.vendors->ControlsDisabled());
  EXPECT_EQ(Problems(rig), std::vector<std::string>{});
  if (!c.Items.empty()) {
    ASSERT_TRUE(hl::ChooseItem(*combo, 0));
    EXPECT_EQ(vendor.GetValue1().ToString(), "10");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LookupFailureTest, ::testing::ValuesIn(kLookupFailures),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace quaerix
