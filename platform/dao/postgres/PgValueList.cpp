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

#include "dao/EngineError.h"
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

// Whether a Jet pattern is its literal prefix and one "*" after it: its first wildcard
// that is not escaped is a "*" that ends it.
bool PrefixAndStar(const std::string& pattern, char32_t escape) {
  for (std::size_t pos = 0; pos < pattern.size();) {
    char32_t c = jet::NextCodePoint(pattern, pos);
    if (escape != jet::kNoEscape && c == escape && pos < pattern.size()) {
      jet::NextCodePoint(pattern, pos);
      continue;
    }
    if (c == '?') return false;
    if (c == '*') return pos == pattern.size();
  }
  return false;
}

// "cached plan must not change result type".
constexpr const char* kResultTypeChanged = "0A000";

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
  const TListColumn* listed = ListColumn(session, Request, deadline);
  if (listed == nullptr) return std::nullopt;

  const std::string literal = LiteralPrefix(Request.Pattern, Request.Escape);
  const std::optional<std::string> prefix = LikePrefix(literal);
  // A pattern that is its prefix and "*" matches what the range holds, no more and no less
  // (the server's ILIKE compares the lowered text with the lowered pattern, as the range
  // does): its walk needs no ILIKE. Any other pattern is matched on each key too.
  const bool exact =
      listed->Indexed && prefix && *prefix == literal && PrefixAndStar(Request.Pattern, Request.Escape);
  // The server's own limit is what is left of the list's time, for the statements after
  // the first in the round trip's transaction; it ends with that transaction, as does the
  // plan's choice: the walk's one plan, made once for the session's kept statement, is as
  // good for every pattern (its range and ILIKE are bound), and planning it anew for each
  // list would cost more than the walk.
  static const std::string settings =
      "SELECT pg_catalog.set_config('statement_timeout', $1, true), "
      "pg_catalog.set_config('transaction_read_only', 'on', true), "
      "pg_catalog.set_config('plan_cache_mode', 'force_generic_plan', true)";
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now());
  std::vector<TShortStatement> statements;
  statements.reserve(3);
  statements.push_back(
      {settings, {std::to_string(std::max<long long>(1, left.count()))}, {kTextOid}, true});
  if (!listed->Indexed)
    statements.push_back({listed->Count, {std::to_string(Request.SmallTableRows + 1)},
                          {kInt8Oid}, true});
  // Typed, so that a text without a prefix ($1 unused) is no error.
  statements.push_back({exact ? listed->Exact : prefix ? listed->Ranged : listed->Unranged,
                        {prefix ? *prefix : std::string(),
                         IlikePattern(Request.Pattern, Request.Escape),
                         std::to_string(Request.Limit)},
                        {kTextOid, kTextOid, kInt8Oid},
                        true});
  std::optional<std::vector<TPgResult>> read;
  try {
    read = ShortRoundTrip(session, statements, deadline);
  } catch (const EEngineError& e) {
    // The column's type changed under the kept statement, whose result the server then
    // refuses to change: prepared again, once (ShortRoundTrip forgot it).
    if (e.Code() != kResultTypeChanged) throw;
    read = ShortRoundTrip(session, statements, deadline);
  }
  if (!read) return std::nullopt;
  if (!listed->Indexed && std::stoll(PQgetvalue((*read)[1].get(), 0, 0)) > Request.SmallTableRows)
    return std::nullopt;
  const PGresult* rows = read->back().get();
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(PQntuples(rows)));
  for (int i = 0; i < PQntuples(rows); ++i)
    if (!PQgetisnull(rows, i, 0))
      out.emplace_back(PQgetvalue(rows, i, 0), static_cast<std::size_t>(PQgetlength(rows, i, 0)));
  return out;
}

const TPgConnection::TListColumn* TPgConnection::ListColumn(PGconn* session,
                                                            const TValueListRequest& Request,
                                                            TClock::time_point deadline) {
  if (lastList_.Version == schemaVersion_ && lastList_.Table == Request.Table &&
      lastList_.Column == Request.Column)
    return &lastList_;
  // The names as the catalogue spells them: nothing of the request goes into the text
  // unquoted, and a name that is no column of the table lists nothing.
  if (!TablesKnown()) {
    const auto read = ShortRoundTrip(session, {{TablesQuery(), {}, {}}}, deadline);
    if (!read) return nullptr;
    AdoptTables(read->front().get());
  }
  const auto spelled = tables_.find(vcl::LowerCase(Request.Table));
  if (spelled == tables_.end()) return nullptr;
  const std::string table = spelled->second;
  const std::string tableKey = spelled->first;
  if (!ColumnsKnown(tableKey)) {
    const auto read = ShortRoundTrip(session, {{ColumnsQuery(), {table}, {}}}, deadline);
    if (!read) return nullptr;
    AdoptColumns(tableKey, read->front().get());
  }
  std::string column;
  for (const std::string& c : columns_[tableKey])
    if (vcl::SameText(c, Request.Column)) column = c;
  if (column.empty()) return nullptr;
  const std::vector<std::string> ranged = RangedColumnsFor({table});
  if (std::find(ranged.begin(), ranged.end(), vcl::LowerCase(column)) == ranged.end())
    return nullptr;  // no text of the database's collation: no range, no order to walk
  const std::string indexKey = PrefixIndexKey(table, column);
  if (prefixIndexes_.count(indexKey) == 0) {
    const auto read = ShortRoundTrip(session, {{PrefixIndexQuery(), {table, column}, {}}},
                                     deadline);
    if (!read) return nullptr;
    const PGresult* r = read->front().get();
    prefixIndexes_[indexKey] =
        PQntuples(r) == 1 && std::string_view(PQgetvalue(r, 0, 0)) != "0";
  }
  TListColumn& listed = lastList_;
  listed.Table = Request.Table;
  listed.Column = Request.Column;
  listed.Version = schemaVersion_;
  listed.Indexed = prefixIndexes_[indexKey];

  const std::string c = QuoteIdent(column);
  const std::string t = QuoteIdent(table);
  const std::string key = PrefixRangeKey(c);
  // The ILIKE's operand written so that no index serves it and the planner has no
  // statistics for it: the walk reads the key's B-tree, never a trigram index the pattern
  // would draw the planner to.
  const std::string like = "(CAST(" + c + " AS text) || '') ILIKE $2 ESCAPE '\\'";
  listed.Exact.clear();
  for (const int form : {0, 1, 2}) {  // the range and the ILIKE, the ILIKE alone, the range alone
    const bool prefix = form != 1;
    std::string& sql = form == 0 ? listed.Ranged : form == 1 ? listed.Unranged : listed.Exact;
    if (form == 2 && !listed.Indexed) continue;
    if (listed.Indexed) {
      // Each step the first key after the last one that the pattern matches, below the
      // range's upper bound, which is worked out once (in the first step) and carried on.
      const std::string step = "SELECT " + key + " AS k, " + c + " AS v FROM " + t +
                               " WHERE " + (form == 2 ? std::string() : like + " AND ") + key;
      const std::string first =
          prefix ? "SELECT f.k, f.v, b.hi FROM (SELECT " + PrefixLowBound("$1") + " AS lo, " +
                       PrefixHighBound("$1") + " AS hi) AS b CROSS JOIN LATERAL (" + step +
                       " >= b.lo AND " + key + " < b.hi ORDER BY 1 LIMIT 1) AS f"
                 : "SELECT f.k, f.v, NULL::text FROM (" + step +
                       " IS NOT NULL ORDER BY 1 LIMIT 1) AS f";
      const std::string below = prefix ? " AND " + key + " < s.hi" : std::string();
      sql = "WITH RECURSIVE s(k, v, hi) AS ((" + first +
            ") UNION ALL SELECT n.k, n.v, s.hi FROM s CROSS JOIN LATERAL (" + step + " > s.k" +
            below + " ORDER BY 1 LIMIT 1) AS n) SELECT v FROM s LIMIT $3";
    } else {
      // No index walks the keys: a small table is read whole (its rows counted first, up
      // to one more than a small table has), a larger one not at all.
      const std::string range = prefix ? PrefixRangeCondition(c, "$1") + " AND " : std::string();
      sql = "SELECT min(" + c + ") FROM " + t + " WHERE " + range + like + " GROUP BY " + key +
            " ORDER BY " + key + " LIMIT $3";
    }
  }
  listed.Count = "SELECT count(*) FROM (SELECT 1 FROM " + t + " LIMIT $1) AS r";
  return &listed;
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
