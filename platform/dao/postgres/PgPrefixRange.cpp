/*
 * Turns the literal start of a Jet pattern into a half-open SQL range on the lowered text, which a
 * byte-ordered index can serve. The low bound, high bound and key all apply the server's lower(),
 * so both sides fold alike.
 */
#include "dao/postgres/PgPrefixRange.h"

#include "dao/JetLike.h"

namespace dao::postgres {

std::optional<std::string> LikePrefix(std::string_view pattern) {
  std::size_t end = 0;
  for (std::size_t pos = 0; pos < pattern.size();) {
    const char c = pattern[pos];
    if (c == '*' || c == '?' || c == '\0') break;
    const char32_t cp = jet::NextCodePoint(pattern, pos);
    // The high bound adds one to the last character: U+D7FF would step into the surrogates and
    // U+10FFFF past the last code point, and chr() rejects both.
    if (cp > 0x10FFFF || cp == 0xD7FF || cp == 0x10FFFF) break;
    end = pos;
  }
  // "ab*c" gives "ab"; "*ab" has no prefix, hence no range.
  if (end == 0) return std::nullopt;
  return std::string(pattern.substr(0, end));
}

std::string PrefixRangeKey(std::string_view operand) {
  return "lower(CAST(" + std::string(operand) + " AS text)) COLLATE \"C\"";
}

std::string PrefixLowBound(std::string_view prefix) {
  return "lower(CAST(" + std::string(prefix) + " AS text))";
}

std::string PrefixHighBound(std::string_view prefix) {
  // The lowered prefix with its last character one higher. A text that begins with the
  // lowered prefix lies below it, in byte order as in code point order.
  const std::string low = PrefixLowBound(prefix);
  // For 'Ab' this yields 'ac', an exclusive bound.
  return "(left(" + low + ", -1) || chr(ascii(right(" + low + ", 1)) + 1))";
}

std::string PrefixRangeCondition(std::string_view operand, std::string_view prefix) {
  const std::string key = PrefixRangeKey(operand);
  return key + " >= " + PrefixLowBound(prefix) + " AND " + key + " < " + PrefixHighBound(prefix);
}

std::string PrefixIndexExpression(std::string_view column) {
  return "(lower(" + std::string(column) + ") COLLATE \"C\")";
}

std::string QuoteLiteral(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    // O'Neil becomes 'O''Neil'.
    if (c == '\'') out += '\'';
    out += c;
  }
  return out + "'";
}

}  // namespace dao::postgres
