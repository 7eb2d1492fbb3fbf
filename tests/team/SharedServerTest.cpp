// Many users on one server at once: eight processes, each with its own panel, search in a
// loop while a ninth inserts, updates and deletes parts in transactions. Every search must
// show one consistent state of the writer's (TeamUser.cpp checks each), nothing written
// may be lost, and once every search is done no session is left inside a transaction.
// Fixed counts; only the test run's server, over its local socket.
#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Child.h"
#include "PgTestServer.h"
#include "dao/DAODatabase.h"
#include "dao/DAOQuery.h"
#include "db/Field.h"
#include "vcl/SysUtils.h"

namespace {

using teamtest::TChild;

constexpr int kSearchers = 8;
constexpr int kRounds = 25;
constexpr int kTransactions = 60;

TEST(SharedServer, ManyUsersSearchWhileOneWritesAndEverySearchShowsOneConsistentState) {
  vcl::FormatSettings().DecimalSeparator = '.';
  pgtest::TTempSchema schema;
  pgtest::BuildSample(schema);
  // The writer's state before its first transaction: live group 0, kept part 900000.
  schema.Execute(
      "INSERT INTO parts (\"PartNo\", \"Description\", \"VendorNo\", \"FieldTrueBool\") "
      "SELECT 800000 + i, 'Live 0', 0, true FROM generate_series(0, 9) i; "
      "INSERT INTO parts (\"PartNo\", \"Description\") VALUES (900000, 'Kept 0')");
  const std::string server = schema.ConnectionString();

  std::vector<std::unique_ptr<TChild>> searchers;
  for (int i = 0; i < kSearchers; ++i)
    searchers.push_back(std::make_unique<TChild>(
        std::vector<std::string>{QUAERIX_TEAM_USER, "search", server, std::to_string(kRounds)}));
  TChild writer({QUAERIX_TEAM_USER, "write", server, std::to_string(kTransactions)});

  // The writer's log: every transaction it committed, in order.
  std::vector<int> committed;
  for (std::string line; writer.ReadLine(line);) {
    int t = 0;
    if (std::sscanf(line.c_str(), "committed %d", &t) == 1)
      committed.push_back(t);
    else
      ADD_FAILURE() << "writer: " << line;
  }
  EXPECT_EQ(writer.Wait(), 0);
  ASSERT_EQ(static_cast<int>(committed.size()), kTransactions);

  // Every searcher has done its rounds with nothing to report; its panel is still open.
  std::string pids;
  for (int i = 0; i < kSearchers; ++i) {
    std::string line;
    bool done = false;
    while (!done && searchers[i]->ReadLine(line)) {
      int pid = 0;
      if (line == "done " + std::to_string(kRounds))
        done = true;
      else if (std::sscanf(line.c_str(), "session %d", &pid) == 1)
        pids += (pids.empty() ? "" : ",") + std::to_string(pid);
      else
        ADD_FAILURE() << "searcher " << i << ": " << line;
    }
    EXPECT_TRUE(done) << "searcher " << i << " ended early";
  }
  // No session of a panel is left inside a transaction: every search read its rows to the
  // end, so its cursor and read-only transaction are closed.
  dao::TDAODatabase direct(nullptr);
  direct.SetDatabaseName(server);
  direct.SetConnected(true);
  const auto count = [&](const std::string& sql) {
    dao::TDAOQuery q(nullptr);
    q.SetDatabase(&direct);
    q.SQL().SetText(sql);
    q.Open();
    const double n = q.Fields()[0]->AsFloat();
    q.Close();
    return n;
  };
  // (The server's own views, past the panel's dialect, which reads only the tables of
  // the search path.)
  const auto sessions = [&](const char* states) {
    PGconn* c = PQconnectdb(server.c_str());
    PGresult* r = PQexec(c, ("SELECT count(*) FROM pg_stat_activity WHERE pid IN (" + pids +
                             ") AND state LIKE '" + states + "'")
                                .c_str());
    const int n = PQresultStatus(r) == PGRES_TUPLES_OK ? std::atoi(PQgetvalue(r, 0, 0)) : -1;
    PQclear(r);
    PQfinish(c);
    return n;
  };
  EXPECT_EQ(sessions("idle in transaction%"), 0);
  EXPECT_EQ(sessions("%"), kSearchers);
  for (auto& s : searchers) {
    s->CloseInput();
    EXPECT_EQ(s->Wait(), 0);
  }

  // Nothing written is lost: the kept parts of every committed transaction, and the last
  // live group.
  EXPECT_EQ(count("SELECT count(*) FROM parts WHERE Description LIKE 'Kept*'"), kTransactions + 1);
  EXPECT_EQ(count("SELECT count(*) FROM parts WHERE Description = 'Live " +
                  std::to_string(kTransactions) + "' AND FieldTrueBool = True"),
            10);
  EXPECT_EQ(count("SELECT count(*) FROM parts WHERE Description LIKE 'Live*'"), 10);
}

}  // namespace
