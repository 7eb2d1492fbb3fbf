#pragma once
// The throwaway PostgreSQL server of this test run, and schemas of the tests' own on it.
#include <memory>
#include <string>

#include "SampleDatabase.h"
#include "dao/DatabaseEngine.h"

namespace pgtest {

struct TServer {
  std::string Dir;         // its folder, which holds the Unix socket
  std::string Connection;  // the owner's role, logged in over the socket without a password
  std::string PasswordRole;
  std::string Password;  // of PasswordRole, which must give it
};

// Read from the file the test command's set-up wrote ($QUAERIX_PG_STATE, or the build's
// own); fails the test with a clear message when no server was started.
const TServer& Server();

// The owner's connection with connection-string additions.
std::unique_ptr<dao::engine::TEngineConnection> Connect(const std::string& ConnectionString);

// A schema of its own for one test, first in the search path of ConnectionString(), and
// dropped with everything in it when the object goes.
class TTempSchema {
 public:
  TTempSchema();
  ~TTempSchema();
  TTempSchema(const TTempSchema&) = delete;
  TTempSchema& operator=(const TTempSchema&) = delete;
  const std::string& Name() const { return name_; }
  const std::string& ConnectionString() const { return connection_; }
  // Runs a statement as the owner, on a session of its own.
  void Execute(const std::string& Sql) const;

 private:
  std::string name_;
  std::string connection_;
};

// A server of a test's own, made and driven by scripts/pg-test-server.sh with its state in
// StateFile: runs the script's Action ("start", "stop", "halt", "pooler", ...) and throws
// when it fails.
void RunServerScript(const std::string& Action, const std::string& StateFile);
// What the state file says of Key ("connection", "dir", "pooler", ...); empty when nothing.
std::string StateValue(const std::string& StateFile, const std::string& Key);

// The demo's sample data, built by the demo's own builder into the schema.
void BuildSample(const TTempSchema& Schema, const sampledb::TOptions& Options = {});

}  // namespace pgtest
