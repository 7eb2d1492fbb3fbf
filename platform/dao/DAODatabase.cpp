/*
 * Manages one connection, to a SQLite file or a PostgreSQL server, and the queries that depend on
 * it. A non-null engine_ means connected, and onServer_ tells which kind of engine it holds.
 * SetConnected is the one place that creates or drops the engine; opening, closing, the destructor
 * and the check for a replaced file go through it. Queries register themselves in queries_, which
 * does not own them, so that they can release their statements before the engine goes. Schema
 * questions are passed on to the engine.
 */
#include "dao/DAODatabase.h"

#include <algorithm>
#include <limits>

#include "dao/DAOQuery.h"
#include "dao/sqlite/SqliteConnection.h"
#include "db/DBError.h"
#include "vcl/TypInfo.h"
#ifdef QUAERIX_WITH_POSTGRESQL
#include "dao/postgres/PgEngine.h"
#endif

namespace dao {

namespace {

constexpr vcl::TTextKey kItemNotFound = txt::dao::ItemNotFound;
constexpr vcl::TTextKey kNotConnected = txt::dao::NotConnected;
constexpr vcl::TTextKey kFileChanged = txt::dao::FileChanged;
constexpr vcl::TTextKey kConnectedName = txt::dao::RenameConnected;

}  // namespace

const vcl::TClassInfo& TDAODatabase::StaticClass() {
  using C = TDAODatabase;
  namespace prop = vcl::prop;
  // Built once, on the first call. The lambda is there because two properties need more than the
  // prop helpers give: ExecOptions travels as the bits of its set in an integer, and Connected is
  // marked as not stored.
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

// Capped at 32767, the largest 16-bit value. With 40000 tables the count is 32767 and positions
// beyond it are refused, while a lookup by name still searches them all.
std::int16_t TTableDefs::Count() const {
  constexpr std::size_t kMax = std::numeric_limits<std::int16_t>::max();
  return static_cast<std::int16_t>(std::min(items_.size(), kMax));
}

// Positions start at 0, and a text such as "3" is taken as a name, not a position. The reference
// points into items_, so it lasts only until the next TableDefs call or a disconnect.
const TTableDef& TTableDefs::Items(const vcl::Variant& Index) const {
  if (Index.VarType() == vcl::TVarType::varString) {
    const std::string name = Index.ToString();
    for (const TTableDef& t : items_)
      if (vcl::SameText(t.Name(), name)) return t;
  } else if (Index.IsNumeric()) {
    const std::int64_t i = Index.ToInt64();
    if (i >= 0 && i < Count()) return items_[static_cast<std::size_t>(i)];
  }
  throw db::EDatabaseError(vcl::Text(kItemNotFound));
}

TDAODatabase::TDAODatabase(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {}

TDAODatabase::~TDAODatabase() {
  SetConnected(false);
  // DatabaseGone clears each query's pointer to this object, so a query that outlives it will not
  // call DetachQuery on it. The loop runs over a copy because closing a query can run handlers
  // that change queries_.
  for (TDAOQuery* q : std::vector<TDAOQuery*>(queries_)) q->DatabaseGone();
  queries_.clear();
}

void TDAODatabase::SetDatabaseName(const std::string& Value) {
  // Setting the name it already has is accepted even while connected, so this test comes before
  // the refusal.
  if (Value == databaseName_) return;
  if (Connected()) throw db::EDatabaseError(vcl::Text(kConnectedName));
  databaseName_ = Value;
}

void TDAODatabase::SetQueryTimeout(double Seconds) {
  queryTimeout_ = Seconds > 0 ? Seconds : 0;  // NaN and negatives: none
  if (engine_ != nullptr) engine_->SetQueryTimeout(queryTimeout_);
}

void TDAODatabase::SetMaxStatementMemory(int Megabytes) {
  maxStatementMemory_ = Megabytes > 0 ? Megabytes : 0;
  if (engine_ != nullptr) engine_->SetStatementMemory(StatementMemoryBytes());
}

std::int64_t TDAODatabase::StatementMemoryBytes() const {
  // Widened before the shift, since 2048 megabytes would already overflow a 32-bit int. The
  // default 256 gives 268435456 bytes, and 0 stays 0, meaning no limit.
  return static_cast<std::int64_t>(maxStatementMemory_) << 20;
}

void TDAODatabase::SetConnected(bool Value) {
  if (Value == Connected()) return;
  // A server name never falls through to the file branch: a build without PostgreSQL throws
  // instead of looking for a file of that name. If connecting throws, engine_ is still null and
  // the object stays disconnected.
  if (Value && engine::IsServerName(databaseName_)) {
#ifdef QUAERIX_WITH_POSTGRESQL
    engine::TConnectSettings settings;
    settings.DatabaseName = databaseName_;
    settings.UserName = userName_;
    settings.Password = password_;
    settings.BusyTimeoutMs = busyTimeout_;
    settings.QueryTimeoutS = queryTimeout_;
    engine_ = postgres::Connect(settings);
    onServer_ = true;
    return;
#else
    throw db::EDatabaseError(vcl::Text(txt::dao::NoPostgreSQL));
#endif
  }
  if (Value) {
    auto file =
        std::make_unique<sqlite::TSqliteConnection>(databaseName_, busyTimeout_, journalMode_);
    // The limits are set before engine_ takes the connection, so no query can run without them.
    // The busy timeout and journal mode are read only here, at connecting; changing them later
    // waits for the next connection.
    file->SetLimits({queryTimeout_, StatementMemoryBytes()});
    engine_ = std::move(file);
    onServer_ = false;
    return;
  }
  // Statements go before the connection they belong to.
  for (TDAOQuery* q : std::vector<TDAOQuery*>(queries_)) q->DatabaseClosing();
  engine_.reset();
  onServer_ = false;
  // The definitions describe the connection just dropped, so they go with it.
  tableDefs_.items_.clear();
}

engine::TEngineConnection* TDAODatabase::Server() const {
  return onServer_ ? engine_.get() : nullptr;
}

// The cast holds because SetConnected puts nothing but a TSqliteConnection into engine_ while
// onServer_ is false.
sqlite3* TDAODatabase::Handle() const {
  return onServer_ || engine_ == nullptr
             ? nullptr
             : static_cast<sqlite::TSqliteConnection&>(*engine_).Handle();
}

engine::TStatementWatch& TDAODatabase::Watch() const {
  return static_cast<sqlite::TSqliteConnection&>(*engine_).Watch();
}

void TDAODatabase::CheckFileUnchanged() {
  // A server has no file to be replaced under it.
  if (engine_ == nullptr || engine_->StillConnectedToSame()) return;
  // Disconnecting makes every attached query release its compiled statement. The name is kept, so
  // a query's next run reconnects through its Connection method.
  SetConnected(false);
  throw db::EDatabaseError(vcl::FormatMessage(kFileChanged, {databaseName_}));
}

TTableDefs& TDAODatabase::TableDefs() {
  if (!Connected()) throw db::EDatabaseError(vcl::FormatMessage(kNotConnected, {databaseName_}));
  // The new list is complete before it replaces the old one, so an error while reading the schema
  // leaves the previous definitions in place.
  std::vector<TTableDef> items;
  for (std::string& name : engine_->TableNames()) items.emplace_back(std::move(name));
  tableDefs_.items_ = std::move(items);
  return tableDefs_;
}

// Not connected gives an empty list rather than an error, unlike TableDefs; IsTable and
// ColumnTraits answer false and default traits in the same way.
std::vector<std::string> TDAODatabase::ColumnsOf(const std::string& Table) const {
  if (!Connected()) return {};
  return engine_->ColumnsOf(Table);
}

bool TDAODatabase::IsTable(const std::string& Name) const {
  return Connected() && engine_->IsTable(Name);
}

jet::TColumnTraits TDAODatabase::ColumnTraits(const std::string& Table,
                                              const std::string& Column) const {
  // A server's engine writes its own rules for text columns.
  if (!Connected()) return {};
  return engine_->ColumnTraits(Table, Column);
}

void TDAODatabase::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
  vcl::TComponent::Notification(AComponent, Operation);
}

// A query is listed once however often it attaches, so closing visits it once. TDAOQuery must
// detach before it is destroyed or moves to another database, because the list holds plain
// pointers.
void TDAODatabase::AttachQuery(TDAOQuery* Query) {
  if (std::find(queries_.begin(), queries_.end(), Query) == queries_.end())
    queries_.push_back(Query);
}

void TDAODatabase::DetachQuery(TDAOQuery* Query) {
  queries_.erase(std::remove(queries_.begin(), queries_.end(), Query), queries_.end());
}

}  // namespace dao
