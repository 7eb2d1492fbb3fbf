#include "dao/DatabaseBuilder.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>

#include "dao/Engine.h"
#include "db/DBError.h"

namespace dao {

TDatabaseBuilder::TDatabaseBuilder(std::string Path)
    : path_(std::move(Path)), temp_(path_ + ".building") {
  std::error_code ec;
  std::filesystem::remove(temp_, ec);
  db_ = engine::CreateConnection(temp_);
  try {
    engine::Execute(db_, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN");
  } catch (...) {
    engine::CloseConnection(db_);
    std::filesystem::remove(temp_, ec);
    throw;
  }
}

TDatabaseBuilder::~TDatabaseBuilder() {
  if (committed_) return;
  engine::CloseConnection(db_);
  std::error_code ec;
  std::filesystem::remove(temp_, ec);
}

void TDatabaseBuilder::Execute(const std::string& Sql) {
  engine::Execute(db_, Sql);
}

std::unique_ptr<TDatabaseBuilder::TStatement> TDatabaseBuilder::Prepare(const std::string& Sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(db_, Sql.c_str(), static_cast<int>(Sql.size()), SQLITE_PREPARE_PERSISTENT,
                         &stmt, nullptr) != SQLITE_OK)
    engine::Fail(db_);
  return std::unique_ptr<TStatement>(new TStatement(stmt));
}

TDatabaseBuilder::TStatement::~TStatement() {
  sqlite3_finalize(stmt_);
}

void TDatabaseBuilder::TStatement::Bind(int Index, const vcl::Variant& Value, db::TFieldType Type) {
  engine::BindValue(stmt_, Index, Value, Type);
}

void TDatabaseBuilder::TStatement::Run() {
  int rc = SQLITE_ROW;
  while (rc == SQLITE_ROW) rc = sqlite3_step(stmt_);
  if (rc != SQLITE_DONE) {
    const std::string message = sqlite3_errmsg(sqlite3_db_handle(stmt_));
    sqlite3_reset(stmt_);
    throw db::EDatabaseError(message);
  }
  sqlite3_reset(stmt_);
}

void TDatabaseBuilder::Commit() {
  if (committed_) return;
  engine::Execute(db_, writeAheadLog_ ? "COMMIT; PRAGMA journal_mode=WAL"
                                      : "COMMIT; PRAGMA journal_mode=DELETE");
  // Closing the last connection writes the log into the file and removes the log and its
  // index, so the file stands alone when it is renamed. Statements still held close the
  // connection when they go.
  sqlite3_close_v2(db_);
  db_ = nullptr;
  committed_ = true;
  std::error_code ec;
  std::filesystem::rename(temp_, path_, ec);
  if (ec) {
    std::filesystem::remove(temp_, ec);
    throw db::EDatabaseError(vcl::FormatMessage("Cannot create file %s", {path_}));
  }
}

}  // namespace dao
