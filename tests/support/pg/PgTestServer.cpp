/*
 * Hands tests PostgreSQL schemas on a server that is already running, and drives the script that
 * runs a server for one test alone. Server() supplies the connection string from which each
 * TTempSchema creates its schema, derives a string that opens inside it, and at its end drops it.
 * Statements run through Connect(), each on a connection that goes with the temporary holding it.
 */
#include "PgTestServer.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

#include "dao/postgres/PgEngine.h"

namespace pgtest {

void RunServerScript(const std::string& Action, const std::string& StateFile) {
  // The server's folder goes to the system's temporary folder: a test's own folder (TMPDIR
  // meanwhile) may be the test's alone, and as root the server runs as another user.
  const std::string command = std::string("env -u TMPDIR '") + QUAERIX_PG_SCRIPT + "' " + Action +
                              " '" + StateFile + "' >/dev/null";
  if (std::system(command.c_str()) != 0)
    throw std::runtime_error("pg-test-server.sh " + Action + " failed");
}

std::string StateValue(const std::string& StateFile, const std::string& Key) {
  std::ifstream in(StateFile);
  for (std::string line; std::getline(in, line);)
    if (line.size() > Key.size() && line.compare(0, Key.size(), Key) == 0 && line[Key.size()] == '=')
      return line.substr(Key.size() + 1);
  return {};
}

namespace {

TServer ReadState() {
  const char* env = std::getenv("QUAERIX_PG_STATE");
  const std::string path = env != nullptr && *env != '\0' ? env : QUAERIX_PG_STATE;
  std::ifstream in(path);
  if (!in)
    throw std::runtime_error("no test server: its state file " + path +
                             " is missing (the test command starts the server: run the tests "
                             "with ctest, or scripts/pg-test-server.sh start " +
                             path + ")");
  TServer s;
  for (std::string line; std::getline(in, line);) {
    // Only the first '=' splits, as a connection string has its own: "connection=host=/tmp" gives
    // the key "connection" and the value "host=/tmp".
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "dir") s.Dir = value;
    if (key == "connection") s.Connection = value;
    if (key == "password_role") s.PasswordRole = value;
    if (key == "password") s.Password = value;
  }
  if (s.Connection.empty())
    throw std::runtime_error("the test server's state file " + path + " names no server");
  return s;
}

// The process id keeps parallel test programs apart, the counter the schemas within one, and the
// random part guards against a reused id. A name such as t_4711_1_52034 needs no quoting in SQL.
std::string NewSchemaName() {
  static std::atomic<int> counter{0};
  std::random_device random;
  return "t_" + std::to_string(getpid()) + "_" + std::to_string(++counter) + "_" +
         std::to_string(random() % 1000000);
}

}  // namespace

const TServer& Server() {
  // Read on the first call and kept for the process. If ReadState throws, nothing is kept and the
  // next call reads again.
  static const TServer server = ReadState();
  return server;
}

std::unique_ptr<dao::engine::TEngineConnection> Connect(const std::string& connectionString) {
  dao::engine::TConnectSettings settings;
  settings.DatabaseName = connectionString;
  return dao::postgres::Connect(settings);
}

TTempSchema::TTempSchema() : name_(NewSchemaName()) {
  Connect(Server().Connection)->Execute("CREATE SCHEMA " + name_);
  connection_ = Server().Connection + " options='-c search_path=" + name_ + ",public'";
}

TTempSchema::~TTempSchema() {
  // An exception leaving a destructor would end the whole test program, so a failed drop is
  // swallowed.
  try {
    Connect(Server().Connection)->Execute("DROP SCHEMA " + name_ + " CASCADE");
  } catch (...) {
    // The server is gone: its folder goes with it.
  }
}

void TTempSchema::Execute(const std::string& sql) const {
  Connect(connection_)->Execute(sql);
}

void BuildSample(const TTempSchema& schema, const sampledb::TOptions& options) {
  sampledb::Build(schema.ConnectionString(), options);
}

}  // namespace pgtest
