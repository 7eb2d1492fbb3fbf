// A column's values for a list of suggestions, on a PostgreSQL server: one statement that
// walks the column's (lower(col) COLLATE "C") index from key to key (a recursive query,
// each step the first key of the prefix's range after the one before that the pattern
// matches), evaluated only as far as its LIMIT asks. It runs in a read-only transaction
// of its own with its own statement_timeout, in one round trip, on the session the
// searches use, or beside their open cursors on the second session, so that a list that
// runs out of time ends nothing else.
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

constexpr const char* kQueryCanceled = "57014";
constexpr Oid kTextOid = 25;
constexpr Oid kInt8Oid = 20;

}  // namespace

std::optional<std::vector<std::string>> TPgConnection::ListValues(
    const TValueListRequest& Request) {
  if (!Reading()) EnsureSession();
  // The names as the catalogue spells them: nothing of the request goes into the text
  // unquoted, and a name that is no column of the table lists nothing.
  std::string table, column;
  for (const std::string& t : NamesFor({Request.Table}))
    if (vcl::SameText(t, Request.Table) && IsTable(t)) table = t;
  if (table.empty()) return std::nullopt;
  for (const std::string& c : ColumnsOf(table))
    if (vcl::SameText(c, Request.Column)) column = c;
  if (column.empty()) return std::nullopt;
  const std::vector<std::string> ranged = RangedColumnsFor({table});
  if (std::find(ranged.begin(), ranged.end(), vcl::LowerCase(column)) == ranged.end())
    return std::nullopt;  // no text of the database's collation: no range, no order to walk
  const bool indexed = HasPrefixIndex(table, column);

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
  const std::string count = "SELECT count(*) FROM (SELECT 1 FROM " + t + " LIMIT $1) AS r";
  const std::string pattern = IlikePattern(Request.Pattern, Request.Escape);
  const std::string limit = std::to_string(Request.Limit);
  const std::string small = std::to_string(Request.SmallTableRows + 1);
  const char* values[] = {prefix ? prefix->c_str() : "", pattern.c_str(), limit.c_str()};
  const char* countValues[] = {small.c_str()};
  const int timeoutMs =
      std::max(1, static_cast<int>(Request.TimeLimitSeconds > 0 ? Request.TimeLimitSeconds * 1000
                                                                : settings_.QueryTimeoutS * 1000));
  const std::string timeout = "SET LOCAL statement_timeout = " + std::to_string(timeoutMs);

  // Beside open cursors, on the second session: an error here must not end their
  // transaction.
  PGconn* session = Reading() ? Writer() : Handle();
  if (session == conn_) Flushed();
  if (PQenterPipelineMode(session) != 1) throw db::EDatabaseError(PQerrorMessage(session));
  // Typed, so that a text without a prefix ($1 unused) is no error.
  const Oid types[] = {kTextOid, kTextOid, kInt8Oid};
  const Oid countTypes[] = {kInt8Oid};
  auto send = [session](const char* text, int n, const Oid* paramTypes,
                        const char* const* params) {
    return PQsendQueryParams(session, text, n, paramTypes, params, nullptr, nullptr, 0) == 1;
  };
  const bool sent = send(kBeginRead, 0, nullptr, nullptr) &&
                    send(timeout.c_str(), 0, nullptr, nullptr) &&
                    (indexed || send(count.c_str(), 1, countTypes, countValues)) &&
                    send(sql.c_str(), 3, types, values) && send("COMMIT", 0, nullptr, nullptr) &&
                    PQpipelineSync(session) == 1;
  std::vector<TPgResult> results;
  if (sent) TakePipelineResults(session, results);
  PQexitPipelineMode(session);
  // A failed step left the transaction aborted, its COMMIT skipped.
  if (PQtransactionStatus(session) == PQTRANS_INERROR) PQclear(PQexec(session, "ROLLBACK"));
  const std::size_t answers = indexed ? 3 : 4;  // BEGIN, SET, [count,] the values
  if (!sent || results.size() < answers) throw db::EDatabaseError(PQerrorMessage(session));
  for (std::size_t i = 0; i < answers; ++i) {
    const PGresult* r = results[i].get();
    const ExecStatusType status = PQresultStatus(r);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) continue;
    const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    if (state != nullptr && std::string_view(state) == kQueryCanceled) return std::nullopt;
    ThrowResult(r, session);
  }
  if (!indexed && std::stoll(PQgetvalue(results[2].get(), 0, 0)) > Request.SmallTableRows)
    return std::nullopt;
  const PGresult* rows = results[answers - 1].get();
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(PQntuples(rows)));
  for (int i = 0; i < PQntuples(rows); ++i)
    if (!PQgetisnull(rows, i, 0))
      out.emplace_back(PQgetvalue(rows, i, 0), static_cast<std::size_t>(PQgetlength(rows, i, 0)));
  return out;
}

bool TPgConnection::HasPrefixIndex(const std::string& Table, const std::string& Column) {
  const std::string key = vcl::LowerCase(Table) + '\x1f' + vcl::LowerCase(Column);
  if (prefixIndexVersion_ != schemaVersion_) {
    prefixIndexes_.clear();
    prefixIndexVersion_ = schemaVersion_;
  }
  if (const auto it = prefixIndexes_.find(key); it != prefixIndexes_.end()) return it->second;
  // An index over all rows whose first key is the range's expression on the column (the
  // server writes it back with a cast for a varchar column), in the "C" collation.
  const char* sql =
      "SELECT count(*) FROM pg_catalog.pg_index i WHERE i.indrelid = "
      "pg_catalog.to_regclass(pg_catalog.quote_ident($1)) AND i.indpred IS NULL AND "
      "i.indkey[0] = 0 AND i.indcollation[0] = 'pg_catalog.\"C\"'::regcollation AND "
      "pg_catalog.pg_get_indexdef(i.indexrelid, 1, false) IN ("
      "'lower(' || pg_catalog.quote_ident($2) || ')', "
      "'lower((' || pg_catalog.quote_ident($2) || ')::text)')";
  const char* values[] = {Table.c_str(), Column.c_str()};
  PGconn* session = Reading() ? Writer() : Handle();
  if (session == conn_) Flushed();
  TPgResult r(PQexecParams(session, sql, 2, nullptr, values, nullptr, nullptr, 0));
  if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) ThrowResult(r.get(), session);
  const bool found = PQntuples(r.get()) == 1 && std::string_view(PQgetvalue(r.get(), 0, 0)) != "0";
  prefixIndexes_.emplace(key, found);
  return found;
}

}  // namespace dao::postgres
