// A column's values for a list of suggestions, on a SQLite file: one seek per value on the
// column's index in NOCASE order, each the first row of the range that matches the
// pattern after the value found last, with two statements prepared once per column (the
// first value, and the one after a value) and kept with the connection. The column asked
// for last is kept too, found again without a look-up while the file stays unchanged: a
// person types into one editor, request after request on the same column.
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
  // The texts bound to the indexed statements, bound without a copy: they live as long as
  // the statements, and each is bound again whenever it is given a new value, before the
  // statement steps. next's ?2 to ?5 are bound once a read finds a first value (a read
  // that finds none needs none of them); nextBound says they are. after is next's ?1, the
  // value found last.
  std::string low, high, pattern, escape, after;
  bool nextBound = false;
};

class TValueLists {
 public:
  std::map<std::string, std::unique_ptr<TValueLister>> byColumn;
  // The lister of the last request, and that request's table and column as it wrote them;
  // none after a request that listed nothing for its column.
  TValueLister* last = nullptr;
  std::string lastTable, lastColumn;
  bool lastEscaped = false;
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

// Binds a text that outlives the statement's use of it (a TValueLister's own), uncopied.
void BindKept(sqlite3* db, sqlite3_stmt* stmt, int index, const std::string& text) {
  if (sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()),
                        SQLITE_STATIC) != SQLITE_OK)
    engine::Fail(db);
}

// The escape character as its own text.
std::string EscapeText(char32_t escape) {
  std::string s;
  jet::AppendCodePoint(s, escape);
  return s;
}

}  // namespace

TValueLister* TSqliteConnection::ValueLister(const std::string& Table, const std::string& Column,
                                             bool Escaped, std::uint64_t Version) {
  // The column as the table names it: nothing of the request goes into the text unquoted,
  // and a name that is no column of the table lists nothing.
  std::string column;
  for (const std::string& c : ColumnsOf(Table))
    if (vcl::SameText(c, Column)) column = c;
  if (column.empty()) return nullptr;
  const jet::TColumnTraits traits = ColumnTraits(Table, column);
  if (!traits.Text) return nullptr;
  const bool indexed = traits.NoCaseIndex && traits.TextAffinity;

  const std::string key =
      vcl::LowerCase(Table) + '\x1f' + vcl::LowerCase(column) + (Escaped ? "\x1f\\" : "");
  std::unique_ptr<TValueLister>& lister = valueLists_->byColumn[key];
  if (lister && lister->schemaVersion == Version && lister->indexed == indexed)
    return lister.get();
  lister.reset();
  auto fresh = std::make_unique<TValueLister>();
  fresh->schemaVersion = Version;
  fresh->indexed = indexed;
  const std::string c = QuotedName(column);
  const std::string t = QuotedName(Table);
  const std::string like = c + " LIKE ?3" + (Escaped ? " ESCAPE ?4" : "");
  if (indexed) {
    // ?5: the range holds only texts the pattern matches, which need no LIKE.
    const std::string tail = " " + c + " < ?2 COLLATE NOCASE AND (?5 OR " + like +
                             ") ORDER BY " + c + " COLLATE NOCASE LIMIT 1";
    fresh->first = Compile(db_, "SELECT " + c + " FROM " + t + " WHERE " + c +
                                    " >= ?1 COLLATE NOCASE AND" + tail);
    fresh->next = Compile(db_, "SELECT " + c + " FROM " + t + " WHERE " + c +
                                   " > ?1 COLLATE NOCASE AND" + tail);
  } else {
    fresh->first = Compile(db_, "SELECT min(" + c + ") FROM " + t + " WHERE typeof(" + c +
                                    ") = 'text' AND " + like + " GROUP BY " + c +
                                    " COLLATE NOCASE ORDER BY 1 COLLATE NOCASE LIMIT ?1");
    fresh->count = Compile(db_, "SELECT count(*) FROM (SELECT 1 FROM " + t + " LIMIT ?1)");
  }
  lister = std::move(fresh);
  return lister.get();
}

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
  const bool escaped = Request.Escape != jet::kNoEscape;
  if (!valueLists_) valueLists_.reset(new TValueLists);
  TValueLists& lists = *valueLists_;
  TValueLister* lister = lists.last;
  const std::uint64_t version = SchemaVersion();
  if (!lister || lister->schemaVersion != version || lists.lastEscaped != escaped ||
      lists.lastColumn != Request.Column || lists.lastTable != Request.Table) {
    lists.last = nullptr;
    lister = ValueLister(Request.Table, Request.Column, escaped, version);
    if (!lister) return std::nullopt;
    lists.last = lister;
    lists.lastTable = Request.Table;
    lists.lastColumn = Request.Column;
    lists.lastEscaped = escaped;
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
  std::vector<std::string> values;
  if (!lister->indexed) {
    const std::string escape = escaped ? EscapeText(Request.Escape) : std::string();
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

  // Without an escape the pattern's own range, which stops at its first wildcard as its
  // literal prefix does, and says whether the pattern matches every text of it.
  const std::optional<jet::TLikeRange> range =
      escaped ? jet::PrefixRange(LiteralPrefix(Request.Pattern, Request.Escape))
              : jet::PrefixRange(Request.Pattern);
  const bool exact = !escaped && range && range->Exact;
  // ?2 is the range's end, or an empty blob, which sorts after every text: blobs are never
  // values, and NULLs fail every comparison.
  auto bindRange = [&](sqlite3_stmt* stmt) {
    if (range && range->High)
      BindKept(db_, stmt, 2, lister->high);
    else
      sqlite3_bind_zeroblob(stmt, 2, 0);
    BindKept(db_, stmt, 3, lister->pattern);
    if (escaped) BindKept(db_, stmt, 4, lister->escape);
    sqlite3_bind_int(stmt, 5, exact ? 1 : 0);
  };
  lister->low.assign(range ? range->Low : std::string_view());
  lister->high.assign(range && range->High ? std::string_view(*range->High) : std::string_view());
  lister->pattern.assign(Request.Pattern);
  if (escaped) lister->escape = EscapeText(Request.Escape);
  // next's texts change here too: it is bound again before it steps.
  lister->nextBound = false;
  sqlite3_stmt* stmt = lister->first;
  BindKept(db_, stmt, 1, lister->low);
  bindRange(stmt);
  while (static_cast<int>(values.size()) < Request.Limit) {
    bool found = false;
    {
      TResetAtEnd reset(stmt);
      found = step(stmt);
      if (found) values.push_back(text(stmt));
    }
    if (!found) break;
    stmt = lister->next;
    if (!lister->nextBound) {
      bindRange(stmt);
      lister->nextBound = true;
    }
    lister->after.assign(values.back());
    BindKept(db_, stmt, 1, lister->after);
  }
  if (outOfTime) return std::nullopt;
  return values;
}

}  // namespace dao::sqlite
