#pragma once
// The plain engine side of the benchmarks: SQLite's C API used directly, as a program
// written for SQLite alone would use it (its own LIKE, "%" wildcards, "?" parameters).
#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace quaerix::bench {

// How the plain program lets SQLite treat a statement whose plan depends on a bound value
// (a LIKE whose pattern could use an index): SQLite's default recompiles the statement
// when such a value changes, for the plan the new value allows; Stable turns that off
// (SQLITE_DBCONFIG_ENABLE_QPSG), so the statement keeps the plan made without the value.
enum class TReprepare { Allowed, Stable };

class TPlainDb {
 public:
  // Opens the connection exactly as the DAO opens its own (platform/dao/Connection.cpp):
  // without SQLite's locking (one thread), extended result codes, defensive, no trusted
  // schema, no extensions, the same busy timeout, the schema read once. Only the DAO's
  // own functions (Jet's LIKE) are not there: the plain program uses SQLite's.
  explicit TPlainDb(const std::string& path, TReprepare reprepare = TReprepare::Allowed) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
      const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw std::runtime_error("cannot open " + path + ": " + message);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_QPSG, reprepare == TReprepare::Stable ? 1 : 0,
                      nullptr);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    const char* check = "PRAGMA trusted_schema=OFF; SELECT count(*) FROM sqlite_schema;";
    if (sqlite3_exec(db_, check, nullptr, nullptr, nullptr) != SQLITE_OK) {
      const std::string message = sqlite3_errmsg(db_);
      sqlite3_close(db_);
      throw std::runtime_error("cannot read " + path + ": " + message);
    }
  }
  ~TPlainDb() { sqlite3_close(db_); }
  TPlainDb(const TPlainDb&) = delete;
  TPlainDb& operator=(const TPlainDb&) = delete;
  sqlite3* Handle() const { return db_; }

  sqlite3_stmt* Prepare(const std::string& sql) const {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) !=
        SQLITE_OK)
      throw std::runtime_error(std::string("prepare failed: ") + sqlite3_errmsg(db_));
    return stmt;
  }

 private:
  // TDAODatabase's default BusyTimeout.
  static constexpr int kBusyTimeoutMs = 2000;
  sqlite3* db_ = nullptr;
};

// Reads every column of the current row as a program showing it would (numbers as
// numbers, text as its bytes), so that the plain side also hands the values over.
inline void ReadRow(sqlite3_stmt* stmt) {
  const int n = sqlite3_column_count(stmt);
  for (int c = 0; c < n; ++c) {
    switch (sqlite3_column_type(stmt, c)) {
      case SQLITE_INTEGER:
        benchmark::DoNotOptimize(sqlite3_column_int64(stmt, c));
        break;
      case SQLITE_FLOAT:
        benchmark::DoNotOptimize(sqlite3_column_double(stmt, c));
        break;
      case SQLITE_TEXT:
        benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
        benchmark::DoNotOptimize(sqlite3_column_bytes(stmt, c));
        break;
      default:
        break;
    }
  }
}

// Steps up to Limit rows, reading each; returns how many came.
inline int StepRows(sqlite3_stmt* stmt, int limit) {
  int rows = 0;
  while (rows < limit) {
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW)
      throw std::runtime_error(std::string("step failed: ") +
                               sqlite3_errmsg(sqlite3_db_handle(stmt)));
    ReadRow(stmt);
    ++rows;
  }
  return rows;
}

// A plain scan of the vendors: every name in table order (a NULL name as an empty text),
// with the keys beside them, as a program filling a drop-down list of them would read it.
struct TVendorList {
  std::vector<std::string> Names;
  std::vector<double> Keys;
};
inline TVendorList ScanVendors(const TPlainDb& db) {
  TVendorList out;
  // The lists made as large as they will be first, as a careful program does.
  sqlite3_stmt* count = db.Prepare("SELECT count(*) FROM vendors");
  if (sqlite3_step(count) == SQLITE_ROW) {
    const auto n = static_cast<std::size_t>(sqlite3_column_int64(count, 0));
    out.Keys.reserve(n);
    out.Names.reserve(n);
  }
  sqlite3_finalize(count);
  sqlite3_stmt* stmt = db.Prepare("SELECT VendorNo, VendorName FROM vendors");
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    out.Keys.push_back(sqlite3_column_double(stmt, 0));
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    out.Names.emplace_back(text ? text : "",
                           static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1)));
  }
  sqlite3_finalize(stmt);
  return out;
}

inline int Reprepares(sqlite3_stmt* stmt) {
  return sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
}

}  // namespace quaerix::bench
