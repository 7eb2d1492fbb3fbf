#pragma once
// A PostgreSQL server of a test's own (scripts/pg-test-server.sh), with what teams put in
// front of it or beside it when the test asks: PgBouncer in session mode, a hot standby
// streaming from it. Everything is stopped and removed when the object goes.
#include <libpq-fe.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "PgTestServer.h"

namespace teamtest {

// The rows of a statement run straight through libpq (past every layer of the panel),
// each row's columns joined with '|'; a failure throws.
inline std::vector<std::string> DirectRows(const std::string& connection, const std::string& sql) {
  PGconn* c = PQconnectdb(connection.c_str());
  PGresult* r = PQexec(c, sql.c_str());
  std::vector<std::string> rows;
  const bool ok = PQresultStatus(r) == PGRES_TUPLES_OK || PQresultStatus(r) == PGRES_COMMAND_OK;
  const std::string error = PQerrorMessage(c);
  for (int i = 0; ok && i < PQntuples(r); ++i) {
    std::string row;
    for (int k = 0; k < PQnfields(r); ++k)
      row += (k > 0 ? "|" : "") + std::string(PQgetvalue(r, i, k));
    rows.push_back(row);
  }
  PQclear(r);
  PQfinish(c);
  if (!ok) throw std::runtime_error(sql + ": " + error);
  return rows;
}
inline std::string DirectValue(const std::string& connection, const std::string& sql) {
  const std::vector<std::string> rows = DirectRows(connection, sql);
  return rows.empty() ? std::string() : rows[0];
}

// Asks until the statement's first value is "t", for at most a minute.
inline bool WaitUntilTrue(const std::string& connection, const std::string& sql) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < end) {
    if (DirectValue(connection, sql) == "t") return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

class TOwnCluster {
 public:
  TOwnCluster() {
    // The system's temporary folder: the test's own (TMPDIR meanwhile) is not readable by
    // the server's user when the tests run as root.
    const char* own = std::getenv("QUAERIX_TEST_TMP");
    state_ = (std::filesystem::path(own != nullptr ? own : "/tmp") /
              ("own-cluster-" + std::to_string(::getpid()) + ".state"))
                 .string();
    pgtest::RunServerScript("start", state_);
    primary_ = Value("connection");
  }
  ~TOwnCluster() { pgtest::RunServerScript("stop", state_); }
  TOwnCluster(const TOwnCluster&) = delete;
  TOwnCluster& operator=(const TOwnCluster&) = delete;

  const std::string& Primary() const { return primary_; }
  // PgBouncer in session mode in front of the server: at most 10 server connections.
  std::string StartPooler() {
    pgtest::RunServerScript("pooler", state_);
    return Value("pooler");
  }
  // A hot standby; the string that reaches it.
  std::string StartStandby() {
    pgtest::RunServerScript("standby", state_);
    return Value("standby");
  }
  // Waits until the standby has replayed everything the primary has written so far.
  bool WaitForReplay(const std::string& standby) const {
    // (The insert position: the primary commits without waiting for its log to be written.)
    const std::string lsn = DirectValue(primary_, "SELECT pg_current_wal_insert_lsn()");
    return WaitUntilTrue(standby, "SELECT pg_last_wal_replay_lsn() >= '" + lsn + "'::pg_lsn");
  }

 private:
  // A value the script wrote into the state file; a missing one is a failure of the set-up.
  std::string Value(const std::string& key) const {
    std::string value = pgtest::StateValue(state_, key);
    if (value.empty()) throw std::runtime_error("the test's own server has no " + key);
    return value;
  }

  std::string state_;
  std::string primary_;
};

}  // namespace teamtest
