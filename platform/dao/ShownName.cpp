/*
 * Turns a database name into text for display. A name that is not a server's passes through
 * unchanged; a server's is trimmed, then rebuilt as a URI or as a keyword list. Both forms drop
 * parameters through the same key test, but only the keyword form can fail as a whole and give the
 * fixed placeholder.
 */
#include "dao/ShownName.h"

#include <optional>
#include <vector>

#include "dao/DatabaseEngine.h"
#include "vcl/SysUtils.h"

namespace dao {

namespace {

constexpr std::string_view kUnreadable = "(connection string)";

bool IsSecret(std::string_view key) {
  return vcl::SameText(key, "password") || vcl::SameText(key, "sslpassword");
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// libpq's "key = value" list: the pairs as written (a quoted value keeps its quotes), or
// nullopt when it cannot be read as one.
std::optional<std::vector<std::pair<std::string, std::string>>> Pairs(std::string_view s) {
  std::vector<std::pair<std::string, std::string>> pairs;
  std::size_t i = 0;
  const auto skipBlanks = [&] {
    while (i < s.size() && IsBlank(s[i])) ++i;
  };
  while (true) {
    skipBlanks();
    if (i == s.size()) return pairs;
    const std::size_t keyStart = i;
    while (i < s.size() && s[i] != '=' && !IsBlank(s[i])) ++i;
    std::string key(s.substr(keyStart, i - keyStart));
    skipBlanks();
    // One stray word rejects the whole string: in "host=h my db", the key "my" is followed by "d",
    // not "=".
    if (key.empty() || i == s.size() || s[i] != '=') return std::nullopt;
    ++i;
    skipBlanks();
    const std::size_t valueStart = i;
    if (i < s.size() && s[i] == '\'') {
      // A backslash takes the next character with it, so the quote in 'a\'b' does not close the
      // value.
      for (++i; i < s.size() && s[i] != '\''; ++i)
        if (s[i] == '\\' && i + 1 < s.size()) ++i;
      if (i == s.size()) return std::nullopt;  // no closing quote
      ++i;
    } else {
      for (; i < s.size() && !IsBlank(s[i]); ++i)
        if (s[i] == '\\' && i + 1 < s.size()) ++i;
    }
    pairs.emplace_back(std::move(key), std::string(s.substr(valueStart, i - valueStart)));
  }
}

std::string ShownKeywords(std::string_view s) {
  const auto pairs = Pairs(s);
  if (!pairs) return std::string(kUnreadable);
  std::string out;
  for (const auto& [key, value] : *pairs) {
    if (IsSecret(key)) continue;
    if (!out.empty()) out += ' ';
    out += key + "=" + value;
  }
  return out;
}

// scheme://[user[:password]@]hosts[/dbname][?key=value&...]
std::string ShownUri(std::string_view s) {
  // The caller has already found "://"; without it, npos + 3 would wrap round.
  const std::size_t schemeEnd = s.find("://") + 3;
  std::string out(s.substr(0, schemeEnd));
  std::string_view rest = s.substr(schemeEnd);
  const std::size_t query = rest.find('?');
  std::string_view main = rest.substr(0, query);
  // The user part ends at the last '@' before the path.
  const std::size_t path = main.find('/');
  // With "u:p@ss@h/db" the user part is "u:p@ss"; cutting it at its first colon leaves "u@h/db".
  const std::size_t at = main.substr(0, path).rfind('@');
  if (at != std::string_view::npos) {
    const std::string_view user = main.substr(0, at);
    out += std::string(user.substr(0, user.find(':'))) + "@";
    main.remove_prefix(at + 1);
  }
  out += std::string(main);
  if (query == std::string_view::npos) return out;
  std::string_view params = rest.substr(query + 1);
  std::string kept;
  while (!params.empty()) {
    const std::size_t amp = params.find('&');
    const std::string_view param = params.substr(0, amp);
    if (!IsSecret(param.substr(0, param.find('='))))
      kept += (kept.empty() ? "" : "&") + std::string(param);
    params.remove_prefix(amp == std::string_view::npos ? params.size() : amp + 1);
  }
  // The "?" goes too when no parameter is kept.
  if (!kept.empty()) out += "?" + kept;
  return out;
}

}  // namespace

std::string ShownDatabaseName(std::string_view DatabaseName) {
  if (!engine::IsServerName(DatabaseName)) return std::string(DatabaseName);
  const std::string trimmed = vcl::Trim(DatabaseName);
  // A "://" after the first "=" belongs to a keyword's value. With no "=" at all, find gives npos,
  // which is greater than any position, so a URI without parameters still counts as one.
  if (trimmed.find("://") != std::string::npos && trimmed.find("://") < trimmed.find('='))
    return ShownUri(trimmed);
  return ShownKeywords(trimmed);
}

}  // namespace dao
