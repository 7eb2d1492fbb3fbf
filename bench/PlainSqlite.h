#pragma once
// The plain engine side of the benchmarks: SQLite's C API used directly, as a program
// written for SQLite alone would use it (its own LIKE, "%" wildcards, "?" parameters).
#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace quaerix::bench {

class TPlainDb {
 public:
  // ExtraFlags: SQLITE_OPEN_NOMUTEX opens the connection as the DAO opens its own, without
  // SQLite's locking (one thread only).
  explicit TPlainDb(const std::string& path, int extraFlags = 0) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | extraFlags, nullptr) !=
        SQLITE_OK) {
      const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw std::runtime_error("cannot open " + path + ": " + message);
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
