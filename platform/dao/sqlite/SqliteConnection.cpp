/*
 * Owns one open SQLite handle together with the watch over its running statements and the watch on
 * its file, and answers schema questions from maps held in memory. A look-up such as ColumnsOf
 * first calls CheckSchema, which empties the maps when the file's data version has moved, then
 * searches its map, and queries SQLite only on a miss. FindOriginColumn skips that check, so a
 * statement calls CheckSchema itself before reading its columns. Prepare hands out statements that
 * work on this same handle.
 */
#include "dao/sqlite/SqliteConnection.h"

#include <sqlite3.h>

#include "dao/ColumnTypes.h"
#include "dao/sqlite/SqliteStatement.h"
#include "vcl/SysUtils.h"

namespace dao::sqlite {

TSqliteConnection::TSqliteConnection(const std::string& Path, int BusyTimeoutMs,
                                     TJournalMode JournalMode)
    : db_(engine::OpenConnection(Path, BusyTimeoutMs, JournalMode)), busyTimeoutMs_(BusyTimeoutMs) {
  // A constructor that throws never gets its destructor run, so the handle opened above must be
  // closed here.
  try {
    watch_ = std::make_unique<engine::TStatementWatch>(db_);
    engine::RegisterJetFunctions(db_, watch_.get());
    file_ = std::make_unique<engine::TFileWatch>(db_);
  } catch (...) {
    watch_.reset();
    engine::CloseConnection(db_);
    throw;
  }
}

TSqliteConnection::~TSqliteConnection() {
  valueLists_.reset();  // its statements go before the connection
  // The watch was made on db_, so it goes while the handle is still open.
  watch_.reset();
  engine::CloseConnection(db_);
}

void TSqliteConnection::SetQueryTimeout(double Seconds) {
  // The watch takes the limits as one set; changing a single field of limits_ keeps the memory
  // limit set earlier.
  limits_.TimeoutSeconds = Seconds;
  watch_->SetLimits(limits_);
}

void TSqliteConnection::SetStatementMemory(std::int64_t Bytes) {
  limits_.MemoryBytes = Bytes;
  watch_->SetLimits(limits_);
}

void TSqliteConnection::SetLimits(const engine::TRunLimits& Limits) {
  limits_ = Limits;
  watch_->SetLimits(limits_);
}

bool TSqliteConnection::StillConnectedToSame() {
  return file_->StillSame();
}

void TSqliteConnection::CheckSchema() {
  // A null name is the main database, found without comparing the attached databases'
  // names with "main" (half the cost of the call, which is made for every schema answer).
  unsigned int version = 0;
  // With 7 kept and 8 read, all four maps are emptied and 8 is stored; the next call at 8 keeps
  // what was gathered since. A failed read empties them too. Pointers from FindOriginColumn end
  // here.
  if (sqlite3_file_control(db_, nullptr, SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK ||
      version != dataVersion_) {
    tables_.clear();
    columns_.clear();
    origins_.clear();
    traits_.clear();
    dataVersion_ = version;
  }
}

// Leaves the kept answers alone, so a statement can compare the counter before and after its first
// step.
unsigned int TSqliteConnection::DataVersion() const {
  unsigned int version = 0;
  sqlite3_file_control(db_, nullptr, SQLITE_FCNTL_DATA_VERSION, &version);
  return version;
}

std::uint64_t TSqliteConnection::SchemaVersion() {
  CheckSchema();
  return dataVersion_;
}

std::vector<std::string> TSqliteConnection::TableNames() {
  // Comparing seven lower-cased letters drops "SQLITE_x" but keeps "sqliteData".
  engine::TStmt stmt(db_,
                     "SELECT name FROM sqlite_schema WHERE type IN ('table','view') "
                     "AND lower(substr(name, 1, 7)) <> 'sqlite_' ORDER BY name COLLATE NOCASE");
  std::vector<std::string> names;
  while (stmt.Step()) names.push_back(stmt.Text(0));
  return names;
}

std::vector<std::string> TSqliteConnection::ColumnsOf(const std::string& Table) {
  CheckSchema();
  if (auto it = columns_.find(Table); it != columns_.end()) return it->second;
  std::vector<std::string> out;
  engine::TStmt stmt(db_, "SELECT name FROM pragma_table_info(?1)");
  stmt.BindText(1, Table);
  while (stmt.Step()) out.push_back(stmt.Text(0));
  // An unknown table's empty list is kept as well.
  columns_.emplace(Table, out);
  return out;
}

bool TSqliteConnection::IsTable(const std::string& Name) {
  CheckSchema();
  if (auto it = tables_.find(Name); it != tables_.end()) return it->second;
  // Unlike TableNames, this also finds names beginning with "sqlite_".
  engine::TStmt stmt(db_,
                     "SELECT 1 FROM sqlite_schema WHERE type IN ('table','view') "
                     "AND name = ?1 COLLATE NOCASE");
  stmt.BindText(1, Name);
  const bool found = stmt.Step();
  // A "no" is remembered too, until the data version moves.
  tables_.emplace(Name, found);
  return found;
}

jet::TColumnTraits TSqliteConnection::ColumnTraits(const std::string& Table,
                                                   const std::string& Column) {
  CheckSchema();
  auto it = traits_.find(Table);
  // The first question about a table reads the traits of all its columns.
  if (it == traits_.end()) {
    TByName<jet::TColumnTraits> columns;
    // A STRICT table's TEXT column refuses every value but a text (and NULL).
    engine::TStmt strict(db_, "SELECT strict FROM pragma_table_list(?1) WHERE schema = 'main'");
    strict.BindText(1, Table);
    // No row, as for a table outside "main", counts as not strict.
    const bool strictTable = strict.Step() && strict.Text(0) == "1";
    engine::TStmt info(db_, "SELECT name, type FROM pragma_table_info(?1)");
    info.BindText(1, Table);
    while (info.Step()) {
      jet::TColumnTraits& t = columns[info.Text(0)];
      const std::string declared = info.Text(1);
      t.Text = IsTextType(MapDeclaredType(declared).DataType);
      t.TextAffinity = HasTextAffinity(declared);
      t.HoldsNoBlobs = strictTable && vcl::SameText(declared, "TEXT");
    }
    // The first column of every index over all rows (not a partial one, not an expression).
    engine::TStmt indexes(db_,
                          "SELECT x.name, x.coll FROM pragma_index_list(?1) AS l, "
                          "pragma_index_xinfo(l.name) AS x "
                          "WHERE l.partial = 0 AND x.seqno = 0 AND x.key = 1 "
                          "AND x.name IS NOT NULL");
    // An index on (Name COLLATE NOCASE, City) marks Name only.
    indexes.BindText(1, Table);
    while (indexes.Step()) {
      auto c = columns.find(indexes.Text(0));
      if (c != columns.end() && vcl::SameText(indexes.Text(1), "NOCASE"))
        c->second.NoCaseIndex = true;
    }
    // Stored only once every query has succeeded, so an error leaves no half-read table behind.
    it = traits_.emplace(Table, std::move(columns)).first;
  }
  const auto c = it->second.find(Column);
  // An unknown table or column gets default traits.
  return c == it->second.end() ? jet::TColumnTraits{} : c->second;
}

const engine::TResultColumn* TSqliteConnection::FindOriginColumn(const std::string& Key) const {
  const auto it = origins_.find(Key);
  return it == origins_.end() ? nullptr : &it->second;
}

void TSqliteConnection::KeepOriginColumn(const std::string& Key,
                                         const engine::TResultColumn& Column) {
  // Unlike the other maps, this one compares keys byte for byte, letter case included.
  origins_.insert_or_assign(Key, Column);
}

std::unique_ptr<engine::TEngineStatement> TSqliteConnection::Prepare(
    const jet::TStatement& Parsed, const std::vector<db::TFieldType>& /*ParamTypes*/) {
  // Nothing is compiled yet: SQL errors appear when the statement chooses its form. The statement
  // uses this connection until it is destroyed, so it must go first.
  return std::make_unique<TSqliteStatement>(*this, Parsed);
}

}  // namespace dao::sqlite
