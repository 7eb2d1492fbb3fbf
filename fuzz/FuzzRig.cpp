/*
 * Sets up the panel and database each fuzz input runs against and aborts the process with a report
 * on stderr when a check fails, which is how libFuzzer learns of a failure. The sample database is
 * built once and shared by later rigs in the process, while each rig creates its own form, queries
 * and panel. Database contents are read over a separate SQLite connection, so a caller can take
 * them before the first rig runs and compare them afterwards without relying on the panel's own
 * data access.
 */
#include "FuzzRig.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "SampleDatabase.h"
#include "db/Field.h"
#include "demo/DemoFields.h"
#include "filter/QuaerixFields.h"
#include "reliability/PanelInvariants.h"

namespace quaerix::fuzz {

namespace {

std::string MakeFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/quaerix-fuzz-XXXXXX";
  // mkdtemp replaces the six X's in place, so it needs a writable, NUL-terminated copy of the
  // pattern.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) {
    std::perror("mkdtemp");
    std::abort();
  }
  return buf.data();
}

std::string& Folder() {
  static std::string folder;
  return folder;
}

void RemoveFolder() {
  // The error_code overload reports failure without throwing; an exception leaving an exit handler
  // would end in std::terminate.
  std::error_code ec;
  if (!Folder().empty()) std::filesystem::remove_all(Folder(), ec);
}

}  // namespace

const std::string& SampleDatabasePath() {
  static const std::string path = [] {
    Folder() = MakeFolder();
    // Registered after Folder() has constructed its string: exit handlers and static destructors
    // run in reverse order, so the string still exists when RemoveFolder reads it.
    std::atexit(RemoveFolder);
    const std::string p = Folder() + "/PROVA.MDB";
    sampledb::TOptions options;
    options.Parts = 40;
    options.Vendors = 6;
    sampledb::Build(p, options);
    return p;
  }();
  return path;
}

TFuzzPanel::TFuzzPanel(const std::string& DatabasePath, const std::string& Table, bool DemoFields,
                       bool open) {
  form = new vcl::TForm(nullptr);
  form->SetName("Form1");
  form->SetBounds(0, 0, 600, 400);
  database = new dao::TDAODatabase(form);
  database->SetName("DAODatabase1");
  database->SetDatabaseName(DatabasePath);
  query = new dao::TDAOQuery(form);
  // Component names matter here, since a filter file can pick its query by name, such as DAOQuery2
  // for the vendors lookup.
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
  panel->SetQuery(query);
  // The order counts: an error in SetTableName skips both the fields and the opening, so callers
  // test Active() before relying on an open panel.
  try {
    panel->SetTableName(Table);
    if (DemoFields) demo::AddDemoFilterFields(*panel, vendors);
    if (open) panel->Open();
  } catch (const vcl::Exception&) {
    // A database file that cannot be read: the panel stays as far as it came.
  }
}

TFuzzPanel::~TFuzzPanel() {
  // The form owns the components created with it, so this frees them too; services, being a
  // member, is destroyed only afterwards.
  delete form;
}

void RequirePanelInvariants(TFuzzPanel& rig, const char* when) {
  reliability::TInvariantContext context;
  reliability::AddLiveFields(*rig.query, context);
  reliability::AddLiveFields(*rig.vendors, context);
  // No check of the prepared statement: a filter file brings its own SQLWhere, SQLOrder and
  // field names, which go into the statement as SQL by design.
  context.CheckStatement = false;
  const std::vector<std::string> problems = reliability::CheckPanel(*rig.panel, context);
  if (problems.empty()) return;
  std::fprintf(stderr, "Panel invariants broken %s:\n", when);
  for (const std::string& p : problems) std::fprintf(stderr, "  %s\n", p.c_str());
  std::abort();
}

std::vector<std::string> DatabaseContents(const std::string& Path) {
  std::vector<std::string> contents;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(Path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails, and it must still be closed;
    // closing null does nothing.
    sqlite3_close(db);
    return contents;
  }
  auto each = [&](const std::string& sql, auto onRow) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
      // A failed prepare becomes an entry of its own, so a table that turns unreadable shows up as
      // a difference.
      contents.push_back("cannot read: " + sql);
      return;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) onRow(stmt);
    sqlite3_finalize(stmt);
  };
  auto rowText = [](sqlite3_stmt* stmt) {
    std::string row;
    for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
      const unsigned char* text = sqlite3_column_text(stmt, c);
      // Quoting keeps a null apart from the text NULL: such a pair gives NULL|'NULL'|.
      row += text ? "'" + std::string(reinterpret_cast<const char*>(text)) + "'" : "NULL";
      row += '|';
    }
    return row;
  };
  std::vector<std::string> tables;
  each("SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY name", [&](sqlite3_stmt* s) {
    contents.push_back(rowText(s));
    if (std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) == "table")
      tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
  });
  for (const std::string& table : tables) {
    contents.push_back("table " + table);
    // Rowid order makes two readings of unchanged rows comparable entry by entry.
    each("SELECT * FROM \"" + table + "\" ORDER BY rowid",
         [&](sqlite3_stmt* s) { contents.push_back(rowText(s)); });
  }
  sqlite3_close(db);
  return contents;
}

void RequireDatabaseUnchanged(const std::string& Path, const std::vector<std::string>& Before,
                              const char* when) {
  const std::vector<std::string> now = DatabaseContents(Path);
  if (now == Before) return;
  std::fprintf(stderr, "The database changed %s (%zu entries before, %zu now)\n", when,
               Before.size(), now.size());
  // Runs to the longer list: with 3 entries before and 4 now, index 3 compares "(none)" with the
  // added entry.
  for (std::size_t i = 0; i < now.size() || i < Before.size(); ++i) {
    const std::string a = i < Before.size() ? Before[i] : "(none)";
    const std::string b = i < now.size() ? now[i] : "(none)";
    if (a != b) {
      std::fprintf(stderr, "  first difference at %zu:\n  was %s\n  now %s\n", i, a.c_str(),
                   b.c_str());
      break;
    }
  }
  std::abort();
}

}  // namespace quaerix::fuzz
