#pragma once
// The few places where the DAO stand-in meets SQLite: opening a connection the safe way,
// the Jet functions every connection gets, and values in and out of statements. Only the
// sources of this folder see sqlite3.h; this header names the handles only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dao/DAOOptions.h"
#include "db/FieldTypes.h"
#include "vcl/Variant.h"

struct sqlite3;
struct sqlite3_stmt;

namespace dao::engine {

// Opens an existing database file read-write (never creating one, and refusing the empty
// name and ":memory:", which name no file), checks that it is a database, sets defensive
// mode, trusted_schema=OFF, a busy timeout of BusyTimeoutMs, the journal mode unless it is
// jmKeep, and Jet's LIKE. Fails with EDatabaseError naming the file and carrying SQLite's
// message.
sqlite3* OpenConnection(const std::string& Path, int BusyTimeoutMs,
                        TJournalMode JournalMode = TJournalMode::jmKeep);
// Opens (creating) a file for building a database: no defensive mode, Jet's LIKE.
sqlite3* CreateConnection(const std::string& Path);
void CloseConnection(sqlite3* Db);

class TStatementWatch;
// Replaces like() on the connection with Jet's matcher (two and three arguments). With a
// watch, a long match is held to the limits of the run it belongs to.
void RegisterJetFunctions(sqlite3* Db, TStatementWatch* Watch = nullptr);

// The connection's last error in the terms of the files a person sees where SQLite's own
// words name only a code ("disk I/O error", "attempt to write a readonly database"): a
// database in WAL mode needs a folder it may write and room on the disk for its log
// (-wal) and the log's index (-shm). Otherwise SQLite's message.
std::string Reason(sqlite3* Db);
// Throws EDatabaseError with the connection's last message, after Context when given.
[[noreturn]] void Fail(sqlite3* Db, std::string_view Context = {});
// Runs statements that return nothing (pragmas, transactions, DDL).
void Execute(sqlite3* Db, const std::string& Sql);

// A statement for the connection's own look-ups, finalized with its scope.
class TStmt {
 public:
  TStmt(sqlite3* Db, std::string_view Sql);  // EDatabaseError when it does not compile
  ~TStmt();
  TStmt(const TStmt&) = delete;
  TStmt& operator=(const TStmt&) = delete;
  sqlite3_stmt* Get() const { return stmt_; }
  void BindText(int Index, std::string_view Text);
  bool Step();  // true: a row is there; false: done; errors throw
  std::string Text(int Column) const;

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Binds a value as the column type says: Null -> NULL; Booleans 1/0; dates, times and
// date-times as ISO 8601 text; numbers as numbers (texts converted); texts as UTF-8.
// ftUnknown binds by the value's own type.
void BindValue(sqlite3_stmt* Stmt, int Index, const vcl::Variant& Value, db::TFieldType Type);
// The same, a text bound from Keep, uncopied (BindKeptText): Keep holds it until the
// parameter is bound again.
void BindValue(sqlite3_stmt* Stmt, int Index, const vcl::Variant& Value, db::TFieldType Type,
               std::string& Keep);
// A zero-length blob, which sorts after every text.
void BindEmptyBlob(sqlite3_stmt* Stmt, int Index);
// A text as it is (copied by SQLite).
void BindText(sqlite3_stmt* Stmt, int Index, std::string_view Text);
// Binds the text where it is, uncopied: it must stay there, unchanged, until the parameter
// is bound again or the statement finalized.
void BindKeptText(sqlite3_stmt* Stmt, int Index, std::string_view Text);
// The text that BindValue gives SQLite for the value when it binds a text; none when it
// binds NULL, a number, a Boolean or a blob, or cannot bind the value at all.
std::optional<std::string> BoundText(const vcl::Variant& Value, db::TFieldType Type);
// One column of a fetched row, copied out of SQLite's buffers, which the next step
// overwrites. A text goes into storage kept from row to row, so that once the texts have
// been as long, a row costs no allocation; the value is made only when it is read.
struct TStoredColumn {
  int Storage = 0;  // SQLite's storage class of the value; 0 before any row
  std::int64_t Integer = 0;
  double Real = 0;
  // A text or a blob: in the column itself while it is short (most are: a new statement's
  // rows then need no allocation), else in a buffer that grows to the longest seen and never
  // shrinks, so that a row's copy is a memcpy (a string would first fill what it grows by).
  static constexpr std::size_t kInline = 32;
  char Inline[kInline] = {};
  std::unique_ptr<char[]> Buffer;  // null while the bytes fit in Inline
  std::size_t Capacity = kInline;
  std::size_t Size = 0;

  char* Data() { return Buffer ? Buffer.get() : Inline; }
  std::string_view Bytes() const { return {Buffer ? Buffer.get() : Inline, Size}; }
};
// Copies the statement's current row, one stored column per result column (Row has as
// many as the statement's columns).
void StoreRow(sqlite3_stmt* Stmt, std::vector<TStoredColumn>& Row);
// The field type of the value stored in the current row (for columns with no declared type).
db::TFieldType TypeOfValue(sqlite3_stmt* Stmt, int Column);

}  // namespace dao::engine
