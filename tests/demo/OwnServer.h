#pragma once
// A PostgreSQL server of a test's own (scripts/pg-test-server.sh), never the shared one
// other tests use meanwhile: a test may stop, restart or stall it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "PgDirect.h"

namespace demo::test {

class OwnServer {
 public:
  explicit OwnServer(const std::filesystem::path& folder)
      : state_((folder / "own-server.state").string()) {
    Script("start");
    std::ifstream in(state_);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("connection=", 0) == 0) connection_ = line.substr(11);
    if (connection_.empty()) throw std::runtime_error("the test's own server did not start");
  }
  ~OwnServer() { Script("stop"); }
  OwnServer(const OwnServer&) = delete;
  OwnServer& operator=(const OwnServer&) = delete;

  const std::string& Connection() const { return connection_; }
  void Halt() { Script("halt"); }
  void Resume() { Script("resume"); }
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
    std::string dir;
    std::ifstream in(state_);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("dir=", 0) == 0) dir = line.substr(4);
    std::ifstream pidFile(dir + "/data/postmaster.pid");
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
  void Script(const char* action) {
    // The server's folder goes to the system's temporary folder: the window's test folder
    // (TMPDIR meanwhile) is ours alone, and as root the server runs as another user.
    const std::string command = std::string("env -u TMPDIR '") + QUAERIX_PG_SCRIPT + "' " + action +
                                " '" + state_ + "' >/dev/null";
    if (std::system(command.c_str()) != 0)
      throw std::runtime_error(std::string("pg-test-server.sh ") + action + " failed");
  }

  std::string state_;
  std::string connection_;
};

}  // namespace demo::test
