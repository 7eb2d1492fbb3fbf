// The database builder's writer for a SQLite file, and its statements of SQLite's SQL.
#include <sqlite3.h>

#include <cctype>
#include <cstdio>
#include <filesystem>

#include "dao/DatabaseBuilder.h"
#include "dao/sqlite/SqliteEngine.h"
#include "db/DBError.h"

namespace dao {

namespace {

// A name as SQLite's SQL writes it: bare when it is a plain word, else in brackets.
std::string SqliteName(const std::string& name) {
  // The casts matter because a char with its high bit set may be negative, which the ctype
  // functions do not take. An empty name, a leading digit or any character but letters, digits and
  // underscore calls for brackets: Order Details becomes [Order Details], while Order_2 stays
  // bare.
  bool plain = !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0]));
  for (char c : name) plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
  return plain ? name : "[" + name + "]";
}

// The declared type records the field type in the schema; SQLite does not hold a value to the
// length in TEXT(40).
std::string SqliteType(const TBuildColumn& c) {
  using db::TFieldType;
  switch (c.DataType) {
    case TFieldType::ftString:
      return c.Size > 0 ? "TEXT(" + std::to_string(c.Size) + ")" : "TEXT";
    case TFieldType::ftMemo:
      return "MEMO";
    case TFieldType::ftSmallint:
      return "SMALLINT";
    case TFieldType::ftLargeint:
      return "BIGINT";
    case TFieldType::ftFloat:
      return "FLOAT";
    case TFieldType::ftCurrency:
      return "CURRENCY";
    case TFieldType::ftBoolean:
      return "BOOLEAN";
    case TFieldType::ftDate:
      return "DATE";
    case TFieldType::ftTime:
      return "TIME";
    case TFieldType::ftDateTime:
      return "DATETIME";
    case TFieldType::ftBlob:
      return "BLOB";
    default:
      // Small and large integers have their own cases above, so this catches the remaining integer
      // types; whatever else is left is declared as text.
      return db::IsIntegerType(c.DataType) ? "INTEGER" : "TEXT";
  }
}

// Steps a statement to its end and resets it for the next values; an error is the
// connection's message.
void RunToEnd(sqlite3_stmt* stmt) {
  // Starting from SQLITE_ROW makes the loop step at least once; rows the statement returns are
  // dropped.
  int rc = SQLITE_ROW;
  while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE) {
    // Copied before the reset, because SQLite's message buffer may be overwritten by the next call
    // on the connection.
    const std::string message = sqlite3_errmsg(sqlite3_db_handle(stmt));
    sqlite3_reset(stmt);
    throw db::EDatabaseError(message);
  }
  // A reset keeps the bound values, so a parameter not bound again goes into the next run with its
  // last value.
  sqlite3_reset(stmt);
}

// One prepared insert serves many rows: bind the values, run, bind the next ones.
class TSqliteRows : public TRowWriter {
 public:
  TSqliteRows(sqlite3* db, const std::string& sql) {
    if (sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &stmt_, nullptr) != SQLITE_OK)
      engine::Fail(db);
  }
  ~TSqliteRows() override { sqlite3_finalize(stmt_); }
  void Bind(int index, const vcl::Variant& value, db::TFieldType type) override {
    engine::BindValue(stmt_, index, value, type);
  }
  void Run() override { RunToEnd(stmt_); }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

// Builds the database under a temporary name beside the target and renames it in Commit. Until
// then a file already at the target path stays untouched, and destroying the target uncommitted
// discards the work.
class TDatabaseBuilder::TFileTarget : public TBuildTarget {
 public:
  explicit TFileTarget(std::string path) : path_(std::move(path)), temp_(path_ + ".building") {
    std::error_code ec;
    // A leftover from a broken-off build would otherwise be opened with its old tables in it. That
    // there is none is no error, so the code is ignored.
    std::filesystem::remove(temp_, ec);
    db_ = engine::CreateConnection(temp_);
    try {
      engine::Execute(db_, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN");
    } catch (...) {
      // The destructor does not run for a constructor that throws, so the cleanup is repeated
      // here.
      engine::CloseConnection(db_);
      std::filesystem::remove(temp_, ec);
      throw;
    }
  }
  ~TFileTarget() override {
    if (committed_) return;
    engine::CloseConnection(db_);
    std::error_code ec;
    std::filesystem::remove(temp_, ec);
  }

  sqlite3* Db() const { return db_; }

  void Execute(const std::string& sql) override { engine::Execute(db_, sql); }

  void CreateTable(const std::string& table, const std::vector<TBuildColumn>& columns) override {
    std::string sql = "CREATE TABLE " + SqliteName(table) + " (";
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const TBuildColumn& c = columns[i];
      if (i > 0) sql += ", ";
      sql += SqliteName(c.Name) + " " + SqliteType(c);
      if (c.NotNull) sql += " NOT NULL";
      if (c.NoCase) sql += " COLLATE NOCASE";
    }
    Execute(sql + ")");
  }

  void CreateIndex(const std::string& name, const std::string& table,
                   const std::vector<std::string>& columns, bool unique) override {
    std::string sql = std::string(unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") +
                      SqliteName(name) + " ON " + SqliteName(table) + " (";
    for (std::size_t i = 0; i < columns.size(); ++i)
      sql += (i > 0 ? ", " : "") + SqliteName(columns[i]);
    Execute(sql + ")");
  }

  std::unique_ptr<TRowWriter> Insert(const std::string& table,
                                     const std::vector<std::string>& columns) override {
    std::string names, values;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      names += (i > 0 ? ", " : "") + SqliteName(columns[i]);
      // SQLite numbers parameters from 1, so column i gets parameter i + 1: two columns give "?1,
      // ?2".
      values += (i > 0 ? ", ?" : "?") + std::to_string(i + 1);
    }
    return std::make_unique<TSqliteRows>(
        db_, "INSERT INTO " + SqliteName(table) + " (" + names + ") VALUES (" + values + ")");
  }

  // Only noted here; it takes effect in Commit and so must be called before it.
  void UseWriteAheadLog() { writeAheadLog_ = true; }

  void Commit() override {
    if (committed_) return;
    // COMMIT goes first, as the journal mode cannot change within a transaction. If this throws,
    // committed_ is still false and the destructor removes the temporary file.
    engine::Execute(db_, writeAheadLog_ ? "COMMIT; PRAGMA journal_mode=WAL"
                                        : "COMMIT; PRAGMA journal_mode=DELETE");
    // Closing the last connection writes the log into the file and removes the log and its
    // index, so the file stands alone when it is renamed. Statements still held close the
    // connection when they go.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    // Set before the rename: the connection is already given up, so the destructor has nothing
    // left to do even when the rename fails and the temporary file is removed below.
    committed_ = true;
    std::error_code ec;
    std::filesystem::rename(temp_, path_, ec);
    if (ec) {
      std::filesystem::remove(temp_, ec);
      throw db::EDatabaseError(vcl::FormatMessage(vcl::msg::FCreateError, {path_}));
    }
  }

 private:
  std::string path_;
  std::string temp_;
  sqlite3* db_ = nullptr;
  bool committed_ = false;
  bool writeAheadLog_ = false;
};

// File is a second, non-owning pointer to the returned target, valid only as long as that target
// lives.
std::unique_ptr<TBuildTarget> TDatabaseBuilder::NewFileTarget(std::string Name,
                                                              TFileTarget*& File) {
  auto file = std::make_unique<TFileTarget>(std::move(Name));
  File = file.get();
  return file;
}

std::unique_ptr<TDatabaseBuilder::TStatement> TDatabaseBuilder::Prepare(const std::string& Sql) {
  if (file_ == nullptr)
    throw db::EDatabaseError(vcl::Text(txt::dao::SqlForFileOnly));
  // Only the first statement in Sql is compiled; the tail pointer is null, so text after it goes
  // unreported.
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(file_->Db(), Sql.c_str(), static_cast<int>(Sql.size()),
                         SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
    engine::Fail(file_->Db());
  return std::unique_ptr<TStatement>(new TStatement(stmt));
}

TDatabaseBuilder::TStatement::~TStatement() {
  sqlite3_finalize(stmt_);
}

void TDatabaseBuilder::TStatement::Bind(int Index, const vcl::Variant& Value, db::TFieldType Type) {
  engine::BindValue(stmt_, Index, Value, Type);
}

void TDatabaseBuilder::TStatement::Run() {
  RunToEnd(stmt_);
}

// For a target that is no file this does nothing, whereas Prepare throws.
void TDatabaseBuilder::UseWriteAheadLog() {
  if (file_ != nullptr) file_->UseWriteAheadLog();
}

}  // namespace dao
