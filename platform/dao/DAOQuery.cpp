#include "dao/DAOQuery.h"

#include <sqlite3.h>

#include <map>

#include "dao/ColumnTypes.h"
#include "dao/DAODatabase.h"
#include "dao/Engine.h"
#include "dao/LikeRange.h"
#include "db/DBError.h"
#include "db/FieldDefs.h"
#include "vcl/EchoText.h"
#include "vcl/TypInfo.h"

namespace dao {

namespace {

constexpr std::string_view kNoDatabase = "Database property of '%s' is not set";
constexpr std::string_view kNoStatement = "The query has no statement";
constexpr std::string_view kTrailing = "Only one statement is allowed in a query: '%s' follows it";
constexpr std::string_view kNoRows = "The statement returns no rows; run it with ExecSQL";

// The database as the parameter discovery asks about it; the database keeps the answers
// while the file is unchanged.
class TSchemaOf : public jet::TSchema {
 public:
  explicit TSchemaOf(const TDAODatabase& db) : db_(db) {}
  bool IsTable(std::string_view name) const override { return db_.IsTable(std::string(name)); }
  std::vector<std::string> ColumnsOf(std::string_view table) const override {
    return db_.ColumnsOf(std::string(table));
  }
  jet::TColumnTraits ColumnTraits(std::string_view table, std::string_view column) const override {
    return db_.ColumnTraits(std::string(table), std::string(column));
  }

 private:
  const TDAODatabase& db_;
};

vcl::TPropInfo SetProp(std::string name, const std::vector<std::string>& names,
                       std::function<std::uint64_t(const TDAOQuery&)> get,
                       std::function<void(TDAOQuery&, std::uint64_t)> set) {
  vcl::TPropInfo p;
  p.Name = std::move(name);
  p.Kind = vcl::TTypeKind::tkSet;
  p.EnumNames = names;
  p.GetOrd = [get](const vcl::TObject& o) {
    return static_cast<std::int64_t>(get(static_cast<const TDAOQuery&>(o)));
  };
  p.SetOrd = [set](vcl::TObject& o, std::int64_t v) {
    set(static_cast<TDAOQuery&>(o), static_cast<std::uint64_t>(v));
  };
  return p;
}

}  // namespace

const vcl::TClassInfo& TDAOQuery::StaticClass() {
  using C = TDAOQuery;
  namespace prop = vcl::prop;
  static const vcl::TClassInfo info(
      "TDAOQuery", &db::TDataSet::StaticClass(),
      {prop::Object<C, TDAODatabase>("Database", &C::Database, &C::SetDatabase),
       prop::Boolean<C>("ParamCheck", &C::ParamCheck, &C::SetParamCheck),
       SetProp(
           "ExecOptions", ExecOptionNames(), [](const C& q) { return q.ExecOptions().Bits(); },
           [](C& q, std::uint64_t v) { q.SetExecOptions(TDAOExecOptions::FromBits(v)); }),
       SetProp(
           "DataSetOptions", DataSetOptionNames(),
           [](const C& q) { return q.DataSetOptions().Bits(); },
           [](C& q, std::uint64_t v) { q.SetDataSetOptions(TDAODataSetOptions::FromBits(v)); })});
  return info;
}

TDAOQuery::TDAOQuery(vcl::TComponent* AOwner) : db::TDataSet(AOwner) {
  sql_.OnChange = [this](vcl::TObject*) { SQLChanged(); };
}

TDAOQuery::~TDAOQuery() {
  try {
    Close();
  } catch (...) {
    // A failing close handler cannot stop the query from going.
  }
  ReleaseStatement();
  if (database_ != nullptr) {
    database_->DetachQuery(this);
    RemoveFreeNotification(database_);
  }
}

void TDAOQuery::SetDatabase(TDAODatabase* Value) {
  if (Value == database_) return;
  Close();
  ReleaseStatement();
  parsed_.reset();
  if (database_ != nullptr) {
    database_->DetachQuery(this);
    RemoveFreeNotification(database_);
  }
  database_ = Value;
  if (database_ != nullptr) {
    database_->AttachQuery(this);
    FreeNotification(database_);
  }
  paramsStale_ = paramCheck_;
}

void TDAOQuery::SetParamCheck(bool Value) {
  paramCheck_ = Value;
  if (!paramCheck_) paramsStale_ = false;
}

void TDAOQuery::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
  db::TDataSet::Notification(AComponent, Operation);
  if (Operation == vcl::TOperation::opRemove && AComponent == database_) database_ = nullptr;
}

void TDAOQuery::DatabaseClosing() {
  Close();
  ReleaseStatement();
}

void TDAOQuery::DatabaseGone() {
  DatabaseClosing();
  if (database_ != nullptr) RemoveFreeNotification(database_);
  database_ = nullptr;
}

void TDAOQuery::SQLChanged() {
  Close();
  const std::string text = sql_.Text();
  if (text != sourceText_) {
    ReleaseStatement();
    parsed_.reset();
    sourceText_ = text;
    if (paramCheck_) {
      paramsStale_ = true;
      if (database_ != nullptr && database_->Connected()) LearnParams();
    }
  }
  DataEvent(db::TDataEvent::deDataSetChanged);
}

db::TParams& TDAOQuery::Params() {
  if (paramsStale_ && database_ != nullptr) LearnParams();
  return params_;
}

std::string TDAOQuery::EngineSQL() {
  EnsureParsed();
  return parsed_->Text;
}

void TDAOQuery::CheckFile() {
  // A run of a statement answers from the file that is there, or not at all; a statement
  // kept from before belongs to the connection that the check closes.
  if (database_ != nullptr) database_->CheckFileUnchanged();
}

sqlite3* TDAOQuery::Connection() {
  if (database_ == nullptr) throw db::EDatabaseError(vcl::FormatMessage(kNoDatabase, {Name()}));
  if (!database_->Connected()) database_->SetConnected(true);
  return database_->Handle();
}

void TDAOQuery::EnsureParsed() {
  if (parsed_) return;
  Connection();
  TSchemaOf schema(*database_);
  if (const engine::TEngineConnection* server = database_->Server())
    parsed_ = jet::ParseStatement(sourceText_, schema, server->Dialect());
  else
    parsed_ = jet::ParseStatement(sourceText_, schema);
}

bool TDAOQuery::OnServer() const {
  return database_ != nullptr && database_->Server() != nullptr;
}

void TDAOQuery::CompileOnServer() {
  if (server_ != nullptr) return;
  // One statement per text, checked before the server sees it, with the message the
  // SQLite engine gives.
  if (parsed_->HasTrailingStatement) {
    const std::vector<jet::TToken> tokens = jet::Tokenize(sourceText_);
    std::size_t i = 0;
    while (i < tokens.size() &&
           !(tokens[i].Kind == jet::TTokenKind::Symbol && tokens[i].Text == ";"))
      ++i;
    while (i < tokens.size() &&
           (tokens[i].Kind == jet::TTokenKind::Space ||
            tokens[i].Kind == jet::TTokenKind::Comment ||
            (tokens[i].Kind == jet::TTokenKind::Symbol && tokens[i].Text == ";")))
      ++i;
    const std::size_t at =
        i < tokens.size() ? static_cast<std::size_t>(tokens[i].Text.data() - sourceText_.data())
                          : sourceText_.size();
    throw db::EStatementError(
        vcl::FormatMessage(kTrailing, {vcl::EchoText(vcl::Trim(sourceText_.substr(at)))}));
  }
  std::vector<db::TFieldType> types;
  for (const std::string& name : parsed_->Params) {
    const db::TParam* p = params_.FindParam(name);
    types.push_back(p != nullptr ? p->DataType() : db::TFieldType::ftUnknown);
  }
  server_ = database_->Server()->Prepare(*parsed_, types);
  ++prepareCount_;
  ReadServerColumns();
}

void TDAOQuery::ReadServerColumns() {
  columns_.clear();
  for (const engine::TResultColumn& r : server_->Columns())
    columns_.push_back({r.Name, r.DataType, r.Size, r.Required, r.Declared});
}

void TDAOQuery::BindServerParams() {
  server_->ClearBindings();
  pendingRow_ = false;
  done_ = false;
  for (std::size_t i = 0; i < parsed_->Params.size(); ++i) {
    const db::TParam* p = params_.FindParam(parsed_->Params[i]);
    if (p == nullptr) continue;  // stays NULL
    try {
      server_->Bind(static_cast<int>(i) + 1, p->Value(), p->DataType());
    } catch (db::EValueError& e) {
      e.SetParamName(p->Name());
      throw;
    }
  }
}

void TDAOQuery::LearnParams() {
  EnsureParsed();
  params_.Rebuild(parsed_->Params);
  paramsStale_ = false;
}

void TDAOQuery::EnsureCompiled() {
  Connection();
  if (paramsStale_) LearnParams();
  EnsureParsed();
  if (OnServer()) return CompileOnServer();
  const bool ranged = WantsRanged();
  sqlite3_stmt*& form = ranged ? ranged_ : plain_;
  if (form == nullptr) {
    const bool first = plain_ == nullptr && ranged_ == nullptr;
    if (ranged) {
      try {
        form = Compile(parsed_->RangedText);
      } catch (const db::EDatabaseError&) {
        // The plain form serves from now on; its own error, if it has one, is the one to
        // report.
        rangedRefused_ = true;
        EnsureCompiled();
        return;
      }
    } else {
      form = Compile(parsed_->Text);
    }
    if (first) {
      stmt_ = form;
      ReadColumns();
    }
  }
  if (stmt_ != form && stmt_ != nullptr) sqlite3_reset(stmt_);
  stmt_ = form;
}

sqlite3_stmt* TDAOQuery::Compile(const std::string& text) {
  sqlite3* db = Connection();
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
  if (stmt == nullptr) throw db::EDatabaseError(std::string(kNoStatement));
  // Whatever follows the statement may only be blanks, comments and semicolons.
  const std::string_view rest(tail, static_cast<std::size_t>(text.c_str() + text.size() - tail));
  for (const jet::TToken& t : jet::Tokenize(rest)) {
    if (t.Kind == jet::TTokenKind::Space || t.Kind == jet::TTokenKind::Comment ||
        (t.Kind == jet::TTokenKind::Symbol && t.Text == ";"))
      continue;
    sqlite3_finalize(stmt);
    throw db::EStatementError(vcl::FormatMessage(kTrailing, {vcl::EchoText(vcl::Trim(rest))}));
  }
  return stmt;
}

bool TDAOQuery::WantsRanged() {
  ranges_.clear();
  if (parsed_->Likes.empty() || rangedRefused_) return false;
  bool any = false;
  for (const jet::TLikeSite& site : parsed_->Likes) {
    std::optional<std::string> pattern;
    if (site.Param == 0) {
      pattern = site.Literal;
    } else if (const db::TParam* p =
                   params_.FindParam(parsed_->Params[static_cast<std::size_t>(site.Param) - 1])) {
      pattern = engine::BoundText(p->Value(), p->DataType());
    }
    ranges_.push_back(pattern ? jet::PrefixRange(*pattern) : std::nullopt);
    any = any || ranges_.back().has_value();
  }
  return any;
}

void TDAOQuery::BindRanges() {
  for (std::size_t i = 0; i < parsed_->Likes.size(); ++i) {
    const jet::TLikeSite& site = parsed_->Likes[i];
    // No prefix: from the empty text up to the first blob, which is every text.
    const jet::TLikeRange all{std::string(), std::nullopt};
    const jet::TLikeRange& range = i < ranges_.size() && ranges_[i] ? *ranges_[i] : all;
    engine::BindValue(stmt_, site.Low, vcl::Variant(range.Low), db::TFieldType::ftString);
    if (range.High)
      engine::BindValue(stmt_, site.High, vcl::Variant(*range.High), db::TFieldType::ftString);
    else
      engine::BindEmptyBlob(stmt_, site.High);
  }
}

void TDAOQuery::ReadColumns() {
  columns_.clear();
  const int n = sqlite3_column_count(stmt_);
  for (int i = 0; i < n; ++i) {
    TColumn c;
    const char* name = sqlite3_column_name(stmt_, i);
    c.Name = name ? name : "";
    // Two result columns of one name: the later ones get a number, as field names must differ.
    std::string unique = c.Name;
    for (int k = 1;; ++k) {
      bool clash = false;
      for (const TColumn& other : columns_) clash = clash || vcl::SameText(other.Name, unique);
      if (!clash) break;
      unique = c.Name + "_" + std::to_string(k);
    }
    c.Name = unique;
    // A column read straight from a table's column is described by that column, which
    // the database remembers while the file is unchanged: every new statement text would
    // otherwise map the same declarations and look the same columns up again.
    const char* table = sqlite3_column_table_name(stmt_, i);
    const char* origin = sqlite3_column_origin_name(stmt_, i);
    const char* schema = sqlite3_column_database_name(stmt_, i);
    std::string key;
    if (table != nullptr && origin != nullptr) {
      key.append(schema != nullptr ? schema : "").append(1, '\0').append(table);
      key.append(1, '\0').append(origin);
      if (const TDAODatabase::TOriginColumn* known = database_->FindOriginColumn(key)) {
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
        sqlite3_table_column_metadata(sqlite3_db_handle(stmt_), schema, table, origin, nullptr,
                                      nullptr, &notNull, nullptr, nullptr) == SQLITE_OK)
      c.Required = notNull != 0;
    if (!key.empty())
      database_->KeepOriginColumn(std::move(key), {c.DataType, c.Size, c.Declared, c.Required});
    columns_.push_back(std::move(c));
  }
}

bool TDAOQuery::NeedsValueTypes() const {
  for (const TColumn& c : columns_)
    if (!c.Declared && c.DataType == db::TFieldType::ftUnknown) return true;
  return false;
}

void TDAOQuery::TypeColumnsFromRow() {
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    TColumn& c = columns_[i];
    if (c.Declared || c.DataType != db::TFieldType::ftUnknown) continue;
    if (sqlite3_column_type(stmt_, static_cast<int>(i)) == SQLITE_NULL) continue;
    c.DataType = engine::TypeOfValue(stmt_, static_cast<int>(i));
    c.Size = c.DataType == db::TFieldType::ftString ? kDefaultTextSize : 0;
  }
}

void TDAOQuery::FillFieldDefs() {
  db::TFieldDefs& defs = FieldDefs();
  // A column whose values told nothing yet (no row, or NULL) is shown as text.
  auto defType = [](const TColumn& c) {
    return c.DataType == db::TFieldType::ftUnknown ? db::TFieldType::ftString : c.DataType;
  };
  auto defSize = [](const TColumn& c) {
    return c.DataType == db::TFieldType::ftUnknown ? kDefaultTextSize : c.Size;
  };
  rowTypes_.resize(columns_.size());
  for (std::size_t i = 0; i < columns_.size(); ++i) rowTypes_[i] = columns_[i].DataType;
  // Reopening the same statement, or a new one over the same columns (a search with
  // another condition), finds the definitions as the last open left them; making them
  // again would cost a round of allocations and name checks.
  bool same = defs.Count() == static_cast<int>(columns_.size());
  for (std::size_t i = 0; same && i < columns_.size(); ++i) {
    const TColumn& c = columns_[i];
    const db::TFieldDef* d = defs.Items(static_cast<int>(i));
    same = d->Name() == c.Name && d->DataType() == defType(c) && d->Size() == defSize(c) &&
           d->Required() == c.Required;
  }
  if (same) return;
  defs.Clear();
  for (const TColumn& c : columns_) defs.Add(c.Name, defType(c), defSize(c), c.Required);
}

void TDAOQuery::BindParams() {
  if (server_ != nullptr) return BindServerParams();
  sqlite3_reset(stmt_);
  usage_.Start();
  sqlite3_clear_bindings(stmt_);
  sqlite3_stmt_status(stmt_, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);  // counts from this run
  pendingRow_ = false;
  done_ = false;
  for (std::size_t i = 0; i < parsed_->Params.size(); ++i) {
    const db::TParam* p = params_.FindParam(parsed_->Params[i]);
    const int index = static_cast<int>(i) + 1;
    if (p == nullptr) continue;  // stays NULL
    try {
      engine::BindValue(stmt_, index, p->Value(), p->DataType());
    } catch (db::EValueError& e) {
      e.SetParamName(p->Name());
      throw;
    }
  }
  if (stmt_ == ranged_) BindRanges();
}

bool TDAOQuery::Step() {
  if (server_ != nullptr) {
    try {
      if (server_->Step()) {
        ++rowsFetched_;
        return true;
      }
    } catch (...) {
      done_ = true;
      throw;
    }
    done_ = true;
    return false;
  }
  engine::TStatementWatch::TStep watching(database_->Watch(), usage_);
  const int rc = sqlite3_step(stmt_);
  watching.End();
  if (rc == SQLITE_ROW) {
    ++rowsFetched_;
    return true;
  }
  if (rc == SQLITE_DONE) {
    done_ = true;
    return false;
  }
  sqlite3* db = sqlite3_db_handle(stmt_);
  const std::string message = (rc & 0xFF) == SQLITE_INTERRUPT && !watching.StopReason().empty()
                                  ? watching.StopReason()
                                  : sqlite3_errmsg(db);
  sqlite3_reset(stmt_);
  done_ = true;
  throw db::EDatabaseError(message);
}

void TDAOQuery::InternalOpen() {
  CheckFile();
  EnsureCompiled();
  if (columns_.empty()) throw db::EDatabaseError(std::string(kNoRows));
  BindParams();
  if (server_ != nullptr) {
    server_->Start(true);
    ReadServerColumns();  // prepared again when the schema changed under it
    FillFieldDefs();
    return;
  }
  if (NeedsValueTypes()) {
    pendingRow_ = Step();
    if (pendingRow_) TypeColumnsFromRow();
  }
  FillFieldDefs();
}

void TDAOQuery::InternalClose() {
  if (server_ != nullptr) server_->Stop();
  if (stmt_ != nullptr) sqlite3_reset(stmt_);
  pendingRow_ = false;
  done_ = false;
}

bool TDAOQuery::InternalFetch() {
  // A server's statement keeps the row it stepped to until the next step.
  if (server_ != nullptr) return !done_ && Step();
  if (!pendingRow_) {
    if (done_ || !Step()) return false;
  }
  pendingRow_ = false;
  row_.resize(rowTypes_.size());
  engine::StoreRow(stmt_, row_);
  return true;
}

vcl::Variant TDAOQuery::InternalGetValue(int Column) const {
  const auto i = static_cast<std::size_t>(Column);
  if (server_ != nullptr)
    return i < rowTypes_.size() ? server_->Value(Column, rowTypes_[i]) : vcl::Variant::Null();
  if (i >= row_.size() || i >= rowTypes_.size()) return vcl::Variant::Null();
  return engine::ValueOf(row_[i], rowTypes_[i]);
}

std::string TDAOQuery::InternalGetText(int Column) const {
  const auto i = static_cast<std::size_t>(Column);
  if (server_ != nullptr)
    return i < rowTypes_.size() ? server_->Text(Column, rowTypes_[i]) : std::string();
  if (i >= row_.size() || i >= rowTypes_.size()) return std::string();
  return engine::TextOf(row_[i], rowTypes_[i]);
}

void TDAOQuery::InternalRewind() {
  if (server_ != nullptr) {
    pendingRow_ = false;
    done_ = false;
    server_->Start(true);
    return;
  }
  sqlite3_reset(stmt_);
  pendingRow_ = false;
  done_ = false;
}

void TDAOQuery::InternalInitFieldDefs() {
  if (Active()) {
    FillFieldDefs();
    return;
  }
  EnsureCompiled();
  if (server_ == nullptr && NeedsValueTypes()) {
    BindParams();
    try {
      if (Step()) TypeColumnsFromRow();
    } catch (...) {
      sqlite3_reset(stmt_);
      throw;
    }
    sqlite3_reset(stmt_);
  }
  FillFieldDefs();
}

void TDAOQuery::ExecSQL() {
  Close();
  CheckFile();
  EnsureCompiled();
  BindParams();
  if (server_ != nullptr) {
    server_->Start(false);
    rowsAffected_ = static_cast<int>(server_->RowsAffected());
    return;
  }
  while (Step()) {
  }
  rowsAffected_ = sqlite3_changes(sqlite3_db_handle(stmt_));
  sqlite3_reset(stmt_);
  done_ = false;
}

int TDAOQuery::RepreparedCount() const {
  if (server_ != nullptr) return server_->RepreparedCount();
  int n = 0;
  for (sqlite3_stmt* form : {plain_, ranged_})
    if (form != nullptr) n += sqlite3_stmt_status(form, SQLITE_STMTSTATUS_REPREPARE, 0);
  return n;
}

std::int64_t TDAOQuery::FullScanSteps() const {
  return stmt_ != nullptr ? sqlite3_stmt_status(stmt_, SQLITE_STMTSTATUS_FULLSCAN_STEP, 0) : 0;
}

std::string TDAOQuery::QueryPlan() {
  EnsureCompiled();
  if (server_ != nullptr) return std::string();  // SQLite's plans only
  const char* text = sqlite3_sql(stmt_);
  engine::TStmt plan(Connection(), "EXPLAIN QUERY PLAN " + std::string(text ? text : ""));
  std::string out;
  while (plan.Step()) out += plan.Text(3) + "\n";
  return out;
}

void TDAOQuery::ReleaseStatement() {
  rangedRefused_ = false;
  ranges_.clear();
  if (plain_ == nullptr && ranged_ == nullptr && server_ == nullptr) return;
  server_.reset();
  sqlite3_finalize(plain_);
  sqlite3_finalize(ranged_);
  plain_ = ranged_ = stmt_ = nullptr;
  columns_.clear();
  rowTypes_.clear();
  row_.clear();
  pendingRow_ = false;
  done_ = false;
}

}  // namespace dao
