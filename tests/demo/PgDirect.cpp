/*
 * Each call opens a connection of its own, runs one statement and copies the values out before the
 * result is freed. Both readers go through Run, which throws with libpq's message when the
 * connection or the statement fails.
 */
#include "PgDirect.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace demo::test {

namespace {

struct TFinish {
  void operator()(PGconn* c) const { PQfinish(c); }
};
struct TClear {
  void operator()(PGresult* r) const { PQclear(r); }
};

std::unique_ptr<PGresult, TClear> Run(const std::string& connection, const std::string& sql) {
  // PQconnectdb hands back an object even when connecting fails, so it is owned before the status
  // check and is also released when that throws.
  std::unique_ptr<PGconn, TFinish> conn(PQconnectdb(connection.c_str()));
  if (PQstatus(conn.get()) != CONNECTION_OK)
    throw std::runtime_error(std::string("cannot connect: ") + PQerrorMessage(conn.get()));
  std::unique_ptr<PGresult, TClear> r(PQexec(conn.get(), sql.c_str()));
  if (PQresultStatus(r.get()) != PGRES_TUPLES_OK)
    throw std::runtime_error(std::string("the query failed: ") + PQresultErrorMessage(r.get()) +
                             "\n" + sql);
  // The connection closes here, but a PGresult stays valid without it until PQclear.
  return r;
}

}  // namespace

std::vector<double> PgNumbers(const std::string& connection, const std::string& sql) {
  const auto r = Run(connection, sql);
  std::vector<double> out;
  for (int i = 0; i < PQntuples(r.get()); ++i)
    if (!PQgetisnull(r.get(), i, 0)) out.push_back(std::strtod(PQgetvalue(r.get(), i, 0), nullptr));
  return out;
}

std::string PgText(const std::string& connection, const std::string& sql) {
  const auto r = Run(connection, sql);
  if (PQntuples(r.get()) == 0 || PQgetisnull(r.get(), 0, 0)) return {};
  return PQgetvalue(r.get(), 0, 0);
}

}  // namespace demo::test
