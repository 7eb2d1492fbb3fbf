// A statement run again at once (StopBeforeStart, then Start): the end of its last run
// (the read transaction's COMMIT, or its cursor's CLOSE while other results stay open)
// is kept back and goes to the server with the new run, in one round trip; anything
// else that goes to the server first sends it ahead, and no transaction outlives it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "PgFixture.h"
#include "dao/postgres/PgEngine.h"
#include "db/DBError.h"

namespace {

using db::TFieldType;
using vcl::Variant;

constexpr int kRows = 1000;

// What the server says of a session (idle, idle in transaction, ...), asked on a session
// of its own; a COMMIT sent without waiting is given up to two seconds to arrive.
std::string StateOf(pgtest::TPgSample& pg, const std::string& pid) {
  std::string state;
  for (int i = 0; i < 40; ++i) {
    state = pg.Count("SELECT count(*) FROM pg_stat_activity a WHERE a.pid = " + pid +
                     " AND a.state = 'idle'") == 1
                ? "idle"
                : "not idle";
    if (state == "idle") break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return state;
}

std::string BackendPid(pgtest::TPgSample& pg) {
  auto q = pg.Prepare("SELECT pg_backend_pid()");
  return pg.Column0(*q).at(0);
}

struct TBig : pgtest::TPgSample {
  TBig() : pgtest::TPgSample(sampledb::TOptions{}, false) {
    conn->Execute("CREATE TABLE big AS SELECT n FROM generate_series(1, " +
                  std::to_string(kRows) + ") AS g(n)");
  }
};

// The numbers From to To as texts.
std::vector<std::string> Numbers(int from, int to) {
  std::vector<std::string> out;
  for (int i = from; i <= to; ++i) out.push_back(std::to_string(i));
  return out;
}

void StartWith(dao::engine::TEngineStatement& q, int from, int to) {
  q.ClearBindings();
  q.Bind(1, Variant(from), TFieldType::ftInteger);
  q.Bind(2, Variant(to), TFieldType::ftInteger);
  q.Start(true);
}

std::vector<std::string> Read(dao::engine::TEngineStatement& q, int most = kRows) {
  std::vector<std::string> out;
  while (static_cast<int>(out.size()) < most && q.Step())
    out.push_back(q.Text(0, TFieldType::ftInteger));
  return out;
}

TEST(PgRunAgain, TheLastRunsEndGoesWithTheNewRunInOneRoundTrip) {
  TBig pg;
  const std::string pid = BackendPid(pg);
  auto q = pg.Prepare("SELECT n FROM big WHERE n BETWEEN Lo AND Hi ORDER BY n");
  StartWith(*q, 1, 500);
  EXPECT_EQ(Read(*q, 50), Numbers(1, 50));  // the cursor stays open

  const std::int64_t before = pg.conn->Flushes();
  q->StopBeforeStart();
  EXPECT_EQ(pg.conn->Flushes(), before);  // nothing sent yet
  StartWith(*q, 301, 400);
  EXPECT_EQ(pg.conn->Flushes(), before + 1);  // COMMIT, BEGIN, DECLARE, FETCH
  EXPECT_EQ(Read(*q), Numbers(301, 400));
  EXPECT_EQ(StateOf(pg, pid), "idle");

  // The same with a plain Stop: the COMMIT goes on its own first.
  StartWith(*q, 1, 500);
  EXPECT_EQ(Read(*q, 50), Numbers(1, 50));
  const std::int64_t apart = pg.conn->Flushes();
  q->Stop();
  StartWith(*q, 301, 400);
  EXPECT_EQ(pg.conn->Flushes(), apart + 2);
  EXPECT_EQ(Read(*q), Numbers(301, 400));
  EXPECT_EQ(StateOf(pg, pid), "idle");
}

TEST(PgRunAgain, AnEndKeptBackWithoutANewRunIsSentByWhateverComesFirst) {
  TBig pg;
  const std::string pid = BackendPid(pg);
  auto q = pg.Prepare("SELECT n FROM big WHERE n BETWEEN Lo AND Hi ORDER BY n");

  // Sent on its own.
  StartWith(*q, 1, 500);
  Read(*q, 10);
  q->StopBeforeStart();
  pg.conn->SendDeferredEnd();
  EXPECT_EQ(StateOf(pg, pid), "idle");

  // Sent ahead of another command: a definition, which the read-only transaction would
  // refuse.
  StartWith(*q, 1, 500);
  Read(*q, 10);
  q->StopBeforeStart();
  EXPECT_NO_THROW(pg.conn->Execute("CREATE TABLE made_after (x integer)"));
  EXPECT_EQ(StateOf(pg, pid), "idle");

  // Sent ahead of a change run on the same session.
  StartWith(*q, 1, 500);
  Read(*q, 10);
  q->StopBeforeStart();
  auto insert = pg.Prepare("INSERT INTO made_after (x) VALUES (1)");
  insert->Start(false);
  EXPECT_EQ(insert->RowsAffected(), 1);
  EXPECT_EQ(StateOf(pg, pid), "idle");
}

TEST(PgRunAgain, WhileAnotherResultStaysOpenOnlyTheCursorEndsAndBothReadOn) {
  TBig pg;
  const std::string pid = BackendPid(pg);
  auto grid = pg.Prepare("SELECT n FROM big ORDER BY n");
  auto list = pg.Prepare("SELECT n FROM big WHERE n BETWEEN Lo AND Hi ORDER BY n DESC");
  grid->Start(true);
  EXPECT_EQ(Read(*grid, 10), Numbers(1, 10));
  StartWith(*list, 1, 900);
  EXPECT_EQ(Read(*list, 1), std::vector<std::string>{"900"});

  const std::int64_t before = pg.conn->Flushes();
  list->StopBeforeStart();
  StartWith(*list, 101, 200);
  EXPECT_EQ(pg.conn->Flushes(), before + 1);  // CLOSE, DECLARE, FETCH
  // The old cursor is closed: the session holds the grid's, the list's new one and the
  // one counting them.
  auto cursors = pg.Prepare("SELECT count(*) FROM pg_cursors c WHERE c.name LIKE 'qx_c*'");
  EXPECT_EQ(pg.Column0(*cursors), std::vector<std::string>{"3"});

  // Both read on, by turns, to their ends.
  std::vector<std::string> g = Read(*grid, 10);
  std::vector<std::string> l;
  for (bool more = true; more;) {
    more = false;
    if (auto v = Read(*list, 7); !v.empty()) {
      l.insert(l.end(), v.begin(), v.end());
      more = true;
    }
    if (auto v = Read(*grid, 50); !v.empty()) {
      g.insert(g.end(), v.begin(), v.end());
      more = true;
    }
  }
  std::vector<std::string> down = Numbers(101, 200);
  std::reverse(down.begin(), down.end());
  EXPECT_EQ(l, down);
  EXPECT_EQ(g, Numbers(11, kRows));
  EXPECT_EQ(StateOf(pg, pid), "idle");
}

TEST(PgRunAgain, AServerErrorInTheNewRunLeavesNoTransactionAndTheNextRunWorks) {
  TBig pg;
  const std::string pid = BackendPid(pg);
  auto q = pg.Prepare(
      "SELECT n, CASE WHEN n < Slow THEN pg_sleep(5) END AS s FROM big WHERE n BETWEEN Lo AND "
      "Hi ORDER BY n");
  const auto start = [&](int slow, int from, int to) {
    q->ClearBindings();
    q->Bind(1, Variant(slow), TFieldType::ftInteger);
    q->Bind(2, Variant(from), TFieldType::ftInteger);
    q->Bind(3, Variant(to), TFieldType::ftInteger);
    q->Start(true);
  };
  start(0, 1, 500);
  EXPECT_EQ(Read(*q, 20), Numbers(1, 20));
  pg.conn->SetQueryTimeout(0.2);
  q->StopBeforeStart();
  try {
    start(kRows, 1, 500);  // the first batch runs past the time limit
    Read(*q);
    ADD_FAILURE() << "the slow run came within the time limit";
  } catch (const db::EDatabaseError& e) {
    EXPECT_THAT(e.Message(), ::testing::HasSubstr("statement timeout"));
  }
  q->Stop();
  EXPECT_EQ(StateOf(pg, pid), "idle");
  pg.conn->SetQueryTimeout(0);
  start(0, 7, 9);
  EXPECT_EQ(Read(*q), Numbers(7, 9));
  EXPECT_EQ(StateOf(pg, pid), "idle");
}

TEST(PgRunAgain, ASessionEndedBeforeTheNewRunGivesItANewSession) {
  TBig pg;
  const std::string pid = BackendPid(pg);
  auto q = pg.Prepare("SELECT n FROM big WHERE n BETWEEN Lo AND Hi ORDER BY n");
  StartWith(*q, 1, 500);
  Read(*q, 10);
  q->StopBeforeStart();
  pg.schema.Execute("SELECT pg_terminate_backend(" + pid + ", 5000)");  // waits for its end
  // The old session went, its transaction with it; the run is a read, so it runs again
  // on a new session.
  StartWith(*q, 5, 8);
  EXPECT_EQ(Read(*q), Numbers(5, 8));
  const std::string now = BackendPid(pg);
  EXPECT_NE(now, pid);
  EXPECT_EQ(StateOf(pg, now), "idle");
}

}  // namespace
