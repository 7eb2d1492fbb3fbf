#pragma once
// One session with a PostgreSQL server through libpq, and what its statements share: the
// catalogue's answers, the read-only transaction the open cursors live in, and the
// errors in the form the user sees them.
#include <libpq-fe.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dao/DatabaseEngine.h"
#include "dao/postgres/PgWait.h"

namespace dao::postgres {

class TPgStatement;

struct TResultDeleter {
  void operator()(PGresult* r) const { PQclear(r); }
};
using TPgResult = std::unique_ptr<PGresult, TResultDeleter>;

// The code of an error that says a wait was stopped by Escape or the time limit.
inline constexpr const char* kStopped = "57014";

// The transaction every open result of a session reads in.
inline constexpr const char* kBeginRead = "BEGIN ISOLATION LEVEL READ COMMITTED READ ONLY";

// The statements that begin and end that transaction, prepared once per session under
// these names (the server then parses neither again for every result). The transaction
// only reads, so it ends with a ROLLBACK: that undoes nothing it wrote, but it does undo
// what a search's text did to the session's settings (set_config(..., false) of
// statement_timeout, search_path, DateStyle): every later search runs with the session's
// own settings again, whatever the text of one called.
enum class TControl { Begin, End };

// The server's primary message (one line) and its SQLSTATE; Statement: the server refused
// to prepare a statement (EEngineStatementError), otherwise EEngineError.
[[noreturn]] void ThrowResult(const PGresult* Result, PGconn* Conn, bool Statement = false);

class TPgConnection final : public engine::TEngineConnection {
 public:
  explicit TPgConnection(const engine::TConnectSettings& Settings);
  ~TPgConnection() override;

  const engine::TDialect& Dialect() const override;
  std::vector<std::string> TableNames() override;
  bool IsTable(const std::string& Name) override;
  std::vector<std::string> ColumnsOf(const std::string& Table) override;
  std::uint64_t SchemaVersion() override { return schemaVersion_; }
  std::unique_ptr<engine::TEngineStatement> Prepare(
      const jet::TStatement& Parsed, const std::vector<db::TFieldType>& ParamTypes) override;
  void Execute(const std::string& Sql) override;
  void SetQueryTimeout(double Seconds) override;
  void SendDeferredEnd() override;
  std::int64_t Flushes() const override { return flushes_; }
  // PgValueList.cpp.
  std::optional<std::vector<std::string>> ListValues(const TValueListRequest& Request) override;

  // ---- For the statements ----------------------------------------------------------
  // The session, ready for a command: the results of a close sent without waiting are
  // read first, and an end kept back is sent before (an error among them throws here,
  // after Failed).
  PGconn* Handle() {
    Settle();
    return conn_;
  }
  // Each time the client sends what it wrote to the session (a command run and waited
  // for, a pipeline's sync, a FETCH sent ahead), counted.
  void Flushed() { ++flushes_; }
  // Whether the session itself is gone: the server stopped, restarted or ended it.
  bool Lost() const { return lost_ || PQstatus(conn_) == CONNECTION_BAD; }
  // Before a statement is prepared or run: a lost session is replaced by a new one with
  // the same settings. Session() then moves on: the old session's prepared statements,
  // cursors and read transaction went with it. A server that cannot be reached again
  // gives EEngineError "The connection to the server was lost ..." with the reason.
  void EnsureSession();
  std::uint64_t Session() const { return session_; }
  // Runs a command; an error throws (after Failed).
  TPgResult Run(const std::string& Sql);
  // Every answer on the session's connections is waited for through these, never by
  // libpq's blocking calls (PgWait.h): Escape and the query time limit end the wait.
  // Next: the next result of what was sent (PQgetResult). Await: the results of a command
  // just sent (Sent: what the PQsend... call returned), as PQexec gives them: the first
  // failure, else the last result; a failure to send, or a session that broke off, is a
  // failed result too.
  PGresult* Next(PGconn* Conn) { return wait_.Next(Conn); }
  TPgResult Await(PGconn* Conn, int Sent);
  // The answers of a pipeline sent with its sync, in order, appended to Results up to the
  // sync; the sync's own answer is not kept. A session that broke off first ends the list
  // early (two NULLs in a row).
  void TakePipelineResults(PGconn* Conn, std::vector<TPgResult>& Results);
  // ThrowResult, unless a wait was stopped on the way: then the stop's words, with the
  // code of a cancelled statement (kStopped), which no caller runs again.
  [[noreturn]] void Throw(const PGresult* Result, PGconn* Conn, bool Statement = false);
  // Runs a statement prepared on this session without parameters (a cursor's FETCH or
  // CLOSE); an error throws (after Failed).
  TPgResult RunPrepared(const std::string& Name);
  // The transaction's control statements: whether they are prepared on this session,
  // their names and texts, and sending one in pipeline mode (prepared when it is, as
  // text otherwise).
  bool ControlsPrepared() const { return controls_[0] && controls_[1]; }
  bool ControlPrepared(TControl Which) const { return controls_[static_cast<int>(Which)]; }
  void SetControlPrepared(TControl Which) { controls_[static_cast<int>(Which)] = true; }
  static const char* ControlName(TControl Which);
  static const char* ControlText(TControl Which);
  bool SendControl(PGconn* Conn, TControl Which) const;
  // Checks a result: an error ends an aborted read transaction and throws.
  TPgResult Check(PGresult* Result);
  // After an error: a read transaction the error aborted is rolled back (its cursors are
  // gone: the generation moves on), and a schema the error shows changed is read again.
  void Failed(const PGresult* Result);
  // The read-only transaction the cursors live in is counted: the first reader begins it
  // (in one round trip with its cursor: TPgStatement::OpenReader, then AdoptRead), the
  // last one ends it. The last reader's end (the ROLLBACK, which closes its cursor) goes
  // out at once, in pipeline mode, without waiting for the answer: the server ends the
  // transaction as soon as it reads the ROLLBACK, and the answer is taken before the
  // session's next command (or on the way of the next open's round trip).
  // Another reader's end runs CloseCursor, the name of its cursor's prepared CLOSE.
  // OpenFollows: the end (the ROLLBACK, or that CLOSE while others stay open) is kept back
  // unsent, for the next open to send in its own round trip (SendKeptEnd); any other
  // command on the session sends it first (Settle), as does SendDeferredEnd.
  void EndRead(const std::string& CloseCursor = {}, bool OpenFollows = false);
  // An open in pipeline mode on the session: the end kept back, if any, goes first in
  // the same pipeline (no longer kept then); false when the session would not take it.
  // Sent: whether one went, an answer to read before the open's own.
  bool SendKeptEnd(PGconn* Conn, bool& Sent);
  // The session for a pipeline of its own: a FETCH sent ahead is answered first; the
  // answers of an end sent without waiting, and an end kept back, are the caller's.
  PGconn* ForPipeline();
  // Whether the answers of such an end are still to be read (the session is then still in
  // pipeline mode), and reading them.
  bool Settling() const { return settling_; }
  bool TimeLimitToSetAgain() const { return timeoutAgain_; }
  // The session as it is, for the one who reads those answers itself.
  PGconn* Raw() const { return conn_; }
  void Settle();
  // Reads the answers of an end sent without waiting, leaving the session in pipeline
  // mode; the first one that failed, if any (Failed and the throw are the caller's, after
  // it left pipeline mode).
  TPgResult TakeSettled();
  // A statement sent a FETCH ahead whose answer is unread: it takes the answer before any
  // other command goes out on the session (Handle, Run, Settle).
  void SentAhead(TPgStatement* Statement) { ahead_ = Statement; }
  void TakeAhead();
  bool Reading() const { return readers_ > 0; }
  // A reader's cursor is open (the first one began the transaction with it).
  void AdoptRead() { ++readers_; }
  std::uint64_t ReadGeneration() const { return readGeneration_; }
  // A statement run while cursors are open runs on a second session of the same settings,
  // outside their read-only transaction.
  PGconn* Writer();
  std::string NewName(const char* Prefix) { return Prefix + std::to_string(++names_); }
  void SchemaChanged() { ++schemaVersion_; }
  // The catalogue's spelling of the tables of the search path and the columns of Tables.
  std::vector<std::string> NamesFor(const std::vector<std::string>& Tables);
  // The lower-case names of the columns of Tables whose LIKE takes the range of its
  // pattern's prefix (PgPrefixRange.h): texts of the database's own collation, in a UTF-8
  // database; a name that is another column of one of the tables is left out.
  std::vector<std::string> RangedColumnsFor(const std::vector<std::string>& Tables);
  // Whether column Column of the table with object id Table is NOT NULL.
  bool NotNull(unsigned int Table, int Column);
  unsigned int CitextType() const { return citext_; }

  // ---- Short reads (a list of suggestions, PgShortRead.cpp) --------------------------
  // A read that must never hold the person up waits for its answers only until its own
  // deadline, without the busy state, and gives up then without a word: what it sent is
  // left to be read before the session's next command (with the waits every answer has).
  using TClock = std::chrono::steady_clock;
  struct TShortStatement {
    std::string Text;
    std::vector<std::string> Values;  // its parameters $1, $2, ..., all given as text
    std::vector<Oid> Types;           // their types (0: the server's guess)
    // Prepared on the session the first time (in the same round trip) and kept there, so
    // that the server neither parses nor plans it again for every read.
    bool Keep = false;
  };
  // The session a short read may use by Deadline: the searches' own when no result is
  // open (the answers of its last end read first), the second session beside open
  // cursors; none when it is lost (the next search opens a new one and says why), when
  // what was left on it did not come in time, or in a transaction the program began.
  PGconn* ShortSession(TClock::time_point Deadline);
  // The statements in one pipeline on Session (an end kept back first, on the searches'
  // session), as one transaction of the server's (ended at the pipeline's sync, whatever
  // happens), and their answers, one each, taken by Deadline. None when they came late, or
  // when the server ended one at its own time limit (statement_timeout); another failure
  // throws (after Failed, on the searches' session).
  std::optional<std::vector<TPgResult>> ShortRoundTrip(PGconn* Session,
                                                       const std::vector<TShortStatement>& Statements,
                                                       TClock::time_point Deadline);

 private:
  // What short reads keep of a session: whether answers they left are unread, the
  // statements they prepared there, and the preparations among the unread answers.
  struct TShortState {
    struct TPreparing {
      std::size_t Answer;  // the position of its answer in the round trip's
      std::string Text;
      std::string Name;
    };
    bool Left = false;
    std::map<std::string, std::string> Prepared;  // text -> name
    std::vector<TPreparing> LeftPreparing;
    // The preparations whose answers say they were made, kept.
    void Adopt(const std::vector<TPreparing>& Preparing, const std::vector<TPgResult>& Answers);
  };
  TShortState& Short(const PGconn* Conn) { return Conn == conn_ ? connShort_ : writerShort_; }
  // The answers a short read left on a session, read until its pipeline's sync and
  // dropped (TakeLeftBy: only until Deadline; false when they did not come by then).
  void TakeLeft(PGconn* Conn);
  bool TakeLeftBy(PGconn* Conn, TClock::time_point Deadline);
  // The answers of an end sent without waiting (TakeSettled), only until Deadline: false
  // when they did not all come by then, or one of them failed (Failed has seen it).
  bool TakeSettledBy(TClock::time_point Deadline);
  // Answers up to a pipeline's sync, appended to Results, taken by Deadline (false when
  // they came late); a session that broke off ends them early.
  static bool TakePipelineResultsBy(PGconn* Conn, TClock::time_point Deadline,
                                    std::vector<TPgResult>& Results);
  // The answers up to a pipeline's sync, each statement's ended by a NULL (two in a row: the
  // session broke off). Next(r) gives the next answer, or false when it may be waited for
  // no longer.
  template <class TNext>
  static bool TakeUntilSync(std::vector<TPgResult>& Results, TNext Next);
  // The answers a short read left behind are in: the statements they prepared are known.
  void LeftTaken(PGconn* Conn, const std::vector<TPgResult>& Answers);

  // A new session with the settings. Deadline: connected and set up only until then, its
  // answers waited for as a short read waits (none when they did not come in time).
  PGconn* Open(bool Writer, const TClock::time_point* Deadline = nullptr);
  // The steps of a connection begun with PQconnectStartParams, until it is made or failed
  // (true) or Deadline came (false).
  static bool ConnectedBy(PGconn* Conn, TClock::time_point Deadline);
  // Await, its answers taken only until Deadline (false when they did not all come).
  static bool AwaitBy(PGconn* Conn, int Sent, TClock::time_point Deadline, TPgResult& Result);
  // Reads the answers of an end sent without waiting and leaves pipeline mode; an error
  // among them throws (after Failed).
  void TakeSettledEnd();
  // The end kept back, sent on its own without waiting for its answer.
  void SendEndNow();
  void CheckSchema();
  const std::map<std::string, std::string>& Tables();  // lower-case name -> spelling
  // The catalogue's statements behind Tables, ColumnsOf and HasPrefixIndex, and taking
  // their answers into what is known: a short read runs them itself when it must.
  static const char* TablesQuery();
  void AdoptTables(const PGresult* Result);
  bool TablesKnown() {
    CheckSchema();
    return tablesRead_;
  }
  static std::string ColumnsQuery();  // $1: the table's spelling
  void AdoptColumns(const std::string& Key, const PGresult* Result);
  bool ColumnsKnown(const std::string& Key) const { return columns_.count(Key) > 0; }
  static const char* PrefixIndexQuery();  // $1: the table, $2: the column
  std::string PrefixIndexKey(const std::string& Table, const std::string& Column);

  engine::TConnectSettings settings_;
  TPgWait wait_;
  PGconn* conn_ = nullptr;
  PGconn* writer_ = nullptr;
  TPgStatement* ahead_ = nullptr;  // the statement whose FETCH sent ahead is unread
  unsigned int citext_ = 0;
  int readers_ = 0;
  std::uint64_t readGeneration_ = 0;
  std::uint64_t session_ = 0;
  bool lost_ = false;                  // a failure said the session is ending or gone
  bool settling_ = false;              // the answers of an end sent without waiting are unread
  bool timeoutAgain_ = false;          // the time limit is set again once the transaction ended
  bool controls_[2] = {false, false};  // BEGIN, ROLLBACK prepared on this session
  TShortState connShort_;              // the short reads' state of the session,
  TShortState writerShort_;            // and of the second one
  // The end a reader kept back for the next open: the ROLLBACK (Close empty) or the
  // prepared CLOSE named Close.
  struct TKeptEnd {
    bool Pending = false;
    std::string Close;
  } kept_;
  std::int64_t flushes_ = 0;
  std::uint64_t names_ = 0;
  std::uint64_t schemaVersion_ = 1;
  std::uint64_t cachedVersion_ = 0;
  bool tablesRead_ = false;
  std::map<std::string, std::string> tables_;
  std::map<std::string, std::vector<std::string>> columns_;  // by lower-case table name
  std::map<std::string, std::vector<std::string>> ranged_;   // of those, RangedColumnsFor's
  std::map<std::uint64_t, bool> notNull_;                    // by table << 16 | column
  // The column listed last (PgValueList.cpp), as the request named it, for the schema
  // version it was looked up in: whether it has the index that walks its keys, and the
  // statements that list its values, with the range of a prefix and without (and, on an
  // index, with the range alone), and that count a table's rows up to a small table's size.
  struct TListColumn {
    std::string Table, Column;
    std::uint64_t Version = 0;
    bool Indexed = false;
    std::string Ranged, Unranged, Exact, Count;
  } lastList_;
  // The column of a list's request, looked up (in short reads, where the catalogue's
  // answers are not known yet) unless it is the one listed last; none when it is no text
  // column that lists values, or the catalogue's answers did not come in time.
  const TListColumn* ListColumn(PGconn* Session, const TValueListRequest& Request,
                                TClock::time_point Deadline);
  // Whether a column has the index that walks its keys (PgValueList.cpp), by
  // PrefixIndexKey, for the schema version it was asked in.
  std::map<std::string, bool> prefixIndexes_;
  std::uint64_t prefixIndexVersion_ = 0;
};

}  // namespace dao::postgres
