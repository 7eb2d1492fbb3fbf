// The values a filter field offers while the user types, as a request to the database.
#include "filter/Suggestions.h"

#include "db/Field.h"
#include "filter/QuaerixField.h"
#include "panel/Quaerix.h"
#include "vcl/SysUtils.h"

namespace quaerix {

namespace {

constexpr char32_t kEscape = U'\\';

// The typed text as a pattern whose every character stands for itself.
std::string LiteralPattern(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 2);
  for (char c : text) {
    if (c == '*' || c == '?' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

bool OffersSuggestions(const TQuaerixField& F) {
  const db::TField* field = F.Field();
  return F.Suggestions() && field != nullptr && field->FieldKind() == db::TFieldKind::fkData &&
         field->DataType() == db::TFieldType::ftString &&
         (F.TypeSearch() == TTypeSearch::tsStartingWith ||
          F.TypeSearch() == TTypeSearch::tsEgualTo);
}

std::optional<dao::TValueListRequest> SuggestionRequest(const TQuaerixField& F, int Limit) {
  if (!OffersSuggestions(F)) return std::nullopt;
  const vcl::Variant typed = F.GetValue1();
  if (typed.IsNullOrEmpty()) return std::nullopt;
  // One column of the panel's own table: a field over several columns, or one another
  // table qualifies, has no single column to offer from.
  const std::vector<std::string> columns = F.ColumnList();
  if (columns.size() != 1) return std::nullopt;
  std::string column = columns.front();
  const std::string& table = F.Panel()->TableName();
  if (const auto dot = column.find('.'); dot != std::string::npos) {
    if (!vcl::SameText(column.substr(0, dot), table)) return std::nullopt;
    column.erase(0, dot + 1);
  }
  dao::TValueListRequest request;
  request.Table = table;
  request.Column = column;
  request.Limit = Limit;
  if (F.TypeSearch() == TTypeSearch::tsStartingWith) {
    // The search's own pattern: its wildcards are wildcards here too.
    request.Pattern = F.StartingWithPattern(F.Field()->Size());
  } else {
    // Equal to: the values that begin with the text as it stands.
    request.Pattern = LiteralPattern(typed.ToString()) + std::string(1, F.Panel()->WildcardChar());
    request.Escape = kEscape;
  }
  return request;
}

}  // namespace quaerix
