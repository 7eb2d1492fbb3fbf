/*
 * Sets up a filter panel on a form over newly filled parts and vendors tables, and gives tests a
 * second route to the data through the sqlite3 library. The rig fills the SQLite file first, then
 * for another engine a place on the server, and only then creates the components, which open
 * whichever of the two databaseName holds. The SQLite helpers open and close a connection on each
 * call, so they hold no lock between calls. Exec changes both stores to keep them alike, while
 * ResultRows reads through the panel's query.
 */
#include "support/panel/PanelRig.h"

#include <sqlite3.h>

#include <unistd.h>
#include <atomic>
#include <stdexcept>

#include "dao/DatabaseBuilder.h"
#include "db/Field.h"
#include "demo/DemoFields.h"
#include "filter/QuaerixFields.h"
#include "vcl/SysUtils.h"

namespace quaerix::test {

namespace fs = std::filesystem;

// The process id separates test programs running side by side and the counter separates folders
// within one: process 812 gets quaerix-panel-812-0, then quaerix-panel-812-1.
TempDir::TempDir() {
  static std::atomic<int> counter{0};
  const char* base = std::getenv("QUAERIX_TEST_TMP");
  const fs::path root = base ? fs::path(base) : fs::temp_directory_path();
  path_ = root / ("quaerix-panel-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // Process ids come round again, so a folder left under the same name is removed first.
  fs::remove_all(path_);
  fs::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // With ec a failed removal is reported there instead of thrown, since an exception leaving a
  // destructor ends the program.
  fs::remove_all(path_, ec);
}

namespace {

sqlite3* OpenDb(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    // A failed open still gives a handle unless memory ran out. Its message is copied before the
    // close that frees it, and the handle has to be closed even so.
    const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw std::runtime_error("cannot open " + path + ": " + message);
  }
  return db;
}

}  // namespace

void ExecSql(const std::string& dbPath, const std::string& sql) {
  sqlite3* db = OpenDb(dbPath);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // Copied so that the message and the connection can both be released before the throw; error
  // stays null on success.
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  if (rc != SQLITE_OK) throw std::runtime_error("SQL failed: " + message + " in " + sql);
}

std::vector<std::vector<std::string>> QueryRows(const std::string& dbPath, const std::string& sql) {
  sqlite3* db = OpenDb(dbPath);
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    const std::string message = sqlite3_errmsg(db);
    sqlite3_close(db);
    throw std::runtime_error("SQL failed: " + message + " in " + sql);
  }
  std::vector<std::vector<std::string>> rows;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    std::vector<std::string> row;
    for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
      // The pointer is null for NULL, and otherwise belongs to the statement and lasts only until
      // the next step, so the row keeps a copy.
      const unsigned char* text = sqlite3_column_text(stmt, c);
      row.push_back(text ? reinterpret_cast<const char*>(text) : "NULL");
    }
    rows.push_back(std::move(row));
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return rows;
}

// The rows hold edge cases for filters: Bolt and bolt nut differ in case, Washer 100% and Nut_big
// contain LIKE wildcards, part 2 lies in the last half second of its day, and parts 5 and 6 have
// NULLs.
void CreateSampleTables(const std::string& dbPath) {
  ExecSql(dbPath, R"sql(
    CREATE TABLE parts (PartNo FLOAT, Description TEXT(30) COLLATE NOCASE, VendorNo FLOAT,
                        FieldDate DATETIME, FieldTrueBool BOOLEAN);
    CREATE TABLE vendors (VendorNo FLOAT, VendorName TEXT(40) COLLATE NOCASE);
    INSERT INTO vendors VALUES (10, 'Beta'), (20, 'Alpha'), (30, 'Gamma');
    INSERT INTO parts VALUES
      (1, 'Bolt', 10, '2001-03-01 08:00:00', 1),
      (2, 'bolt nut', 10, '2001-03-15 23:59:59.500', 0),
      (3, 'Screw', 20, '2001-03-15 12:00:00', 1),
      (4, 'Washer 100%', 30, '2001-03-31 00:00:00', 0),
      (5, 'Nut_big', 20, NULL, NULL),
      (6, NULL, NULL, '2001-04-02 10:00:00', 1),
      (7, 'Bracket', 30, '2000-12-31 18:30:00', 1);
  )sql");
}

void CreateSampleTablesOnServer(const std::string& connectionString) {
  using db::TFieldType;
  dao::TDatabaseBuilder b(connectionString);
  b.CreateTable("parts", {{"PartNo", TFieldType::ftFloat},
                          {"Description", TFieldType::ftString, 30, false, true},
                          {"VendorNo", TFieldType::ftFloat},
                          {"FieldDate", TFieldType::ftDateTime},
                          {"FieldTrueBool", TFieldType::ftBoolean}});
  b.CreateTable("vendors", {{"VendorNo", TFieldType::ftFloat},
                            {"VendorName", TFieldType::ftString, 40, false, true}});
  b.Execute("INSERT INTO vendors VALUES (10, 'Beta'), (20, 'Alpha'), (30, 'Gamma')");
  // TRUE and FALSE replace the file's 1 and 0, because PostgreSQL does not assign an integer to a
  // boolean column.
  b.Execute(R"sql(
    INSERT INTO parts VALUES
      (1, 'Bolt', 10, '2001-03-01 08:00:00', TRUE),
      (2, 'bolt nut', 10, '2001-03-15 23:59:59.500', FALSE),
      (3, 'Screw', 20, '2001-03-15 12:00:00', TRUE),
      (4, 'Washer 100%', 30, '2001-03-31 00:00:00', FALSE),
      (5, 'Nut_big', 20, NULL, NULL),
      (6, NULL, NULL, '2001-04-02 10:00:00', TRUE),
      (7, 'Bracket', 30, '2000-12-31 18:30:00', TRUE)
  )sql");
  b.Commit();
}

// dir is declared before dbPath, so the folder exists by the time the path is built from it.
PanelRig::PanelRig(enginetest::TEngine engine)
    : engine(engine), dbPath(dir.File("PROVA.MDB")), databaseName(dbPath) {
  CreateSampleTables(dbPath);
  if (engine != enginetest::TEngine::SQLite) {
    server = std::make_unique<enginetest::TDatabasePlace>(engine);
    databaseName = server->Name();
    CreateSampleTablesOnServer(databaseName);
  }
  form = new vcl::TForm(nullptr);
  form->SetName("Form1");
  form->SetBounds(0, 0, 600, 400);
  database = new dao::TDAODatabase(form);
  database->SetName("DAODatabase1");
  database->SetDatabaseName(databaseName);
  query = new dao::TDAOQuery(form);
  query->SetName("DAOQuery1");
  query->SetDatabase(database);
  vendors = new dao::TDAOQuery(form);
  vendors->SetName("DAOQuery2");
  vendors->SetDatabase(database);
  vendors->SQL().SetText("SELECT * FROM vendors");
  panel = new TQuaerix(form);
  panel->SetName("Quaerix1");
  panel->SetParent(form);
  panel->SetBounds(0, 0, 400, 200);
  form->Show();
}

PanelRig::~PanelRig() {
  // Frees the components the form owns too. This runs before the members are destroyed, so the
  // database is gone before the server's place and the folder are removed.
  delete form;
}

void PanelRig::Bind(const std::string& table) {
  panel->SetQuery(query);
  panel->SetFieldAlignment(TFieldAlignment::faLeft);
  panel->SetTableName(table);
}

void PanelRig::AddDemoFields() {
  demo::AddDemoFilterFields(*panel, vendors);
}

void PanelRig::Exec(const std::string& sql) {
  // The file takes the whole text first; if that throws, the server is left untouched.
  ExecSql(dbPath, sql);
  if (server == nullptr) return;
  // Through the panel's own database, which spells the names as the server's tables do;
  // one statement at a time, split at the semicolons outside quoted texts.
  dao::TDAOQuery q(nullptr);
  q.SetDatabase(database);
  auto run = [&q](const std::string& statement) {
    if (vcl::Trim(statement).empty()) return;
    q.SQL().SetText(vcl::Trim(statement));
    q.ExecSQL();
  };
  std::string statement;
  bool quoted = false;
  for (char c : sql) {
    // A doubled quote flips the flag twice and leaves it right: in 'it''s; ok' the semicolon does
    // not split.
    if (c == '\'') quoted = !quoted;
    if (c == ';' && !quoted) {
      run(statement);
      statement.clear();
    } else {
      statement += c;
    }
  }
  // Runs a last statement that has no semicolon; after a closing one only blanks remain, which run
  // skips.
  run(statement);
}

// A closed query gives no rows. An open one is left at its end, so a half-read result is fully
// read afterwards.
std::vector<std::vector<std::string>> PanelRig::ResultRows() {
  std::vector<std::vector<std::string>> rows;
  if (!query->Active()) return rows;
  query->First();
  while (!query->Eof()) {
    std::vector<std::string> row;
    for (int i = 0; i < query->Fields().Count(); ++i) {
      db::TField* f = query->Fields()[i];
      // Fields of other kinds are skipped, so they do not shift the columns.
      if (f->FieldKind() != db::TFieldKind::fkData) continue;
      row.push_back(f->IsNull() ? "NULL" : f->AsString());
    }
    rows.push_back(std::move(row));
    query->Next();
  }
  return rows;
}

}  // namespace quaerix::test
