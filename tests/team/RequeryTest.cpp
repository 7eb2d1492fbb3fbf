// A query run again with new values on a server (TDAOQuery::Requery, the panel's search
// over an open result): the new rows in one round trip, the events of a close and an
// open, and no transaction left open once the rows are read, nor after a run again that
// failed; the next search works. A lookup list reading beside the grid reads on.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "PgTestServer.h"
#include "TeamPanel.h"
#include "dao/postgres/PgEngine.h"
#include "db/DBError.h"
#include "vcl/headless/RecordingServices.h"

namespace {

using teamtest::TTeamPanel;

// The server's word for the session Pid (pg_stat_activity.state; "gone" when it ended),
// asked on a session of its own; a COMMIT sent without waiting is given up to two
// seconds to arrive.
std::string StateOf(const std::string& server, int pid) {
  std::string state;
  for (int i = 0; i < 40; ++i) {
    PGconn* c = PQconnectdb(server.c_str());
    PGresult* r = PQexec(
        c, ("SELECT state FROM pg_stat_activity WHERE pid = " + std::to_string(pid)).c_str());
    state = PQresultStatus(r) != PGRES_TUPLES_OK ? "(no answer)"
            : PQntuples(r) == 0                  ? "gone"
                                                 : PQgetvalue(r, 0, 0);
    PQclear(r);
    PQfinish(c);
    if (state != "idle in transaction") break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return state;
}

int BackendPid(dao::TDAODatabase* database) {
  dao::TDAOQuery q(nullptr);
  q.SetDatabase(database);
  q.SQL().SetText("SELECT pg_backend_pid() AS Pid");
  q.Open();
  const int pid = q.Fields()[0]->AsInteger();
  q.Close();
  return pid;
}

// The part numbers of the rows, in order.
std::vector<std::string> PartNos(const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r[0]);
  std::sort(out.begin(), out.end());
  return out;
}

// The part numbers From to To that the table holds, in order, read on a session of its own.
std::vector<std::string> PartsBetween(const std::string& server, int from, int to) {
  dao::TDAODatabase database(nullptr);
  database.SetDatabaseName(server);
  database.SetConnected(true);
  dao::TDAOQuery q(nullptr);
  q.SetDatabase(&database);
  q.SQL().SetText("SELECT PartNo FROM parts WHERE PartNo BETWEEN " + std::to_string(from) +
                  " AND " + std::to_string(to));
  std::vector<std::string> out;
  for (q.Open(); !q.Eof(); q.Next()) out.push_back(q.Fields()[0]->AsString());
  std::sort(out.begin(), out.end());
  return out;
}

class RequeryTest : public ::testing::Test {
 protected:
  RequeryTest() {
    sampledb::TOptions options;
    options.Vendors = 200;  // more than the first batch of the lookup list
    pgtest::BuildSample(schema, options);
    user.emplace(schema.ConnectionString());
  }
  vcl::RecordingServices services;
  pgtest::TTempSchema schema;
  std::optional<TTeamPanel> user;
};

TEST_F(RequeryTest, ASearchOverAnOpenResultIsOneRoundTripWithTheEventsOfACloseAndAnOpen) {
  const int pid = BackendPid(user->database);
  int closes = 0, opens = 0;
  user->query->AfterClose = [&](db::TDataSet*) { ++closes; };
  user->query->AfterOpen = [&](db::TDataSet*) { ++opens; };
  user->SearchRange(0, 1e6);  // every part: the grid's result stays half-read
  ASSERT_TRUE(user->query->Active());
  ASSERT_FALSE(user->query->Eof());
  EXPECT_EQ(StateOf(schema.ConnectionString(), pid), "idle in transaction");

  // Another range, more than one batch: the grid's result stays half-read again.
  const std::int64_t before = user->database->Engine()->Flushes();
  user->SearchRange(1050, 1200);
  EXPECT_EQ(user->database->Engine()->Flushes(), before + 1);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(opens, 2);  // the first search's and this one's
  EXPECT_EQ(StateOf(schema.ConnectionString(), pid), "idle in transaction");
  const std::vector<std::string> expected = PartsBetween(schema.ConnectionString(), 1050, 1200);
  ASSERT_GT(static_cast<int>(expected.size()), dao::postgres::kFetchBatch);
  EXPECT_EQ(PartNos(user->Rows()), expected);
  EXPECT_EQ(StateOf(schema.ConnectionString(), pid), "idle");

  // A result that ends within its first batch holds no transaction even before it is
  // read: its COMMIT went as soon as the batch showed the end.
  user->SearchRange(0, 1e6);
  user->SearchRange(1100, 1104);
  EXPECT_EQ(StateOf(schema.ConnectionString(), pid), "idle");
  EXPECT_EQ(PartNos(user->Rows()), PartsBetween(schema.ConnectionString(), 1100, 1104));
}

TEST_F(RequeryTest, TheLookupListBesideTheGridReadsOn) {
  const int pid = BackendPid(user->database);
  user->SearchRange(0, 1e6);
  ASSERT_FALSE(user->query->Eof());
  user->vendors->Open();
  ASSERT_FALSE(user->vendors->Eof());
  const std::string firstVendor = user->vendors->Fields()[0]->AsString();

  const std::int64_t before = user->database->Engine()->Flushes();
  user->SearchRange(1050, 1200);
  EXPECT_EQ(user->database->Engine()->Flushes(), before + 1);  // CLOSE, DECLARE, FETCH

  // The lookup list reads all of its records, from where it was, after the grid's.
  EXPECT_EQ(PartNos(user->Rows()), PartsBetween(schema.ConnectionString(), 1050, 1200));
  int vendors = 1;
  EXPECT_EQ(user->vendors->Fields()[0]->AsString(), firstVendor);
  for (user->vendors->Next(); !user->vendors->Eof(); user->vendors->Next()) ++vendors;
  EXPECT_EQ(vendors, 200);
  EXPECT_EQ(StateOf(schema.ConnectionString(), pid), "idle");
}

// A run again that fails: the query ends closed with the reason, the session holds no
// transaction, and the next run works.
struct TFailure {
  const char* Name;
  std::function<void(dao::TDAOQuery&)> Break;  // makes the next open fail
  const char* Says;                            // in the error's message
};

void PrintTo(const TFailure& c, std::ostream* out) {
  *out << c.Name;
}

constexpr const char* kSlowSearch =
    "SELECT PartNo, CASE WHEN PartNo < Slow THEN pg_sleep(5) END AS S FROM parts "
    "WHERE PartNo BETWEEN Lo AND Hi ORDER BY PartNo";

const TFailure kFailures[] = {
    {"NoValue", [](dao::TDAOQuery& q) { q.ParamByName("Hi")->SetBound(false); },
     "No value for parameter"},
    {"ValueRefused", [](dao::TDAOQuery& q) { q.ParamByName("Hi")->SetAsString("twelve"); },
     "twelve"},
    {"BeforeOpenFails",
     [](dao::TDAOQuery& q) {
       q.BeforeOpen = [](db::TDataSet*) { throw vcl::Exception("refused by the handler"); };
     },
     "refused by the handler"},
    {"AfterCloseFails",
     [](dao::TDAOQuery& q) {
       q.AfterClose = [](db::TDataSet*) { throw vcl::Exception("refused by the handler"); };
     },
     "refused by the handler"},
    {"StatementTimeout",
     [](dao::TDAOQuery& q) {
       q.Database()->SetQueryTimeout(0.2);
       q.ParamByName("Slow")->SetAsInteger(1000000);
     },
     "statement timeout"},
};

class RequeryFailureTest : public ::testing::TestWithParam<TFailure> {};

TEST_P(RequeryFailureTest, LeavesNoTransactionAndTheNextRunWorks) {
  const TFailure& c = GetParam();
  vcl::RecordingServices services;
  pgtest::TTempSchema schema;
  pgtest::BuildSample(schema);
  dao::TDAODatabase database(nullptr);
  database.SetDatabaseName(schema.ConnectionString());
  database.SetConnected(true);
  const int pid = BackendPid(&database);
  dao::TDAOQuery q(nullptr);
  q.SetDatabase(&database);
  q.SQL().SetText(kSlowSearch);
  const auto search = [&](int lo, int hi) {
    q.ParamByName("Slow")->SetAsInteger(0);
    q.ParamByName("Lo")->SetAsInteger(lo);
    q.ParamByName("Hi")->SetAsInteger(hi);
    q.Requery();
  };
  search(1000, 2000);  // not open yet: opens
  ASSERT_TRUE(q.Active());
  ASSERT_FALSE(q.Eof());  // half-read

  q.ParamByName("Lo")->SetAsInteger(1100);
  c.Break(q);
  try {
    q.Requery();
    ADD_FAILURE() << "the run again did not fail";
  } catch (const vcl::Exception& e) {
    EXPECT_NE(e.Message().find(c.Says), std::string::npos) << e.Message();
  }
  EXPECT_FALSE(q.Active());
  EXPECT_EQ(StateOf(schema.ConnectionString(), pid), "idle");

  q.BeforeOpen = nullptr;
  q.AfterClose = nullptr;
  database.SetQueryTimeout(0);
  search(1100, 1102);
  std::vector<std::string> parts;
  for (; !q.Eof(); q.Next()) parts.push_back(q.Fields()[0]->AsString());
  EXPECT_EQ(parts, PartsBetween(schema.ConnectionString(), 1100, 1102));
  EXPECT_FALSE(parts.empty());
  EXPECT_EQ(StateOf(schema.ConnectionString(), pid), "idle");
}

INSTANTIATE_TEST_SUITE_P(Cases, RequeryFailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(RequerySession, ASessionEndedBetweenTwoRunsGivesTheNextOneANewSessionAndNoTransaction) {
  vcl::RecordingServices services;
  pgtest::TTempSchema schema;
  pgtest::BuildSample(schema);
  TTeamPanel user(schema.ConnectionString());
  const int pid = BackendPid(user.database);
  user.panel->Search();
  ASSERT_FALSE(user.query->Eof());
  schema.Execute("SELECT pg_terminate_backend(" + std::to_string(pid) + ", 5000)");
  EXPECT_EQ(StateOf(schema.ConnectionString(), pid), "gone");

  // The search is a read: it runs again on a new session.
  user.SearchRange(1100, 1101);
  EXPECT_EQ(PartNos(user.Rows()), PartsBetween(schema.ConnectionString(), 1100, 1101));
  const int now = BackendPid(user.database);
  EXPECT_NE(now, pid);
  EXPECT_EQ(StateOf(schema.ConnectionString(), now), "idle");
}

}  // namespace
