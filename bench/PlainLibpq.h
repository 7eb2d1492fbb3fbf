#pragma once
// The plain side of the server benchmarks: libpq used directly, as a program written for
// PostgreSQL alone would use it (a statement prepared once, PQexecPrepared with new
// values, the text results converted by the program), on the server that
// $QUAERIX_BENCH_PG names (scripts/bench.sh starts one and fills it with the large sample).
#include <libpq-fe.h>

#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "vcl/SysUtils.h"
#include "vcl/Variant.h"

namespace quaerix::bench {

// The server's connection string; exits the program with a message when it is not set.
inline std::string BenchServer() {
  const char* s = std::getenv("QUAERIX_BENCH_PG");
  if (s == nullptr || *s == '\0') {
    std::cerr << "Set QUAERIX_BENCH_PG to the connection string of a server holding the large "
                 "sample (scripts/bench.sh starts one)\n";
    std::exit(2);
  }
  return s;
}

class TPlainPg {
 public:
  // Connects as the DAO's engine does: UTF-8, ISO dates.
  explicit TPlainPg(const std::string& server) {
    const char* keys[] = {"dbname", "client_encoding", nullptr};
    const char* values[] = {server.c_str(), "UTF8", nullptr};
    conn_ = PQconnectdbParams(keys, values, 1);
    if (PQstatus(conn_) != CONNECTION_OK) {
      const std::string message = PQerrorMessage(conn_);
      PQfinish(conn_);
      throw std::runtime_error("cannot connect: " + message);
    }
    Exec("SET DateStyle = ISO, YMD");
  }
  ~TPlainPg() { PQfinish(conn_); }
  TPlainPg(const TPlainPg&) = delete;
  TPlainPg& operator=(const TPlainPg&) = delete;
  PGconn* Handle() const { return conn_; }

  void Exec(const std::string& sql) const { Check(PQexec(conn_, sql.c_str()), true); }
  void Prepare(const char* name, const std::string& sql) const {
    Check(PQprepare(conn_, name, sql.c_str(), 0, nullptr), true);
  }
  // Runs a prepared statement with text values; the caller clears the result.
  PGresult* Run(const char* name, const std::vector<std::string>& values) const {
    std::vector<const char*> pointers;
    pointers.reserve(values.size());
    for (const std::string& v : values) pointers.push_back(v.c_str());
    return Check(PQexecPrepared(conn_, name, static_cast<int>(pointers.size()), pointers.data(),
                                nullptr, nullptr, 0),
                 false);
  }

 private:
  PGresult* Check(PGresult* r, bool clear) const {
    const ExecStatusType status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      const std::string message = PQresultErrorMessage(r);
      PQclear(r);
      throw std::runtime_error(message);
    }
    if (clear) {
      PQclear(r);
      return nullptr;
    }
    return r;
  }

  PGconn* conn_ = nullptr;
};

// One value of a text result, converted as a program would for its own use: numbers to
// double, timestamps to the date-time number, booleans from 't'/'f', texts as they are.
inline vcl::Variant ConvertDouble(const PGresult* r, int row, int col) {
  if (PQgetisnull(r, row, col)) return vcl::Variant::Null();
  return vcl::Variant(std::strtod(PQgetvalue(r, row, col), nullptr));
}
inline vcl::Variant ConvertText(const PGresult* r, int row, int col) {
  if (PQgetisnull(r, row, col)) return vcl::Variant::Null();
  return vcl::Variant(
      std::string(PQgetvalue(r, row, col), static_cast<std::size_t>(PQgetlength(r, row, col))));
}
inline vcl::Variant ConvertBool(const PGresult* r, int row, int col) {
  if (PQgetisnull(r, row, col)) return vcl::Variant::Null();
  return vcl::Variant(PQgetvalue(r, row, col)[0] == 't');
}
// "YYYY-MM-DD HH:MM:SS[.ffffff]".
inline vcl::Variant ConvertTimestamp(const PGresult* r, int row, int col) {
  if (PQgetisnull(r, row, col)) return vcl::Variant::Null();
  const char* s = PQgetvalue(r, row, col);
  auto num = [&](int at, int n) {
    int v = 0;
    for (int i = 0; i < n; ++i) v = v * 10 + (s[at + i] - '0');
    return v;
  };
  double seconds = num(17, 2);
  if (s[19] == '.') seconds += std::strtod(s + 19, nullptr);
  const double t = vcl::EncodeDate(num(0, 4), num(5, 2), num(8, 2)) +
                   (num(11, 2) * 3600.0 + num(14, 2) * 60.0 + seconds) / 86400.0;
  return vcl::Variant::FromDateTime(t);
}

// The grid benchmarks' name on a server: its parts counted by a plain query.
inline std::string ServerGridBenchmarkName(const std::string& server, const char* side) {
  TPlainPg db(server);
  db.Prepare("count", "SELECT count(*) FROM parts");
  PGresult* r = db.Run("count", {});
  const std::string n = PQntuples(r) == 1 ? PQgetvalue(r, 0, 0) : "?";
  PQclear(r);
  return "PgGridOpen/rows:" + n + "/" + side;
}

}  // namespace quaerix::bench
