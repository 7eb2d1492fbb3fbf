#include "dao/sqlite/SqliteStatement.h"

#include <sqlite3.h>

#include <algorithm>

#include "dao/ColumnTypes.h"
#include "dao/sqlite/SqliteConnection.h"
#include "db/DBError.h"
#include "vcl/EchoText.h"
#include "vcl/SysUtils.h"

namespace dao::sqlite {

namespace {

constexpr vcl::TTextKey kNoStatement = txt::dao::NoStatement;
constexpr vcl::TTextKey kTrailing = txt::dao::TrailingStatement;

}  // namespace

TSqliteStatement::TSqliteStatement(TSqliteConnection& Connection, const jet::TStatement& Parsed)
    : conn_(Connection), parsed_(Parsed), boundTexts_(Parsed.Params.size()) {}

TSqliteStatement::~TSqliteStatement() {
  sqlite3_finalize(plain_);
  sqlite3_finalize(ranged_);
  for (TBlobLook& look : blobLooks_) sqlite3_finalize(look.Probe);
}

void TSqliteStatement::ChooseForm(const std::vector<engine::TRunValue>& Values) {
  const bool ranged = WantsRanged(Values);
  sqlite3_stmt*& form = ranged ? ranged_ : plain_;
  if (form == nullptr) {
    const bool first = plain_ == nullptr && ranged_ == nullptr;
    if (ranged) {
      try {
        form = Compile(parsed_.RangedText);
      } catch (const db::EDatabaseError&) {
        // The plain form serves from now on; its own error, if it has one, is the one to
        // report.
        rangedRefused_ = true;
        ChooseForm(Values);
        return;
      }
    } else {
      form = Compile(parsed_.Text);
    }
    if (first) {
      stmt_ = form;
      ReadColumns();
    }
  }
  if (stmt_ != form && stmt_ != nullptr) sqlite3_reset(stmt_);
  stmt_ = form;
}

sqlite3_stmt* TSqliteStatement::Compile(const std::string& text) {
  sqlite3* db = conn_.Handle();
  const char* tail = nullptr;
  sqlite3_stmt* stmt = nullptr;
  if (const int rc = sqlite3_prepare_v3(db, text.c_str(), static_cast<int>(text.size()),
                                        SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
      rc != SQLITE_OK) {
    // A plain error is the statement's own fault (its syntax, a name the database does not
    // know); a busy, locked or damaged database is not.
    if ((rc & 0xFF) == SQLITE_ERROR) throw db::EStatementError(sqlite3_errmsg(db));
    engine::Fail(db);
  }
  ++prepareCount_;
  if (stmt == nullptr) throw db::EDatabaseError(vcl::Text(kNoStatement));
  // Whatever follows the statement may only be blanks, comments and semicolons.
  const std::string_view rest(tail, static_cast<std::size_t>(text.c_str() + text.size() - tail));
  auto blank = [](char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
  };
  if (std::all_of(rest.begin(), rest.end(), blank)) return stmt;  // most often a line end
  for (const jet::TToken& t : jet::Tokenize(rest)) {
    if (t.Kind == jet::TTokenKind::Space || t.Kind == jet::TTokenKind::Comment ||
        (t.Kind == jet::TTokenKind::Symbol && t.Text == ";"))
      continue;
    sqlite3_finalize(stmt);
    throw db::EStatementError(vcl::FormatMessage(kTrailing, {vcl::EchoText(vcl::Trim(rest))}));
  }
  return stmt;
}

bool TSqliteStatement::WantsRanged(const std::vector<engine::TRunValue>& Values) {
  ranges_.clear();
  if (parsed_.Likes.empty() || rangedRefused_) return false;
  bool any = false;
  for (const jet::TLikeSite& site : parsed_.Likes) {
    std::optional<std::string> pattern;
    if (site.Param == 0) {
      pattern = site.Literal;
    } else if (const auto i = static_cast<std::size_t>(site.Param) - 1;
               i < Values.size() && Values[i].Value != nullptr) {
      pattern = engine::BoundText(*Values[i].Value, Values[i].Type);
    }
    ranges_.push_back(pattern ? jet::PrefixRange(*pattern) : std::nullopt);
    any = any || ranges_.back().has_value();
  }
  return any;
}

void TSqliteStatement::BindRanges() {
  // A column's blob branch may be shut only for a statement that reads (a first step that
  // changed data could not be taken back), outside a transaction of this connection's own
  // (whose writes the data version counts only at the commit).
  const bool mayShut = sqlite3_stmt_readonly(stmt_) != 0 &&
                       sqlite3_get_autocommit(conn_.Handle()) != 0;
  unsigned int version = 0;
  if (mayShut) {
    blobLooks_.resize(parsed_.Likes.size());
    version = conn_.DataVersion();
    for (std::size_t i = 0; i < parsed_.Likes.size(); ++i) {
      const TBlobLook& look = blobLooks_[i];
      if (parsed_.Likes[i].Blobs == 0 || parsed_.Likes[i].BlobProbe.empty() || look.Refused ||
          (look.Looked && look.Version == version))
        continue;
      LookForBlobs(i);
      // A look may be the first to see a change made elsewhere: the looks before it are
      // then of another version, and their branches stay open.
      if (blobLooks_[i].Looked) version = blobLooks_[i].Version;
    }
  }
  blobsShut_ = false;
  shutAt_ = version;
  for (std::size_t i = 0; i < parsed_.Likes.size(); ++i) {
    const jet::TLikeSite& site = parsed_.Likes[i];
    // No prefix: from the empty text up to the first blob, which is every text.
    static const jet::TLikeRange all{std::string(), std::nullopt};
    const jet::TLikeRange& range = i < ranges_.size() && ranges_[i] ? *ranges_[i] : all;
    // The bounds stay in ranges_ until the next run, which binds them again first.
    engine::BindKeptText(stmt_, site.Low, range.Low);
    if (range.High)
      engine::BindKeptText(stmt_, site.High, *range.High);
    else
      engine::BindEmptyBlob(stmt_, site.High);
    sqlite3_bind_int(stmt_, site.Exact, range.Exact ? 1 : 0);
    if (site.Blobs == 0) continue;
    const bool none = mayShut && blobLooks_[i].Looked && blobLooks_[i].None &&
                      blobLooks_[i].Version == version;
    if (none) {
      sqlite3_bind_null(stmt_, site.Blobs);  // the branch reads nothing
      blobsShut_ = true;
    } else {
      engine::BindEmptyBlob(stmt_, site.Blobs);
    }
  }
}

void TSqliteStatement::LookForBlobs(std::size_t Site) {
  TBlobLook& look = blobLooks_[Site];
  look.Looked = false;
  if (look.Probe == nullptr) {
    const std::string& text = parsed_.Likes[Site].BlobProbe;
    if (sqlite3_prepare_v3(conn_.Handle(), text.c_str(), static_cast<int>(text.size()),
                           SQLITE_PREPARE_PERSISTENT, &look.Probe, nullptr) != SQLITE_OK ||
        look.Probe == nullptr) {
      sqlite3_finalize(look.Probe);
      look.Probe = nullptr;
      look.Refused = true;
      return;
    }
  }
  // One row: 1 when the column holds a blob (or may: a temporary table shadows it).
  if (sqlite3_step(look.Probe) == SQLITE_ROW) {
    look.Looked = true;
    look.None = sqlite3_column_int(look.Probe, 0) == 0;
    look.Version = conn_.DataVersion();  // of the transaction the probe read in
  }
  sqlite3_reset(look.Probe);
}

void TSqliteStatement::OpenBlobBranches() {
  for (std::size_t i = 0; i < parsed_.Likes.size(); ++i) {
    if (parsed_.Likes[i].Blobs == 0) continue;
    engine::BindEmptyBlob(stmt_, parsed_.Likes[i].Blobs);
    if (i < blobLooks_.size()) blobLooks_[i].Looked = false;
  }
  blobsShut_ = false;
}

int TSqliteStatement::StepWithBlobsShut() {
  // A step of a run under way reads the transaction the run began in: nothing to check.
  if (sqlite3_stmt_busy(stmt_) != 0) return sqlite3_step(stmt_);
  // The run begins (again: a rewind, a step after the end). Inside a transaction of this
  // connection's own, its uncommitted writes may hold a blob.
  if (sqlite3_get_autocommit(conn_.Handle()) == 0) {
    OpenBlobBranches();
    return sqlite3_step(stmt_);
  }
  const int rc = sqlite3_step(stmt_);
  // The first step began the run's transaction, which has seen any change made elsewhere.
  if ((rc != SQLITE_ROW && rc != SQLITE_DONE) || conn_.DataVersion() == shutAt_) return rc;
  sqlite3_reset(stmt_);
  OpenBlobBranches();
  return sqlite3_step(stmt_);
}

void TSqliteStatement::ReadColumns() {
  columns_.clear();
  const int n = sqlite3_column_count(stmt_);
  columns_.reserve(static_cast<std::size_t>(n));
  conn_.CheckSchema();
  std::string key;  // "database", "table" and "column" of a column's origin, one buffer for all
  for (int i = 0; i < n; ++i) {
    engine::TResultColumn c;
    const char* name = sqlite3_column_name(stmt_, i);
    c.Name = name ? name : "";
    // Two result columns of one name: the later ones get a number, as field names must differ.
    auto clashes = [this](std::string_view candidate) {
      for (const engine::TResultColumn& other : columns_)
        if (other.Name.size() == candidate.size() && vcl::SameText(other.Name, candidate))
          return true;
      return false;
    };
    if (clashes(c.Name)) {
      std::string unique;
      for (int k = 1;; ++k) {
        unique = c.Name + "_" + std::to_string(k);
        if (!clashes(unique)) break;
      }
      c.Name = std::move(unique);
    }
    // A column read straight from a table's column is described by that column, which
    // the connection remembers while the file is unchanged: every new statement text would
    // otherwise map the same declarations and look the same columns up again.
    const char* table = sqlite3_column_table_name(stmt_, i);
    const char* origin = sqlite3_column_origin_name(stmt_, i);
    const char* schema = sqlite3_column_database_name(stmt_, i);
    key.clear();
    if (table != nullptr && origin != nullptr) {
      key.append(schema != nullptr ? schema : "").append(1, '\0').append(table);
      key.append(1, '\0').append(origin);
      if (const engine::TResultColumn* known = conn_.FindOriginColumn(key)) {
        c.DataType = known->DataType;
        c.Size = known->Size;
        c.Declared = known->Declared;
        c.Required = known->Required;
        columns_.push_back(std::move(c));
        continue;
      }
    }
    if (const char* decl = sqlite3_column_decltype(stmt_, i)) {
      const TColumnType t = MapDeclaredType(decl);
      c.DataType = t.DataType;
      c.Size = t.Size;
      c.Declared = t.DataType != db::TFieldType::ftUnknown;
    }
    int notNull = 0;
    if (table != nullptr && origin != nullptr &&
        sqlite3_table_column_metadata(conn_.Handle(), schema, table, origin, nullptr, nullptr,
                                      &notNull, nullptr, nullptr) == SQLITE_OK)
      c.Required = notNull != 0;
    if (!key.empty()) {
      engine::TResultColumn kept;
      kept.DataType = c.DataType;
      kept.Size = c.Size;
      kept.Declared = c.Declared;
      kept.Required = c.Required;
      conn_.KeepOriginColumn(key, kept);
    }
    columns_.push_back(std::move(c));
  }
  row_.clear();
  row_.resize(columns_.size());
}

void TSqliteStatement::ClearBindings() {
  ClearBindingsAllRebound();
  sqlite3_clear_bindings(stmt_);
}

void TSqliteStatement::ClearBindingsAllRebound() {
  sqlite3_reset(stmt_);
  usage_.Start();
  sqlite3_stmt_status(stmt_, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);  // counts from this run
}

void TSqliteStatement::Bind(int Index, const vcl::Variant& Value, db::TFieldType Type) {
  // A text is bound from where the statement keeps it for the parameter (the same place
  // for both forms: a run binds every parameter of its form).
  if (Index >= 1 && static_cast<std::size_t>(Index) <= boundTexts_.size())
    engine::BindValue(stmt_, Index, Value, Type, boundTexts_[static_cast<std::size_t>(Index) - 1]);
  else
    engine::BindValue(stmt_, Index, Value, Type);
}

void TSqliteStatement::Start(bool ForRows) {
  if (stmt_ == ranged_) BindRanges();
  if (ForRows) return;
  while (Step()) {
  }
  rowsAffected_ = sqlite3_changes(conn_.Handle());
  sqlite3_reset(stmt_);
}

bool TSqliteStatement::Step() {
  int rc = 0;
  {
    engine::TStatementWatch::TStep watching(conn_.Watch(), usage_);
    rc = blobsShut_ && stmt_ == ranged_ ? StepWithBlobsShut() : sqlite3_step(stmt_);
  }  // the watch is done with the step before its row is copied
  if (rc == SQLITE_ROW) {
    engine::StoreRow(stmt_, row_);
    return true;
  }
  if (rc == SQLITE_DONE) return false;
  StepFailed(rc, conn_.Watch().StopReason());
}

void TSqliteStatement::StepFailed(int Code, const std::string& StopReason) {
  // Apart from the step, which runs for every row: its error's text is made here.
  const std::string message = (Code & 0xFF) == SQLITE_INTERRUPT && !StopReason.empty()
                                  ? StopReason
                                  : engine::Reason(conn_.Handle());
  sqlite3_reset(stmt_);
  throw db::EDatabaseError(message);
}

void TSqliteStatement::Stop() {
  if (stmt_ != nullptr) sqlite3_reset(stmt_);
}

bool TSqliteStatement::IsNull(int Column) const {
  const auto i = static_cast<std::size_t>(Column);
  return i >= row_.size() || row_[i].Storage == SQLITE_NULL || row_[i].Storage == 0;
}

// Value and Text are in Values.cpp, beside the making of values from a stored row.

db::TFieldType TSqliteStatement::TypeOfValue(int Column) const {
  return engine::TypeOfValue(stmt_, Column);
}

int TSqliteStatement::RepreparedCount() const {
  int n = 0;
  for (sqlite3_stmt* form : {plain_, ranged_})
    if (form != nullptr) n += sqlite3_stmt_status(form, SQLITE_STMTSTATUS_REPREPARE, 0);
  return n;
}

std::int64_t TSqliteStatement::FullScanSteps() const {
  return stmt_ != nullptr ? sqlite3_stmt_status(stmt_, SQLITE_STMTSTATUS_FULLSCAN_STEP, 0) : 0;
}

std::string TSqliteStatement::Plan() {
  const char* text = sqlite3_sql(stmt_);
  engine::TStmt plan(conn_.Handle(), "EXPLAIN QUERY PLAN " + std::string(text ? text : ""));
  std::string out;
  while (plan.Step()) out += plan.Text(3) + "\n";
  return out;
}

}  // namespace dao::sqlite
