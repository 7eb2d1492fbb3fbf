/*
 * Runs a query on a SQLite file and hands back plain strings or numbers. Each call opens its own
 * read-only connection and closes it on return, so nothing is shared between calls. The connection
 * steps through the result and passes the statement to a callback for every row, which copies the
 * values out before the next step. Failures to open, prepare or step become std::runtime_error.
 */
#include "SqliteDirect.h"

#include <sqlite3.h>

#include <stdexcept>

namespace demo::test {

namespace {

class Connection {
 public:
  explicit Connection(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      // SQLite usually sets the handle even when opening fails. The message is copied before the
      // close frees it, and the close is done here because a throwing constructor never reaches
      // the destructor.
      const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw std::runtime_error("cannot open " + path + ": " + message);
    }
  }
  ~Connection() { sqlite3_close(db_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  template <class OnRow>
  void Each(const std::string& sql, OnRow onRow) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string("cannot prepare: ") + sqlite3_errmsg(db_) + "\n" + sql);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) onRow(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) throw std::runtime_error(std::string("step: ") + sqlite3_errmsg(db_));
  }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace

std::vector<std::vector<std::string>> SqliteRows(const std::string& DbPath,
                                                 const std::string& Sql) {
  Connection c(DbPath);
  std::vector<std::vector<std::string>> rows;
  c.Each(Sql, [&](sqlite3_stmt* stmt) {
    std::vector<std::string> row;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
      const unsigned char* text = sqlite3_column_text(stmt, i);
      row.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
    }
    rows.push_back(std::move(row));
  });
  return rows;
}

std::vector<double> SqliteNumbers(const std::string& DbPath, const std::string& Sql) {
  Connection c(DbPath);
  std::vector<double> numbers;
  c.Each(Sql, [&](sqlite3_stmt* stmt) {
    // sqlite3_column_double reads NULL as 0.0, which would pass for a real number.
    if (sqlite3_column_type(stmt, 0) != SQLITE_NULL)
      numbers.push_back(sqlite3_column_double(stmt, 0));
  });
  return numbers;
}

}  // namespace demo::test
