// Saves that must not happen as asked: a value that would read back as something else,
// the panel's own database as the target, another user's file, a dangling link, a layout
// mode without a name. What is refused leaves the old file as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "db/Field.h"
#include "filter/QuaerixFields.h"
#include "persistence/FilterText.h"
#include "support/db/TestDb.h"
#include "support/panel/PanelRig.h"
#include "vcl/SysUtils.h"

namespace quaerix {
namespace {

namespace fs = std::filesystem;
using test::LoadText;
using test::PanelRig;
using test::SaveText;

// Runs the body in a child process as another, unprivileged user and returns its exit code.
int AsOtherUser(uid_t uid, const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (setgid(uid) != 0 || setuid(uid) != 0) _exit(98);
    int code = 97;
    try {
      code = body();
    } catch (...) {
    }
    _exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class SaveRefusal : public ::testing::Test {
 protected:
  SaveRefusal() : folder(rig.dir.Path() / "filters"), file((folder / "pippo.txt").string()) {
    rig.Bind();
    rig.AddDemoFields();
    fs::create_directories(folder);
    testdb::WriteFile(file, old);
  }
  std::string SaveError(const std::string& target) {
    try {
      rig.panel->SaveToFile(target);
    } catch (const vcl::Exception& e) {
      return e.Message();
    }
    return {};
  }

  PanelRig rig;
  fs::path folder;
  std::string file;
  const std::string old = "the file saved before\r\n";
};

// A value holding its own element's tag (in any letter case), another opening of it, or a
// NUL, would read back as something else: such a save is refused before a byte is written.
TEST_F(SaveRefusal, AValueThatWouldNotReadBackIsNotSaved) {
  struct Case {
    const char* name;
    std::function<void(TQuaerix&)> set;
    std::string property;
  };
  const std::vector<Case> cases = {
      {"another table smuggled in",
       [](TQuaerix& p) { p.SetSQLWhere("x = 1</SQLWhere><TableName>vendors</TableName>"); },
       "SQLWhere"},
      {"its closing tag in other letters", [](TQuaerix& p) { p.SetSQLOrder("PartNo</sqlorder>"); },
       "SQLOrder"},
      {"its opening tag", [](TQuaerix& p) { p.SetSQLWhere("a <SQLWhere> b"); }, "SQLWhere"},
      {"a NUL", [](TQuaerix& p) { p.SetSQLWhere(std::string("a\0b", 3)); }, "SQLWhere"},
      {"a table name with a tag", [](TQuaerix& p) { p.SetTableName("parts</TableName>"); },
       "TableName"},
      {"a field name with the Style's closing tag",
       [](TQuaerix& p) {
         p.QuaerixFields()->AddField(db::TFieldKind::fkCalculated, "a</Style>b",
                                     db::TFieldType::ftString, 10, false);
       },
       "Style"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PanelRig fresh;
    fresh.Bind();
    c.set(*fresh.panel);
    EXPECT_EQ(
        [&] {
          try {
            fresh.panel->SaveToFile(file);
          } catch (const vcl::EWriteError& e) {
            return e.Message();
          }
          return std::string("saved");
        }(),
        "Il valore di " + c.property +
            " non può essere salvato: non si rileggerebbe uguale dal file dei filtri");
    EXPECT_EQ(testdb::ReadFile(file), old);
    EXPECT_EQ(fs::directory_iterator(folder)->path().filename(), "pippo.txt");
    // Into a stream, nothing is written either.
    vcl::TStringStream stream;
    EXPECT_THROW(fresh.panel->SaveToStream(stream), vcl::EWriteError);
    EXPECT_EQ(stream.DataString(), "");
  }
  // What does read back is saved as it always was.
  rig.panel->SetSQLWhere("Qty < 5 AND Description <> '</b>'");
  rig.panel->SaveToFile(file);
  rig.panel->SetSQLWhere("");
  rig.panel->LoadFromFile(file);
  EXPECT_EQ(rig.panel->SQLWhere(), "Qty < 5 AND Description <> '</b>'");
}

// The panel's own database is no place for a filter, under its name or through a link.
TEST_F(SaveRefusal, ThePanelsDatabaseIsRefused) {
  rig.panel->Open();
  const std::string database = testdb::ReadFile(rig.dbPath);
  const std::string link = (folder / "link.txt").string();
  fs::create_symlink(rig.dbPath, link);
  for (const std::string& target : {rig.dbPath, link, (folder / ".." / "PROVA.MDB").string()}) {
    SCOPED_TRACE(target);
    EXPECT_EQ(SaveError(target),
              "Non è possibile salvare il filtro su " + target + ": è il database del pannello");
  }
  EXPECT_EQ(testdb::ReadFile(rig.dbPath), database);
  EXPECT_TRUE(fs::is_symlink(link));
  rig.panel->Search();
  EXPECT_FALSE(rig.ResultRows().empty());
}

// Nor are the files SQLite keeps beside the open database: its write-ahead log and the
// log's index (there while it is open) and its rollback journal (there during a write).
TEST_F(SaveRefusal, TheDatabasesLogAndJournalAreRefused) {
  rig.query->Database()->SetConnected(false);
  test::ExecSql(rig.dbPath, "PRAGMA journal_mode=WAL");
  rig.panel->Open();
  ASSERT_TRUE(fs::exists(rig.dbPath + "-wal"));
  const std::string log = testdb::ReadFile(rig.dbPath + "-wal");
  for (const std::string& target : {rig.dbPath + "-wal", rig.dbPath + "-shm",
                                    rig.dbPath + "-journal",
                                    (folder / ".." / "PROVA.MDB-journal").string()}) {
    SCOPED_TRACE(target);
    EXPECT_EQ(SaveError(target), "Non è possibile salvare il filtro su " + target +
                                     ": è un file che il database del pannello tiene accanto "
                                     "a sé (il suo journal o il log write-ahead)");
  }
  EXPECT_EQ(testdb::ReadFile(rig.dbPath + "-wal"), log);
  EXPECT_FALSE(fs::exists(rig.dbPath + "-journal"));
  rig.panel->Search();
  EXPECT_FALSE(rig.ResultRows().empty());
  // A name that only begins like them is a file like any other.
  rig.panel->SaveToFile(rig.dbPath + "-wal.txt");
  EXPECT_EQ(testdb::ReadFile(rig.dbPath + "-wal.txt"), SaveText(*rig.panel));
}

// A link that leads nowhere yet is followed as a live one is: the file is made where it
// points, and the link stays a link.
TEST_F(SaveRefusal, ADanglingLinkIsFollowedLikeALiveOne) {
  const std::string live = (folder / "live.txt").string();
  const std::string dangling = (folder / "dangling.txt").string();
  fs::create_symlink("pippo.txt", live);
  fs::create_symlink("sub/../new.txt", dangling);
  fs::create_directory(folder / "sub");
  rig.panel->SaveToFile(live);
  rig.panel->SaveToFile(dangling);
  EXPECT_TRUE(fs::is_symlink(live));
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_EQ(testdb::ReadFile(file), SaveText(*rig.panel));
  EXPECT_EQ(testdb::ReadFile((folder / "new.txt").string()), SaveText(*rig.panel));
  // A chain of links that never ends is refused.
  fs::create_symlink("loop2", folder / "loop1");
  fs::create_symlink("loop1", folder / "loop2");
  EXPECT_EQ(SaveError((folder / "loop1").string()),
            "Cannot create file " + (folder / "loop1").string());
}

// A replaced file keeps its owner and its permissions; where its owner cannot be kept the
// save is refused and the file stays.
TEST_F(SaveRefusal, AReplacedFileKeepsItsOwnerOrIsNotReplaced) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  constexpr uid_t other = 65534;
  ASSERT_EQ(chown(file.c_str(), other, other), 0);
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  const std::string link = (folder / "link.txt").string();
  fs::create_symlink(file, link);
  rig.panel->SaveToFile(link);
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, other);
  EXPECT_EQ(st.st_gid, other);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(testdb::ReadFile(file), SaveText(*rig.panel));
  EXPECT_TRUE(fs::is_symlink(link));

  // Another user, who may write the file and its folder, may not give a new file to its
  // owner: the save is refused and the file stays as it was.
  testdb::WriteFile(file, old);
  ASSERT_EQ(chmod(file.c_str(), 0666), 0);
  ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
  fs::permissions(rig.dir.Path(), fs::perms::others_exec, fs::perm_options::add);
  const int result = AsOtherUser(other - 1, [&] {
    try {
      rig.panel->SaveToFile(link);
    } catch (const vcl::EFCreateError&) {
      return 0;
    }
    return 1;
  });
  EXPECT_EQ(result, 0) << "1: saved, 97: another error, 98: could not change user";
  EXPECT_EQ(testdb::ReadFile(file), old);
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, other);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

// A layout mode outside the three has no name: it is saved as the empty text, not read
// from beyond the list of names.
TEST_F(SaveRefusal, AModeWithoutANameIsSavedEmpty) {
  for (int mode : {3, 200, 255}) {
    SCOPED_TRACE(mode);
    rig.panel->SetFieldAlignment(static_cast<TFieldAlignment>(mode));
    const std::string text = SaveText(*rig.panel);
    EXPECT_NE(text.find("\r\n<FieldAlignment></FieldAlignment>\r\n"), std::string::npos);
  }
}

}  // namespace
}  // namespace quaerix
