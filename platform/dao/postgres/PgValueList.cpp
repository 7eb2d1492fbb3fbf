// A column's values for a list of suggestions, on a PostgreSQL server: one statement that
// walks the column's (lower(col) COLLATE "C") index from key to key (a recursive query,
// each step the first key of the prefix's range after the one before that the pattern
// matches), evaluated only as far as its LIMIT asks. It runs as a short read
// (PgShortRead.cpp) on the session the searches use, or beside their open cursors on the
// second session, so that a list that runs out of time ends nothing else: one round trip,
// read only and with its own statement_timeout in the server's transaction of that round
// trip, and the client waits for it no longer than the list's time limit either. What the
// catalogue says of the column is read the same way when it is not known yet.
#include <algorithm>

#include "dao/postgres/PgConnection.h"
#include "dao/postgres/PgPrefixRange.h"
#include "db/DBError.h"
#include "vcl/SysUtils.h"

namespace dao::postgres {

namespace {

std::string QuoteIdent(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

// A Jet pattern with an escape character as an ILIKE pattern escaped with "\".
std::string IlikePattern(const std::string& pattern, char32_t escape) {
  std::string out;
  out.reserve(pattern.size() + 4);
  for (std::size_t pos = 0; pos < pattern.size();) {
    const std::size_t start = pos;
    char32_t c = jet::NextCodePoint(pattern, pos);
    bool literal = false;
    std::size_t from = start;
    if (escape != jet::kNoEscape && c == escape && pos < pattern.size()) {
      from = pos;
      c = jet::NextCodePoint(pattern, pos);
      literal = true;
    }
    if (!literal && c == '*') {
      out += '%';
    } else if (!literal && c == '?') {
      out += '_';
    } else {
      if (c == '\\' || c == '%' || c == '_') out += '\\';
      out.append(pattern, from, pos - from);
    }
  }
  return out;
}

constexpr Oid kTextOid = 25;
constexpr Oid kInt8Oid = 20;

}  // namespace

std::optional<std::vector<std::string>> TPgConnection::ListValues(
    const TValueListRequest& Request) {
  const double limitS =
      Request.TimeLimitSeconds > 0 ? Request.TimeLimitSeconds : settings_.QueryTimeoutS;
  const TClock::time_point deadline =
      TClock::now() +
      std::chrono::duration_cast<TClock::duration>(std::chrono::duration<double>(limitS));
  PGconn* session = ShortSession(deadline);
  if (session == nullptr) return std::nullopt;

  // The names as the catalogue spells them: nothing of the request goes into the text
  // unquoted, and a name that is no column of the table lists nothing.
  if (!TablesKnown()) {
    const auto read = ShortRoundTrip(session, {{TablesQuery(), {}, {}}}, deadline);
    if (!read) return std::nullopt;
    AdoptTables(read->front().get());
  }
  const auto spelled = tables_.find(vcl::LowerCase(Request.Table));
  if (spelled == tables_.end()) return std::nullopt;
  const std::string table = spelled->second;
  const std::string tableKey = spelled->first;
  if (!ColumnsKnown(tableKey)) {
    const auto read = ShortRoundTrip(session, {{ColumnsQuery(), {table}, {}}}, deadline);
    if (!read) return std::nullopt;
    AdoptColumns(tableKey, read->front().get());
  }
  std::string column;
  for (const std::string& c : columns_[tableKey])
    if (vcl::SameText(c, Request.Column)) column = c;
  if (column.empty()) return std::nullopt;
  const std::vector<std::string> ranged = RangedColumnsFor({table});
  if (std::find(ranged.begin(), ranged.end(), vcl::LowerCase(column)) == ranged.end())
    return std::nullopt;  // no text of the database's collation: no range, no order to walk
  const std::string indexKey = PrefixIndexKey(table, column);
  if (prefixIndexes_.count(indexKey) == 0) {
    const auto read = ShortRoundTrip(session, {{PrefixIndexQuery(), {table, column}, {}}},
                                     deadline);
    if (!read) return std::nullopt;
    const PGresult* r = read->front().get();
    prefixIndexes_[indexKey] =
        PQntuples(r) == 1 && std::string_view(PQgetvalue(r, 0, 0)) != "0";
  }
  const bool indexed = prefixIndexes_[indexKey];

  const std::string c = QuoteIdent(column);
  const std::string t = QuoteIdent(table);
  const std::string key = "lower(CAST(" + c + " AS text)) COLLATE \"C\"";
  const std::string like = "CAST(" + c + " AS text) ILIKE $2 ESCAPE '\\'";
  const std::optional<std::string> prefix =
      LikePrefix(LiteralPrefix(Request.Pattern, Request.Escape));
  const std::string range = prefix ? PrefixRangeCondition(c, "$1") + " AND " : std::string();
  std::string sql;
  if (indexed) {
    const std::string step = " FROM " + t + " WHERE " + range + like;
    sql = "WITH RECURSIVE s(k, v) AS ((SELECT " + key + ", " + c + step +
          " ORDER BY 1 LIMIT 1) UNION ALL SELECT n.k, n.v FROM s CROSS JOIN LATERAL (SELECT " +
          key + " AS k, " + c + " AS v" + step + " AND " + key +
          " > s.k ORDER BY 1 LIMIT 1) AS n) SELECT v FROM s LIMIT $3";
  } else {
    // No index walks the keys: a small table is read whole (its rows counted first, up to
    // one more than a small table has), a larger one not at all.
    sql = "SELECT min(" + c + ") FROM " + t + " WHERE " + range + like + " GROUP BY " + key +
          " ORDER BY " + key + " LIMIT $3";
  }
  // The server's own limit is what is left of the list's time, for the statements after
  // this one in the round trip's transaction; it ends with that transaction.
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now());
  const std::string timeoutMs = std::to_string(std::max<long long>(1, left.count()));
  std::vector<TShortStatement> statements;
  statements.push_back({"SELECT pg_catalog.set_config('statement_timeout', $1, true), "
                        "pg_catalog.set_config('transaction_read_only', 'on', true)",
                        {timeoutMs},
                        {kTextOid}});
  if (!indexed)
    statements.push_back({"SELECT count(*) FROM (SELECT 1 FROM " + t + " LIMIT $1) AS r",
                          {std::to_string(Request.SmallTableRows + 1)},
                          {kInt8Oid}});
  // Typed, so that a text without a prefix ($1 unused) is no error.
  statements.push_back({sql,
                        {prefix ? *prefix : std::string(), IlikePattern(Request.Pattern, Request.Escape),
                         std::to_string(Request.Limit)},
                        {kTextOid, kTextOid, kInt8Oid}});
  const auto read = ShortRoundTrip(session, statements, deadline);
  if (!read) return std::nullopt;
  if (!indexed && std::stoll(PQgetvalue((*read)[1].get(), 0, 0)) > Request.SmallTableRows)
    return std::nullopt;
  const PGresult* rows = read->back().get();
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(PQntuples(rows)));
  for (int i = 0; i < PQntuples(rows); ++i)
    if (!PQgetisnull(rows, i, 0))
      out.emplace_back(PQgetvalue(rows, i, 0), static_cast<std::size_t>(PQgetlength(rows, i, 0)));
  return out;
}

std::string TPgConnection::PrefixIndexKey(const std::string& Table, const std::string& Column) {
  if (prefixIndexVersion_ != schemaVersion_) {
    prefixIndexes_.clear();
    prefixIndexVersion_ = schemaVersion_;
  }
  return vcl::LowerCase(Table) + '\x1f' + vcl::LowerCase(Column);
}

const char* TPgConnection::PrefixIndexQuery() {
  // An index over all rows whose first key is the range's expression on the column (the
  // server writes it back with a cast for a varchar column), in the "C" collation.
  return "SELECT count(*) FROM pg_catalog.pg_index i WHERE i.indrelid = "
         "pg_catalog.to_regclass(pg_catalog.quote_ident($1)) AND i.indpred IS NULL AND "
         "i.indkey[0] = 0 AND i.indcollation[0] = 'pg_catalog.\"C\"'::regcollation AND "
         "pg_catalog.pg_get_indexdef(i.indexrelid, 1, false) IN ("
         "'lower(' || pg_catalog.quote_ident($2) || ')', "
         "'lower((' || pg_catalog.quote_ident($2) || ')::text)')";
}

}  // namespace dao::postgres
