// Many desktops through the parts teams put between them and the server, each started and
// stopped by the test on a server of its own: PgBouncer in session mode, a hundred panels
// on its ten server connections, every search's rows checked against the server; a hot
// standby made by pg_basebackup, reached by target_session_attrs, searched while the primary
// writes, and a recovery conflict ending a half-read result, the next search right.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Child.h"
#include "OwnCluster.h"
#include "SampleDatabase.h"
#include "TeamPanel.h"
#include "db/DBError.h"
#include "vcl/headless/RecordingServices.h"

namespace {

using teamtest::DirectRows;
using teamtest::DirectValue;
using teamtest::TChild;
using teamtest::TOwnCluster;

constexpr int kPanels = 100;

// The server connections of the database, other than those asking (this one, and the one
// before it, which may still be ending).
constexpr const char* kServerSessions =
    "SELECT count(*) FROM pg_stat_activity WHERE datname = 'quaerix' AND backend_type = "
    "'client backend' AND application_name <> 'quaerix_check'";

// The rows a range search must find, as the helper prints them.
std::vector<std::string> Expected(const std::vector<std::string>& parts, int from, int to) {
  std::vector<std::string> rows;
  for (const std::string& p : parts) {
    const double no = std::stod(p.substr(0, p.find('|')));
    if (no >= from && no <= to) rows.push_back(p);
  }
  return rows;
}

TEST(Pooler, AHundredPanelsOnTenServerConnectionsEachFindTheirRows) {
  TOwnCluster cluster;
  sampledb::Build(cluster.Primary());
  const std::string pooler = cluster.StartPooler();
  const std::vector<std::string> parts =
      DirectRows(cluster.Primary(),
                 "SELECT \"PartNo\", coalesce(\"Description\", '') FROM parts WHERE \"PartNo\" IS "
                 "NOT NULL ORDER BY \"PartNo\"");
  ASSERT_FALSE(parts.empty());

  std::vector<std::unique_ptr<TChild>> panels;
  for (int i = 0; i < kPanels; ++i)
    panels.push_back(std::make_unique<TChild>(
        std::vector<std::string>{QUAERIX_TEAM_USER, "ranges", pooler, std::to_string(i)}));
  // The server's connections while they run: the pooler's, never more than its ten.
  int most = 0;
  std::vector<std::string> outputs(kPanels);
  for (int i = 0; i < kPanels; ++i) {
    for (std::string line; panels[i]->ReadLine(line);) {
      outputs[i] += line + "\n";
      if (line.rfind("range", 0) == 0)
        most = std::max(most,
                        std::stoi(DirectValue(cluster.Primary() + " application_name=quaerix_check",
                                              kServerSessions)));
    }
    EXPECT_EQ(panels[i]->Wait(), 0) << "panel " << i << ":\n" << outputs[i];
  }
  EXPECT_GT(most, 0);
  EXPECT_LE(most, 10);

  int searches = 0;
  for (int i = 0; i < kPanels; ++i) {
    std::istringstream in(outputs[i]);
    std::string line;
    std::vector<std::string> found;
    int from = 0, to = 0;
    bool done = false;
    const auto check = [&] {
      if (from == 0) return;
      EXPECT_EQ(found, Expected(parts, from, to)) << "panel " << i << ", " << from << ".." << to;
      ++searches;
    };
    while (std::getline(in, line)) {
      if (line.rfind("range ", 0) == 0) {
        check();
        found.clear();
        std::istringstream(line.substr(6)) >> from >> to;
      } else if (line.rfind("row ", 0) == 0) {
        found.push_back(line.substr(4));
      } else if (line == "done") {
        done = true;
      } else {
        ADD_FAILURE() << "panel " << i << ": " << line;
      }
    }
    check();
    EXPECT_TRUE(done) << "panel " << i << ":\n" << outputs[i];
  }
  EXPECT_EQ(searches, 3 * kPanels);
}

// A standby of a server of the test's own with the sample data, and a panel on it reached
// as teams reach it: both hosts listed, target_session_attrs choosing the standby.
class Standby : public ::testing::Test {
 protected:
  void SetUp() override {
    sampledb::Build(cluster_.Primary());
    // The writer's state before its first transaction (TeamUser.cpp): live group 0, kept
    // part 900000.
    DirectRows(cluster_.Primary(),
               "INSERT INTO parts (\"PartNo\", \"Description\", \"VendorNo\", \"FieldTrueBool\") "
               "SELECT 800000 + i, 'Live 0', 0, true FROM generate_series(0, 9) i; "
               "INSERT INTO parts (\"PartNo\", \"Description\") VALUES (900000, 'Kept 0')");
    standby_ = cluster_.StartStandby();
    ASSERT_TRUE(cluster_.WaitForReplay(standby_));
    const std::string host = DirectValue(cluster_.Primary(), "SHOW unix_socket_directories");
    const std::string user = DirectValue(cluster_.Primary(), "SELECT current_user");
    both_ = "host=" + host + "," + host + " port=5432,5433 dbname=quaerix user=" + user +
            " target_session_attrs=standby";
  }

  // The part numbers of a range on the standby itself.
  std::vector<std::string> StandbyRange(int from, int to) const {
    return DirectRows(standby_, "SELECT \"PartNo\" FROM parts WHERE \"PartNo\" BETWEEN " +
                                    std::to_string(from) + " AND " + std::to_string(to) +
                                    " ORDER BY \"PartNo\"");
  }
  static std::vector<std::string> PartNos(teamtest::TTeamPanel& user) {
    std::vector<std::string> out;
    for (user.query->First(); !user.query->Eof(); user.query->Next())
      out.push_back(user.query->FieldByName("PartNo")->AsString());
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
      return std::stod(a) < std::stod(b);
    });
    return out;
  }
  static std::string SessionOf(teamtest::TTeamPanel& user) {
    dao::TDAOQuery q(nullptr);
    q.SetDatabase(user.database);
    q.SQL().SetText("SELECT pg_backend_pid() AS pid, pg_is_in_recovery() AS standby");
    q.Open();
    EXPECT_TRUE(q.Fields()[1]->AsBoolean()) << "the panel is not on the standby";
    return q.Fields()[0]->AsString();
  }

  TOwnCluster cluster_;
  std::string standby_;
  std::string both_;
};

TEST_F(Standby, SearchesThereWhileThePrimaryWritesEachShowOneCommittedState) {
  vcl::RecordingServices services;
  {
    teamtest::TTeamPanel user(both_);
    SessionOf(user);
  }
  constexpr int kTransactions = 40;
  TChild writer({QUAERIX_TEAM_USER, "write", cluster_.Primary(), std::to_string(kTransactions)});
  std::vector<std::unique_ptr<TChild>> searchers;
  for (int i = 0; i < 4; ++i)
    searchers.push_back(std::make_unique<TChild>(
        std::vector<std::string>{QUAERIX_TEAM_USER, "search", both_, "20"}));
  int committed = 0;
  for (std::string line; writer.ReadLine(line);) ++committed;
  EXPECT_EQ(writer.Wait(), 0);
  EXPECT_EQ(committed, kTransactions);
  for (auto& s : searchers) {
    bool done = false;
    for (std::string line; !done && s->ReadLine(line);) {
      if (line == "done 20")
        done = true;
      else if (line.rfind("session ", 0) != 0)
        ADD_FAILURE() << "searcher on the standby: " << line;
    }
    EXPECT_TRUE(done);
    s->CloseInput();
    EXPECT_EQ(s->Wait(), 0);
  }
  // What the primary wrote reaches the standby whole.
  ASSERT_TRUE(cluster_.WaitForReplay(standby_));
  EXPECT_EQ(DirectValue(standby_, "SELECT count(*) FROM parts WHERE \"Description\" LIKE 'Kept%'"),
            std::to_string(kTransactions + 1));
}

// The primary takes a lock the standby's replay must take too, while a panel there holds a
// half-read result (its cursor open, its session idle in the read transaction): the
// standby waits max_standby_streaming_delay (1 s here), then ends the panel's session, and
// the grid's next batch says "terminating connection due to conflict with recovery". The
// next search opens a new session there and finds the right rows.
TEST_F(Standby, ARecoveryConflictEndsAHalfReadResultAndTheNextSearchIsRight) {
  vcl::RecordingServices services;
  teamtest::TTeamPanel user(both_);
  const std::string pid = SessionOf(user);
  user.panel->Search();  // every part; the grid's first batch read, the cursor open
  ASSERT_TRUE(user.query->Active());
  DirectRows(cluster_.Primary(), "BEGIN; LOCK TABLE parts IN ACCESS EXCLUSIVE MODE; COMMIT");
  ASSERT_TRUE(teamtest::WaitUntilTrue(
      standby_, "SELECT count(*) = 0 FROM pg_stat_activity WHERE pid = " + pid));
  std::string message;
  try {
    for (user.query->First(); !user.query->Eof(); user.query->Next()) {
    }
    ADD_FAILURE() << "read every row past the conflict";
  } catch (const db::EDatabaseError& e) {
    message = e.Message();
  }
  EXPECT_EQ(message, "terminating connection due to conflict with recovery");
  ASSERT_TRUE(cluster_.WaitForReplay(standby_));

  user.SearchRange(1100, 1150);
  EXPECT_EQ(PartNos(user), StandbyRange(1100, 1150));
  EXPECT_NE(SessionOf(user), pid);
}

}  // namespace
