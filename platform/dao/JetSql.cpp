#include "dao/JetSql.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <iterator>

#include "dao/JetSyntax.h"
#include "vcl/SysUtils.h"

namespace dao::jet {

using syntax::IsSymbol;
using syntax::TKeyWord;
using syntax::TRole;
using syntax::TSignificant;

namespace {

// What each byte can be in a statement's text, looked up once per byte.
enum : unsigned char { kSpace = 1, kDigit = 2, kWordStart = 4, kWordChar = 8 };
constexpr std::array<unsigned char, 256> kClass = [] {
  std::array<unsigned char, 256> t{};
  for (int c = 0; c < 256; ++c) {
    unsigned char k = 0;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') k |= kSpace;
    if (c >= '0' && c <= '9') k |= kDigit | kWordChar;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80)
      k |= kWordStart | kWordChar;
    if (c == '$') k |= kWordChar;
    t[static_cast<std::size_t>(c)] = k;
  }
  return t;
}();

bool Is(char c, unsigned char what) {
  return (kClass[static_cast<unsigned char>(c)] & what) != 0;
}
bool IsSpace(char c) {
  return Is(c, kSpace);
}
bool IsDigit(char c) {
  return Is(c, kDigit);
}
bool IsWordStart(char c) {
  return Is(c, kWordStart);
}
bool IsWordChar(char c) {
  return Is(c, kWordChar);
}
char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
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

// The word in upper case into Buffer; false when it is longer than any word looked for.
template <std::size_t N>
bool Upper(std::string_view word, char (&buffer)[N], std::string_view& out) {
  if (word.size() > N) return false;
  for (std::size_t i = 0; i < word.size(); ++i) buffer[i] = AsciiUpper(word[i]);
  out = std::string_view(buffer, word.size());
  return true;
}

// The longest word looked for: DISTINCTROW.
constexpr std::size_t kLongestWord = 11;
// The longest word copied in upper case for the checks; a longer one is looked up as it
// is written.
constexpr std::size_t kUpperCopy = 32;

// Which of the key words the passes look for a word already in upper case is.
TKeyWord KeyWordOfUpper(std::string_view w) {
  // Compared by length first, so that a word meets only the words as long as itself.
  auto is = [&w](std::string_view k) { return std::memcmp(w.data(), k.data(), k.size()) == 0; };
  switch (w.size()) {
    case 2:
      if (is("AS")) return TKeyWord::As;
      if (is("ON")) return TKeyWord::On;
      if (is("OR")) return TKeyWord::Or;
      break;
    case 3:
      if (is("AND")) return TKeyWord::And;
      if (is("SET")) return TKeyWord::Set;
      if (is("NOT")) return TKeyWord::Not;
      if (is("END")) return TKeyWord::End;
      break;
    case 4:
      if (is("FROM")) return TKeyWord::From;
      if (is("JOIN")) return TKeyWord::Join;
      if (is("INTO")) return TKeyWord::Into;
      if (is("LIKE")) return TKeyWord::Like;
      if (is("THEN")) return TKeyWord::Then;
      if (is("ELSE")) return TKeyWord::Else;
      if (is("WHEN")) return TKeyWord::When;
      if (is("WITH")) return TKeyWord::With;
      if (is("DROP")) return TKeyWord::Drop;
      break;
    case 5:
      if (is("WHERE")) return TKeyWord::Where;
      if (is("TABLE")) return TKeyWord::Table;
      if (is("GROUP")) return TKeyWord::Group;
      if (is("ORDER")) return TKeyWord::Order;
      if (is("LIMIT")) return TKeyWord::Limit;
      if (is("UNION")) return TKeyWord::Union;
      if (is("USING")) return TKeyWord::Using;
      if (is("ALTER")) return TKeyWord::Alter;
      break;
    case 6:
      if (is("SELECT")) return TKeyWord::Select;
      if (is("UPDATE")) return TKeyWord::Update;
      if (is("HAVING")) return TKeyWord::Having;
      if (is("EXCEPT")) return TKeyWord::Except;
      if (is("WINDOW")) return TKeyWord::Window;
      if (is("VALUES")) return TKeyWord::Values;
      if (is("CREATE")) return TKeyWord::Create;
      break;
    case 7:
      if (is("BETWEEN")) return TKeyWord::Between;
      break;
    case 9:
      if (is("INTERSECT")) return TKeyWord::Intersect;
      if (is("RETURNING")) return TKeyWord::Returning;
      break;
    default:
      break;
  }
  return TKeyWord::None;
}

// The grammar role of a key word.
TRole RoleOf(TKeyWord k) {
  switch (k) {
    case TKeyWord::As:
      return TRole::As;
    case TKeyWord::From:
      return TRole::From;
    case TKeyWord::Join:
    case TKeyWord::Into:
    case TKeyWord::Table:
    case TKeyWord::Update:
      return TRole::Introduces;
    case TKeyWord::On:
    case TKeyWord::Set:
    case TKeyWord::Where:
    case TKeyWord::Group:
    case TKeyWord::Order:
    case TKeyWord::Limit:
    case TKeyWord::Union:
    case TKeyWord::Using:
    case TKeyWord::Having:
    case TKeyWord::Except:
    case TKeyWord::Window:
    case TKeyWord::Values:
    case TKeyWord::Select:
    case TKeyWord::Intersect:
      return TRole::EndsFrom;
    default:
      return TRole::Other;
  }
}

// TRUE FALSE TOP PERCENT DISTINCTROW MOD XOR EQV IMP YES OFF, for a word already in upper
// case.
bool IsJetKeywordUpper(std::string_view w) {
  auto is = [&w](std::string_view k) { return std::memcmp(w.data(), k.data(), k.size()) == 0; };
  switch (w.size()) {
    case 3:
      return is("TOP") || is("MOD") || is("XOR") || is("EQV") || is("IMP") || is("YES") ||
             is("OFF");
    case 4:
      return is("TRUE");
    case 5:
      return is("FALSE");
    case 7:
      return is("PERCENT");
    case 11:
      return is("DISTINCTROW");
    default:
      return false;
  }
}

// SameText, its call made only for names as long.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && vcl::SameText(a, b);
}

bool Contains(const std::vector<std::string_view>& names, std::string_view name) {
  for (std::string_view n : names)
    if (SameName(n, name)) return true;
  return false;
}

// Names ordered by length first, then as CompareText orders them: looking one up compares
// letters only with names as long, and equivalent names are those SameText finds equal.
bool NameLess(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() < b.size();
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto ca = static_cast<unsigned char>(AsciiUpper(a[i]));
    const auto cb = static_cast<unsigned char>(AsciiUpper(b[i]));
    if (ca != cb) return ca < cb;
  }
  return false;
}

// The end of the token that begins at Pos, and its kind.
inline std::size_t TokenEnd(std::string_view s, std::size_t pos, TTokenKind& kind) {
  const char c = s[pos];
  kind = TTokenKind::Symbol;
  // Words and blanks first: most of a statement.
  if (IsWordStart(c)) {
    while (pos < s.size() && IsWordChar(s[pos])) ++pos;
    kind = TTokenKind::Word;
  } else if (IsSpace(c)) {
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
  } else {
    ++pos;
  }
  return pos;
}

}  // namespace

std::vector<TToken> Tokenize(std::string_view s) {
  std::vector<TToken> out;
  out.reserve(s.size() / 2 + 1);
  for (std::size_t pos = 0; pos < s.size();) {
    TTokenKind kind = TTokenKind::Symbol;
    const std::size_t end = TokenEnd(s, pos, kind);
    out.push_back({kind, s.substr(pos, end - pos)});
    pos = end;
  }
  return out;
}

bool IsJetKeyword(std::string_view word) {
  char buffer[kLongestWord];
  std::string_view w;
  return Upper(word, buffer, w) && IsJetKeywordUpper(w);
}

// One tokenizing pass that keeps only the significant tokens, then two passes over them;
// every name is a view of the text, and each word's key-word checks are made once, on one
// upper-case copy.
TStatement ParseStatement(std::string_view sql, const TSchema& schema, const TDialect& dialect,
                          TBareNames bareNames) {
  TStatement result;
  if (sql.empty()) return result;  // a query's text emptied: nothing to learn

  // The significant tokens of the first statement.
  // Room for a short statement's tokens; a block of more than about 1 KB would be taken
  // from the allocator's slow path (and make it first gather its freed small blocks).
  std::vector<TSignificant> sig;
  sig.reserve(std::min<std::size_t>(sql.size() / 4 + 4, 1000 / sizeof(TSignificant)));
  bool ended = false;
  bool afterSpace = false;  // the token before is a blank
  for (std::size_t pos = 0; pos < sql.size();) {
    TTokenKind kind = TTokenKind::Symbol;
    const std::size_t end = TokenEnd(sql, pos, kind);
    const TToken t{kind, sql.substr(pos, end - pos)};
    pos = end;
    const bool afterBlank = afterSpace;
    afterSpace = kind == TTokenKind::Space;
    if (kind == TTokenKind::Space || kind == TTokenKind::Comment) continue;
    if (ended) {
      result.HasTrailingStatement = true;
      break;
    }
    if (IsSymbol(t, ';')) {
      ended = true;
      continue;
    }
    TSignificant s{t, afterBlank};
    if (kind == TTokenKind::Word) {
      char buffer[kUpperCopy];
      std::string_view upper;
      const bool copied = Upper(t.Text, buffer, upper);
      const bool short_ = copied && upper.size() <= kLongestWord;
      const bool engineKeyword = copied && dialect.IsKeywordUpper != nullptr
                                     ? dialect.IsKeywordUpper(upper)
                                     : dialect.IsKeyword != nullptr && dialect.IsKeyword(t.Text);
      s.Keyword = engineKeyword || (short_ && IsJetKeywordUpper(upper));
      s.KeyWord = short_ ? KeyWordOfUpper(upper) : TKeyWord::None;
      s.Role = RoleOf(s.KeyWord);
    }
    sig.push_back(s);
  }
  // A definition (CREATE, ALTER, DROP) names what it defines and asks for no values: its
  // new table's and columns' names are no parameters.
  if (!sig.empty() &&
      (sig.front().KeyWord == TKeyWord::Create || sig.front().KeyWord == TKeyWord::Alter ||
       sig.front().KeyWord == TKeyWord::Drop)) {
    result.Text = std::string(sql);
    return result;
  }
  auto word = [&](std::size_t k) -> TSignificant* {
    return k < sig.size() && sig[k].Token.Kind == TTokenKind::Word ? &sig[k] : nullptr;
  };
  auto symbol = [&](std::size_t k, char c) { return k < sig.size() && IsSymbol(sig[k].Token, c); };

  // First pass: the tables and aliases the statement names.
  syntax::TNames names;
  std::vector<std::string_view>& tables = names.Tables;
  bool inFromList = false;
  for (std::size_t k = 0; k < sig.size(); ++k) {
    const TRole role = sig[k].Role;
    if (role == TRole::As) {
      if (TSignificant* a = word(k + 1)) {
        // table AS alias; otherwise the alias of a column or an expression.
        const TSignificant* before = k > 0 ? word(k - 1) : nullptr;
        const bool ofTable = before != nullptr && before->Name && !tables.empty() &&
                             tables.back().data() == before->Token.Text.data();
        names.Aliases.emplace_back(a->Token.Text,
                                   ofTable ? before->Token.Text : std::string_view());
        a->Name = true;
      }
      // WITH name AS (...): the name before AS is a table of the statement.
      if (k > 0 && symbol(k + 1, '(')) {
        if (TSignificant* n = word(k - 1); n && !n->Keyword) {
          tables.push_back(n->Token.Text);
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
    tables.push_back(name->Token.Text);
    name->Name = true;
    // A bare word right after the table is its alias.
    if (TSignificant* alias = word(n + 1); alias && !alias->Keyword) {
      names.Aliases.emplace_back(alias->Token.Text, name->Token.Text);
      alias->Name = true;
    }
  }

  // The columns of those tables, read once for looking names up here and for the rules
  // for text.
  std::size_t columnCount = dialect.PseudoColumns.size();
  for (std::size_t t = 0; t < tables.size(); ++t) {
    bool seen = false;
    for (std::size_t u = 0; u < t && !seen; ++u) seen = vcl::SameText(tables[u], tables[t]);
    if (seen) continue;
    result.Tables.emplace_back(tables[t]);
    names.Columns.emplace_back(tables[t], schema.ColumnsOf(tables[t]));
    columnCount += names.Columns.back().second.size();
  }
  // A few names are cheaper to scan where they are (most differ in length) than to sort
  // and search.
  constexpr std::size_t kSortFrom = 24;
  const bool sorted = columnCount >= kSortFrom;
  std::vector<std::string_view> columns;
  if (sorted) {
    columns.reserve(columnCount);
    for (const auto& [table, of] : names.Columns)
      columns.insert(columns.end(), of.begin(), of.end());
    columns.insert(columns.end(), dialect.PseudoColumns.begin(), dialect.PseudoColumns.end());
    std::sort(columns.begin(), columns.end(), NameLess);
  }
  auto isColumn = [&](std::string_view name) {
    if (sorted) return std::binary_search(columns.begin(), columns.end(), name, NameLess);
    for (const auto& [table, of] : names.Columns)
      for (const std::string& c : of)
        if (SameName(c, name)) return true;
    return Contains(dialect.PseudoColumns, name);
  };

  // Second pass: the parameters.
  const std::size_t paramScanEnd = bareNames == TBareNames::AreParameters ? sig.size() : 0;
  for (std::size_t k = 0; k < paramScanEnd; ++k) {
    TSignificant& s = sig[k];
    if (s.Token.Kind != TTokenKind::Word || !s.AfterBlank || s.Name || s.Keyword) continue;
    if (k > 0 && symbol(k - 1, '.')) continue;               // qualified name
    if (symbol(k + 1, '.') || symbol(k + 1, '(')) continue;  // qualifier or function
    const std::string_view name = s.Token.Text;
    const bool alias = !names.Aliases.empty() &&
                       std::any_of(names.Aliases.begin(), names.Aliases.end(),
                                   [&](const auto& a) { return SameName(a.first, name); });
    if (Contains(tables, name) || alias || isColumn(name) || schema.IsTable(name)) continue;
    auto known = std::find_if(result.Params.begin(), result.Params.end(),
                              [&](const std::string& p) { return SameName(p, name); });
    if (known == result.Params.end()) {
      if (result.Params.empty()) result.Params.reserve(4);
      result.Params.emplace_back(name);
      s.Param = static_cast<int>(result.Params.size());
    } else {
      s.Param = static_cast<int>(known - result.Params.begin()) + 1;
    }
  }

  // The text with every parameter rewritten and the rules for text columns applied; the
  // rest, trailing text included, as it was.
  std::vector<syntax::TEdit> edits;
  edits.reserve(8);
  for (const TSignificant& s : sig) {
    if (s.Param == 0) continue;
    char placeholder[16] = {dialect.Placeholder};
    const char* end = std::to_chars(placeholder + 1, placeholder + sizeof placeholder, s.Param).ptr;
    const auto length = static_cast<std::size_t>(end - placeholder);
    edits.push_back({static_cast<std::size_t>(s.Token.Text.data() - sql.data()),
                     s.Token.Text.size(), std::string(placeholder, length)});
  }
  std::vector<syntax::TEdit> ranged;
  syntax::AddTextRules(sql, sig, names, schema, static_cast<int>(result.Params.size()), edits,
                       ranged, result.Likes);
  auto byPlace = [](const syntax::TEdit& a, const syntax::TEdit& b) {
    return a.At != b.At ? a.At < b.At : a.Length < b.Length;
  };
  // The parameters' edits come in the text's order; the rules' edits, added after them,
  // mostly call for the sort.
  if (!std::is_sorted(edits.begin(), edits.end(), byPlace))
    std::stable_sort(edits.begin(), edits.end(), byPlace);
  result.Text = syntax::ApplyEdits(sql, edits);
  if (!ranged.empty()) {
    ranged.insert(ranged.end(), edits.begin(), edits.end());
    std::stable_sort(ranged.begin(), ranged.end(), byPlace);
    result.RangedText = syntax::ApplyEdits(sql, ranged);
  }
  return result;
}

}  // namespace dao::jet
