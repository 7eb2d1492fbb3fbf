// Another program writes to PROVA.MDB while the window's grid holds the open result of a
// search: the write goes through at once, the grid reads on in the rows of its search, and
// the next search finds what was written.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include <QTableView>

#include "DemoWindow.h"
#include "SqliteDirect.h"
#include "db/DBGrid.h"
#include "vcl/ComCtrls.h"

extern char** environ;

namespace demo::test {
namespace {

// Runs one statement in the sqlite3 shell, another process, which waits a second at most
// for a lock. Returns its exit status; its error output goes to ErrorFile.
int RunShell(const std::string& dbPath, const std::string& sql, const std::string& errorFile) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  std::string shell = "sqlite3", bail = "-bail", cmd = "-cmd", timeout = ".timeout 1000";
  std::string path = dbPath, statement = sql;
  char* argv[] = {shell.data(), bail.data(),      cmd.data(), timeout.data(),
                  path.data(),  statement.data(), nullptr};
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, "sqlite3", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class OtherWriterTest : public DemoWindowTest {};

TEST_F(OtherWriterTest, WritesWhileTheGridHoldsAnOpenResult) {
  StartWindow();
  ASSERT_TRUE(W().Visible());
  auto* view = NativeAs<QTableView>(W().DBGrid1);
  ASSERT_NE(view, nullptr);
  Click(Native(W().tbSearch));
  ASSERT_TRUE(services_.Boxes.empty()) << services_.Boxes[0].Text;
  // The grid has read its first batch of the 300 parts; the rest wait in the statement.
  ASSERT_EQ(view->model()->rowCount(), 64);
  ASSERT_TRUE(view->model()->canFetchMore(QModelIndex()));

  const std::string errors = (Folder() / "shell-errors.txt").string();
  EXPECT_EQ(RunShell(DbPath(),
                     "INSERT INTO parts (PartNo, Description) VALUES (9000, 'Written meanwhile')",
                     errors),
            0)
      << ReadText(errors);
  EXPECT_EQ(SqliteNumbers(DbPath(), "SELECT PartNo FROM parts WHERE PartNo = 9000"),
            std::vector<double>{9000});

  EXPECT_EQ(GridRows().size(), 300u);
  Click(Native(W().tbSearch));
  const auto rows = GridRows();
  ASSERT_EQ(rows.size(), 301u);
  EXPECT_EQ(rows.back()[1], "Written meanwhile");
  EXPECT_TRUE(services_.Boxes.empty());
}

}  // namespace
}  // namespace demo::test
