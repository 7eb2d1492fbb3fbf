// The engine-independent part of listing a column's values.
#include "dao/ValueList.h"

#include "dao/DAODatabase.h"
#include "db/DBError.h"

namespace dao {

std::optional<std::vector<std::string>> ListColumnValues(TDAODatabase& Database,
                                                          const TValueListRequest& Request) {
  engine::TEngineConnection* engine = Database.Engine();
  if (engine == nullptr) throw db::EDatabaseError(vcl::Text(txt::dao::NotConnectedAtAll));
  if (Request.Limit <= 0) return std::vector<std::string>();
  // A file replaced under the connection is the search's to report (and to disconnect
  // from): a list only shows nothing.
  if (!engine->StillConnectedToSame()) return std::nullopt;
  return engine->ListValues(Request);
}

std::string LiteralPrefix(const std::string& Pattern, char32_t Escape) {
  // Without an escape the prefix is the text before the first wildcard: "*" and "?" are
  // bytes that no other character's UTF-8 holds.
  if (Escape == jet::kNoEscape) {
    std::size_t end = 0;
    while (end < Pattern.size() && Pattern[end] != '*' && Pattern[end] != '?') ++end;
    return Pattern.substr(0, end);
  }
  std::string prefix;
  for (std::size_t pos = 0; pos < Pattern.size();) {
    const std::size_t start = pos;
    char32_t c = jet::NextCodePoint(Pattern, pos);
    if (c == '*' || c == '?') break;
    if (c == Escape && Escape != jet::kNoEscape) {
      if (pos >= Pattern.size()) break;
      const std::size_t escaped = pos;
      c = jet::NextCodePoint(Pattern, pos);
      prefix.append(Pattern, escaped, pos - escaped);
      continue;
    }
    prefix.append(Pattern, start, pos - start);
  }
  return prefix;
}

}  // namespace dao
