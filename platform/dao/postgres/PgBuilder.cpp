// The database builder on a server: one transaction; tables replaced by name; rows sent
// with COPY in text form, which costs one message per many rows instead of a round trip
// per row.
#include <map>

#include "dao/EngineError.h"
#include "dao/postgres/PgConnection.h"
#include "dao/postgres/PgEngine.h"
#include "dao/postgres/PgPrefixRange.h"
#include "dao/postgres/PgValues.h"
#include "vcl/SysUtils.h"

namespace dao::postgres {

namespace {

// Inner quotes are doubled, so a"b becomes "a""b". Quoting also keeps the letter case, which the
// server would fold to small letters in a bare name.
std::string Quoted(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string ServerTypeName(const TBuildColumn& c) {
  using db::TFieldType;
  switch (c.DataType) {
    case TFieldType::ftString:
      return c.Size > 0 ? "varchar(" + std::to_string(c.Size) + ")" : "text";
    case TFieldType::ftMemo:
      return "text";
    case TFieldType::ftSmallint:
      return "smallint";
    case TFieldType::ftLargeint:
      return "bigint";
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
      return "double precision";
    case TFieldType::ftBoolean:
      return "boolean";
    case TFieldType::ftDate:
      return "date";
    case TFieldType::ftTime:
      return "time";
    case TFieldType::ftDateTime:
      return "timestamp without time zone";
    case TFieldType::ftBlob:
      return "bytea";
    default:
      return db::IsIntegerType(c.DataType) ? "integer" : "text";
  }
}

// A threshold, not a limit: Send adds a whole row before it compares, so a chunk can be longer by
// part of a row.
constexpr std::size_t kCopyChunk = 1 << 16;

engine::TConnectSettings Settings(const std::string& name) {
  engine::TConnectSettings s;
  s.DatabaseName = name;
  return s;
}

class TPgBuildTarget;

class TPgRows : public TRowWriter {
 public:
  TPgRows(TPgBuildTarget& target, std::size_t columns, int copy)
      : target_(target),
        copy_(copy),
        values_(columns),
        types_(columns, db::TFieldType::ftUnknown) {}
  void Bind(int index, const vcl::Variant& value, db::TFieldType type) override {
    if (index < 1 || static_cast<std::size_t>(index) > values_.size())
      throw db::EDatabaseError(vcl::FormatMessage(txt::dao::ColumnOutOfRange, {std::to_string(index)}));
    values_[static_cast<std::size_t>(index - 1)] = value;
    types_[static_cast<std::size_t>(index - 1)] = type;
  }
  void Run() override;

 private:
  TPgBuildTarget& target_;
  int copy_;
  std::vector<vcl::Variant> values_;
  std::vector<db::TFieldType> types_;
};

class TPgBuildTarget : public TBuildTarget {
 public:
  explicit TPgBuildTarget(const std::string& name) : conn_(Settings(name)) {
    // Tables are made, and replaced, in the first schema of the search path only: an
    // unqualified DROP would find a table of that name further along the path.
    TPgResult r = conn_.Run("SELECT current_schema()");
    if (PQntuples(r.get()) != 1 || PQgetisnull(r.get(), 0, 0))
      throw db::EDatabaseError(vcl::Text(txt::dao::NoSchema));
    schema_ = Quoted(PQgetvalue(r.get(), 0, 0)) + ".";
    conn_.Run("BEGIN");
  }
  ~TPgBuildTarget() override {
    // Without Commit nothing stays: the session ends with its transaction open.
    if (copying_) PQputCopyEnd(conn_.Handle(), "abandoned");
  }

  void Execute(const std::string& sql) override {
    EndCopy();
    conn_.Run(sql);
  }

  void CreateTable(const std::string& table, const std::vector<TBuildColumn>& columns) override {
    EndCopy();
    std::string sql = "DROP TABLE IF EXISTS " + schema_ + Quoted(table) + "; CREATE TABLE " +
                      schema_ + Quoted(table) + " (";
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const TBuildColumn& c = columns[i];
      if (i > 0) sql += ", ";
      sql += Quoted(c.Name) + " " + ServerTypeName(c);
      if (c.NotNull) sql += " NOT NULL";
    }
    conn_.Run(sql + ")");
    // CreateIndex reads the NoCase flags from here, under the small-letter name, so a table has to
    // be created before its indexes.
    tables_[vcl::LowerCase(table)] = columns;
  }

  void CreateIndex(const std::string& name, const std::string& table,
                   const std::vector<std::string>& columns, bool unique) override {
    EndCopy();
    // A column whose texts compare without regard to case is compared as lower(column):
    // the index is on that.
    const std::vector<TBuildColumn>& known = tables_[vcl::LowerCase(table)];
    std::string sql = std::string(unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") +
                      Quoted(name) + " ON " + schema_ + Quoted(table) + " (";
    bool firstNoCase = false;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      bool noCase = false;
      for (const TBuildColumn& c : known)
        noCase = noCase || (vcl::SameText(c.Name, columns[i]) && c.NoCase);
      if (i == 0) firstNoCase = noCase;
      sql +=
          (i > 0 ? ", " : "") + (noCase ? "lower(" + Quoted(columns[i]) + ")" : Quoted(columns[i]));
    }
    conn_.Run(sql + ")");
    // A search by the first letters of such a column reads a range of its lowered texts in
    // byte order (PgPrefixRange.h): an index of its own, as the one above keeps the
    // database's collation for =, < and BETWEEN. (On SQLite one NOCASE index serves both.)
    if (firstNoCase && !unique)
      conn_.Run("CREATE INDEX " + Quoted(name + "_prefix") + " ON " + schema_ + Quoted(table) +
                " (" + PrefixIndexExpression(Quoted(columns[0])) + ")");
  }

  std::unique_ptr<TRowWriter> Insert(const std::string& table,
                                     const std::vector<std::string>& columns) override {
    EndCopy();
    std::string sql = "COPY " + schema_ + Quoted(table) + " (";
    for (std::size_t i = 0; i < columns.size(); ++i)
      sql += (i > 0 ? ", " : "") + Quoted(columns[i]);
    sql += ") FROM STDIN";
    TPgResult r(PQexec(conn_.Handle(), sql.c_str()));
    if (PQresultStatus(r.get()) != PGRES_COPY_IN) {
      conn_.Failed(r.get());
      ThrowResult(r.get(), conn_.Handle());
    }
    copying_ = true;
    // Counting up makes earlier writers stale: after a second Insert copies_ is 2, and a writer
    // holding 1 is turned away by Send instead of adding its rows to the wrong table.
    return std::make_unique<TPgRows>(*this, columns.size(), ++copies_);
  }

  void Commit() override {
    if (committed_) return;
    // Rows still buffered must be sent and accepted before the COMMIT; a row the server refuses
    // throws here.
    EndCopy();
    conn_.Run("COMMIT");
    committed_ = true;
  }

  void Send(const std::string& line, int copy) {
    if (!copying_ || copy != copies_)
      throw db::EDatabaseError(vcl::Text(txt::dao::RowsTableClosed));
    buffer_ += line;
    if (buffer_.size() >= kCopyChunk) Flush();
  }

 private:
  void Flush() {
    if (buffer_.empty()) return;
    // A result of 1 means only that the data was queued; the server's verdict on the rows comes in
    // EndCopy.
    if (PQputCopyData(conn_.Handle(), buffer_.data(), static_cast<int>(buffer_.size())) != 1)
      ThrowResult(nullptr, conn_.Handle());
    buffer_.clear();
  }

  void EndCopy() {
    if (!copying_) return;
    // Cleared before anything can throw, so that neither the next call nor the destructor tries to
    // end the same COPY again.
    copying_ = false;
    Flush();
    if (PQputCopyEnd(conn_.Handle(), nullptr) != 1) ThrowResult(nullptr, conn_.Handle());
    // The first result tells how the COPY went. The rest are read up to the null pointer, since
    // libpq counts a command as finished only then.
    TPgResult r(PQgetResult(conn_.Handle()));
    while (PGresult* more = PQgetResult(conn_.Handle())) PQclear(more);
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) ThrowResult(r.get(), conn_.Handle());
  }

  TPgConnection conn_;
  std::string schema_;  // quoted, with its point
  bool copying_ = false;
  int copies_ = 0;  // the COPY under way, counted
  bool committed_ = false;
  std::string buffer_;
  std::map<std::string, std::vector<TBuildColumn>> tables_;
};

void TPgRows::Run() {
  // The row is built whole before Send, so an error in converting one value leaves no half line in
  // the buffer. Two values a and b go out as a, a tab, b and a line end.
  std::string line;
  for (std::size_t i = 0; i < values_.size(); ++i) {
    if (i > 0) line += '\t';
    AppendCopyField(line, BindText(values_[i], types_[i], ServerType(types_[i])));
  }
  line += '\n';
  target_.Send(line, copy_);
}

}  // namespace

std::unique_ptr<TBuildTarget> NewBuildTarget(const std::string& name) {
  return std::make_unique<TPgBuildTarget>(name);
}

}  // namespace dao::postgres
