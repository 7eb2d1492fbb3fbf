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

void TPgConnection::TShortState::Adopt(const std::vector<TPreparing>& preparing,
                                       const std::vector<TPgResult>& answers) {
  for (const TPreparing& p : preparing)
    if (p.Answer < answers.size() && PQresultStatus(answers[p.Answer].get()) == PGRES_COMMAND_OK)
      Prepared[p.Text] = p.Name;
}

void TPgConnection::LeftTaken(PGconn* conn, const std::vector<TPgResult>& answers) {
  PQexitPipelineMode(conn);
  TShortState& state = Short(conn);
  state.Adopt(state.LeftPreparing, answers);
  state.LeftPreparing.clear();
  state.Left = false;
}

void TPgConnection::TakeLeft(PGconn* conn) {
  std::vector<TPgResult> dropped;
  TakePipelineResults(conn, dropped);
  LeftTaken(conn, dropped);
}

bool TPgConnection::TakeLeftBy(PGconn* conn, TClock::time_point deadline) {
  std::vector<TPgResult> dropped;
  if (!TakePipelineResultsBy(conn, deadline, dropped)) return false;
  LeftTaken(conn, dropped);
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
    // Beside the open cursors: an error here must not end their reading. The second
    // session, when it is not there, is made only as far as the deadline lets it.
    if (writer_ != nullptr && PQstatus(writer_) == CONNECTION_BAD) {
      PQfinish(writer_);
      writer_ = nullptr;
      writerShort_ = {};
    }
    if (writer_ == nullptr) writer_ = Open(true, &deadline);
    if (writer_ == nullptr) return nullptr;
    session = writer_;
  } else {
    if (Lost() || ahead_ != nullptr) return nullptr;
    if (settling_ && !TakeSettledBy(deadline)) return nullptr;
    session = conn_;
  }
  if (Short(session).Left && !TakeLeftBy(session, deadline)) return nullptr;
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
  TShortState& state = Short(session);
  std::vector<TShortState::TPreparing> preparing;
  std::vector<std::size_t> answers;  // the position of each statement's answer
  std::size_t position = ended ? 1 : 0;
  for (const TShortStatement& s : statements) {
    std::vector<const char*> values;
    values.reserve(s.Values.size());
    for (const std::string& v : s.Values) values.push_back(v.c_str());
    const int n = static_cast<int>(values.size());
    const Oid* types = s.Types.empty() ? nullptr : s.Types.data();
    if (!s.Keep) {
      sent = sent && PQsendQueryParams(session, s.Text.c_str(), n, types, values.data(), nullptr,
                                       nullptr, 0) == 1;
    } else {
      const auto known = state.Prepared.find(s.Text);
      std::string name = known != state.Prepared.end() ? known->second : std::string();
      if (name.empty()) {
        name = NewName("qx_l");
        sent = sent && PQsendPrepare(session, name.c_str(), s.Text.c_str(), n, types) == 1;
        preparing.push_back({position++, s.Text, name});
      }
      sent = sent &&
             PQsendQueryPrepared(session, name.c_str(), n, values.data(), nullptr, nullptr, 0) == 1;
    }
    answers.push_back(position++);
  }
  sent = sent && PQpipelineSync(session) == 1;
  if (sent && session == conn_) Flushed();
  std::vector<TPgResult> results;
  if (sent && !TakePipelineResultsBy(session, deadline, results)) {
    state.Left = true;
    state.LeftPreparing = std::move(preparing);
    return std::nullopt;
  }
  PQexitPipelineMode(session);
  state.Adopt(preparing, results);
  if (!sent || results.size() != position) {
    // Not all of it went out, or the session broke off on the way.
    if (session == conn_) {
      lost_ = lost_ || PQstatus(conn_) == CONNECTION_BAD;
      Failed(nullptr);
    }
    throw db::EDatabaseError(PQerrorMessage(session));
  }
  for (const TPgResult& r : results) {
    if (!Failure(r.get())) continue;
    const char* code = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
    if (code != nullptr && std::string_view(code) == kQueryCanceled) return std::nullopt;
    // A kept statement that failed otherwise is prepared again next time (the schema
    // under it may have changed the type of its result).
    for (const TShortStatement& s : statements)
      if (s.Keep) state.Prepared.erase(s.Text);
    if (session == conn_) Failed(r.get());
    ThrowResult(r.get(), session);
  }
  std::vector<TPgResult> out;
  out.reserve(answers.size());
  for (const std::size_t a : answers) out.push_back(std::move(results[a]));
  return out;
}

}  // namespace dao::postgres
