#pragma once
// A panel on a form over a real SQLite file: the parts and vendors tables of the demo's
// sample database, with a few rows whose values the tests know. Runs on the headless
// widget set with recording services, so nothing modal blocks and text widths are fixed.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "EngineSample.h"
#include "dao/DAODatabase.h"
#include "dao/DAOQuery.h"
#include "panel/Quaerix.h"
#include "vcl/Forms.h"
#include "vcl/headless/RecordingServices.h"

namespace quaerix::test {

// A folder of its own for one test, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Runs SQL straight on a SQLite file (creating it), for building fixtures and for reading
// what the database holds without going through the layers under test.
void ExecSql(const std::string& dbPath, const std::string& sql);
// Every row of a query, each column as SQLite's text of it ("NULL" for NULL).
std::vector<std::vector<std::string>> QueryRows(const std::string& dbPath, const std::string& sql);

// parts(PartNo FLOAT, Description TEXT(30), VendorNo FLOAT, FieldDate DATETIME,
//       FieldTrueBool BOOLEAN) and vendors(VendorNo FLOAT, VendorName TEXT(40)).
void CreateSampleTables(const std::string& dbPath);

// The same tables and rows in a schema of the test's own on the test run's server.
void CreateSampleTablesOnServer(const std::string& connectionString);

class PanelRig {
 public:
  // On a server, the same rows are also in the SQLite file dbPath, the reference a test
  // reads what the rows should be from.
  explicit PanelRig(enginetest::TEngine engine = enginetest::TEngine::SQLite);
  ~PanelRig();

  // Binds the panel as the demo does: query, faLeft, table "parts".
  void Bind(const std::string& table = "parts");
  // The demo's seven filter fields with their settings, in the demo's order.
  void AddDemoFields();
  // Every row the main query holds now, each column as text, walking it from the first.
  std::vector<std::vector<std::string>> ResultRows();
  // Runs statements both engines take on the panel's database and on the reference file.
  void Exec(const std::string& sql);

  enginetest::TEngine engine;
  TempDir dir;
  std::string dbPath;  // the SQLite file
  std::unique_ptr<enginetest::TDatabasePlace> server;
  std::string databaseName;  // what the panel's database opens: dbPath, or the server's
  vcl::RecordingServices services;
  vcl::TForm* form = nullptr;
  dao::TDAODatabase* database = nullptr;
  dao::TDAOQuery* query = nullptr;
  dao::TDAOQuery* vendors = nullptr;
  TQuaerix* panel = nullptr;
};

}  // namespace quaerix::test
