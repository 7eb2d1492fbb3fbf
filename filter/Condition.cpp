// The SQL condition of one filter field and one of its columns, and the values its
// parameters receive. Values never enter the SQL text: every one is a parameter.
#include <algorithm>
#include <string>

#include "dao/DAOQuery.h"
#include "db/Field.h"
#include "filter/QuaerixField.h"
#include "filter/TextUtils.h"
#include "panel/Quaerix.h"
#include "vcl/Strings.h"
#include "vcl/SysUtils.h"

namespace quaerix {

using vcl::Variant;

std::vector<std::string> TQuaerixField::ColumnList() const {
  if (!field_) return {};
  if (field_->FieldKind() == db::TFieldKind::fkLookup)
    return vcl::SplitCommaText(vcl::ReplaceChar(field_->KeyFields(), ';', ','));
  vcl::TStringList lines;
  lines.SetText(field_->Origin());
  return lines.ToVector();
}

std::string TQuaerixField::GetCondition(const std::string& N, const std::string& E, char P) const {
  const std::string B = ParamBaseName(N);
  const std::string p(1, P);
  switch (typeSearch_) {
    case TTypeSearch::tsEgualTo:
      if (wholeDay_) return E + " >= " + p + B + "0 AND" + E + "<= " + p + B + "1";
      return E + " = " + p + B + "1";
    case TTypeSearch::tsGreaterThen:
      return E + " > " + p + B + "1";
    case TTypeSearch::tsLessThen:
      return E + " < " + p + B + "1";
    case TTypeSearch::tsBetween:
      if (GetValue2().IsNullOrEmpty()) return E + " > " + p + B + "1";
      return E + " BETWEEN " + p + B + "1" + " AND" + " " + p + B + "2";
    case TTypeSearch::tsStartingWith:
    case TTypeSearch::tsContaining:
      return E + " LIKE " + p + B + "1";
    case TTypeSearch::tsDifferent:
      return E + " <> " + p + B + "1";
    case TTypeSearch::tsIsNull:
      return " (" + N + " IS NULL)";
    case TTypeSearch::tsNotIsNull:
      return " NOT (" + N + " IS NULL)";
  }
  return {};
}

namespace {

// The value of a pattern, cut so that the value and its wildcards stay within the column's
// size. A size of 0 says nothing about the column (a number column, or a size nobody set):
// no cut. A cut never leaves less than one character of the value, which would turn the
// pattern into one that matches every row.
std::string PatternValue(const Variant& value, int size, int wildcards) {
  const std::string text = value.ToString();
  if (size <= 0) return text;
  return Utf8Prefix(text, std::max(size - wildcards, 1));
}

}  // namespace

void TQuaerixField::AssignParams(const std::string& N, int S) const {
  auto& query = *panel_->Query();
  const std::string B = ParamBaseName(N);
  db::TField* columnField = query.FieldByName(ColumnFieldName(N));
  auto param = [&](const char* digit) -> db::TParam& {
    return *query.Params().ParamByName(B + digit);
  };
  const std::string wildcard(1, panel_->WildcardChar());

  switch (typeSearch_) {
    case TTypeSearch::tsEgualTo:
      if (wholeDay_) {
        const vcl::TDateTime day = GetValue1().ToDateTime();
        param("0").AssignFieldValue(columnField, Variant::FromDateTime(DayStart(day)));
        param("1").AssignFieldValue(columnField, Variant::FromDateTime(DayLastSecond(day)));
        return;
      }
      param("1").AssignFieldValue(columnField, GetKeyValue(B));
      return;
    case TTypeSearch::tsGreaterThen:
    case TTypeSearch::tsLessThen:
    case TTypeSearch::tsDifferent:
      param("1").AssignFieldValue(columnField, GetKeyValue(B));
      return;
    case TTypeSearch::tsBetween: {
      param("1").AssignFieldValue(columnField, GetKeyValue(B));
      const Variant second = GetValue2();
      if (!second.IsNullOrEmpty()) param("2").AssignFieldValue(columnField, second);
      return;
    }
    case TTypeSearch::tsStartingWith:
      param("1").SetAsString(PatternValue(GetValue1(), S, 1) + wildcard);
      return;
    case TTypeSearch::tsContaining:
      param("1").SetAsString(wildcard + PatternValue(GetValue1(), S, 2) + wildcard);
      return;
    case TTypeSearch::tsIsNull:
    case TTypeSearch::tsNotIsNull:
      return;
  }
}

}  // namespace quaerix
