#include "dao/JetSql.h"

#include <sqlite3.h>

#include <algorithm>
#include <iterator>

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

bool IsSymbol(const TToken& t, char c) {
  return t.Kind == TTokenKind::Symbol && t.Text.size() == 1 && t.Text[0] == c;
}

// The words the parser looks for, told apart once per word: a word's upper-case form is
// compared with these instead of every word with every one of them.
enum class TRole : unsigned char {
  Other,
  As,
  From,
  Introduces,  // JOIN, INTO, UPDATE, TABLE: a table name follows
  EndsFrom     // a word after which no FROM list goes on
};

// The word in upper case into Buffer; false when it is longer than any word looked for.
template <std::size_t N>
bool Upper(std::string_view word, char (&buffer)[N], std::string_view& out) {
  if (word.size() > N) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    buffer[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  out = std::string_view(buffer, word.size());
  return true;
}

TRole RoleOf(std::string_view word) {
  char buffer[9];
  std::string_view w;
  if (!Upper(word, buffer, w)) return TRole::Other;
  if (w == "AS") return TRole::As;
  if (w == "FROM") return TRole::From;
  if (w == "JOIN" || w == "INTO" || w == "UPDATE" || w == "TABLE") return TRole::Introduces;
  static constexpr std::string_view kEnd[] = {"WHERE", "GROUP",  "ORDER",     "HAVING", "LIMIT",
                                              "UNION", "EXCEPT", "INTERSECT", "WINDOW", "ON",
                                              "USING", "SET",    "VALUES",    "SELECT"};
  for (std::string_view e : kEnd)
    if (w == e) return TRole::EndsFrom;
  return TRole::Other;
}

// A significant token (no blank, no comment) and what the passes learn about it.
struct TSignificant {
  const TToken* Token;
  bool AfterBlank;       // the token before it is a blank
  bool Keyword = false;  // words only
  TRole Role = TRole::Other;
  bool Name = false;  // a table or alias by its position
  int Param = 0;      // the parameter's number, 0 for none
};

bool Contains(const std::vector<std::string_view>& names, std::string_view name) {
  for (std::string_view n : names)
    if (vcl::SameText(n, name)) return true;
  return false;
}

bool TextLess(std::string_view a, std::string_view b) {
  return vcl::CompareText(a, b) < 0;
}

}  // namespace

std::vector<TToken> Tokenize(std::string_view s) {
  std::vector<TToken> out;
  out.reserve(s.size() / 4 + 1);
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
  char buffer[11];
  std::string_view w;
  if (!Upper(word, buffer, w)) return false;
  static constexpr std::string_view kJet[] = {
      "TRUE", "FALSE", "TOP", "PERCENT", "DISTINCTROW", "MOD", "XOR", "EQV", "IMP", "YES", "OFF"};
  return std::find(std::begin(kJet), std::end(kJet), w) != std::end(kJet);
}

// One tokenizing pass, then two passes over the significant tokens; every name is a view
// of the text, and each word's key-word checks are made once.
TStatement ParseStatement(std::string_view sql, const TSchema& schema) {
  const std::vector<TToken> tokens = Tokenize(sql);
  TStatement result;

  // The significant tokens of the first statement.
  std::vector<TSignificant> sig;
  sig.reserve(tokens.size() / 2 + 1);
  bool ended = false;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const TToken& t = tokens[i];
    if (t.Kind == TTokenKind::Space || t.Kind == TTokenKind::Comment) continue;
    if (ended) {
      result.HasTrailingStatement = true;
      break;
    }
    if (IsSymbol(t, ';')) {
      ended = true;
      continue;
    }
    TSignificant s{&t, i > 0 && tokens[i - 1].Kind == TTokenKind::Space};
    if (t.Kind == TTokenKind::Word) {
      s.Keyword = IsKeyword(t.Text);
      s.Role = RoleOf(t.Text);
    }
    sig.push_back(s);
  }
  auto word = [&](std::size_t k) -> TSignificant* {
    return k < sig.size() && sig[k].Token->Kind == TTokenKind::Word ? &sig[k] : nullptr;
  };
  auto symbol = [&](std::size_t k, char c) { return k < sig.size() && IsSymbol(*sig[k].Token, c); };

  // First pass: the tables and aliases the statement names.
  std::vector<std::string_view> tables;
  std::vector<std::string_view> aliases;
  bool inFromList = false;
  for (std::size_t k = 0; k < sig.size(); ++k) {
    const TRole role = sig[k].Role;
    if (role == TRole::As) {
      if (TSignificant* a = word(k + 1)) {
        aliases.push_back(a->Token->Text);
        a->Name = true;
      }
      // WITH name AS (...): the name before AS is a table of the statement.
      if (k > 0 && symbol(k + 1, '(')) {
        if (TSignificant* n = word(k - 1); n && !n->Keyword) {
          tables.push_back(n->Token->Text);
          n->Name = true;
        }
      }
      continue;
    }
    if (role == TRole::From)
      inFromList = true;
    else if (role == TRole::EndsFrom || symbol(k, ')'))
      inFromList = false;
    const bool tableNext =
        role == TRole::From || role == TRole::Introduces || (inFromList && symbol(k, ','));
    if (!tableNext) continue;
    std::size_t n = k + 1;
    TSignificant* name = word(n);
    if (name == nullptr || name->Keyword) continue;
    // schema.table: the last part is the table.
    while (n + 2 < sig.size() && symbol(n + 1, '.') && word(n + 2)) {
      sig[n].Name = true;
      n += 2;
      name = word(n);
    }
    tables.push_back(name->Token->Text);
    name->Name = true;
    // A bare word right after the table is its alias.
    if (TSignificant* alias = word(n + 1); alias && !alias->Keyword) {
      aliases.push_back(alias->Token->Text);
      alias->Name = true;
    }
  }

  // The columns of those tables, sorted for looking names up.
  std::vector<std::string> columnNames;
  for (std::size_t t = 0; t < tables.size(); ++t) {
    bool seen = false;
    for (std::size_t u = 0; u < t && !seen; ++u) seen = vcl::SameText(tables[u], tables[t]);
    if (seen) continue;
    std::vector<std::string> more = schema.ColumnsOf(tables[t]);
    columnNames.insert(columnNames.end(), std::make_move_iterator(more.begin()),
                       std::make_move_iterator(more.end()));
  }
  std::vector<std::string_view> columns(columnNames.begin(), columnNames.end());
  for (std::string_view rowid : {"rowid", "oid", "_rowid_"}) columns.push_back(rowid);
  std::sort(columns.begin(), columns.end(), TextLess);

  // Second pass: the parameters.
  for (std::size_t k = 0; k < sig.size(); ++k) {
    TSignificant& s = sig[k];
    if (s.Token->Kind != TTokenKind::Word || !s.AfterBlank || s.Name || s.Keyword) continue;
    if (k > 0 && symbol(k - 1, '.')) continue;               // qualified name
    if (symbol(k + 1, '.') || symbol(k + 1, '(')) continue;  // qualifier or function
    const std::string_view name = s.Token->Text;
    if (Contains(tables, name) || Contains(aliases, name) ||
        std::binary_search(columns.begin(), columns.end(), name, TextLess) || schema.IsTable(name))
      continue;
    auto known = std::find_if(result.Params.begin(), result.Params.end(),
                              [&](const std::string& p) { return vcl::SameText(p, name); });
    if (known == result.Params.end()) {
      result.Params.emplace_back(name);
      s.Param = static_cast<int>(result.Params.size());
    } else {
      s.Param = static_cast<int>(known - result.Params.begin()) + 1;
    }
  }

  // The text with every parameter rewritten; the rest, trailing text included, as it was.
  result.Text.reserve(sql.size() + 8);
  std::size_t done = 0;
  for (const TSignificant& s : sig) {
    if (s.Param == 0) continue;
    const auto at = static_cast<std::size_t>(s.Token->Text.data() - sql.data());
    result.Text.append(sql.substr(done, at - done));
    result.Text += '?';
    result.Text += std::to_string(s.Param);
    done = at + s.Token->Text.size();
  }
  result.Text.append(sql.substr(done));
  return result;
}

}  // namespace dao::jet
