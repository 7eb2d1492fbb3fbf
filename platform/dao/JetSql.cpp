#include "dao/JetSql.h"

#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <set>

#include "vcl/SysUtils.h"

namespace dao::jet {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsWordStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}
bool IsWordChar(char c) {
  return IsWordStart(c) || IsDigit(c) || c == '$';
}

// Runs to the closing character; a doubled closing character inside stands for one.
std::size_t SkipQuoted(std::string_view s, std::size_t pos, char close) {
  ++pos;
  while (pos < s.size()) {
    if (s[pos] == close) {
      if (close != ']' && pos + 1 < s.size() && s[pos + 1] == close) {
        pos += 2;
        continue;
      }
      return pos + 1;
    }
    ++pos;
  }
  return s.size();
}

struct TLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return vcl::CompareText(a, b) < 0;
  }
};
using TNameSet = std::set<std::string, TLess>;

bool Is(const TToken& t, std::string_view word) {
  return t.Kind == TTokenKind::Word && vcl::SameText(t.Text, word);
}
bool IsSymbol(const TToken& t, char c) {
  return t.Kind == TTokenKind::Symbol && t.Text.size() == 1 && t.Text[0] == c;
}

// Words after which a table name stands.
bool IntroducesTable(const TToken& t) {
  return Is(t, "FROM") || Is(t, "JOIN") || Is(t, "INTO") || Is(t, "UPDATE") || Is(t, "TABLE");
}

// Words that end a FROM list.
bool EndsFromList(const TToken& t) {
  static constexpr std::string_view kEnd[] = {"WHERE", "GROUP",  "ORDER",     "HAVING", "LIMIT",
                                              "UNION", "EXCEPT", "INTERSECT", "WINDOW", "ON",
                                              "USING", "SET",    "VALUES",    "SELECT"};
  if (t.Kind != TTokenKind::Word) return false;
  return std::any_of(std::begin(kEnd), std::end(kEnd),
                     [&](std::string_view w) { return Is(t, w); });
}

}  // namespace

std::vector<TToken> Tokenize(std::string_view s) {
  std::vector<TToken> out;
  std::size_t pos = 0;
  while (pos < s.size()) {
    const std::size_t start = pos;
    const char c = s[pos];
    TTokenKind kind = TTokenKind::Symbol;
    if (IsSpace(c)) {
      while (pos < s.size() && IsSpace(s[pos])) ++pos;
      kind = TTokenKind::Space;
    } else if (c == '-' && pos + 1 < s.size() && s[pos + 1] == '-') {
      while (pos < s.size() && s[pos] != '\n') ++pos;
      kind = TTokenKind::Comment;
    } else if (c == '/' && pos + 1 < s.size() && s[pos + 1] == '*') {
      const std::size_t end = s.find("*/", pos + 2);
      pos = end == std::string_view::npos ? s.size() : end + 2;
      kind = TTokenKind::Comment;
    } else if (c == '\'' || c == '"') {
      pos = SkipQuoted(s, pos, c);
      kind = TTokenKind::String;
    } else if (c == '[') {
      pos = SkipQuoted(s, pos, ']');
      kind = TTokenKind::Quoted;
    } else if (c == '`') {
      pos = SkipQuoted(s, pos, '`');
      kind = TTokenKind::Quoted;
    } else if (IsDigit(c) || (c == '.' && pos + 1 < s.size() && IsDigit(s[pos + 1]))) {
      // Digits, a point, an exponent; letters glued on stay part of the number, so that
      // they never read as a name of their own.
      while (pos < s.size() &&
             (IsWordChar(s[pos]) || s[pos] == '.' ||
              ((s[pos] == '+' || s[pos] == '-') && (s[pos - 1] == 'e' || s[pos - 1] == 'E'))))
        ++pos;
      kind = TTokenKind::Number;
    } else if (IsWordStart(c)) {
      while (pos < s.size() && IsWordChar(s[pos])) ++pos;
      kind = TTokenKind::Word;
    } else {
      ++pos;
    }
    out.push_back({kind, s.substr(start, pos - start)});
  }
  return out;
}

bool IsKeyword(std::string_view word) {
  if (word.empty() || word.size() > 64) return false;
  if (sqlite3_keyword_check(word.data(), static_cast<int>(word.size())) != 0) return true;
  static constexpr std::string_view kJet[] = {
      "TRUE", "FALSE", "TOP", "PERCENT", "DISTINCTROW", "MOD", "XOR", "EQV", "IMP", "YES", "OFF"};
  return std::any_of(std::begin(kJet), std::end(kJet),
                     [&](std::string_view k) { return vcl::SameText(k, word); });
}

TStatement ParseStatement(std::string_view sql, const TSchema& schema) {
  const std::vector<TToken> tokens = Tokenize(sql);
  TStatement result;

  // Positions of the significant tokens (no blanks, no comments), and where the first
  // statement ends.
  std::vector<std::size_t> sig;
  std::size_t end = tokens.size();
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].Kind == TTokenKind::Space || tokens[i].Kind == TTokenKind::Comment) continue;
    if (end != tokens.size()) {
      result.HasTrailingStatement = true;
      break;
    }
    if (IsSymbol(tokens[i], ';')) {
      end = i;
      continue;
    }
    sig.push_back(i);
  }

  // First pass: the tables and aliases the statement names.
  TNameSet tables;
  TNameSet aliases;
  std::set<std::size_t> nameTokens;  // word tokens that are tables or aliases by position
  auto word = [&](std::size_t k) -> const TToken* {
    return k < sig.size() && tokens[sig[k]].Kind == TTokenKind::Word ? &tokens[sig[k]] : nullptr;
  };
  bool inFromList = false;
  for (std::size_t k = 0; k < sig.size(); ++k) {
    const TToken& t = tokens[sig[k]];
    if (Is(t, "AS")) {
      if (const TToken* a = word(k + 1)) {
        aliases.insert(std::string(a->Text));
        nameTokens.insert(sig[k + 1]);
      }
      // WITH name AS (...): the name before AS is a table of the statement.
      if (k > 0 && k + 1 < sig.size() && IsSymbol(tokens[sig[k + 1]], '(')) {
        if (const TToken* n = word(k - 1); n && !IsKeyword(n->Text)) {
          tables.insert(std::string(n->Text));
          nameTokens.insert(sig[k - 1]);
        }
      }
      continue;
    }
    if (Is(t, "FROM"))
      inFromList = true;
    else if (EndsFromList(t) || IsSymbol(t, ')'))
      inFromList = false;
    const bool tableNext = IntroducesTable(t) || (inFromList && IsSymbol(t, ','));
    if (!tableNext) continue;
    std::size_t n = k + 1;
    const TToken* name = word(n);
    if (name == nullptr || IsKeyword(name->Text)) continue;
    // schema.table: the last part is the table.
    while (n + 2 < sig.size() && IsSymbol(tokens[sig[n + 1]], '.') && word(n + 2)) {
      nameTokens.insert(sig[n]);
      n += 2;
      name = word(n);
    }
    tables.insert(std::string(name->Text));
    nameTokens.insert(sig[n]);
    // A bare word right after the table is its alias.
    if (const TToken* alias = word(n + 1); alias && !IsKeyword(alias->Text)) {
      aliases.insert(std::string(alias->Text));
      nameTokens.insert(sig[n + 1]);
    }
  }

  TNameSet columns = {"rowid", "oid", "_rowid_"};
  for (const std::string& table : tables)
    for (std::string& c : schema.ColumnsOf(table)) columns.insert(std::move(c));

  // Second pass: the parameters, and the rewritten text.
  std::vector<int> paramOf(tokens.size(), 0);
  for (std::size_t k = 0; k < sig.size(); ++k) {
    const std::size_t i = sig[k];
    const TToken& t = tokens[i];
    if (t.Kind != TTokenKind::Word) continue;
    if (i == 0 || tokens[i - 1].Kind != TTokenKind::Space) continue;  // needs a blank in front
    if (k > 0 && IsSymbol(tokens[sig[k - 1]], '.')) continue;         // qualified name
    if (k + 1 < sig.size() &&
        (IsSymbol(tokens[sig[k + 1]], '.') || IsSymbol(tokens[sig[k + 1]], '(')))
      continue;  // qualifier or function
    if (nameTokens.count(i) != 0 || IsKeyword(t.Text)) continue;
    const std::string name(t.Text);
    if (tables.count(name) || aliases.count(name) || columns.count(name) || schema.IsTable(name))
      continue;
    auto known = std::find_if(result.Params.begin(), result.Params.end(),
                              [&](const std::string& p) { return vcl::SameText(p, name); });
    if (known == result.Params.end()) {
      result.Params.push_back(name);
      paramOf[i] = static_cast<int>(result.Params.size());
    } else {
      paramOf[i] = static_cast<int>(known - result.Params.begin()) + 1;
    }
  }

  result.Text.reserve(sql.size() + 8);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (paramOf[i] > 0) {
      result.Text += '?';
      result.Text += std::to_string(paramOf[i]);
    } else {
      result.Text.append(tokens[i].Text);
    }
  }
  return result;
}

}  // namespace dao::jet
