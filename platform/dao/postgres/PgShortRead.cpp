// Reads that wait for their answers only until a deadline of their own (a list of
// suggestions while the person types), on the sessions the searches use, and the answers
// they leave behind when the deadline came first.
#include <string_view>

#include "dao/postgres/PgConnection.h"
#include "db/DBError.h"

namespace dao::postgres {

namespace {

constexpr const char* kQueryCanceled = "57014";

bool Failure(const PGresult* r) {
  const ExecStatusType status = PQresultStatus(r);
  return status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK;
}

}  // namespace

bool TPgConnection::TakePipelineResultsBy(PGconn* conn, TClock::time_point deadline,
                                          std::vector<TPgResult>& results) {
  int nulls = 0;
  // One NULL ends each statement's results; two in a row: the session broke off.
  while (nulls < 2) {
    if (!AnswerBy(conn, deadline)) return false;
    PGresult* r = PQgetResult(conn);
    if (r == nullptr) {
      ++nulls;
      continue;
    }
    nulls = 0;
    if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) {
      PQclear(r);
      return true;
    }
    results.emplace_back(r);
  }
  return true;
}

void TPgConnection::TakeLeft(PGconn* conn) {
  std::vector<TPgResult> dropped;
  TakePipelineResults(conn, dropped);
  PQexitPipelineMode(conn);
  Left(conn) = false;
}

bool TPgConnection::TakeLeftBy(PGconn* conn, TClock::time_point deadline) {
  std::vector<TPgResult> dropped;
  if (!TakePipelineResultsBy(conn, deadline, dropped)) return false;
  PQexitPipelineMode(conn);
  Left(conn) = false;
  return true;
}

bool TPgConnection::TakeSettledBy(TClock::time_point deadline) {
  std::vector<TPgResult> answers;
  if (!TakePipelineResultsBy(conn_, deadline, answers)) {
    // Come so far: what is still due is read as ever (TakeSettled), before the next command.
    for (const TPgResult& r : answers)
      if (Failure(r.get())) Failed(r.get());
    return false;
  }
  settling_ = false;
  const bool broken = PQstatus(conn_) == CONNECTION_BAD;
  PQexitPipelineMode(conn_);
  for (const TPgResult& r : answers)
    if (Failure(r.get())) {
      Failed(r.get());
      return false;
    }
  if (broken) Failed(nullptr);
  return !broken;
}

PGconn* TPgConnection::ShortSession(TClock::time_point deadline) {
  PGconn* session = nullptr;
  if (Reading()) {
    // Beside the open cursors: an error here must not end their reading.
    if (writer_ == nullptr || PQstatus(writer_) == CONNECTION_BAD) Writer();
    session = writer_;
  } else {
    if (Lost() || ahead_ != nullptr) return nullptr;
    if (settling_ && !TakeSettledBy(deadline)) return nullptr;
    session = conn_;
  }
  if (Left(session) && !TakeLeftBy(session, deadline)) return nullptr;
  // A transaction the program began itself (by a statement it ran) is its own: a short
  // read would join it, and its settings would hold there until the program ends it.
  // (The read transaction whose end is kept back ends first, in the read's round trip.)
  if (PQtransactionStatus(session) != PQTRANS_IDLE && !(session == conn_ && kept_.Pending))
    return nullptr;
  return session;
}

std::optional<std::vector<TPgResult>> TPgConnection::ShortRoundTrip(
    PGconn* session, const std::vector<TShortStatement>& statements,
    TClock::time_point deadline) {
  if (PQenterPipelineMode(session) != 1) throw db::EDatabaseError(PQerrorMessage(session));
  bool ended = false;  // an end kept back went first
  bool sent = session != conn_ || SendKeptEnd(session, ended);
  for (const TShortStatement& s : statements) {
    std::vector<const char*> values;
    values.reserve(s.Values.size());
    for (const std::string& v : s.Values) values.push_back(v.c_str());
    sent = sent && PQsendQueryParams(session, s.Text.c_str(), static_cast<int>(values.size()),
                                     s.Types.empty() ? nullptr : s.Types.data(), values.data(),
                                     nullptr, nullptr, 0) == 1;
  }
  sent = sent && PQpipelineSync(session) == 1;
  if (sent && session == conn_) Flushed();
  std::vector<TPgResult> results;
  if (sent && !TakePipelineResultsBy(session, deadline, results)) {
    Left(session) = true;
    return std::nullopt;
  }
  PQexitPipelineMode(session);
  const std::size_t first = ended ? 1 : 0;
  if (!sent || results.size() != first + statements.size()) {
    // Not all of it went out, or the session broke off on the way.
    if (session == conn_) {
      lost_ = lost_ || PQstatus(conn_) == CONNECTION_BAD;
      Failed(nullptr);
    }
    throw db::EDatabaseError(PQerrorMessage(session));
  }
  for (const TPgResult& r : results) {
    if (!Failure(r.get())) continue;
    const char* state = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
    if (state != nullptr && std::string_view(state) == kQueryCanceled) return std::nullopt;
    if (session == conn_) Failed(r.get());
    ThrowResult(r.get(), session);
  }
  results.erase(results.begin(), results.begin() + static_cast<std::ptrdiff_t>(first));
  return results;
}

}  // namespace dao::postgres
