#include "dao/DAODatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <map>

#include "dao/ColumnTypes.h"
#include "dao/DAOQuery.h"
#include "dao/Engine.h"
#include "db/DBError.h"
#include "vcl/TypInfo.h"
#ifdef QUAERIX_WITH_POSTGRESQL
#include "dao/postgres/PgEngine.h"
#endif

namespace dao {

namespace {

constexpr std::string_view kItemNotFound = "Item not found in this collection.";
constexpr std::string_view kNotConnected = "Database '%s' is not connected";
constexpr std::string_view kFileChanged =
    "The database file '%s' changed or vanished while it was open (deleted, replaced or "
    "emptied); the next search connects to it again";
constexpr std::string_view kConnectedName =
    "Cannot change the database name of a connected database";

}  // namespace

const vcl::TClassInfo& TDAODatabase::StaticClass() {
  using C = TDAODatabase;
  namespace prop = vcl::prop;
  static const vcl::TClassInfo info = [] {
    vcl::TPropInfo exec;
    exec.Name = "ExecOptions";
    exec.Kind = vcl::TTypeKind::tkSet;
    exec.EnumNames = ExecOptionNames();
    exec.GetOrd = [](const vcl::TObject& o) {
      return static_cast<std::int64_t>(static_cast<const C&>(o).ExecOptions().Bits());
    };
    exec.SetOrd = [](vcl::TObject& o, std::int64_t v) {
      static_cast<C&>(o).SetExecOptions(TDAOExecOptions::FromBits(static_cast<std::uint64_t>(v)));
    };
    vcl::TPropInfo connected = prop::Boolean<C>("Connected", &C::Connected, &C::SetConnected);
    connected.IsStoredFn = [](const vcl::TObject&) { return false; };
    return vcl::TClassInfo(
        "TDAODatabase", &vcl::TComponent::StaticClass(),
        {prop::String<C>("DatabaseName", &C::DatabaseName, &C::SetDatabaseName),
         prop::String<C>("UserName", &C::UserName, &C::SetUserName), exec,
         prop::Integer<C, int>("BusyTimeout", &C::BusyTimeout, &C::SetBusyTimeout),
         prop::Enum<C, TJournalMode>("JournalMode", JournalModeNames(), &C::JournalMode,
                                     &C::SetJournalMode),
         prop::Float<C>("QueryTimeout", &C::QueryTimeout, &C::SetQueryTimeout),
         prop::Integer<C, int>("MaxStatementMemory", &C::MaxStatementMemory,
                               &C::SetMaxStatementMemory),
         connected});
  }();
  return info;
}

std::int16_t TTableDefs::Count() const {
  constexpr std::size_t kMax = std::numeric_limits<std::int16_t>::max();
  return static_cast<std::int16_t>(std::min(items_.size(), kMax));
}

const TTableDef& TTableDefs::Items(const vcl::Variant& Index) const {
  if (Index.VarType() == vcl::TVarType::varString) {
    const std::string name = Index.ToString();
    for (const TTableDef& t : items_)
      if (vcl::SameText(t.Name(), name)) return t;
  } else if (Index.IsNumeric()) {
    const std::int64_t i = Index.ToInt64();
    if (i >= 0 && i < Count()) return items_[static_cast<std::size_t>(i)];
  }
  throw db::EDatabaseError(std::string(kItemNotFound));
}

// What the parameter discovery asked of the schema, kept while the file's data version
// (SQLite's counter of changes to the file, by this connection or any other) stays the
// same: every statement text asks, and each answer read from the schema costs a statement
// of its own. A change made elsewhere shows in the counter once this connection has begun
// its next transaction.
struct TDAODatabase::TSchemaCache {
  unsigned int DataVersion = 0;
  std::map<std::string, bool> Tables;  // by lower-case name
  std::map<std::string, std::vector<std::string>> Columns;
  std::map<std::string, TOriginColumn> Origins;  // what each statement's columns read once
  // By lower-case table name, then lower-case column name.
  std::map<std::string, std::map<std::string, jet::TColumnTraits>> Traits;

  void Check(sqlite3* db) {
    unsigned int version = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK ||
        version != DataVersion) {
      Clear();
      DataVersion = version;
    }
  }
  void Clear() {
    Tables.clear();
    Columns.clear();
    Origins.clear();
    Traits.clear();
  }
};

TDAODatabase::TDAODatabase(vcl::TComponent* AOwner)
    : vcl::TComponent(AOwner), schema_(std::make_unique<TSchemaCache>()) {}

TDAODatabase::~TDAODatabase() {
  SetConnected(false);
  for (TDAOQuery* q : std::vector<TDAOQuery*>(queries_)) q->DatabaseGone();
  queries_.clear();
}

void TDAODatabase::SetDatabaseName(const std::string& Value) {
  if (Value == databaseName_) return;
  if (Connected()) throw db::EDatabaseError(std::string(kConnectedName));
  databaseName_ = Value;
}

void TDAODatabase::SetQueryTimeout(double Seconds) {
  queryTimeout_ = Seconds > 0 ? Seconds : 0;  // NaN and negatives: none
  ApplyLimits();
}

void TDAODatabase::SetMaxStatementMemory(int Megabytes) {
  maxStatementMemory_ = Megabytes > 0 ? Megabytes : 0;
  ApplyLimits();
}

void TDAODatabase::ApplyLimits() {
  if (server_ != nullptr) server_->SetQueryTimeout(queryTimeout_);
  if (watch_ == nullptr) return;
  watch_->SetLimits({queryTimeout_, static_cast<std::int64_t>(maxStatementMemory_) << 20});
}

void TDAODatabase::SetConnected(bool Value) {
  if (Value == Connected()) return;
  if (Value && engine::IsServerName(databaseName_)) {
#ifdef QUAERIX_WITH_POSTGRESQL
    engine::TConnectSettings settings;
    settings.DatabaseName = databaseName_;
    settings.UserName = userName_;
    settings.Password = password_;
    settings.BusyTimeoutMs = busyTimeout_;
    settings.QueryTimeoutS = queryTimeout_;
    server_ = postgres::Connect(settings);
    return;
#else
    throw db::EDatabaseError("This build has no PostgreSQL engine");
#endif
  }
  if (Value) {
    sqlite3* handle = engine::OpenConnection(databaseName_, busyTimeout_, journalMode_);
    try {
      watch_ = std::make_unique<engine::TStatementWatch>(handle);
    } catch (...) {
      engine::CloseConnection(handle);
      throw;
    }
    handle_ = handle;
    file_ = engine::FileIdentityOf(handle_);
    ApplyLimits();
    return;
  }
  // Statements go before the connection they belong to.
  for (TDAOQuery* q : std::vector<TDAOQuery*>(queries_)) q->DatabaseClosing();
  server_.reset();
  watch_.reset();
  if (handle_ != nullptr) engine::CloseConnection(handle_);
  handle_ = nullptr;
  tableDefs_.items_.clear();
  schema_->Clear();
}

void TDAODatabase::CheckFileUnchanged() {
  // A server has no file to be replaced under it.
  if (handle_ == nullptr || engine::SameDatabaseFile(file_, engine::FileIdentityOf(handle_)))
    return;
  SetConnected(false);
  throw db::EDatabaseError(vcl::FormatMessage(kFileChanged, {databaseName_}));
}

TTableDefs& TDAODatabase::TableDefs() {
  if (!Connected()) throw db::EDatabaseError(vcl::FormatMessage(kNotConnected, {databaseName_}));
  if (server_ != nullptr) {
    std::vector<TTableDef> items;
    for (std::string& name : server_->TableNames()) items.emplace_back(std::move(name));
    tableDefs_.items_ = std::move(items);
    return tableDefs_;
  }
  engine::TStmt stmt(handle_,
                     "SELECT name FROM sqlite_schema WHERE type IN ('table','view') "
                     "AND lower(substr(name, 1, 7)) <> 'sqlite_' ORDER BY name COLLATE NOCASE");
  std::vector<TTableDef> items;
  while (stmt.Step()) items.emplace_back(stmt.Text(0));
  tableDefs_.items_ = std::move(items);
  return tableDefs_;
}

std::vector<std::string> TDAODatabase::ColumnsOf(const std::string& Table) const {
  std::vector<std::string> out;
  if (!Connected()) return out;
  if (server_ != nullptr) return server_->ColumnsOf(Table);
  schema_->Check(handle_);
  const std::string key = vcl::LowerCase(Table);
  if (auto it = schema_->Columns.find(key); it != schema_->Columns.end()) return it->second;
  engine::TStmt stmt(handle_, "SELECT name FROM pragma_table_info(?1)");
  stmt.BindText(1, Table);
  while (stmt.Step()) out.push_back(stmt.Text(0));
  schema_->Columns.emplace(key, out);
  return out;
}

bool TDAODatabase::IsTable(const std::string& Name) const {
  if (!Connected()) return false;
  if (server_ != nullptr) return server_->IsTable(Name);
  schema_->Check(handle_);
  const std::string key = vcl::LowerCase(Name);
  if (auto it = schema_->Tables.find(key); it != schema_->Tables.end()) return it->second;
  engine::TStmt stmt(handle_,
                     "SELECT 1 FROM sqlite_schema WHERE type IN ('table','view') "
                     "AND name = ?1 COLLATE NOCASE");
  stmt.BindText(1, Name);
  const bool found = stmt.Step();
  schema_->Tables.emplace(key, found);
  return found;
}

jet::TColumnTraits TDAODatabase::ColumnTraits(const std::string& Table,
                                              const std::string& Column) const {
  // A server's engine writes its own rules for text columns.
  if (!Connected() || server_ != nullptr) return {};
  schema_->Check(handle_);
  const std::string key = vcl::LowerCase(Table);
  auto it = schema_->Traits.find(key);
  if (it == schema_->Traits.end()) {
    std::map<std::string, jet::TColumnTraits> columns;
    engine::TStmt info(handle_, "SELECT name, type FROM pragma_table_info(?1)");
    info.BindText(1, Table);
    while (info.Step()) {
      jet::TColumnTraits& t = columns[vcl::LowerCase(info.Text(0))];
      const std::string declared = info.Text(1);
      t.Text = IsTextType(MapDeclaredType(declared).DataType);
      t.TextAffinity = HasTextAffinity(declared);
    }
    // The first column of every index over all rows (not a partial one, not an expression).
    engine::TStmt indexes(handle_,
                          "SELECT x.name, x.coll FROM pragma_index_list(?1) AS l, "
                          "pragma_index_xinfo(l.name) AS x "
                          "WHERE l.partial = 0 AND x.seqno = 0 AND x.key = 1 "
                          "AND x.name IS NOT NULL");
    indexes.BindText(1, Table);
    while (indexes.Step()) {
      auto c = columns.find(vcl::LowerCase(indexes.Text(0)));
      if (c != columns.end() && vcl::SameText(indexes.Text(1), "NOCASE"))
        c->second.NoCaseIndex = true;
    }
    it = schema_->Traits.emplace(key, std::move(columns)).first;
  }
  const auto c = it->second.find(vcl::LowerCase(Column));
  return c == it->second.end() ? jet::TColumnTraits{} : c->second;
}

const TDAODatabase::TOriginColumn* TDAODatabase::FindOriginColumn(const std::string& Key) const {
  if (handle_ == nullptr) return nullptr;
  schema_->Check(handle_);
  const auto it = schema_->Origins.find(Key);
  return it == schema_->Origins.end() ? nullptr : &it->second;
}

void TDAODatabase::KeepOriginColumn(std::string Key, const TOriginColumn& Column) const {
  if (Connected()) schema_->Origins.insert_or_assign(std::move(Key), Column);
}

void TDAODatabase::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
  vcl::TComponent::Notification(AComponent, Operation);
}

void TDAODatabase::AttachQuery(TDAOQuery* Query) {
  if (std::find(queries_.begin(), queries_.end(), Query) == queries_.end())
    queries_.push_back(Query);
}

void TDAODatabase::DetachQuery(TDAOQuery* Query) {
  queries_.erase(std::remove(queries_.begin(), queries_.end(), Query), queries_.end());
}

}  // namespace dao
