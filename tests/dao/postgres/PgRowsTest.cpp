// Rows come from a server lazily: a cursor in a read-only transaction, fetched in batches,
// closed with the run; no transaction or lock outlives an open result.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PgFixture.h"
#include "dao/postgres/PgEngine.h"
#include "db/DBError.h"

namespace {

using db::TFieldType;
using vcl::Variant;

// What the server says of a session: idle, idle in transaction, ...
std::string StateOf(pgtest::TPgSample& pg, const std::string& pid) {
  auto other = pgtest::Connect(pg.schema.ConnectionString());
  dao::engine::TConnectionSchema s(*other);
  auto q = other->Prepare(
      dao::jet::ParseStatement("SELECT a.state FROM pg_stat_activity a WHERE a.pid = " + pid, s,
                               other->Dialect()),
      {});
  q->Start(true);
  const std::string state = q->Step() ? q->Text(0, TFieldType::ftString) : "(gone)";
  q->Stop();
  return state;
}

std::string BackendPid(pgtest::TPgSample& pg) {
  auto q = pg.Prepare("SELECT pg_backend_pid()");
  return pg.Column0(*q).at(0);
}

// True when another session can change the table within a second.
bool OthersCanAlter(pgtest::TPgSample& pg, const std::string& table) {
  try {
    pg.schema.Execute("SET lock_timeout = 1000; ALTER TABLE " + table +
                      " ADD COLUMN IF NOT EXISTS probe integer; ALTER TABLE " + table +
                      " DROP COLUMN probe");
    return true;
  } catch (const db::EDatabaseError&) {
    return false;
  }
}

// The rows of a million-row result arrive a batch at a time: a value that fails at the
// last row does not stop the first screen, and one that fails just after the first batch
// stops the second.
TEST(PgLazyRows, TheFirstScreenOfAMillionRowsComesWithoutReadingTheRest) {
  pgtest::TPgSample pg(sampledb::TOptions{}, false);
  pg.conn->Execute("CREATE TABLE big AS SELECT n FROM generate_series(1, 1000000) AS g(n)");
  auto q = pg.Prepare("SELECT n, 1 / (n - 1000000) AS fails FROM big");
  q->Start(true);
  for (int i = 1; i <= 50; ++i) {
    ASSERT_TRUE(q->Step());
    EXPECT_EQ(q->Value(0, TFieldType::ftInteger).ToInt64(), i);
  }
  q->Stop();

  auto early = pg.Prepare("SELECT n, 1 / (n - 100) AS fails FROM big");
  early->Start(true);
  for (int i = 0; i < dao::postgres::kFetchBatch; ++i) ASSERT_TRUE(early->Step());
  EXPECT_THROW(early->Step(), db::EDatabaseError);
  early->Stop();
  // The session is usable afterwards, and holds no transaction.
  EXPECT_EQ(StateOf(pg, BackendPid(pg)), "idle");
}

// A long result comes in batches that grow after the first (64, 128, 256, ...), each
// asked for while the one before is read: a row the server fails on stops the reader
// only once every row of the batches before it was read, in order.
TEST(PgLazyRows, ARowThatFailsStopsTheReaderAfterTheBatchesBeforeItsOwn) {
  pgtest::TPgSample pg(sampledb::TOptions{}, false);
  pg.conn->Execute("CREATE TABLE big AS SELECT n FROM generate_series(1, 20000) AS g(n)");
  struct TCase {
    int FailsAt;
    int RowsRead;
  };
  const int first = dao::postgres::kFetchBatch;
  const TCase cases[] = {
      {first + 1, first},                                      // in the second batch
      {first * 3 + 1, first * 3},                              // at the start of the third
      {first * 7, first * 3},                                  // at the end of the third
      {first * 7 + 1, first * 7},                              // at the start of the fourth
      {20000, 20000 - (20000 - first * 31) % dao::postgres::kFetchBatchMost},  // the last
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.FailsAt);
    auto q = pg.Prepare("SELECT n, 1 / (n - " + std::to_string(c.FailsAt) + ") AS fails FROM big");
    q->Start(true);
    int rows = 0;
    try {
      while (q->Step()) ASSERT_EQ(q->Value(0, TFieldType::ftInteger).ToInt64(), ++rows);
      ADD_FAILURE() << "the result ended without the server's error";
    } catch (const db::EDatabaseError& e) {
      EXPECT_THAT(e.Message(), ::testing::HasSubstr("division by zero"));
    }
    EXPECT_EQ(rows, c.RowsRead);
    q->Stop();
    EXPECT_EQ(StateOf(pg, BackendPid(pg)), "idle");
  }
}

// While a result's next batch is on its way, the session still serves the other
// statements: the answer is taken first and kept for the result, whose error, if the
// server fails on that batch, is its own and comes at its own next batch.
TEST(PgLazyRows, AnotherStatementWhileANextBatchIsOnItsWay) {
  pgtest::TPgSample pg(sampledb::TOptions{}, false);
  pg.conn->Execute("CREATE TABLE big AS SELECT n FROM generate_series(1, 5000) AS g(n)");
  const int twoBatches = dao::postgres::kFetchBatch * 3;
  auto count = pg.Prepare("SELECT count(*) FROM big");

  // The third batch is asked for as the second arrives; it holds the failing row.
  auto failing = pg.Prepare("SELECT n, 1 / (n - " + std::to_string(twoBatches + 1) + ") FROM big");
  failing->Start(true);
  for (int i = 0; i <= dao::postgres::kFetchBatch; ++i) ASSERT_TRUE(failing->Step());
  EXPECT_EQ(pg.Column0(*count), std::vector<std::string>{"5000"});
  for (int i = dao::postgres::kFetchBatch + 1; i < twoBatches; ++i) ASSERT_TRUE(failing->Step());
  try {
    failing->Step();
    FAIL() << "read past the row the server failed on";
  } catch (const db::EDatabaseError& e) {
    EXPECT_THAT(e.Message(), ::testing::HasSubstr("division by zero"));
  }
  failing->Stop();

  // A result that reads on meanwhile gets every row, in order, and a result stopped
  // with its next batch on the way leaves no transaction.
  auto all = pg.Prepare("SELECT n FROM big ORDER BY n");
  all->Start(true);
  std::int64_t rows = 0;
  while (all->Step()) {
    ASSERT_EQ(all->Value(0, TFieldType::ftInteger).ToInt64(), ++rows);
    if (rows % 1000 == 0) {
      EXPECT_EQ(pg.Column0(*count), std::vector<std::string>{"5000"});
    }
  }
  EXPECT_EQ(rows, 5000);
  all->Start(true);
  for (int i = 0; i <= dao::postgres::kFetchBatch; ++i) ASSERT_TRUE(all->Step());
  all->Stop();
  EXPECT_EQ(StateOf(pg, BackendPid(pg)), "idle");
}

// A session the server ends while a result's next batch is on its way: the result ends
// with an error after rows read in order, and the next statement gets a new session.
TEST(PgLazyRows, ASessionEndedWhileANextBatchIsOnItsWay) {
  pgtest::TPgSample pg(sampledb::TOptions{}, false);
  pg.conn->Execute("CREATE TABLE big AS SELECT n FROM generate_series(1, 20000) AS g(n)");
  const std::string pid = BackendPid(pg);
  auto q = pg.Prepare("SELECT n FROM big ORDER BY n");
  q->Start(true);
  std::int64_t rows = 0;
  for (; rows <= dao::postgres::kFetchBatch; ++rows) ASSERT_TRUE(q->Step());
  pg.schema.Execute("SELECT pg_terminate_backend(" + pid + ")");
  EXPECT_THROW(
      {
        while (q->Step()) ASSERT_EQ(q->Value(0, TFieldType::ftInteger).ToInt64(), ++rows);
      },
      db::EDatabaseError);
  EXPECT_LT(rows, 20000);
  q->Stop();
  auto count = pg.Prepare("SELECT count(*) FROM big");
  EXPECT_EQ(pg.Column0(*count), std::vector<std::string>{"20000"});
  EXPECT_NE(BackendPid(pg), pid);
}

// The time limit holds for a batch asked for ahead as for any other: the batch that runs
// past it ends the result with the server's reason once the rows before it are read, and
// the session goes on, holding no transaction.
TEST(PgLazyRows, ANextBatchThatRunsPastTheTimeLimitEndsTheResultAtItsTurn) {
  pgtest::TPgSample pg(sampledb::TOptions{}, false);
  pg.conn->Execute("CREATE TABLE big AS SELECT n FROM generate_series(1, 1000) AS g(n)");
  const int twoBatches = dao::postgres::kFetchBatch * 3;
  pg.conn->SetQueryTimeout(0.2);
  auto q = pg.Prepare("SELECT n, CASE WHEN n > " + std::to_string(twoBatches) +
                      " THEN pg_sleep(5) END AS slow FROM big");
  q->Start(true);
  int rows = 0;
  try {
    while (q->Step()) ASSERT_EQ(q->Value(0, TFieldType::ftInteger).ToInt64(), ++rows);
    ADD_FAILURE() << "the slow batch came within the time limit";
  } catch (const db::EDatabaseError& e) {
    EXPECT_THAT(e.Message(), ::testing::HasSubstr("statement timeout"));
  }
  EXPECT_EQ(rows, twoBatches);
  q->Stop();
  pg.conn->SetQueryTimeout(0);
  EXPECT_EQ(StateOf(pg, BackendPid(pg)), "idle");
}

TEST(PgLazyRows, AnOpenResultHoldsAReadOnlyTransactionAClosedOrFullyReadOneNothing) {
  pgtest::TPgSample pg(sampledb::TOptions{2000, 10, 7});
  const std::string pid = BackendPid(pg);
  auto q = pg.Prepare("SELECT * FROM parts");
  q->Start(true);
  ASSERT_TRUE(q->Step());
  EXPECT_EQ(StateOf(pg, pid), "idle in transaction");
  EXPECT_FALSE(OthersCanAlter(pg, "parts"));
  q->Stop();
  EXPECT_EQ(StateOf(pg, pid), "idle");
  EXPECT_TRUE(OthersCanAlter(pg, "parts"));

  // Read to its end without Stop.
  q->Start(true);
  int rows = 0;
  while (q->Step()) ++rows;
  EXPECT_EQ(rows, 2000);
  EXPECT_EQ(StateOf(pg, pid), "idle");
  EXPECT_TRUE(OthersCanAlter(pg, "parts"));
  // The last row read stays readable.
  EXPECT_FALSE(q->IsNull(0));
  q->Stop();

  // The transaction is read-only.
  auto readOnly = pg.Prepare("SELECT current_setting('transaction_read_only')");
  EXPECT_EQ(pg.Column0(*readOnly), std::vector<std::string>{"on"});
}

TEST(PgLazyRows, TwoResultsReadAtOnceOnOneConnection) {
  pgtest::TPgSample pg(sampledb::TOptions{500, 100, 7});
  auto parts = pg.Prepare("SELECT PartNo FROM parts ORDER BY PartNo");
  auto vendors = pg.Prepare("SELECT VendorNo FROM vendors ORDER BY VendorNo");
  const std::vector<std::string> allParts = pg.Column0(*parts);
  const std::vector<std::string> allVendors = pg.Column0(*vendors);
  ASSERT_EQ(allParts.size(), 500u);
  ASSERT_EQ(allVendors.size(), 100u);

  parts->Start(true);
  vendors->Start(true);
  std::vector<std::string> p, v;
  bool morePart = true, moreVendor = true;
  while (morePart || moreVendor) {
    if (morePart && (morePart = parts->Step())) p.push_back(parts->Text(0, TFieldType::ftFloat));
    if (moreVendor && (moreVendor = vendors->Step()))
      v.push_back(vendors->Text(0, TFieldType::ftFloat));
  }
  EXPECT_EQ(p, allParts);
  EXPECT_EQ(v, allVendors);
}

// A data change while a result is open is no part of its read-only transaction: it is
// done, and seen by others, at once.
TEST(PgLazyRows, AChangeWhileAResultIsOpenRunsOutsideItsTransaction) {
  pgtest::TPgSample pg(sampledb::TOptions{300, 10, 7});
  auto grid = pg.Prepare("SELECT PartNo FROM parts");
  grid->Start(true);
  ASSERT_TRUE(grid->Step());
  auto insert = pg.Prepare("INSERT INTO parts (PartNo) VALUES ( PartNo1)");
  insert->Bind(1, Variant(99999.0), TFieldType::ftFloat);
  insert->Start(false);
  EXPECT_EQ(insert->RowsAffected(), 1);
  EXPECT_EQ(pg.Count("SELECT count(*) FROM parts WHERE PartNo = 99999"), 1);
  int rows = 1;
  while (grid->Step()) ++rows;
  EXPECT_EQ(rows, 300);  // the open result reads what was there when it began
}

TEST(PgLazyRows, AnErrorOfOneResultEndsTheOthersWithAClearMessage) {
  pgtest::TPgSample pg(sampledb::TOptions{300, 10, 7});
  auto grid = pg.Prepare("SELECT PartNo FROM parts");
  grid->Start(true);
  for (int i = 0; i < dao::postgres::kFetchBatch; ++i) ASSERT_TRUE(grid->Step());
  auto failing = pg.Prepare("SELECT 1 / (PartNo - PartNo) FROM parts");
  EXPECT_THROW(
      {
        failing->Start(true);
        failing->Step();
      },
      db::EDatabaseError);
  try {
    grid->Step();
    FAIL() << "read on in a transaction that ended";
  } catch (const db::EDatabaseError& e) {
    EXPECT_THAT(e.Message(), ::testing::HasSubstr("another query"));
  }
  grid->Stop();
  auto again = pg.Prepare("SELECT count(*) FROM parts");
  EXPECT_EQ(pg.Column0(*again), std::vector<std::string>{"300"});
}

}  // namespace
