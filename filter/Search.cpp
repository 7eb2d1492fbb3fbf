// Statement assembly and search: one SELECT over the panel's table whose WHERE part
// restricts every filled field, rebuilt only when its shape changes.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dao/DAODatabase.h"

#include "dao/DAOQuery.h"
#include "db/DBError.h"
#include "db/Field.h"
#include "db/Params.h"
#include "filter/ParamNames.h"
#include "filter/TextUtils.h"
#include "panel/ErrorTexts.h"
#include "panel/Quaerix.h"
#include "panel/ResourceStrings.h"
#include "vcl/Controls.h"
#include "vcl/EchoText.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"

namespace quaerix {

namespace {

bool IsTextType(db::TFieldType t) {
  return t == db::TFieldType::ftString || t == db::TFieldType::ftBlob ||
         t == db::TFieldType::ftMemo || t == db::TFieldType::ftFmtMemo;
}

// On a date-time column every comparison with a chosen date is one with the whole day.
bool IsWholeDay(db::TFieldType type, TTypeSearch t) {
  return type == db::TFieldType::ftDateTime &&
         (t == TTypeSearch::tsEgualTo || t == TTypeSearch::tsBetween ||
          t == TTypeSearch::tsGreaterThen || t == TTypeSearch::tsLessThen ||
          t == TTypeSearch::tsDifferent);
}

// The fields whose conditions take part: searchable, bound to a data (or lookup) field,
// and holding a value unless the type of search needs none (a range, either of its two).
bool Restricts(const TQuaerixField& f) {
  if (!f.Field() || f.Field()->FieldKind() == db::TFieldKind::fkCalculated || !f.Searcheable())
    return false;
  if (IsNullTest(f.TypeSearch()) || f.HasValue1()) return true;
  return f.TypeSearch() == TTypeSearch::tsBetween && f.HasValue2();
}

// A name in the order that is no column of the table (an order left from the table the
// panel searched before) is taken by the dialect for a parameter, which nobody sets: the
// search would fail naming a parameter of its own. The fault is the order's, and the
// message says so. Only names outside quotes and brackets can be such parameters.
void CheckOrderNames(const std::string& order, dao::TDAOQuery& query) {
  const auto nameChar = [](unsigned char c, bool first) {
    return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80 ||
           (!first && ((c >= '0' && c <= '9') || c == '.'));
  };
  for (std::size_t i = 0; i < order.size();) {
    const char c = order[i];
    if (c == '\'' || c == '"' || c == '[' || c == '`') {
      const char close = c == '[' ? ']' : c;
      const std::size_t end = order.find(close, i + 1);
      i = end == std::string::npos ? order.size() : end + 1;
      continue;
    }
    if (!nameChar(static_cast<unsigned char>(c), true)) {
      ++i;
      if (c >= '0' && c <= '9')  // a number's letters ("1e5") belong to it
        while (i < order.size() && nameChar(static_cast<unsigned char>(order[i]), false)) ++i;
      continue;
    }
    std::size_t end = i + 1;
    while (end < order.size() && nameChar(static_cast<unsigned char>(order[end]), false)) ++end;
    const std::string name = order.substr(i, end - i);
    if (const db::TParam* p = query.Params().FindParam(name); p != nullptr && !p->Bound())
      throw db::EStatementError(vcl::FormatMessage(res::OrderNameNoColumn, {vcl::EchoText(name)}));
    i = end;
  }
}

// The statement's text of the table and of a column as a field names it ("col", or
// "table.col" in an origin). A plain name is written as it stands; a part that is not,
// and is the panel's table or one of its columns ("my col", "it's"), in brackets. Anything
// else stays as it stands (an expression a host gave as an origin). The table's columns
// are asked for only when a name is not plain.
class TStatementNames {
 public:
  TStatementNames(dao::TDAODatabase* database, const std::string& table)
      : database_(database), table_(table) {}

  std::string Table() const { return BracketedName(table_); }

  std::string Column(const std::string& n) {
    if (std::all_of(n.begin(), n.end(), [](char c) { return IsNameChar(c) || c == '.'; }))
      return n;
    if (IsColumn(n)) return BracketedName(n);
    const std::size_t dot = n.find('.');
    if (dot == std::string::npos || !vcl::SameText(std::string_view(n).substr(0, dot), table_))
      return n;
    const std::string column = n.substr(dot + 1);
    return Table() + "." + (IsColumn(column) ? BracketedName(column) : column);
  }

 private:
  bool IsColumn(const std::string& name) {
    if (!columns_) {
      columns_.emplace();
      if (database_ != nullptr && database_->Connected())
        *columns_ = database_->ColumnsOf(table_);
    }
    return std::any_of(columns_->begin(), columns_->end(),
                       [&](const std::string& c) { return vcl::SameText(c, name); });
  }

  dao::TDAODatabase* database_;
  const std::string& table_;
  std::optional<std::vector<std::string>> columns_;
};

// The fields whose conditions carry parameters.
bool TakesParams(const TQuaerixField& f) {
  return Restricts(f) && !IsNullTest(f.TypeSearch());
}

// The field whose condition holds the parameter: one of its columns' base names followed
// by the condition's digit.
const TQuaerixField* FieldOfParam(const TQuaerixFields& fields, std::string_view param) {
  if (param.empty() || std::string_view("012").find(param.back()) == std::string_view::npos)
    return nullptr;
  const std::string_view base = param.substr(0, param.size() - 1);
  for (int i = 0; i < fields.Count(); ++i) {
    const TQuaerixField& f = *fields.Items(i);
    if (!TakesParams(f)) continue;
    const std::vector<std::string> columns = f.ColumnList();
    for (std::size_t c = 0; c < columns.size(); ++c)
      if (vcl::SameText(f.ParamName(c, columns[c]), base)) return &f;
  }
  return nullptr;
}

// Whether the list's text (each line ended by CR LF, as TStrings::Text joins them) is
// Text, compared line by line without joining the lines.
bool HoldsText(const vcl::TStrings& lines, std::string_view text) {
  std::size_t at = 0;
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string& line = lines.Strings(i);
    if (text.size() - at < line.size() + 2 || text.compare(at, line.size(), line) != 0 ||
        text.compare(at + line.size(), 2, "\r\n") != 0)
      return false;
    at += line.size() + 2;
  }
  return at == text.size();
}

// The list's text (TStrings::Text) into Out, in the room Out already has.
void AssignText(std::string& out, const vcl::TStrings& lines) {
  out.clear();
  for (int i = 0; i < lines.Count(); ++i) {
    out += lines.Strings(i);
    out += "\r\n";
  }
}

// Shows the wait cursor for the life of the guard, whatever ends the operation.
class TWaitCursor {
 public:
  TWaitCursor() { vcl::Screen().SetCursor(vcl::crHourGlass); }
  ~TWaitCursor() { vcl::Screen().SetCursor(vcl::crDefault); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

}  // namespace

void TQuaerix::BuildSQL() {
  if (!query_ || !active_) return;
  if (query_->Active()) query_->Close();
  TStatementNames statementNames(query_->Database(), tableName_);

  // The select list goes straight into the statement, which has room for a few fields.
  std::string sql = "SELECT ";
  sql.reserve(256);
  bool listed = false;
  for (int i = 0; i < query_->Fields().Count(); ++i) {
    db::TField* f = query_->Fields()[i];
    if (f->Owner() == this || f->FieldKind() == db::TFieldKind::fkLookup ||
        f->FieldKind() == db::TFieldKind::fkCalculated)
      continue;
    if (listed) sql += ", ";
    listed = true;
    // A field without an Origin is listed by its name, which is what the query knows it by.
    const std::string name = f->FieldName();
    const std::string origin = f->Origin();
    if (origin.empty() || origin == name || vcl::SameText(name, origin)) {
      sql += statementNames.Column(name);
    } else {
      sql += statementNames.Column(origin);
      sql += " AS ";
      sql += BracketedName(name);
    }
  }
  if (!listed) sql += "*";

  std::string where;
  TParamNames names = StatementParamNames();
  for (int i = 0; i < fields_->Count(); ++i) {
    TQuaerixField& f = *fields_->Items(i);
    f.SetParamNames({});
    if (!Restricts(f)) continue;
    std::vector<std::string> bases;
    for (const std::string& N : f.ColumnList()) {
      db::TField* columnField = query_->FieldByName(ColumnFieldName(N));
      const db::TFieldType type = columnField->DataType();
      f.SetWholeDay(IsWholeDay(type, f.TypeSearch()));
      const std::string written = statementNames.Column(N);
      std::string E = " " + written;
      if (!f.CaseSensitive() && !upperFunction_.empty() && IsTextType(type))
        E = " " + upperFunction_ + "(" + written + ")";
      bases.push_back(names.Name(ParamBaseName(N), f.ParamDigits()));
      if (!where.empty()) where += " AND";
      f.AppendCondition(where, written, E, paramPrefix_, bases.back());
    }
    f.SetParamNames(std::move(bases));
  }

  // The table name is written into FROM as it stands, so only a name that is one of the
  // database's tables makes a statement ("parts WHERE PartNo = 1 --" would run a
  // statement of its own making).
  if (!TableKnown()) return;
  sql += " FROM ";
  sql += statementNames.Table();
  // The host's condition joins the panel's as one condition, whatever operators it holds.
  if (where.empty()) {
    where = sqlWhere_;
  } else if (!sqlWhere_.empty()) {
    where += " AND (";
    where += sqlWhere_;
    where += ")";
  }
  if (!where.empty()) {
    sql += " WHERE ";
    sql += where;
  }
  if (!sqlOrder_.empty()) {
    sql += " ORDER BY ";
    sql += sqlOrder_;
  }
  PrepareStatement(sql, where);
}

// What the statement's parameters must not be called: the columns of the panel's table and
// the names of tables, which the database reads as those rather than as parameters.
TParamNames TQuaerix::StatementParamNames() const {
  dao::TDAODatabase* database = query_->Database();
  if (!database) return TParamNames({}, [](const std::string&) { return false; });
  // The query connects for its parameters anyway, right after the statement is set.
  if (!database->Connected()) database->SetConnected(true);
  return TParamNames(database->ColumnsOf(tableName_),
                     [database](const std::string& name) { return database->IsTable(name); });
}

void TQuaerix::PrepareStatement(const std::string& SQL, const std::string& Where) {
  UnprepareQuery();
  query_->SQL().SetText(SQL);
  AssignText(preparedText_, query_->SQL());
  query_->Prepare();
  prepared_ = true;
  if (OnPrepare) OnPrepare(this, SQL, Where);
}

void TQuaerix::UnprepareQuery() {
  if (!query_ || !query_->Active()) return;
  query_->Close();
  query_->UnPrepare();
  if (OnUnPrepare) OnUnPrepare(this);
}

void TQuaerix::Search() {
  if (!query_ || !active_) return;
  // A table that failed the check has no statement of this panel: the query would run
  // whatever it held before (another table's statement, or its rows left on show).
  if (!tableName_.empty() && !TableKnown()) {
    if (query_->Active()) query_->Close();
    throw vcl::Exception(vcl::FormatMessage(res::TableNotFound, {vcl::EchoText(tableName_)}));
  }
  TWaitCursor wait;
  // The statement is reused only while it is still the one this panel put into the query:
  // a rebind, or another panel sharing the query, replaces it behind the flag's back.
  const bool reused = prepared_ && HoldsText(query_->SQL(), preparedText_);
  if (!reused) {
    // A field of a column the table lacks would be taken for a parameter of the new
    // statement ("No value for parameter 'cty'"): refused by the column's name instead,
    // the query closed as for a table that fails the check.
    try {
      CheckFieldColumns();
    } catch (...) {
      if (query_->Active()) query_->Close();
      throw;
    }
    BuildSQL();
  }

  try {
    for (int i = 0; i < fields_->Count(); ++i) {
      TQuaerixField& f = *fields_->Items(i);
      if (!TakesParams(f)) continue;
      const std::vector<std::string> columns = f.ColumnList();
      for (std::size_t c = 0; c < columns.size(); ++c) {
        const std::string& N = columns[c];
        db::TField* columnField = query_->FieldByName(ColumnFieldName(N));
        f.SetWholeDay(IsWholeDay(columnField->DataType(), f.TypeSearch()));
        f.AssignParams(N, f.ParamName(c, N), columnField->Size(), columnField);
      }
    }
    if (!sqlOrder_.empty()) CheckOrderNames(sqlOrder_, *query_);
    // Run again with the new values: on a server, the end of the last run goes with the
    // new one.
    if (query_->Active())
      query_->Requery();
    else
      query_->Open();
  } catch (db::EValueError& e) {
    // The database knows the parameter; the person knows the field by its caption.
    if (const TQuaerixField* f = FieldOfParam(*fields_, e.ParamName()))
      e.SetMessage(FieldValueErrorText(*f, e));
    throw;
  } catch (db::EStatementError& e) {
    e.SetMessage(StatementErrorText(tableName_, e.Message()));
    throw;
  }
  if (OnAfterSearch) OnAfterSearch(this, reused);
}

}  // namespace quaerix
