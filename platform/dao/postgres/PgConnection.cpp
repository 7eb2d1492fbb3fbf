#include "dao/postgres/PgConnection.h"

#include <poll.h>

#include <algorithm>

#include "dao/EngineError.h"
#include "dao/postgres/PgDialect.h"
#include "dao/postgres/PgEngine.h"
#include "dao/postgres/PgStatement.h"
#include "vcl/SysUtils.h"

namespace dao::postgres {

namespace {

// The relations a statement can name: tables, views, materialized views, partitioned and
// foreign tables of the schemas of the search path.
constexpr const char* kRelations =
    "c.relkind IN ('r','v','m','p','f') AND n.nspname = ANY (pg_catalog.current_schemas(false))";

std::string FirstLine(std::string_view s) {
  const std::size_t end = s.find('\n');
  return vcl::Trim(s.substr(0, end));
}

// libpq's reason for a failed connection, without the prefix naming the socket or the
// address ("connection to server ... failed: ") and the severity word.
std::string ConnectReason(const char* message) {
  std::string line = FirstLine(message != nullptr ? message : "");
  if (const std::size_t at = line.rfind("failed: "); at != std::string::npos)
    line = line.substr(at + 8);
  for (std::string_view severity : {"FATAL:", "ERROR:"})
    if (line.compare(0, severity.size(), severity) == 0)
      line = vcl::Trim(line.substr(severity.size()));
  if (line.empty()) return vcl::Text(txt::dao::ServerUnreachable);
  // What the system says of a socket or port where nobody listens.
  if (line == "No such file or directory" || line == "Connection refused")
    return vcl::FormatMessage(txt::dao::NoServerRunning, {line});
  return line;
}

// The connection string as it may be shown: where and as whom, never the password.
std::string Shown(PQconninfoOption* options) {
  std::string out;
  for (PQconninfoOption* o = options; o->keyword != nullptr; ++o) {
    if (o->val == nullptr || *o->val == '\0') continue;
    const std::string_view k = o->keyword;
    if (k != "host" && k != "hostaddr" && k != "port" && k != "dbname" && k != "user") continue;
    if (!out.empty()) out += ' ';
    out.append(k).append("=").append(o->val);
  }
  return out;
}

void Quiet(void*, const char*) {}

// The server's statement_timeout, in whole milliseconds (0: none).
std::string StatementTimeout(double seconds) {
  const double ms = seconds > 0 ? seconds * 1000 : 0;
  return "SET statement_timeout = " +
         std::to_string(ms >= 2147483647.0 ? 2147483647LL : static_cast<long long>(ms + 0.5));
}

// One answer of a statement into Kept: the first failure is the one kept and reported, the
// answers after it are dropped. True when nothing more will come (the session broke).
bool TakeAnswer(PGconn* conn, PGresult* r, TPgResult& kept, bool& failed) {
  if (failed) {
    PQclear(r);
  } else {
    const ExecStatusType status = PQresultStatus(r);
    kept.reset(r);
    failed = status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY;
  }
  return failed && PQstatus(conn) == CONNECTION_BAD;
}

}  // namespace

void ThrowResult(const PGresult* result, PGconn* conn, bool statement) {
  std::string message;
  std::string code;
  if (result != nullptr) {
    if (const char* m = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY)) message = m;
    if (const char* c = PQresultErrorField(result, PG_DIAG_SQLSTATE)) code = c;
  }
  if (message.empty()) message = FirstLine(conn != nullptr ? PQerrorMessage(conn) : "");
  if (message.empty()) message = vcl::Text(txt::dao::NoAnswer);
  if (statement) throw EEngineStatementError(message, code);
  throw EEngineError(message, code);
}

std::unique_ptr<engine::TEngineConnection> Connect(const engine::TConnectSettings& settings) {
  return std::make_unique<TPgConnection>(settings);
}

TPgConnection::TPgConnection(const engine::TConnectSettings& settings) : settings_(settings) {
  wait_.SetLimit(settings_.QueryTimeoutS);
  conn_ = Open(false);
}

TPgConnection::~TPgConnection() {
  if (writer_ != nullptr) PQfinish(writer_);
  if (conn_ != nullptr) PQfinish(conn_);
}

PGconn* TPgConnection::Open(bool writer, const TClock::time_point* deadline) {
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(settings_.DatabaseName.c_str(), &error);
  if (options == nullptr) {
    // libpq's reason quotes pieces of the string, which may hold a password.
    PQfreemem(error);
    throw EEngineError(vcl::Text(txt::dao::MalformedConnection), "08000");
  }
  const std::string shown = Shown(options);
  PQconninfoFree(options);

  const std::string timeout = std::to_string(std::max(2, settings_.ConnectTimeoutS));
  std::vector<const char*> keys = {"dbname", "connect_timeout", "application_name",
                                   "client_encoding"};
  std::vector<const char*> values = {settings_.DatabaseName.c_str(), timeout.c_str(), "Quaerix",
                                     "UTF8"};
  if (!settings_.UserName.empty()) {
    keys.push_back("user");
    values.push_back(settings_.UserName.c_str());
  }
  if (!settings_.Password.empty()) {
    keys.push_back("password");
    values.push_back(settings_.Password.c_str());
  }
  keys.push_back(nullptr);
  values.push_back(nullptr);
  PGconn* conn = deadline != nullptr ? PQconnectStartParams(keys.data(), values.data(), 1)
                                      : PQconnectdbParams(keys.data(), values.data(), 1);
  if (conn == nullptr) throw EEngineError(vcl::Text(txt::dao::ConnectOutOfMemory), "53200");
  if (deadline != nullptr && !ConnectedBy(conn, *deadline)) {
    PQfinish(conn);
    return nullptr;
  }
  if (PQstatus(conn) != CONNECTION_OK) {
    const std::string reason = ConnectReason(PQerrorMessage(conn));
    PQfinish(conn);
    throw EEngineError(vcl::FormatMessage(txt::dao::CannotConnect, {shown, reason}), "08001");
  }
  PQsetNoticeProcessor(conn, Quiet, nullptr);
  // Sends never block either: what the socket does not take at once is sent as the answer
  // is waited for (TPgWait).
  PQsetnonblocking(conn, 1);
  // Values travel as ISO text; a lock held by someone else is waited for only so long.
  const std::string setup =
      "SET DateStyle = ISO, YMD; SET IntervalStyle = iso_8601; "
      "SET standard_conforming_strings = on; SET client_min_messages = warning; "
      "SET lock_timeout = " +
      std::to_string(std::max(0, settings_.BusyTimeoutMs)) + "; " +
      StatementTimeout(settings_.QueryTimeoutS) +
      (writer ? std::string()
              : "; SELECT oid FROM pg_catalog.pg_type WHERE typname = 'citext' "
                "ORDER BY oid LIMIT 1");
  TPgResult r;
  if (deadline == nullptr) {
    r = Await(conn, PQsendQuery(conn, setup.c_str()));
  } else if (!AwaitBy(conn, PQsendQuery(conn, setup.c_str()), *deadline, r)) {
    PQfinish(conn);
    return nullptr;
  }
  const ExecStatusType status = PQresultStatus(r.get());
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
    try {
      Throw(r.get(), conn);
    } catch (...) {
      PQfinish(conn);
      throw;
    }
  }
  if (!writer && PQntuples(r.get()) > 0)
    citext_ = static_cast<unsigned int>(std::stoul(PQgetvalue(r.get(), 0, 0)));
  return conn;
}

bool TPgConnection::ConnectedBy(PGconn* conn, TClock::time_point deadline) {
  // As libpq asks: the socket waited for until it can be written first, then as each
  // step of the connection says.
  PostgresPollingStatusType step = PGRES_POLLING_WRITING;
  while (step != PGRES_POLLING_OK && step != PGRES_POLLING_FAILED) {
    const int socket = PQsocket(conn);
    if (socket < 0) return true;  // failed: PQstatus says why
    const TClock::time_point now = TClock::now();
    if (now >= deadline) return false;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
    pollfd watch{socket, static_cast<short>(step == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
    if (poll(&watch, 1, static_cast<int>(left.count())) == 0) continue;  // the deadline, next
    step = PQconnectPoll(conn);
  }
  return true;
}

bool TPgConnection::AwaitBy(PGconn* conn, int sent, TClock::time_point deadline,
                            TPgResult& kept) {
  kept.reset();
  if (sent == 1) {
    bool failed = false;
    for (;;) {
      if (!AnswerBy(conn, deadline)) return false;
      PGresult* r = PQgetResult(conn);
      if (r == nullptr) break;
      if (TakeAnswer(conn, r, kept, failed)) break;
    }
  }
  if (!kept) kept.reset(PQmakeEmptyPGresult(conn, PGRES_FATAL_ERROR));
  return true;
}

const engine::TDialect& TPgConnection::Dialect() const {
  return PgDialect();
}

TPgResult TPgConnection::Check(PGresult* raw) {
  TPgResult r(raw);
  const ExecStatusType status = PQresultStatus(r.get());
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return r;
  Failed(r.get());
  Throw(r.get(), conn_);
}

TPgResult TPgConnection::Await(PGconn* conn, int sent) {
  TPgResult kept;
  if (sent == 1) {
    bool failed = false;
    while (PGresult* r = Next(conn)) {
      if (TakeAnswer(conn, r, kept, failed)) break;
    }
  }
  if (!kept) kept.reset(PQmakeEmptyPGresult(conn, PGRES_FATAL_ERROR));
  return kept;
}

void TPgConnection::Throw(const PGresult* result, PGconn* conn, bool statement) {
  if (wait_.Explains(result, conn)) throw EEngineError(wait_.TakeStopReason(), kStopped);
  ThrowResult(result, conn, statement);
}

TPgResult TPgConnection::Run(const std::string& sql) {
  // Inside the read transaction a new session would not hold the cursors the command is
  // for: there the loss shows as the command's error, and the next statement reconnects.
  if (readers_ == 0) EnsureSession();
  Settle();
  Flushed();
  return Check(Await(conn_, PQsendQuery(conn_, sql.c_str())).release());
}

TPgResult TPgConnection::RunPrepared(const std::string& name) {
  if (readers_ == 0) EnsureSession();
  Settle();
  Flushed();
  return Check(
      Await(conn_, PQsendQueryPrepared(conn_, name.c_str(), 0, nullptr, nullptr, nullptr, 0))
          .release());
}

const char* TPgConnection::ControlName(TControl which) {
  return which == TControl::Begin ? "qx_begin" : "qx_end";
}

const char* TPgConnection::ControlText(TControl which) {
  return which == TControl::Begin ? kBeginRead : "ROLLBACK";
}

bool TPgConnection::SendControl(PGconn* conn, TControl which) const {
  if (ControlPrepared(which))
    return PQsendQueryPrepared(conn, ControlName(which), 0, nullptr, nullptr, nullptr, 0) == 1;
  return PQsendQueryParams(conn, ControlText(which), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
}

void TPgConnection::EnsureSession() {
  if (!Lost()) return;
  TakeAhead();     // a FETCH sent ahead on the lost session fails at once
  wait_.Forget();  // a stop on the old session was reported with its failure
  PGconn* fresh = nullptr;
  try {
    fresh = Open(false);
  } catch (const db::EDatabaseError& e) {
    throw EEngineError(vcl::FormatMessage(txt::dao::ConnectionLost, {e.Message()}), "08006");
  }
  if (writer_ != nullptr) PQfinish(writer_);
  writer_ = nullptr;
  PQfinish(conn_);
  conn_ = fresh;
  connShort_ = {};
  writerShort_ = {};
  lost_ = false;
  settling_ = false;
  timeoutAgain_ = false;  // the new session has it from the start
  kept_ = {};
  controls_[0] = controls_[1] = false;
  readers_ = 0;
  ++readGeneration_;
  ++session_;
  SchemaChanged();
}

void TPgConnection::Failed(const PGresult* result) {
  const char* code = result != nullptr ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  // A connection failure (class 08), or the server shutting down or ending the session
  // (57P01 to 57P03): libpq may not have seen the socket close yet.
  const std::string_view c = code != nullptr ? code : "";
  if (c.substr(0, 2) == "08" || c == "57P01" || c == "57P02" || c == "57P03") lost_ = true;
  if (Lost()) {
    // The read transaction and its cursors went with the session, and so did an end kept
    // back for them.
    readers_ = 0;
    kept_ = {};
    ++readGeneration_;
    SchemaChanged();
    return;
  }
  if (PQtransactionStatus(conn_) == PQTRANS_INERROR) {
    Flushed();
    Await(conn_, PQsendQuery(conn_, "ROLLBACK"));
    readers_ = 0;
    kept_ = {};
    ++readGeneration_;
  }
  // Undefined tables and columns, changed result types: what was read of the schema may
  // be stale.
  if (code == nullptr || std::string_view(code).substr(0, 2) == "42" ||
      std::string_view(code) == "0A000")
    SchemaChanged();
}

void TPgConnection::EndRead(const std::string& closeCursor, bool openFollows) {
  if (readers_ <= 0) return;
  --readers_;
  if (openFollows) {
    if (readers_ == 0) {
      kept_ = {true, {}};  // the ROLLBACK closes the cursor of a CLOSE kept before, too
    } else if (!closeCursor.empty()) {
      if (kept_.Pending) Settle();  // one kept before goes first, on its own
      kept_ = {true, closeCursor};
    }
    return;
  }
  if (readers_ > 0) {
    if (!closeCursor.empty()) RunPrepared(closeCursor);
    return;
  }
  // The ROLLBACK closes the cursor with the transaction (a cursor without HOLD ends with
  // it), so the last one needs no CLOSE of its own, nor a CLOSE kept back another's.
  kept_ = {};
  Settle();
  kept_ = {true, {}};
  SendEndNow();
}

void TPgConnection::SendEndNow() {
  const TKeptEnd end = std::move(kept_);
  kept_ = {};
  // In blocking mode PQpipelineSync flushes: the end is on its way when this returns.
  bool sent = PQenterPipelineMode(conn_) == 1;
  if (sent && end.Close.empty())
    sent = SendControl(conn_, TControl::End);
  else if (sent)
    sent = PQsendQueryPrepared(conn_, end.Close.c_str(), 0, nullptr, nullptr, nullptr, 0) == 1;
  sent = sent && PQpipelineSync(conn_) == 1;
  if (sent) Flushed();
  settling_ = PQpipelineStatus(conn_) != PQ_PIPELINE_OFF;
  if (!sent) {
    // Nothing or only part of it went out: the session broke off.
    if (settling_) {
      TakeSettled();
      PQexitPipelineMode(conn_);
      settling_ = false;
    }
    lost_ = lost_ || PQstatus(conn_) == CONNECTION_BAD;
    Failed(nullptr);
    Throw(nullptr, conn_);
  }
}

bool TPgConnection::SendKeptEnd(PGconn* conn, bool& sent) {
  sent = kept_.Pending;
  if (!sent) return true;
  const TKeptEnd end = std::move(kept_);
  kept_ = {};
  if (end.Close.empty()) return SendControl(conn, TControl::End);
  return PQsendQueryPrepared(conn, end.Close.c_str(), 0, nullptr, nullptr, nullptr, 0) == 1;
}

void TPgConnection::SendDeferredEnd() {
  if (!kept_.Pending) return;
  TakeAhead();
  if (connShort_.Left) TakeLeft(conn_);
  if (settling_) TakeSettledEnd();
  if (kept_.Pending) SendEndNow();
}

template <class TNext>
bool TPgConnection::TakeUntilSync(std::vector<TPgResult>& Results, TNext Next) {
  int nulls = 0;
  while (nulls < 2) {
    PGresult* r = nullptr;
    if (!Next(r)) return false;
    if (r == nullptr) {
      ++nulls;
      continue;
    }
    nulls = 0;
    if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) {
      PQclear(r);
      return true;
    }
    Results.emplace_back(r);
  }
  return true;
}

void TPgConnection::TakePipelineResults(PGconn* Conn, std::vector<TPgResult>& Results) {
  TakeUntilSync(Results, [this, Conn](PGresult*& r) {
    r = Next(Conn);
    return true;
  });
}

bool TPgConnection::TakePipelineResultsBy(PGconn* Conn, TClock::time_point Deadline,
                                          std::vector<TPgResult>& Results) {
  return TakeUntilSync(Results, [Conn, Deadline](PGresult*& r) {
    if (!AnswerBy(Conn, Deadline)) return false;
    r = PQgetResult(Conn);
    return true;
  });
}

TPgResult TPgConnection::TakeSettled() {
  TPgResult failed;
  int nulls = 0;
  // One NULL ends each statement's answers; two in a row: the session broke off.
  while (nulls < 2) {
    PGresult* r = Next(conn_);
    if (r == nullptr) {
      ++nulls;
      continue;
    }
    nulls = 0;
    const ExecStatusType status = PQresultStatus(r);
    if (status == PGRES_PIPELINE_SYNC) {
      PQclear(r);
      settling_ = false;
      return failed;
    }
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && !failed)
      failed.reset(r);
    else
      PQclear(r);
  }
  settling_ = false;
  if (!failed) failed.reset(PQmakeEmptyPGresult(conn_, PGRES_FATAL_ERROR));
  return failed;
}

void TPgConnection::TakeAhead() {
  if (ahead_ == nullptr) return;
  TPgStatement* statement = ahead_;
  ahead_ = nullptr;
  statement->TakeAhead();
}

PGconn* TPgConnection::ForPipeline() {
  TakeAhead();
  if (connShort_.Left) TakeLeft(conn_);
  return conn_;
}

void TPgConnection::Settle() {
  TakeAhead();
  if (connShort_.Left) TakeLeft(conn_);
  if (settling_) TakeSettledEnd();
  if (kept_.Pending) {
    // No open came to take the end kept back along: it goes on its own, before the command.
    SendEndNow();
    TakeSettledEnd();
  }
  if (timeoutAgain_ && readers_ == 0) {
    timeoutAgain_ = false;
    Flushed();
    Check(Await(conn_, PQsendQuery(conn_, StatementTimeout(settings_.QueryTimeoutS).c_str()))
              .release());
  }
}

void TPgConnection::TakeSettledEnd() {
  TPgResult failed = TakeSettled();
  PQexitPipelineMode(conn_);
  if (!failed) return;
  Failed(failed.get());
  Throw(failed.get(), conn_);
}

PGconn* TPgConnection::Writer() {
  if (writer_ != nullptr && PQstatus(writer_) == CONNECTION_BAD) {
    PQfinish(writer_);
    writer_ = nullptr;
    writerShort_ = {};
  }
  if (writer_ == nullptr) writer_ = Open(true);
  if (writerShort_.Left) TakeLeft(writer_);
  return writer_;
}

void TPgConnection::Execute(const std::string& sql) {
  if (!Reading()) EnsureSession();
  PGconn* target = Reading() ? Writer() : Handle();
  if (target == conn_) Flushed();
  TPgResult r = Await(target, PQsendQuery(target, sql.c_str()));
  const ExecStatusType status = PQresultStatus(r.get());
  SchemaChanged();
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    if (target == conn_) Failed(r.get());
    Throw(r.get(), target);
  }
}

void TPgConnection::SetQueryTimeout(double seconds) {
  settings_.QueryTimeoutS = seconds;
  wait_.SetLimit(seconds);
  // Set inside the read transaction, the limit would end with it (its ROLLBACK undoes the
  // session's changes): it holds for the transaction now, and is set again after its end.
  timeoutAgain_ = Reading() || kept_.Pending || settling_;
  Run(StatementTimeout(seconds));
  if (writer_ != nullptr) {
    PGconn* writer = Writer();
    Await(writer, PQsendQuery(writer, StatementTimeout(seconds).c_str()));
  }
}

void TPgConnection::CheckSchema() {
  if (cachedVersion_ == schemaVersion_) return;
  cachedVersion_ = schemaVersion_;
  tablesRead_ = false;
  tables_.clear();
  columns_.clear();
  ranged_.clear();
  notNull_.clear();
}

const char* TPgConnection::TablesQuery() {
  // The first schema of the search path that holds a name decides its spelling.
  static const std::string sql =
      std::string("SELECT c.relname FROM pg_catalog.pg_class c "
                  "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE ") +
      kRelations + " ORDER BY array_position(pg_catalog.current_schemas(false), n.nspname)";
  return sql.c_str();
}

void TPgConnection::AdoptTables(const PGresult* r) {
  CheckSchema();
  tables_.clear();
  for (int i = 0; i < PQntuples(r); ++i) {
    const std::string name = PQgetvalue(r, i, 0);
    tables_.emplace(vcl::LowerCase(name), name);
  }
  tablesRead_ = true;
}

const std::map<std::string, std::string>& TPgConnection::Tables() {
  if (!TablesKnown()) AdoptTables(Run(TablesQuery()).get());
  return tables_;
}

std::vector<std::string> TPgConnection::TableNames() {
  std::vector<std::string> out;
  for (const auto& [key, name] : Tables()) out.push_back(name);
  return out;
}

bool TPgConnection::IsTable(const std::string& name) {
  return Tables().count(vcl::LowerCase(name)) > 0;
}

std::vector<std::string> TPgConnection::ColumnsOf(const std::string& table) {
  const auto& tables = Tables();
  const std::string key = vcl::LowerCase(table);
  if (auto it = columns_.find(key); it != columns_.end()) return it->second;
  const auto t = tables.find(key);
  if (t == tables.end()) return columns_.emplace(key, std::vector<std::string>()).first->second;
  const std::string sql = ColumnsQuery();
  const char* values[] = {t->second.c_str()};
  PGconn* c = Handle();
  Flushed();
  TPgResult r =
      Check(Await(c, PQsendQueryParams(c, sql.c_str(), 1, nullptr, values, nullptr, nullptr, 0))
                .release());
  AdoptColumns(key, r.get());
  return columns_[key];
}

std::string TPgConnection::ColumnsQuery() {
  // Besides the name: whether the column takes the range of a prefix search (a text of
  // the database's own collation, see PgPrefixRange.h).
  return std::string(
             "SELECT a.attname, a.attcollation = 100 AND a.atttypid IN (25, 1043, 1042) "
             "FROM pg_catalog.pg_attribute a WHERE a.attrelid = ("
             "SELECT c.oid FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n "
             "ON n.oid = c.relnamespace WHERE c.relname = $1 AND ") +
         kRelations +
         " ORDER BY array_position(pg_catalog.current_schemas(false), n.nspname) LIMIT 1) "
         "AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum";
}

void TPgConnection::AdoptColumns(const std::string& key, const PGresult* r) {
  CheckSchema();
  std::vector<std::string> out;
  std::vector<std::string>& ranged = ranged_[key];
  ranged.clear();
  for (int i = 0; i < PQntuples(r); ++i) {
    out.emplace_back(PQgetvalue(r, i, 0));
    if (PQgetvalue(r, i, 1)[0] == 't') ranged.push_back(vcl::LowerCase(out.back()));
  }
  columns_[key] = std::move(out);
}

std::vector<std::string> TPgConnection::RangedColumnsFor(const std::vector<std::string>& tables) {
  std::vector<std::string> out;
  // The range's bound is lowered and compared as UTF-8 (PgPrefixRange.h).
  const char* encoding = PQparameterStatus(conn_, "server_encoding");
  if (encoding == nullptr || std::string_view(encoding) != "UTF8") return out;
  for (const std::string& t : tables) {
    ColumnsOf(t);
    const auto it = ranged_.find(vcl::LowerCase(t));
    if (it != ranged_.end()) out.insert(out.end(), it->second.begin(), it->second.end());
  }
  // A name that is another kind of column in one of the tables takes no range.
  for (const std::string& t : tables) {
    const auto ranged = ranged_.find(vcl::LowerCase(t));
    for (const std::string& c : ColumnsOf(t)) {
      const std::string lower = vcl::LowerCase(c);
      if (ranged == ranged_.end() ||
          std::find(ranged->second.begin(), ranged->second.end(), lower) == ranged->second.end())
        out.erase(std::remove(out.begin(), out.end(), lower), out.end());
    }
  }
  return out;
}

std::vector<std::string> TPgConnection::NamesFor(const std::vector<std::string>& tables) {
  std::vector<std::string> out;
  for (const auto& [key, name] : Tables()) out.push_back(name);
  for (const std::string& t : tables) {
    std::vector<std::string> columns = ColumnsOf(t);
    out.insert(out.end(), columns.begin(), columns.end());
  }
  return out;
}

bool TPgConnection::NotNull(unsigned int table, int column) {
  CheckSchema();
  const std::uint64_t key = (std::uint64_t{table} << 16) | static_cast<std::uint16_t>(column);
  if (auto it = notNull_.find(key); it != notNull_.end()) return it->second;
  const std::string oid = std::to_string(table);
  const char* values[] = {oid.c_str()};
  PGconn* c = Handle();
  Flushed();
  TPgResult r = Check(Await(c, PQsendQueryParams(c,
                                                 "SELECT attnum, attnotnull FROM "
                                                 "pg_catalog.pg_attribute "
                                                 "WHERE attrelid = $1 AND attnum > 0",
                                                 1, nullptr, values, nullptr, nullptr, 0))
                          .release());
  for (int i = 0; i < PQntuples(r.get()); ++i) {
    const int attnum = std::stoi(PQgetvalue(r.get(), i, 0));
    const bool notNull = PQgetvalue(r.get(), i, 1)[0] == 't';
    notNull_[(std::uint64_t{table} << 16) | static_cast<std::uint16_t>(attnum)] = notNull;
  }
  notNull_.emplace(key, false);
  return notNull_[key];
}

std::unique_ptr<engine::TEngineStatement> TPgConnection::Prepare(
    const jet::TStatement& parsed, const std::vector<db::TFieldType>& paramTypes) {
  return std::make_unique<TPgStatement>(*this, parsed, paramTypes);
}

}  // namespace dao::postgres
