// Opening SQLite connections the way the DAO stand-in needs them.
#include <sqlite3.h>
#include <sys/stat.h>

#include <array>
#include <memory>
#include <new>

#include "dao/JetLike.h"
#include "dao/sqlite/SqliteEngine.h"
#include "dao/sqlite/StatementWatch.h"
#include "db/DBError.h"
#include "vcl/EchoText.h"
#include "vcl/SysUtils.h"

namespace dao::engine {

namespace {

// SQLite here reads "file:" names as URIs, whose options could create the file or open
// another one. A path is a path: such a relative name gets "./" in front.
std::string PlainPath(const std::string& path) {
  if (path.size() >= 5 && vcl::SameText(std::string_view(path).substr(0, 5), "file:"))
    return "./" + path;
  return path;
}

// The value's text as SQLite holds it; valid until the value changes (for the length of
// one call of a function). Copying it would cost an allocation per row of a scan.
std::string_view TextArg(sqlite3_value* v) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_value_bytes(v)))
           : std::string_view();
}

// A long match asks the connection's watch whether the run may go on.
class TWatchGuard final : public jet::TMatchGuard {
 public:
  explicit TWatchGuard(TStatementWatch& watch) : watch_(watch) {}
  bool StopNow() override { return watch_.MustStopWithinCall(); }

 private:
  TStatementWatch& watch_;
};

// The match of one long text, held to the run's limits: an interrupted statement when the
// watch stopped it. Apart from the match of a short text, which runs once per row of a
// scan.
[[gnu::noinline, gnu::cold]] void GuardedMatch(sqlite3_context* ctx,
                                                const jet::TLikePattern& pattern,
                                                std::string_view text) {
  auto* watch = static_cast<TStatementWatch*>(sqlite3_user_data(ctx));
  if (watch == nullptr) {
    sqlite3_result_int(ctx, pattern.Matches(text) ? 1 : 0);
    return;
  }
  TWatchGuard guard(*watch);
  bool stopped = false;
  const bool matched = pattern.Matches(text, guard, stopped);
  if (stopped)
    sqlite3_result_error_code(ctx, SQLITE_INTERRUPT);
  else
    sqlite3_result_int(ctx, matched ? 1 : 0);
}

void MatchInto(sqlite3_context* ctx, const jet::TLikePattern& pattern, std::string_view text) {
  if (pattern.NeedsGuard(text))
    GuardedMatch(ctx, pattern, text);
  else
    sqlite3_result_int(ctx, pattern.Matches(text) ? 1 : 0);
}

void JetLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  // like(pattern, text[, escape]); NULL anywhere gives NULL, as the built-in does.
  for (int i = 0; i < argc; ++i) {
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
      sqlite3_result_null(ctx);
      return;
    }
  }
  char32_t escape = jet::kNoEscape;
  if (argc == 3) {
    const std::string_view e = TextArg(argv[2]);
    std::size_t pos = 0;
    if (!e.empty()) escape = jet::NextCodePoint(e, pos);
    if (e.empty() || pos != e.size()) {
      sqlite3_result_error(ctx, vcl::Text(txt::dao::EscapeOneCharacter).c_str(), -1);
      return;
    }
  }
  // The pattern is read once per statement run, not once per row: SQLite keeps it beside
  // the pattern argument only while that argument cannot change (a literal, or a bound
  // value until the next reset) and drops it after the call otherwise, so a kept pattern
  // is the current one and is not read again. The escape is another argument, which may
  // change from row to row.
  const std::string_view text = TextArg(argv[1]);
  try {
    auto* kept = static_cast<const jet::TLikePattern*>(sqlite3_get_auxdata(ctx, 0));
    if (kept != nullptr && kept->Escape() == escape) {
      MatchInto(ctx, *kept, text);
      return;
    }
    auto fresh = std::make_unique<jet::TLikePattern>(TextArg(argv[0]), escape);
    MatchInto(ctx, *fresh, text);
    // From here SQLite owns it, and may free it at once.
    sqlite3_set_auxdata(ctx, 0, fresh.release(),
                        [](void* p) { delete static_cast<jet::TLikePattern*>(p); });
  } catch (const std::bad_alloc&) {
    sqlite3_result_error_nomem(ctx);
  }
}

void Close(sqlite3* db) {
  if (db != nullptr) sqlite3_close_v2(db);
}

// OpenFailed's code for a name that names no file.
constexpr int kNoFileNamed = -1;

// SQLite's reason may repeat bytes of the file (a broken schema's text): it is echoed as
// outside text, at the length of a reason.
constexpr int kReasonMaxChars = 160;

[[noreturn]] void OpenFailed(sqlite3* db, const std::string& path, int rc) {
  const std::string reason =
      vcl::EchoText(db != nullptr        ? Reason(db)
                    : rc == kNoFileNamed ? vcl::Text(txt::dao::NoFileNamed)
                                         : std::string(sqlite3_errstr(rc)),
                    kReasonMaxChars);
  Close(db);
  throw db::EDatabaseError(vcl::FormatMessage(txt::dao::CannotOpenDatabase, {path, reason}));
}

}  // namespace

void RegisterJetFunctions(sqlite3* db, TStatementWatch* watch) {
  const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  for (int argc : {2, 3}) {
    if (sqlite3_create_function_v2(db, "like", argc, flags, watch, JetLike, nullptr, nullptr,
                                   nullptr) != SQLITE_OK)
      Fail(db);
  }
}

// A connection is only ever used by the thread that opened it (the user-interface thread),
// so it needs none of SQLite's own locking: without it every call on the connection, one
// per column of every row read, saves a mutex lock and unlock.
constexpr int kOneThread = SQLITE_OPEN_NOMUTEX;

// The error of a connection that cannot be opened, already saying so: passed on as it is.
class EOpenFailed : public db::EDatabaseError {
  using db::EDatabaseError::EDatabaseError;
};

// Sets the connection's journal mode; a mode SQLite cannot set (a write-ahead log in a
// folder where the log cannot be made, another connection in the middle of a write) fails
// the connection rather than leaving it in another mode than asked for.
void SetJournalMode(sqlite3* db, const std::string& path, TJournalMode mode) {
  static constexpr std::array<const char*, 5> kModes = {nullptr, "delete", "truncate", "persist",
                                                        "wal"};
  const char* wanted = kModes.at(static_cast<std::size_t>(mode));
  if (wanted == nullptr) return;
  std::string now;
  {
    TStmt pragma(db, std::string("PRAGMA journal_mode=") + wanted);
    if (pragma.Step()) now = vcl::LowerCase(pragma.Text(0));
  }
  if (now != wanted)
    throw EOpenFailed(vcl::FormatMessage(txt::dao::JournalModeStays, {path, now, wanted}));
}

sqlite3* OpenConnection(const std::string& path, int busyTimeoutMs, TJournalMode journalMode) {
  // SQLite makes a new, empty database of its own for these two names (in memory, or in a
  // temporary file); a database component is always meant to open a file of tables.
  if (path.empty() || path == ":memory:") OpenFailed(nullptr, path, kNoFileNamed);
  // SQLite takes an empty file for a new, empty database; here it is a database file that
  // lost its contents, and connecting to it must fail like any other broken file.
  struct stat st {};
  if (stat(PlainPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0)
    OpenFailed(nullptr, path, SQLITE_NOTADB);
  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(PlainPath(path).c_str(), &db, SQLITE_OPEN_READWRITE | kOneThread, nullptr);
  if (rc != SQLITE_OK) OpenFailed(db, path, rc);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  sqlite3_busy_timeout(db, busyTimeoutMs);
  // Reading the schema is what tells a database from any other file, and a locked one
  // from a free one (within the busy timeout).
  const char* check = "PRAGMA trusted_schema=OFF; SELECT count(*) FROM sqlite_schema;";
  if (sqlite3_exec(db, check, nullptr, nullptr, nullptr) != SQLITE_OK)
    OpenFailed(db, path, sqlite3_errcode(db));
  try {
    SetJournalMode(db, path, journalMode);
    RegisterJetFunctions(db);
  } catch (const EOpenFailed&) {
    Close(db);
    throw;
  } catch (const db::EDatabaseError& e) {
    const std::string message = e.Message();
    Close(db);
    throw db::EDatabaseError(vcl::FormatMessage(txt::dao::CannotOpenDatabase, {path, message}));
  }
  return db;
}

sqlite3* CreateConnection(const std::string& path) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(PlainPath(path).c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | kOneThread, nullptr);
  if (rc != SQLITE_OK) OpenFailed(db, path, rc);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  try {
    RegisterJetFunctions(db);
  } catch (...) {
    Close(db);
    throw;
  }
  return db;
}

void CloseConnection(sqlite3* db) {
  Close(db);
}

std::string Reason(sqlite3* db) {
  switch (sqlite3_extended_errcode(db)) {
    case SQLITE_READONLY_DIRECTORY:
      return vcl::Text(txt::dao::WalFolderReadOnly);
    case SQLITE_READONLY_CANTINIT:
    case SQLITE_READONLY_CANTLOCK:
    case SQLITE_READONLY_RECOVERY:
      return vcl::Text(txt::dao::WalNotWritable);
    case SQLITE_IOERR_SHMOPEN:
    case SQLITE_IOERR_SHMSIZE:
    case SQLITE_IOERR_SHMMAP:
      return vcl::Text(txt::dao::WalIndexNotMade);
    case SQLITE_FULL:
      return vcl::Text(txt::dao::DiskFull);
    default:
      return sqlite3_errmsg(db);
  }
}

void Fail(sqlite3* db, std::string_view context) {
  std::string message = db != nullptr ? Reason(db) : vcl::Text(txt::dao::OutOfMemory);
  if (!context.empty()) message = std::string(context) + ": " + message;
  throw db::EDatabaseError(message);
}

void Execute(sqlite3* db, const std::string& sql) {
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) Fail(db);
}

}  // namespace dao::engine

namespace dao::engine {

TStmt::TStmt(sqlite3* db, std::string_view sql) {
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) !=
      SQLITE_OK)
    Fail(db);
}

TStmt::~TStmt() {
  sqlite3_finalize(stmt_);
}

void TStmt::BindText(int index, std::string_view text) {
  if (sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) !=
      SQLITE_OK)
    Fail(sqlite3_db_handle(stmt_));
}

bool TStmt::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  Fail(sqlite3_db_handle(stmt_));
}

std::string TStmt::Text(int column) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  return std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

}  // namespace dao::engine
