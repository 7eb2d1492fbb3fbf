// A column's values for a list of suggestions, on a SQLite file: one seek per value on the
// column's index in NOCASE order, each the first row of the range that matches the
// pattern after the value found last, with two statements prepared once per column (the
// first value, and the one after a value) and kept with the connection.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <map>

#include "dao/LikeRange.h"
#include "dao/sqlite/SqliteConnection.h"
#include "db/DBError.h"
#include "vcl/SysUtils.h"

namespace dao::sqlite {

namespace {

std::string QuotedName(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

void Finalize(sqlite3_stmt*& stmt) {
  sqlite3_finalize(stmt);
  stmt = nullptr;
}

// Resets a statement however the read ends, so that it holds no read transaction.
class TResetAtEnd {
 public:
  explicit TResetAtEnd(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~TResetAtEnd() { sqlite3_reset(stmt_); }
  TResetAtEnd(const TResetAtEnd&) = delete;
  TResetAtEnd& operator=(const TResetAtEnd&) = delete;

 private:
  sqlite3_stmt* stmt_;
};

}  // namespace

// The statements of one column, and the schema they were written for.
struct TValueLister {
  ~TValueLister() {
    Finalize(first);
    Finalize(next);
    Finalize(count);
  }
  std::uint64_t schemaVersion = 0;
  bool indexed = false;
  sqlite3_stmt* first = nullptr;  // indexed: the first value of the range; else all values
  sqlite3_stmt* next = nullptr;   // indexed: the value after ?1
  sqlite3_stmt* count = nullptr;  // not indexed: the rows of the table, up to a bound
};

class TValueLists {
 public:
  std::map<std::string, std::unique_ptr<TValueLister>> byColumn;
};

void TValueListsDeleter::operator()(TValueLists* lists) const {
  delete lists;
}

namespace {

sqlite3_stmt* Compile(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                         &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    engine::Fail(db);
  }
  return stmt;
}

void Bind(sqlite3* db, sqlite3_stmt* stmt, int index, std::string_view text) {
  if (sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()),
                        SQLITE_TRANSIENT) != SQLITE_OK)
    engine::Fail(db);
}

// The escape character as its own text.
std::string EscapeText(char32_t escape) {
  std::string s;
  jet::AppendCodePoint(s, escape);
  return s;
}

}  // namespace

std::optional<std::vector<std::string>> TSqliteConnection::ListValues(
    const TValueListRequest& Request) {
  // The read's own limits, for all its steps together, a lock held by another writer
  // included; the connection's come back after.
  struct TListLimits {
    TSqliteConnection& conn;
    const engine::TRunLimits kept;
    TListLimits(TSqliteConnection& c, double seconds) : conn(c), kept(c.limits_) {
      engine::TRunLimits list = kept;
      list.TimeoutSeconds = seconds > 0 ? seconds : kept.TimeoutSeconds;
      c.watch_->SetLimits(list);
      if (seconds > 0)
        sqlite3_busy_timeout(c.db_, std::min(c.busyTimeoutMs_, static_cast<int>(seconds * 1000)));
    }
    ~TListLimits() {
      conn.watch_->SetLimits(kept);
      sqlite3_busy_timeout(conn.db_, conn.busyTimeoutMs_);
    }
  } limits(*this, Request.TimeLimitSeconds);
  // The watch counts the time within a step; the read's many short steps are counted
  // here, from its start.
  const auto start = std::chrono::steady_clock::now();
  const auto limit = std::chrono::duration<double>(Request.TimeLimitSeconds);
  // The column as the table names it: nothing of the request goes into the text unquoted,
  // and a name that is no column of the table lists nothing.
  std::string column;
  for (const std::string& c : ColumnsOf(Request.Table))
    if (vcl::SameText(c, Request.Column)) column = c;
  if (column.empty()) return std::nullopt;
  const jet::TColumnTraits traits = ColumnTraits(Request.Table, column);
  if (!traits.Text) return std::nullopt;
  const bool indexed = traits.NoCaseIndex && traits.TextAffinity;
  const bool escaped = Request.Escape != jet::kNoEscape;

  if (!valueLists_) valueLists_.reset(new TValueLists);
  const std::string key = vcl::LowerCase(Request.Table) + '\x1f' + vcl::LowerCase(column) +
                          (escaped ? "\x1f\\" : "");
  std::unique_ptr<TValueLister>& lister = valueLists_->byColumn[key];
  const std::uint64_t version = SchemaVersion();
  if (!lister || lister->schemaVersion != version || lister->indexed != indexed) {
    lister.reset();
    auto fresh = std::make_unique<TValueLister>();
    fresh->schemaVersion = version;
    fresh->indexed = indexed;
    const std::string c = QuotedName(column);
    const std::string t = QuotedName(Request.Table);
    const std::string like = " AND " + c + " LIKE ?3" + (escaped ? " ESCAPE ?4" : "");
    if (indexed) {
      // ?2 is the range's end, or an empty blob, which sorts after every text: blobs are
      // never values, and NULLs fail every comparison.
      const std::string tail = " " + c + " < ?2 COLLATE NOCASE" + like + " ORDER BY " + c +
                               " COLLATE NOCASE LIMIT 1";
      fresh->first = Compile(db_, "SELECT " + c + " FROM " + t + " WHERE " + c +
                                      " >= ?1 COLLATE NOCASE AND" + tail);
      fresh->next = Compile(db_, "SELECT " + c + " FROM " + t + " WHERE " + c +
                                     " > ?1 COLLATE NOCASE AND" + tail);
    } else {
      fresh->first = Compile(db_, "SELECT min(" + c + ") FROM " + t + " WHERE typeof(" + c +
                                      ") = 'text'" + like + " GROUP BY " + c +
                                      " COLLATE NOCASE ORDER BY 1 COLLATE NOCASE LIMIT ?1");
      fresh->count = Compile(db_, "SELECT count(*) FROM (SELECT 1 FROM " + t + " LIMIT ?1)");
    }
    lister = std::move(fresh);
  }

  engine::TRunUsage usage;
  usage.Start();
  bool outOfTime = false;
  // One step of the read; false at the end, or when the time ran out.
  auto step = [&](sqlite3_stmt* stmt) {
    if (Request.TimeLimitSeconds > 0 && std::chrono::steady_clock::now() - start >= limit) {
      outOfTime = true;
      return false;
    }
    int rc = 0;
    {
      engine::TStatementWatch::TStep watching(*watch_, usage);
      rc = sqlite3_step(stmt);
    }
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    if ((rc & 0xFF) == SQLITE_INTERRUPT && !watch_->StopReason().empty()) {
      outOfTime = true;
      return false;
    }
    engine::Fail(db_);
  };
  auto text = [](sqlite3_stmt* stmt) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    return std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
  };
  const std::string escape = escaped ? EscapeText(Request.Escape) : std::string();

  std::vector<std::string> values;
  if (!lister->indexed) {
    sqlite3_stmt* count = lister->count;
    {
      TResetAtEnd reset(count);
      sqlite3_bind_int64(count, 1, Request.SmallTableRows + 1);
      if (!step(count) || sqlite3_column_int64(count, 0) > Request.SmallTableRows)
        return std::nullopt;
    }
    sqlite3_stmt* all = lister->first;
    TResetAtEnd reset(all);
    sqlite3_bind_int(all, 1, Request.Limit);
    Bind(db_, all, 3, Request.Pattern);
    if (escaped) Bind(db_, all, 4, escape);
    while (step(all)) values.push_back(text(all));
    if (outOfTime) return std::nullopt;
    return values;
  }

  const std::optional<jet::TLikeRange> range =
      jet::PrefixRange(LiteralPrefix(Request.Pattern, Request.Escape));
  const std::string low = range ? range->Low : std::string();
  const std::optional<std::string> high = range ? range->High : std::nullopt;
  for (sqlite3_stmt* stmt : {lister->first, lister->next}) {
    if (high)
      Bind(db_, stmt, 2, *high);
    else
      sqlite3_bind_zeroblob(stmt, 2, 0);
    Bind(db_, stmt, 3, Request.Pattern);
    if (escaped) Bind(db_, stmt, 4, escape);
  }
  sqlite3_stmt* stmt = lister->first;
  Bind(db_, stmt, 1, low);
  while (static_cast<int>(values.size()) < Request.Limit) {
    bool found = false;
    {
      TResetAtEnd reset(stmt);
      found = step(stmt);
      if (found) values.push_back(text(stmt));
    }
    if (!found) break;
    stmt = lister->next;
    Bind(db_, stmt, 1, values.back());
  }
  if (outOfTime) return std::nullopt;
  return values;
}

}  // namespace dao::sqlite
