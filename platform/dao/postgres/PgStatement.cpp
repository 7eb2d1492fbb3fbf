#include "dao/postgres/PgStatement.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "dao/EngineError.h"
#include "dao/postgres/PgPrefixRange.h"
#include "vcl/SysUtils.h"

namespace dao::postgres {

namespace {

// The server could not determine a parameter's type: none found (42P18), or one guessed
// first that a later use contradicts (42P08).
constexpr std::string_view kIndeterminate = "42P18";
constexpr std::string_view kAmbiguous = "42P08";
constexpr std::string_view kPlanChanged = "0A000";  // cached plan must not change result type
constexpr vcl::TTextKey kResultEnded = txt::dao::OtherQueryFailed;

std::string Code(const PGresult* r) {
  const char* c = PQresultErrorField(r, PG_DIAG_SQLSTATE);
  return c != nullptr ? c : "";
}

// The parameter a "could not determine data type of parameter $n" names, or 0.
int NamedParameter(const PGresult* r) {
  const char* m = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
  if (m == nullptr) return 0;
  const std::string_view s(m);
  const std::size_t at = s.rfind('$');
  if (at == std::string_view::npos) return 0;
  return std::atoi(std::string(s.substr(at + 1)).c_str());
}

// Data changes and reads; every other command may have changed the schema.
bool ChangesSchema(const char* tag) {
  const std::string_view t = tag != nullptr ? tag : "";
  for (std::string_view k : {"INSERT", "UPDATE", "DELETE", "SELECT", "MERGE", "COPY", "FETCH"})
    if (t.substr(0, k.size()) == k) return false;
  return true;
}

}  // namespace

TPgStatement::TPgStatement(TPgConnection& connection, const jet::TStatement& parsed,
                           const std::vector<db::TFieldType>& paramTypes)
    : conn_(connection), parsed_(parsed), paramTypes_(paramTypes) {
  paramTypes_.resize(parsed_.Params.size(), db::TFieldType::ftUnknown);
  values_.resize(parsed_.Params.size());
  valueTypes_.resize(parsed_.Params.size(), db::TFieldType::ftUnknown);
  // A statement whose LIKEs can take a range waits for the values of its first run, which
  // choose the form to prepare (ChooseForm, Start); any other is prepared now.
  conn_.EnsureSession();
  rangedColumns_ = conn_.RangedColumnsFor(parsed_.Tables);
  if (!rangedColumns_.empty()) {
    const TPgRanges ranges{&rangedColumns_, 0};
    text_ = TranslateJet(parsed_, conn_.NamesFor(parsed_.Tables), nullptr, &ranges);
    deferred_ = !text_.RangeSites.empty();
  }
  if (!deferred_) PrepareAll();
}

void TPgStatement::PrepareDeferred() {
  if (!deferred_) return;
  mask_ = RangeMask();
  PrepareAll();
  deferred_ = false;
}

TPgStatement::~TPgStatement() {
  try {
    Stop();
  } catch (...) {
    // The session is gone or failing; nothing is left to release on it.
  }
  try {
    Deallocate();
  } catch (...) {
    // The answers of the last close showed the session failing: nothing to release.
  }
}

void TPgStatement::PrepareAll() {
  // Preparing changes nothing on the server: a session found lost meanwhile (a server
  // restarted, a session ended by the server) is replaced and the preparation made again.
  for (int attempt = 0;; ++attempt) {
    conn_.EnsureSession();
    try {
      PrepareOnSession();
      return;
    } catch (const db::EDatabaseError& e) {
      // A session given up after Escape or the time limit is not tried again.
      if (attempt > 0 || !conn_.Lost() || EngineCode(e) == kStopped) throw;
      ForgetNames();
    }
  }
}

void TPgStatement::ForgetNames() {
  for (std::string* name : {&name_, &cursorStmt_, &fetchStmt_, &closeStmt_}) name->clear();
}

void TPgStatement::Renew() {
  conn_.EnsureSession();
  ForgetNames();
  otherForms_.clear();  // their names went with the old session
  open_ = false;
  sentAhead_ = false;
  ahead_.reset();
  batch_.reset();
  prefetched_.reset();
  PrepareAll();
  ++reprepared_;
}

void TPgStatement::PrepareOnSession() {
  session_ = conn_.Session();
  names_ = conn_.NamesFor(parsed_.Tables);
  rangedColumns_ = conn_.RangedColumnsFor(parsed_.Tables);
  const std::vector<std::string>& names = names_;
  const TPgRanges ranges{&rangedColumns_, mask_};
  text_ = TranslateJet(parsed_, names, nullptr, &ranges);
  slotTypes_.assign(text_.Slots.size(), 0);
  slotTexts_.assign(text_.Slots.size(), std::nullopt);
  textsStale_ = true;
  name_ = conn_.NewName("qx_s");
  PrepareNamed(name_, text_.Sql);
  Describe();
  // A comparison with a parameter the server typed as plain text folds letter case.
  std::vector<bool> fold(text_.Slots.size(), false);
  bool any = false;
  for (int slot : text_.FoldCandidates) {
    const auto i = static_cast<std::size_t>(slot);
    if (i < fold.size() && IsPlainText(slotTypes_[i])) fold[i] = any = true;
  }
  // A parameter the server typed as a smallint or an integer (compared with such a
  // column) takes any whole number of a bigint: "smallint < 32768" finds every row, as
  // in a file, instead of failing as out of range. The comparison across integer types
  // keeps the column's index.
  std::vector<TOid> wide = slotTypes_;
  bool widen = false;
  for (TOid& type : wide)
    if (type == oid::Int2 || type == oid::Int4) {
      type = oid::Int8;
      widen = true;
    }
  if (!any && !widen) return;
  Deallocate();
  if (any) text_ = TranslateJet(parsed_, names, &fold, &ranges);
  name_ = conn_.NewName("qx_s");
  if (widen) {
    const std::vector<TOid> narrow = std::move(slotTypes_);
    slotTypes_ = std::move(wide);
    try {
      PrepareNamed(name_, text_.Sql);
      return;
    } catch (const db::EStatementError&) {
      // The parameter goes where only the narrow type does (a function's argument): it
      // keeps the type the server chose.
      if (conn_.Lost()) throw;
      slotTypes_ = narrow;
      name_ = conn_.NewName("qx_s");
    }
  }
  PrepareNamed(name_, text_.Sql);
}

void TPgStatement::PrepareNamed(const std::string& name, const std::string& sql) {
  // The server infers every parameter's type it can; one it cannot ($1 IS NULL) takes
  // the parameter's own type, one at a time as the server names them.
  for (std::size_t attempt = 0;; ++attempt) {
    PGconn* c = conn_.Handle();
    conn_.Flushed();
    TPgResult r =
        conn_.Await(c, PQsendPrepare(c, name.c_str(), sql.c_str(),
                                     static_cast<int>(slotTypes_.size()), slotTypes_.data()));
    if (PQresultStatus(r.get()) == PGRES_COMMAND_OK) return;
    const int named = NamedParameter(r.get());
    const std::string code = Code(r.get());
    if ((code == kIndeterminate || code == kAmbiguous) && attempt <= slotTypes_.size() &&
        named > 0 && static_cast<std::size_t>(named) <= slotTypes_.size() &&
        slotTypes_[static_cast<std::size_t>(named - 1)] == 0) {
      const TPgSlot& slot = text_.Slots[static_cast<std::size_t>(named - 1)];
      slotTypes_[static_cast<std::size_t>(named - 1)] =
          ServerType(paramTypes_[static_cast<std::size_t>(slot.Param)]);
      continue;
    }
    conn_.Failed(r.get());
    conn_.Throw(r.get(), conn_.Raw(), true);
  }
}

void TPgStatement::Describe() {
  PGconn* c = conn_.Handle();
  conn_.Flushed();
  TPgResult d = conn_.Check(conn_.Await(c, PQsendDescribePrepared(c, name_.c_str())).release());
  for (int i = 0; i < PQnparams(d.get()) && static_cast<std::size_t>(i) < slotTypes_.size(); ++i)
    slotTypes_[static_cast<std::size_t>(i)] = PQparamtype(d.get(), i);
  columns_.clear();
  columnTypes_.clear();
  for (int i = 0; i < PQnfields(d.get()); ++i) {
    const TOid type = PQftype(d.get(), i);
    engine::TResultColumn c = ColumnOf(type, PQfmod(d.get(), i), conn_.CitextType());
    c.Name = ColumnName(PQfname(d.get(), i));
    // Two result columns of one name: the later ones get a number, as field names must differ.
    const std::string base = c.Name;
    for (int k = 1;; ++k) {
      bool clash = false;
      for (const engine::TResultColumn& other : columns_)
        clash = clash || vcl::SameText(other.Name, c.Name);
      if (!clash) break;
      c.Name = base + "_" + std::to_string(k);
    }
    const TOid table = PQftable(d.get(), i);
    const int column = PQftablecol(d.get(), i);
    if (table != 0 && column > 0) c.Required = conn_.NotNull(table, column);
    columns_.push_back(std::move(c));
    columnTypes_.push_back(type);
  }
}

// The server names a column as its catalogue spells it (the text names catalogue columns
// quoted), or an alias in lower case when the text wrote it without quotes: such a name
// shows as the select list spells it.
std::string TPgStatement::ColumnName(std::string name) const {
  // A column the catalogue names is shown as the catalogue spells it, as SQLite does.
  for (const std::string& n : names_)
    if (n == name) return name;
  const std::vector<jet::TToken> tokens = jet::Tokenize(parsed_.Text);
  for (const jet::TToken& t : tokens) {
    if (t.Kind == jet::TTokenKind::Word && vcl::SameText(t.Text, "FROM")) break;
    std::string_view word = t.Text;
    if (t.Kind == jet::TTokenKind::Quoted && word.size() >= 2)
      word = word.substr(1, word.size() - 2);
    else if (t.Kind != jet::TTokenKind::Word)
      continue;
    if (vcl::SameText(word, name)) return std::string(word);
  }
  return name;
}

void TPgStatement::Deallocate() {
  // All of the statement's names in one round trip, those of its other forms too.
  std::string sql;
  for (const std::string* name : {&name_, &cursorStmt_, &fetchStmt_, &closeStmt_})
    if (!name->empty()) sql += "DEALLOCATE " + *name + ";";
  for (const TForm& form : otherForms_)
    for (const std::string* name : {&form.Name, &form.CursorStmt, &form.FetchStmt, &form.CloseStmt})
      if (!name->empty()) sql += "DEALLOCATE " + *name + ";";
  otherForms_.clear();
  ForgetNames();
  if (sql.empty() || session_ != conn_.Session()) return;
  PGconn* c = conn_.Handle();
  if (PQstatus(c) == CONNECTION_OK && PQtransactionStatus(c) != PQTRANS_INERROR) {
    conn_.Flushed();
    conn_.Await(c, PQsendQuery(c, sql.c_str()));
  }
}

void TPgStatement::ClearBindings() {
  for (vcl::Variant& v : values_) v = vcl::Variant::Null();
  for (db::TFieldType& t : valueTypes_) t = db::TFieldType::ftUnknown;
  for (std::optional<std::string>& t : slotTexts_) t.reset();
}

std::optional<std::string> TPgStatement::SlotText(std::size_t slot, const vcl::Variant& value,
                                                  db::TFieldType type) const {
  std::optional<std::string> text = BindText(value, type, slotTypes_[slot]);
  if (text && text_.Slots[slot].Pattern) text = JetPatternToIlike(*text);
  if (text && text_.Slots[slot].Prefix) text = LikePrefix(*text);
  return text;
}

std::uint32_t TPgStatement::RangeMask() const {
  constexpr TOid kText = 25;
  std::uint32_t mask = 0;
  for (std::size_t i = 0; i < text_.RangeSites.size() && i < kMostRangeSites; ++i) {
    const auto p = static_cast<std::size_t>(text_.RangeSites[i]);
    if (p >= values_.size()) continue;
    std::optional<std::string> pattern;
    try {
      pattern = BindText(values_[p], valueTypes_[p], kText);
    } catch (const std::exception&) {
      continue;  // the binding refuses it, naming the parameter
    }
    if (pattern && LikePrefix(*pattern)) mask |= std::uint32_t{1} << i;
  }
  return mask;
}

void TPgStatement::UseForm(std::uint32_t mask) {
  if (mask == mask_) return;
  TForm inUse{mask_, std::move(text_), name_, cursorStmt_, fetchStmt_, closeStmt_, cursor_,
              std::move(slotTypes_)};
  textsStale_ = true;
  auto restore = [this](TForm& form) {
    mask_ = form.Mask;
    text_ = std::move(form.Text);
    name_ = std::move(form.Name);
    cursorStmt_ = std::move(form.CursorStmt);
    fetchStmt_ = std::move(form.FetchStmt);
    closeStmt_ = std::move(form.CloseStmt);
    cursor_ = std::move(form.Cursor);
    slotTypes_ = std::move(form.SlotTypes);
    slotTexts_.assign(text_.Slots.size(), std::nullopt);
  };
  const auto kept = std::find_if(otherForms_.begin(), otherForms_.end(),
                                 [mask](const TForm& f) { return f.Mask == mask; });
  if (kept != otherForms_.end()) {
    TForm form = std::move(*kept);
    otherForms_.erase(kept);
    otherForms_.push_back(std::move(inUse));
    restore(form);
    return;
  }
  const std::uint64_t session = session_;
  mask_ = mask;
  ForgetNames();
  try {
    PrepareAll();
  } catch (...) {
    // The form in use stays what it was.
    restore(inUse);
    throw;
  }
  ++forms_;
  if (session_ == session) {
    otherForms_.push_back(std::move(inUse));
  } else {
    otherForms_.clear();  // prepared on a new session: the old one's names went with it
    ++reprepared_;
  }
}

void TPgStatement::ChooseForm(const std::vector<engine::TRunValue>& values) {
  for (std::size_t i = 0; i < values_.size(); ++i) {
    const bool has = i < values.size() && values[i].Value != nullptr;
    values_[i] = has ? *values[i].Value : vcl::Variant::Null();
    valueTypes_[i] = has ? values[i].Type : db::TFieldType::ftUnknown;
  }
  textsStale_ = true;
  if (deferred_) return PrepareDeferred();
  // A session found lost is the next Start's to replace.
  if (!conn_.Lost() && session_ == conn_.Session()) UseForm(RangeMask());
}

std::string TPgStatement::Plan() {
  PrepareDeferred();
  const std::vector<const char*>& values = SlotPointers();
  std::string sql = "EXPLAIN EXECUTE " + name_;
  for (std::size_t i = 0; i < values.size(); ++i)
    sql += (i == 0 ? "(" : ", ") + (values[i] != nullptr ? QuoteLiteral(values[i]) : "NULL");
  if (!values.empty()) sql += ")";
  TPgResult r = conn_.Run(sql);
  std::string out;
  for (int i = 0; i < PQntuples(r.get()); ++i) out += std::string(PQgetvalue(r.get(), i, 0)) + "\n";
  return out;
}

void TPgStatement::Bind(int index, const vcl::Variant& value, db::TFieldType type) {
  if (index < 1 || index > ParamCount())
    throw db::EDatabaseError(
        vcl::FormatMessage(txt::dao::ParameterOutOfRange, {std::to_string(index)}));
  if (deferred_) {
    // Not prepared yet: the texts are made, and the value checked, at the run.
    values_[static_cast<std::size_t>(index - 1)] = value;
    valueTypes_[static_cast<std::size_t>(index - 1)] = type;
    textsStale_ = true;
    return;
  }
  // A value the parameter cannot take is refused now, where the caller knows which
  // parameter it gave it to; the texts it is sent as are made here, once.
  try {
    for (std::size_t i = 0; i < text_.Slots.size(); ++i)
      if (text_.Slots[i].Param == index - 1) slotTexts_[i] = SlotText(i, value, type);
  } catch (...) {
    textsStale_ = true;  // the parameter keeps the value bound before
    throw;
  }
  values_[static_cast<std::size_t>(index - 1)] = value;
  valueTypes_[static_cast<std::size_t>(index - 1)] = type;
}

const std::vector<const char*>& TPgStatement::SlotPointers() {
  if (textsStale_) {
    // Prepared anew since the values were bound (the slots' types may be others), or a
    // bind that failed part way.
    for (std::size_t i = 0; i < text_.Slots.size(); ++i) {
      const auto p = static_cast<std::size_t>(text_.Slots[i].Param);
      slotTexts_[i] = SlotText(i, values_[p], valueTypes_[p]);
    }
    textsStale_ = false;
  }
  slotPointers_.resize(slotTexts_.size());
  for (std::size_t i = 0; i < slotTexts_.size(); ++i)
    slotPointers_[i] = slotTexts_[i] ? slotTexts_[i]->c_str() : nullptr;
  return slotPointers_;
}

TPgResult TPgStatement::RunPrepared(const std::string& name, PGconn* conn) {
  const std::vector<const char*>& pointers = SlotPointers();
  TPgResult r;
  if (conn == conn_.Handle()) {
    conn_.Flushed();
    r = conn_.Await(conn, PQsendQueryPrepared(conn, name.c_str(), static_cast<int>(pointers.size()),
                                              pointers.data(), nullptr, nullptr, 0));
  } else {
    // The second session has no prepared statements: the text goes with its values.
    r = conn_.Await(conn,
                    PQsendQueryParams(conn, text_.Sql.c_str(), static_cast<int>(pointers.size()),
                                      slotTypes_.data(), pointers.data(), nullptr, nullptr, 0));
  }
  const ExecStatusType status = PQresultStatus(r.get());
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return r;
  if (conn == conn_.Handle())
    conn_.Failed(r.get());
  else
    conn_.SchemaChanged();
  conn_.Throw(r.get(), conn);
}

void TPgStatement::Start(bool forRows) {
  try {
    Stop();
  } catch (const db::EDatabaseError&) {
    // The cursor of the last run went with a lost session.
    if (!conn_.Lost()) throw;
  }
  for (int attempt = 0;; ++attempt) {
    try {
      if (deferred_)
        PrepareDeferred();
      else if (conn_.Lost() || session_ != conn_.Session())
        Renew();
      UseForm(RangeMask());
      if (!forRows) {
        PGconn* target = conn_.Reading() ? conn_.Writer() : conn_.Handle();
        TPgResult r = RunPrepared(name_, target);
        rowsAffected_ = std::atoll(PQcmdTuples(r.get()));
        if (ChangesSchema(PQcmdStatus(r.get()))) conn_.SchemaChanged();
        return;
      }
      if (cursorStmt_.empty() || !conn_.ControlsPrepared()) PrepareCursor();
      OpenReader();
      open_ = true;
      exhausted_ = false;
      checkColumns_ = attempt == 0;
      firstBatch_ = true;
      row_ = -1;
      batch_.reset();
      return;
    } catch (const db::EDatabaseError& e) {
      if (attempt > 0) throw;
      // A read runs again on a new session when the old one was found gone; a change is
      // not made again, since the server may have made it before the session went.
      // Nor is one whose session was given up after Escape or the time limit.
      if (forRows && conn_.Lost() && EngineCode(e) != kStopped) continue;
      if (EngineCode(e) != kPlanChanged) throw;
    }
    // The schema changed under the statement: prepared again, once.
    Deallocate();
    PrepareAll();
    ++reprepared_;
  }
}

void TPgStatement::PrepareCursor() {
  struct TItem {
    std::string name, sql;
    int params;
  };
  std::vector<TItem> items;
  for (TControl which : {TControl::Begin, TControl::End})
    if (!conn_.ControlPrepared(which))
      items.push_back({TPgConnection::ControlName(which), TPgConnection::ControlText(which), 0});
  const bool cursor = cursorStmt_.empty();
  if (cursor) {
    cursor_ = conn_.NewName("qx_c");
    items.push_back({conn_.NewName("qx_d"),
                     "DECLARE " + cursor_ + " NO SCROLL CURSOR FOR " + text_.Sql,
                     static_cast<int>(slotTypes_.size())});
    items.push_back(
        {conn_.NewName("qx_f"), "FETCH " + std::to_string(kFetchBatch) + " FROM " + cursor_, 0});
    items.push_back({conn_.NewName("qx_x"), "CLOSE " + cursor_, 0});
  }
  PGconn* c = conn_.Handle();
  if (PQenterPipelineMode(c) != 1) conn_.Throw(nullptr, c);
  bool sent = true;
  for (const TItem& item : items)
    sent = sent && PQsendPrepare(c, item.name.c_str(), item.sql.c_str(), item.params,
                                 item.params > 0 ? slotTypes_.data() : nullptr) == 1;
  sent = sent && PQpipelineSync(c) == 1;
  if (sent) conn_.Flushed();
  std::vector<TPgResult> results;
  if (sent) conn_.TakePipelineResults(c, results);
  PQexitPipelineMode(c);
  // The results answer the items in order; the server takes what comes before a failure.
  const PGresult* failed = nullptr;
  std::size_t i = 0;
  for (; i < items.size() && i < results.size(); ++i) {
    if (PQresultStatus(results[i].get()) != PGRES_COMMAND_OK) {
      failed = results[i].get();
      break;
    }
    if (items[i].name == TPgConnection::ControlName(TControl::Begin))
      conn_.SetControlPrepared(TControl::Begin);
    else if (items[i].name == TPgConnection::ControlName(TControl::End))
      conn_.SetControlPrepared(TControl::End);
  }
  const bool ok = sent && failed == nullptr && results.size() == items.size();
  if (cursor && ok) {
    const std::size_t first = items.size() - 3;
    cursorStmt_ = items[first].name;
    fetchStmt_ = items[first + 1].name;
    closeStmt_ = items[first + 2].name;
  }
  if (ok) return;
  conn_.Failed(failed);
  // The cursor's statements the server took before the failure are given back.
  std::string taken;
  for (std::size_t k = items.size() - (cursor ? 3 : 0); k < i; ++k)
    taken += "DEALLOCATE " + items[k].name + ";";
  if (failed != nullptr && !taken.empty() && !conn_.Lost() &&
      PQtransactionStatus(c) != PQTRANS_INERROR) {
    conn_.Flushed();
    conn_.Await(c, PQsendQuery(c, taken.c_str()));
  }
  conn_.Throw(failed, c, failed != nullptr);
}

// An open declares its cursor and fetches the first batch in one round trip (libpq's
// pipeline mode) instead of two, the session's first open result beginning the read-only
// transaction in it too; the end of the last run, when it was kept back for this open,
// goes first. The answers of the session's last close, sent without waiting, are read
// on the way, and an error among them is this call's.
void TPgStatement::OpenReader() {
  const std::vector<const char*>& pointers = SlotPointers();
  // A time limit changed during the last transaction is set again before the next begins.
  if (!conn_.Reading() && conn_.TimeLimitToSetAgain()) conn_.Settle();
  PGconn* c = conn_.ForPipeline();
  const bool joined = conn_.Settling();
  const bool begin = !conn_.Reading();
  nextBatch_ = std::min(kFetchBatch * 2, kFetchBatchMost);
  if (!joined && PQenterPipelineMode(c) != 1) conn_.Throw(nullptr, c);
  bool ended = false;  // an end kept back went first
  const bool sent =
      conn_.SendKeptEnd(c, ended) && (!begin || conn_.SendControl(c, TControl::Begin)) &&
      PQsendQueryPrepared(c, cursorStmt_.c_str(), static_cast<int>(pointers.size()),
                          pointers.data(), nullptr, nullptr, 0) == 1 &&
      PQsendQueryPrepared(c, fetchStmt_.c_str(), 0, nullptr, nullptr, nullptr, 0) == 1 &&
      PQpipelineSync(c) == 1;
  if (sent) conn_.Flushed();
  TPgResult closeFailed;
  if (joined) {
    // The last close's answer has usually come by now: taken without waiting first.
    PQconsumeInput(c);
    closeFailed = conn_.TakeSettled();
  }
  const std::size_t expected = (ended ? 1 : 0) + (begin ? 1 : 0) + 2;  // DECLARE, FETCH
  std::vector<TPgResult> results;
  results.reserve(expected);
  if (sent) conn_.TakePipelineResults(c, results);
  PQexitPipelineMode(c);
  const PGresult* failed = closeFailed.get();
  for (const TPgResult& r : results) {
    const ExecStatusType status = PQresultStatus(r.get());
    if (failed == nullptr && status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      failed = r.get();
      break;
    }
  }
  if (!sent || failed != nullptr || results.size() != expected) {
    // A failed statement aborted the read transaction (rolled back by Failed), or the
    // session broke off with it.
    conn_.Failed(failed);
    conn_.Throw(failed, c);
  }
  conn_.AdoptRead();
  generation_ = conn_.ReadGeneration();
  prefetched_ = std::move(results.back());
}

bool TPgStatement::Step() {
  if (batch_ && row_ + 1 < PQntuples(batch_.get())) {
    ++row_;
    return true;
  }
  if (!open_ || exhausted_) return false;
  // The answers still due on the session first: this statement's FETCH sent ahead, or
  // another's (whose error may have ended the read transaction).
  conn_.Settle();
  if (ahead_ && PQresultStatus(ahead_.get()) != PGRES_TUPLES_OK) {
    open_ = false;
    const TPgResult failed = std::move(ahead_);
    conn_.Throw(failed.get(), conn_.Raw());
  }
  if (conn_.ReadGeneration() != generation_) {
    open_ = false;
    throw db::EDatabaseError(vcl::Text(kResultEnded));
  }
  int asked = kFetchBatch;
  const bool first = firstBatch_;
  firstBatch_ = false;
  TPgResult r;
  if (prefetched_) {
    r = std::move(prefetched_);
  } else if (ahead_) {
    r = std::move(ahead_);
    asked = aheadRows_;
  } else {
    asked = nextBatch_;
    nextBatch_ = std::min(nextBatch_ * 2, kFetchBatchMost);
    r = conn_.Run("FETCH " + std::to_string(asked) + " FROM " + cursor_);
  }
  if (checkColumns_) {
    checkColumns_ = false;
    // The server analyses a cursor's statement again when the schema under it changed,
    // without a word: columns that are no longer those described mean a new preparation.
    bool same = PQnfields(r.get()) == static_cast<int>(columnTypes_.size());
    for (int i = 0; same && i < PQnfields(r.get()); ++i)
      same = PQftype(r.get(), i) == columnTypes_[static_cast<std::size_t>(i)];
    if (!same) {
      r.reset();
      Stop();
      Deallocate();
      PrepareAll();
      ++reprepared_;
      Start(true);
      checkColumns_ = false;
      return Step();
    }
  }
  const int n = PQntuples(r.get());
  if (n < asked) {
    exhausted_ = true;
    CloseCursor(false);
  } else if (!first) {
    // A reader past the first batch reads on: the server fetches the next batch while
    // this one is read. (A grid showing its first screen reads only the first.)
    SendAhead();
  }
  if (n == 0) return false;  // the last row read stays readable
  batch_ = std::move(r);
  row_ = 0;
  return true;
}

void TPgStatement::SendAhead() {
  const std::string fetch = "FETCH " + std::to_string(nextBatch_) + " FROM " + cursor_;
  // Not sent (the session broke off): the next Step fetches as usual and meets the failure.
  if (PQsendQuery(conn_.Handle(), fetch.c_str()) != 1) return;
  conn_.Flushed();
  aheadRows_ = nextBatch_;
  nextBatch_ = std::min(nextBatch_ * 2, kFetchBatchMost);
  sentAhead_ = true;
  conn_.SentAhead(this);
}

void TPgStatement::TakeAhead() {
  if (!sentAhead_) return;
  sentAhead_ = false;
  PGconn* c = conn_.Raw();
  TPgResult answer;
  // One result for the FETCH, then the end of its results.
  while (PGresult* r = conn_.Next(c)) {
    if (!answer)
      answer.reset(r);
    else
      PQclear(r);
  }
  if (!answer) answer.reset(PQmakeEmptyPGresult(c, PGRES_FATAL_ERROR));
  // An error aborted the read transaction: it is ended now, before the session's next
  // command; the error is the next Step's.
  if (PQresultStatus(answer.get()) != PGRES_TUPLES_OK) conn_.Failed(answer.get());
  ahead_ = std::move(answer);
}

void TPgStatement::CloseCursor(bool openFollows) {
  if (!open_) return;
  open_ = false;
  if (conn_.ReadGeneration() == generation_) conn_.EndRead(closeStmt_, openFollows);
}

void TPgStatement::Stop() {
  EndRun(false);
}

void TPgStatement::StopBeforeStart() {
  EndRun(true);
}

void TPgStatement::EndRun(bool openFollows) {
  // A FETCH sent ahead is answered before the cursor can be closed.
  if (sentAhead_) conn_.TakeAhead();
  ahead_.reset();
  batch_.reset();
  prefetched_.reset();
  row_ = -1;
  exhausted_ = false;
  CloseCursor(openFollows);
}

bool TPgStatement::IsNull(int column) const {
  return Field(column) == nullptr;
}

// The current row's value of the column in the server's text form; nullptr for NULL (and
// for no row or no such column: libpq's PQgetisnull says 1 for a place outside the batch).
const char* TPgStatement::Field(int column) const {
  const PGresult* b = batch_.get();
  if (b == nullptr || column < 0 || static_cast<std::size_t>(column) >= columnTypes_.size() ||
      PQgetisnull(b, row_, column) != 0)
    return nullptr;
  return PQgetvalue(b, row_, column);
}

vcl::Variant TPgStatement::Value(int column, db::TFieldType type) const {
  const char* v = Field(column);
  if (v == nullptr) return vcl::Variant::Null();
  const auto length = static_cast<std::size_t>(PQgetlength(batch_.get(), row_, column));
  return ValueOf(std::string_view(v, length), columnTypes_[static_cast<std::size_t>(column)], type);
}

std::string TPgStatement::Text(int column, db::TFieldType type) const {
  const char* v = Field(column);
  if (v == nullptr) return std::string();
  const TOid server = columnTypes_[static_cast<std::size_t>(column)];
  // A text is its own text form: copied once, not made a value first.
  if (ReadsAsText(server))
    return std::string(v, static_cast<std::size_t>(PQgetlength(batch_.get(), row_, column)));
  return Value(column, type).ToString();
}

db::TFieldType TPgStatement::TypeOfValue(int column) const {
  if (column < 0 || static_cast<std::size_t>(column) >= columns_.size())
    return db::TFieldType::ftString;
  return columns_[static_cast<std::size_t>(column)].DataType;
}

}  // namespace dao::postgres
