#pragma once
// A PostgreSQL server of a test's own (scripts/pg-test-server.sh), never the shared one
// other tests use meanwhile: a test may stop, restart or stall it.
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "PgDirect.h"
#include "PgTestServer.h"

namespace demo::test {

class OwnServer {
 public:
  explicit OwnServer(const std::filesystem::path& folder)
      : state_((folder / "own-server.state").string()) {
    pgtest::RunServerScript("start", state_);
    connection_ = pgtest::StateValue(state_, "connection");
    if (connection_.empty()) throw std::runtime_error("the test's own server did not start");
  }
  ~OwnServer() { pgtest::RunServerScript("stop", state_); }
  OwnServer(const OwnServer&) = delete;
  OwnServer& operator=(const OwnServer&) = delete;

  const std::string& Connection() const { return connection_; }
  void Halt() { pgtest::RunServerScript("halt", state_); }
  void Resume() { pgtest::RunServerScript("resume", state_); }
  // The server processes of the demo's sessions (its application name).
  std::vector<int> SessionPids() const {
    std::vector<int> pids;
    for (double pid : PgNumbers(connection_,
                                "SELECT pid FROM pg_stat_activity WHERE application_name = "
                                "'Quaerix' AND backend_type = 'client backend'"))
      pids.push_back(static_cast<int>(pid));
    return pids;
  }
  // The server's main process (the first line of its data folder's postmaster.pid).
  int PostmasterPid() const {
    std::ifstream pidFile(pgtest::StateValue(state_, "dir") + "/data/postmaster.pid");
    int pid = 0;
    pidFile >> pid;
    if (pid <= 0) throw std::runtime_error("the test's own server has no main process");
    return pid;
  }
  // Ends every session of the demo (its application name) from the server's side.
  void TerminateSessions() {
    PgText(connection_,
           "SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity "
           "WHERE application_name = 'Quaerix'");
  }

 private:
  std::string state_;
  std::string connection_;
};

}  // namespace demo::test
