#include "dao/DAOQuery.h"

#include "dao/ColumnTypes.h"
#include "dao/DAODatabase.h"
#include "db/DBError.h"
#include "db/FieldDefs.h"
#include "vcl/EchoText.h"
#include "vcl/TypInfo.h"

namespace dao {

namespace {

constexpr vcl::TTextKey kNoDatabase = txt::dao::NoDatabase;
constexpr vcl::TTextKey kTrailing = txt::dao::TrailingStatement;
constexpr vcl::TTextKey kNoRows = txt::dao::NoRows;
constexpr vcl::TTextKey kNoValue = txt::dao::NoValue;

// The database as the parameter discovery asks about it; the database keeps the answers
// while the file is unchanged.
class TSchemaOf : public jet::TSchema {
 public:
  // Keeps a reference only; EnsureParsed makes one on the stack for a single parse.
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

// Describes a set property whose value travels as an ordinal holding the set's bits. The casts to
// TDAOQuery are unchecked, so the result belongs only in the class info of TDAOQuery or of a class
// derived from it.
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

// Closes here because, once this destructor has ended, a virtual call from the base class no
// longer reaches InternalClose. The statement goes before the query detaches, while the connection
// it came from is still at hand.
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
  // The old statement belongs to the old connection, so it is closed and released before database_
  // changes. The parse goes too, as it was made with that database's tables and dialect.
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
  // The parameters are only marked here; Params or EnsureCompiled learns them later, so assigning
  // a database does not connect it.
  paramsStale_ = paramCheck_;
}

void TDAOQuery::SetParamCheck(bool Value) {
  if (Value == paramCheck_) return;
  // The same text means another statement now: its bare names are parameters, or names.
  Close();
  ReleaseStatement();
  parsed_.reset();
  paramCheck_ = Value;
  paramsStale_ = paramCheck_;
}

void TDAOQuery::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
  db::TDataSet::Notification(AComponent, Operation);
  if (Operation == vcl::TOperation::opRemove && AComponent == database_) database_ = nullptr;
}

// Keeps parsed_ and the parameters: after a reconnect the next run compiles the statement without
// parsing the text again.
void TDAOQuery::DatabaseClosing() {
  Close();
  ReleaseStatement();
}

void TDAOQuery::DatabaseGone() {
  DatabaseClosing();
  // Needs the pointer, so it comes before the pointer is cleared.
  if (database_ != nullptr) RemoveFreeNotification(database_);
  database_ = nullptr;
}

void TDAOQuery::SQLChanged() {
  Close();
  std::string text = sql_.Text();
  // The query closes on every change, but a change that leaves the text equal to sourceText_ keeps
  // the compiled statement and the parameters.
  if (text != sourceText_) {
    ReleaseStatement();
    parsed_.reset();
    sourceText_ = std::move(text);
    if (paramCheck_) {
      paramsStale_ = true;
      // Learns at once only over an open connection, so that setting the text never connects by
      // itself.
      if (database_ != nullptr && database_->Connected()) LearnParams();
    }
  }
  DataEvent(db::TDataEvent::deDataSetChanged);
}

// Without a database the list is returned as it stands and stays marked, so it is learned once a
// database is set.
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

// Connects on demand. The reference is good only until the database closes, so callers fetch it
// anew for each use.
engine::TEngineConnection& TDAOQuery::Connection() {
  if (database_ == nullptr) throw db::EDatabaseError(vcl::FormatMessage(kNoDatabase, {Name()}));
  if (!database_->Connected()) database_->SetConnected(true);
  return *database_->Engine();
}

void TDAOQuery::EnsureParsed() {
  if (parsed_) return;
  // Comes before the schema view: it throws when database_ is null, which the next line
  // dereferences.
  const engine::TEngineConnection& connection = Connection();
  TSchemaOf schema(*database_);
  parsed_ = jet::ParseStatement(
      sourceText_, schema, connection.Dialect(),
      paramCheck_ ? jet::TBareNames::AreParameters : jet::TBareNames::StayNames);
}

// Reached only with a parsed statement. It looks for a whole semicolon token, then passes over
// blanks, comments and further semicolons to find what follows. For "SELECT 1; ; DELETE FROM T"
// the message quotes "DELETE FROM T".
void TDAOQuery::CheckSingleStatement() const {
  // One statement per text, checked before the engine sees it, with the message the
  // SQLite engine gives.
  if (!parsed_->HasTrailingStatement) return;
  const std::vector<jet::TToken> tokens = jet::Tokenize(sourceText_);
  std::size_t i = 0;
  while (i < tokens.size() && !(tokens[i].Kind == jet::TTokenKind::Symbol && tokens[i].Text == ";"))
    ++i;
  while (i < tokens.size() &&
         (tokens[i].Kind == jet::TTokenKind::Space || tokens[i].Kind == jet::TTokenKind::Comment ||
          (tokens[i].Kind == jet::TTokenKind::Symbol && tokens[i].Text == ";")))
    ++i;
  // A token's text points into sourceText_, so the difference of the two pointers is its offset
  // there. This holds only while the tokens are made from sourceText_ itself and not from a copy.
  const std::size_t at = i < tokens.size()
                             ? static_cast<std::size_t>(tokens[i].Text.data() - sourceText_.data())
                             : sourceText_.size();
  throw db::EStatementError(
      vcl::FormatMessage(kTrailing, {vcl::EchoText(vcl::Trim(sourceText_.substr(at)))}));
}

void TDAOQuery::LearnParams() {
  EnsureParsed();
  params_.Rebuild(parsed_->Params);
  // Cleared last: if the parse throws, the list stays marked and the next use tries again.
  paramsStale_ = false;
}

void TDAOQuery::EnsureCompiled() {
  engine::TEngineConnection& connection = Connection();
  // The list must match the text before the loop below looks its names up.
  if (paramsStale_) LearnParams();
  EnsureParsed();
  const std::size_t n = parsed_->Params.size();
  runParams_.resize(n);
  runValues_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const db::TParam* p = params_.FindParam(parsed_->Params[i]);
    runParams_[i] = p;
    // These pointers lead into params_, so they are collected again for each run and not kept over
    // a rebuild of the list.
    runValues_[i] =
        p != nullptr ? engine::TRunValue{&p->Value(), p->DataType()} : engine::TRunValue{};
  }
  if (stmt_ == nullptr) {
    if (!connection.RefusesTrailingStatements()) CheckSingleStatement();
    std::vector<db::TFieldType> types;
    types.reserve(runParams_.size());
    for (const db::TParam* p : runParams_)
      types.push_back(p != nullptr ? p->DataType() : db::TFieldType::ftUnknown);
    stmt_ = connection.Prepare(*parsed_, types);
  }
  stmt_->ChooseForm(runValues_);
  // Runs once per statement, after a form was chosen. Types that TypeColumnsFromRow finds later
  // stay in columns_ over a reopen, and if ChooseForm throws, compiled_ stays false and the
  // columns are read next time.
  if (!compiled_) {
    compiled_ = true;
    ReadColumns();
  }
}

void TDAOQuery::ReadColumns() {
  columns_ = stmt_->Columns();
}

bool TDAOQuery::NeedsValueTypes() const {
  for (const engine::TResultColumn& c : columns_)
    if (!c.Declared && c.DataType == db::TFieldType::ftUnknown) return true;
  return false;
}

// Needs a current row. A column that is NULL in it stays unknown, so the next open looks again at
// its own first row. A text value gives ftString with kDefaultTextSize, any other type a size of
// 0.
void TDAOQuery::TypeColumnsFromRow() {
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    engine::TResultColumn& c = columns_[i];
    if (c.Declared || c.DataType != db::TFieldType::ftUnknown) continue;
    if (stmt_->IsNull(static_cast<int>(i))) continue;
    c.DataType = stmt_->TypeOfValue(static_cast<int>(i));
    c.Size = c.DataType == db::TFieldType::ftString ? kDefaultTextSize : 0;
  }
}

void TDAOQuery::FillFieldDefs() {
  db::TFieldDefs& defs = FieldDefs();
  // A column whose values told nothing yet (no row, or NULL) is shown as text.
  auto defType = [](const engine::TResultColumn& c) {
    return c.DataType == db::TFieldType::ftUnknown ? db::TFieldType::ftString : c.DataType;
  };
  auto defSize = [](const engine::TResultColumn& c) {
    return c.DataType == db::TFieldType::ftUnknown ? kDefaultTextSize : c.Size;
  };
  // Keeps the unknown type as it is, while the definitions show such a column as text: the engine
  // is asked for values by the real state of the column.
  rowTypes_.resize(columns_.size());
  for (std::size_t i = 0; i < columns_.size(); ++i) rowTypes_[i] = columns_[i].DataType;
  // Reopening the same statement, or a new one over the same columns (a search with
  // another condition), finds the definitions as the last open left them; making them
  // again would cost a round of allocations and name checks.
  bool same = defs.Count() == static_cast<int>(columns_.size());
  // With 3 columns and 2 definitions, same is already false and the loop never asks for a third
  // definition.
  for (std::size_t i = 0; same && i < columns_.size(); ++i) {
    const engine::TResultColumn& c = columns_[i];
    const db::TFieldDef* d = defs.Items(static_cast<int>(i));
    same = d->Name() == c.Name && d->DataType() == defType(c) && d->Size() == defSize(c) &&
           d->Required() == c.Required;
  }
  if (same) return;
  defs.Clear();
  for (const engine::TResultColumn& c : columns_)
    defs.Add(c.Name, defType(c), defSize(c), c.Required);
}

void TDAOQuery::BindParams(TUnbound Unbound) {
  // A parameter nobody gave a value would compare as NULL: the run would find no row and
  // say nothing. It is refused before anything is bound.
  if (Unbound == TUnbound::Refused)
    for (std::size_t i = 0; i < runParams_.size(); ++i)
      if (runParams_[i] == nullptr || !runParams_[i]->Bound())
        throw db::EStatementError(
            vcl::FormatMessage(kNoValue, {vcl::EchoText(parsed_->Params[i])}));
  // Refused: every parameter has a value, and each is bound below.
  if (Unbound == TUnbound::Refused)
    stmt_->ClearBindingsAllRebound();
  else
    stmt_->ClearBindings();
  pendingRow_ = false;
  done_ = false;
  for (std::size_t i = 0; i < runParams_.size(); ++i) {
    const db::TParam* p = runParams_[i];
    if (p == nullptr) continue;  // stays NULL
    try {
      stmt_->Bind(static_cast<int>(i) + 1, p->Value(), p->DataType());
    } catch (db::EValueError& e) {
      e.SetParamName(p->Name());
      throw;
    }
  }
}

// The end and an error both set done_, so InternalFetch does not step a finished or failed run
// again. rowsFetched_ adds up over all runs.
bool TDAOQuery::Step() {
  try {
    if (stmt_->Step()) {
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

void TDAOQuery::InternalOpen() {
  CheckFile();
  EnsureCompiled();
  if (columns_.empty()) throw db::EDatabaseError(vcl::Text(kNoRows));
  BindParams(TUnbound::Refused);
  stmt_->Start(true);
  if (!stmt_->TypesFromValues()) {
    ReadColumns();  // a new plan may bring other columns
  } else if (NeedsValueTypes()) {
    pendingRow_ = Step();
    if (pendingRow_) TypeColumnsFromRow();
  }
  FillFieldDefs();
}

void TDAOQuery::InternalClose() {
  // Read and cleared before the engine is called, so that the flag serves one close only, even if
  // stopping throws.
  const bool openFollows = openFollows_;
  openFollows_ = false;
  if (stmt_ != nullptr) {
    if (openFollows)
      stmt_->StopBeforeStart();
    else
      stmt_->Stop();
  }
  pendingRow_ = false;
  done_ = false;
}

// With two rows and the first held back by the open, the first fetch returns it without a step,
// the second steps to row two, the third finds the end and sets done_, and later ones return false
// at once.
bool TDAOQuery::InternalFetch() {
  // The engine's statement keeps the row it stepped to until the next step.
  if (!pendingRow_) return !done_ && Step();
  pendingRow_ = false;
  return true;
}

// rowTypes_ is emptied together with stmt_, so the range test also keeps a missing statement from
// being used. A column of -1 becomes a huge index and gives Null.
vcl::Variant TDAOQuery::InternalGetValue(int Column) const {
  const auto i = static_cast<std::size_t>(Column);
  return i < rowTypes_.size() ? stmt_->Value(Column, rowTypes_[i]) : vcl::Variant::Null();
}

std::string TDAOQuery::InternalGetText(int Column) const {
  const auto i = static_cast<std::size_t>(Column);
  return i < rowTypes_.size() ? stmt_->Text(Column, rowTypes_[i]) : std::string();
}

db::TColumnReader TDAOQuery::InternalColumnReader(int Column) const {
  const auto i = static_cast<std::size_t>(Column);
  return i < rowTypes_.size() ? stmt_->ColumnReader(Column, rowTypes_[i]) : db::TColumnReader{};
}

void TDAOQuery::InternalRewind() {
  // The engine gives the first row again at the next step, so a row still held back would be
  // delivered twice.
  pendingRow_ = false;
  done_ = false;
  if (stmt_ != nullptr) stmt_->Rewind();
}

// Finds the columns without opening the query. The statement runs only if the engine types columns
// by their values and one is still undecided; the run is stopped on success and on error alike.
void TDAOQuery::InternalInitFieldDefs() {
  if (Active()) {
    FillFieldDefs();
    return;
  }
  EnsureCompiled();
  if (stmt_->TypesFromValues() && NeedsValueTypes()) {
    // Only the first row's types are looked at, before anyone need have given the values.
    BindParams(TUnbound::Null);
    try {
      stmt_->Start(true);
      if (Step()) TypeColumnsFromRow();
    } catch (...) {
      stmt_->Stop();
      throw;
    }
    stmt_->Stop();
  }
  FillFieldDefs();
}

void TDAOQuery::Requery() {
  if (!Active()) {
    Open();
    return;
  }
  try {
    openFollows_ = true;
    Close();
    // Cleared here as well, in case the close never reached InternalClose, so that a later close
    // is not taken for this one.
    openFollows_ = false;
    Open();
  } catch (...) {
    // The open did not reach the engine (a value refused, an event handler's error): the
    // end of the last run, kept back for it, goes now.
    openFollows_ = false;
    try {
      SendDeferredEnd();
    } catch (...) {
      // The first error is the one worth reporting.
    }
    throw;
  }
  SendDeferredEnd();  // nothing: the open took it along
}

void TDAOQuery::SendDeferredEnd() {
  // Tests Connected first, as Connection would open the database just to send an end.
  if (database_ != nullptr && database_->Connected()) database_->Engine()->SendDeferredEnd();
}

// Does not look at columns_, so a statement that returns rows may run here too; its rows are not
// read. If the run throws, rowsAffected_ keeps its earlier number.
void TDAOQuery::ExecSQL() {
  Close();
  CheckFile();
  EnsureCompiled();
  BindParams(TUnbound::Refused);
  stmt_->Start(false);
  rowsAffected_ = static_cast<int>(stmt_->RowsAffected());
}

int TDAOQuery::PrepareCount() const {
  return prepareCount_ + (stmt_ != nullptr ? stmt_->PrepareCount() : 0);
}

int TDAOQuery::RepreparedCount() const {
  return stmt_ != nullptr ? stmt_->RepreparedCount() : 0;
}

std::int64_t TDAOQuery::FullScanSteps() const {
  return stmt_ != nullptr ? stmt_->FullScanSteps() : 0;
}

std::string TDAOQuery::QueryPlan() {
  EnsureCompiled();
  return stmt_->Plan();
}

// Adds the statement's count to prepareCount_ before it goes: after releasing one with 2 forms, a
// new one with 1 makes PrepareCount give 3.
void TDAOQuery::ReleaseStatement() {
  if (stmt_ == nullptr) return;
  prepareCount_ += stmt_->PrepareCount();
  stmt_.reset();
  compiled_ = false;
  columns_.clear();
  rowTypes_.clear();
  pendingRow_ = false;
  done_ = false;
}

}  // namespace dao
