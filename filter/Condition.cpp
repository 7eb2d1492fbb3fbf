// The SQL condition of one filter field and one of its columns, and the values its
// parameters receive. Values never enter the SQL text: every one is a parameter.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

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
  // The origin's lines, one column each; most origins are one column, without a line break.
  const std::string& origin = field_->Origin();
  if (std::none_of(origin.begin(), origin.end(), [](char c) { return c == '\r' || c == '\n'; }))
    return origin.empty() ? std::vector<std::string>() : std::vector<std::string>{origin};
  vcl::TStringList lines;
  lines.SetText(origin);
  return lines.ToVector();
}

std::string TQuaerixField::GetCondition(const std::string& N, const std::string& E, char P) const {
  return GetCondition(N, E, P, ParamBaseName(N));
}

std::string TQuaerixField::ParamName(std::size_t Column, const std::string& N) const {
  return Column < paramNames_.size() ? paramNames_[Column] : ParamBaseName(N);
}

std::string TQuaerixField::ParamDigits() const {
  switch (typeSearch_) {
    case TTypeSearch::tsEgualTo:
    case TTypeSearch::tsDifferent:
      return wholeDay_ ? "01" : "1";
    case TTypeSearch::tsBetween:
      if (GetValue2().IsNullOrEmpty()) return "1";
      return GetValue1().IsNullOrEmpty() ? "2" : "12";
    case TTypeSearch::tsIsNull:
    case TTypeSearch::tsNotIsNull:
      return "";
    case TTypeSearch::tsGreaterThen:
    case TTypeSearch::tsLessThen:
    case TTypeSearch::tsStartingWith:
    case TTypeSearch::tsContaining:
      return "1";
  }
  return "1";
}

namespace {

// The pieces one after the other at the end of Out, which grows once for them.
void Append(std::string& out, std::initializer_list<std::string_view> pieces) {
  std::size_t size = out.size();
  for (std::string_view p : pieces) size += p.size();
  if (size > out.capacity()) out.reserve(std::max(size, 2 * out.capacity()));
  for (std::string_view p : pieces) out += p;
}

}  // namespace

std::string TQuaerixField::GetCondition(const std::string& N, const std::string& E, char P,
                                        const std::string& B) const {
  std::string out;
  AppendCondition(out, N, E, P, B);
  return out;
}

void TQuaerixField::AppendCondition(std::string& Out, const std::string& N, const std::string& E,
                                    char P, const std::string& B) const {
  const std::string_view p(&P, 1);
  // A chosen day on a date-time column: from its start to its last whole second.
  auto onTheDay = [&] { Append(Out, {E, " >= ", p, B, "0 AND", E, "<= ", p, B, "1"}); };
  switch (typeSearch_) {
    case TTypeSearch::tsEgualTo:
      if (wholeDay_) return onTheDay();
      return Append(Out, {E, " = ", p, B, "1"});
    case TTypeSearch::tsGreaterThen:
      return Append(Out, {E, " > ", p, B, "1"});
    case TTypeSearch::tsLessThen:
      return Append(Out, {E, " < ", p, B, "1"});
    case TTypeSearch::tsBetween:
      // Half filled, it is open on the side left empty: greater than the first value, or
      // less than the second.
      if (GetValue2().IsNullOrEmpty()) return Append(Out, {E, " > ", p, B, "1"});
      if (GetValue1().IsNullOrEmpty()) return Append(Out, {E, " < ", p, B, "2"});
      return Append(Out, {E, " BETWEEN ", p, B, "1", " AND", " ", p, B, "2"});
    case TTypeSearch::tsStartingWith:
    case TTypeSearch::tsContaining:
      return Append(Out, {E, " LIKE ", p, B, "1"});
    case TTypeSearch::tsDifferent:
      // Not on the chosen day: the same bounds as the equality, negated.
      if (wholeDay_) {
        Out += " NOT (";
        onTheDay();
        Out += ")";
        return;
      }
      return Append(Out, {E, " <> ", p, B, "1"});
    case TTypeSearch::tsIsNull:
      return Append(Out, {" (", N, " IS NULL)"});
    case TTypeSearch::tsNotIsNull:
      return Append(Out, {" NOT (", N, " IS NULL)"});
  }
}

namespace {

// The value of a pattern, cut so that the value and its wildcards stay within the column's
// size. A size of 0 says nothing about the column (a number column, or a size nobody set):
// no cut. A cut never leaves less than one character of the value, which would turn the
// pattern into one that matches every row.
std::string PatternValue(Variant value, int size, int wildcards) {
  std::string text = std::move(value).ToString();
  const int limit = std::max(size - wildcards, 1);
  // No more bytes than the limit: no more characters either, nothing to cut.
  if (size <= 0 || text.size() <= static_cast<std::size_t>(limit)) return text;
  return Utf8Prefix(text, limit);
}

// A bound of a chosen day: its start, or its last whole second (what the whole-day equality
// takes as the day's end, so that a value is on the day for every type of search alike).
// Null stays Null.
enum class TDayBound { Start, LastSecond };
Variant DayBound(const Variant& value, TDayBound bound) {
  if (value.IsNullOrEmpty()) return value;
  const vcl::TDateTime day = value.ToDateTime();
  return Variant::FromDateTime(bound == TDayBound::Start ? DayStart(day) : DayLastSecond(day));
}

}  // namespace

std::string TQuaerixField::StartingWithPattern(int S) const {
  std::string pattern = PatternValue(GetValue1(), S, 1);
  pattern += panel_->WildcardChar();
  return pattern;
}

void TQuaerixField::AssignParams(const std::string& N, const std::string& B, int S) const {
  AssignParams(N, B, S, panel_->Query()->FieldByName(ColumnFieldName(N)));
}

void TQuaerixField::AssignParams(const std::string& N, const std::string& B, int S,
                                 db::TField* columnField) const {
  auto& query = *panel_->Query();
  // What the key value is asked for: the column with "." as "_", as the key fields were
  // always matched.
  const auto column = [&N] { return vcl::ReplaceChar(N, '.', '_'); };
  auto param = [&](const char* digit) -> db::TParam& {
    return *query.Params().ParamByName(B + digit);
  };
  const std::string wildcard(1, panel_->WildcardChar());

  // On a date-time column a value is a whole day (the date picker keeps the time of day
  // it was made with, which means nothing here): each bound is the day's start or its last
  // whole second, as the side of the day that the comparison leaves out requires.
  auto bound = [&](const char* digit, const Variant& value, TDayBound dayBound) {
    param(digit).AssignFieldValue(columnField, wholeDay_ ? DayBound(value, dayBound) : value);
  };
  switch (typeSearch_) {
    case TTypeSearch::tsEgualTo:
    case TTypeSearch::tsDifferent:
      if (wholeDay_) {
        bound("0", GetKeyValue(column()), TDayBound::Start);
        bound("1", GetKeyValue(column()), TDayBound::LastSecond);
        return;
      }
      param("1").AssignFieldValue(columnField, GetKeyValue(column()));
      return;
    case TTypeSearch::tsGreaterThen:  // after the whole day
      bound("1", GetKeyValue(column()), TDayBound::LastSecond);
      return;
    case TTypeSearch::tsLessThen:  // before the day starts
      bound("1", GetKeyValue(column()), TDayBound::Start);
      return;
    case TTypeSearch::tsBetween: {
      // Both values: from the first day's start to the second day's end. One value: after
      // the first day, or before the second.
      const bool hasFirst = !GetValue1().IsNullOrEmpty();
      const Variant second = GetValue2();
      if (hasFirst)
        bound("1", GetKeyValue(column()),
              second.IsNullOrEmpty() ? TDayBound::LastSecond : TDayBound::Start);
      if (!second.IsNullOrEmpty())
        bound("2", second, hasFirst ? TDayBound::LastSecond : TDayBound::Start);
      return;
    }
    case TTypeSearch::tsStartingWith:
      param("1").SetAsString(StartingWithPattern(S));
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
