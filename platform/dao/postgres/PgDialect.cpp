/*
 * Rewrites a parsed Jet statement as PostgreSQL text and says, slot by slot, which form of which
 * parameter each $n stands for. The text is cut into tokens, the significant ones are joined into
 * items, and each item is visited once from left to right, looking at its neighbours to decide
 * what to change. Nothing is parsed into a tree: a construct whose limits can't be told from the
 * neighbouring items is left as it was written. Changes are noted beside the tokens, as text
 * before, after or instead of one, and put together at the end, so spaces and comments survive.
 * Slots are numbered before the visits, because the LIKE rewriting looks them up and appends more.
 */
#include "dao/postgres/PgDialect.h"

#include <algorithm>
#include <array>
#include <map>

#include "dao/postgres/PgPrefixRange.h"
#include "db/DBError.h"
#include "vcl/SysUtils.h"

namespace dao::postgres {

namespace {

// PostgreSQL 15's words of the categories reserved, type or function name and column name
// (pg_get_keywords() without the unreserved ones), and the unreserved statement words that
// would otherwise read as parameters (ORDER BY x NULLS FIRST, ... ESCAPE ...).
constexpr std::array<std::string_view, 194> kKeywords = {"ADD",
                                                         "ALL",
                                                         "ALTER",
                                                         "ANALYSE",
                                                         "ANALYZE",
                                                         "AND",
                                                         "ANY",
                                                         "ARRAY",
                                                         "AS",
                                                         "ASC",
                                                         "ASYMMETRIC",
                                                         "AUTHORIZATION",
                                                         "BEGIN",
                                                         "BETWEEN",
                                                         "BIGINT",
                                                         "BINARY",
                                                         "BIT",
                                                         "BOOLEAN",
                                                         "BOTH",
                                                         "BY",
                                                         "CASCADE",
                                                         "CASE",
                                                         "CAST",
                                                         "CHAR",
                                                         "CHARACTER",
                                                         "CHECK",
                                                         "COALESCE",
                                                         "COLLATE",
                                                         "COLLATION",
                                                         "COLUMN",
                                                         "COMMIT",
                                                         "CONCURRENTLY",
                                                         "CONSTRAINT",
                                                         "CREATE",
                                                         "CROSS",
                                                         "CURRENT",
                                                         "CURRENT_CATALOG",
                                                         "CURRENT_DATE",
                                                         "CURRENT_ROLE",
                                                         "CURRENT_SCHEMA",
                                                         "CURRENT_TIME",
                                                         "CURRENT_TIMESTAMP",
                                                         "CURRENT_USER",
                                                         "DATABASE",
                                                         "DEC",
                                                         "DECIMAL",
                                                         "DEFAULT",
                                                         "DEFERRABLE",
                                                         "DELETE",
                                                         "DESC",
                                                         "DISTINCT",
                                                         "DO",
                                                         "DROP",
                                                         "ELSE",
                                                         "END",
                                                         "ESCAPE",
                                                         "EXCEPT",
                                                         "EXCLUDE",
                                                         "EXISTS",
                                                         "EXTRACT",
                                                         "FALSE",
                                                         "FETCH",
                                                         "FILTER",
                                                         "FIRST",
                                                         "FLOAT",
                                                         "FOLLOWING",
                                                         "FOR",
                                                         "FOREIGN",
                                                         "FREEZE",
                                                         "FROM",
                                                         "FULL",
                                                         "GRANT",
                                                         "GREATEST",
                                                         "GROUP",
                                                         "GROUPING",
                                                         "GROUPS",
                                                         "HAVING",
                                                         "IF",
                                                         "ILIKE",
                                                         "IN",
                                                         "INDEX",
                                                         "INITIALLY",
                                                         "INNER",
                                                         "INOUT",
                                                         "INSERT",
                                                         "INT",
                                                         "INTEGER",
                                                         "INTERSECT",
                                                         "INTERVAL",
                                                         "INTO",
                                                         "IS",
                                                         "ISNULL",
                                                         "JOIN",
                                                         "KEY",
                                                         "LAST",
                                                         "LATERAL",
                                                         "LEADING",
                                                         "LEAST",
                                                         "LEFT",
                                                         "LIKE",
                                                         "LIMIT",
                                                         "LOCALTIME",
                                                         "LOCALTIMESTAMP",
                                                         "MATERIALIZED",
                                                         "NATIONAL",
                                                         "NATURAL",
                                                         "NCHAR",
                                                         "NO",
                                                         "NONE",
                                                         "NORMALIZE",
                                                         "NOT",
                                                         "NOTNULL",
                                                         "NULL",
                                                         "NULLIF",
                                                         "NULLS",
                                                         "NUMERIC",
                                                         "OF",
                                                         "OFFSET",
                                                         "ON",
                                                         "ONLY",
                                                         "OR",
                                                         "ORDER",
                                                         "OTHERS",
                                                         "OUT",
                                                         "OUTER",
                                                         "OVER",
                                                         "OVERLAPS",
                                                         "OVERLAY",
                                                         "PARTITION",
                                                         "PLACING",
                                                         "POSITION",
                                                         "PRECEDING",
                                                         "PRECISION",
                                                         "PRIMARY",
                                                         "RANGE",
                                                         "REAL",
                                                         "RECURSIVE",
                                                         "REFERENCES",
                                                         "RESTRICT",
                                                         "RETURNING",
                                                         "RIGHT",
                                                         "ROLLBACK",
                                                         "ROW",
                                                         "ROWS",
                                                         "SELECT",
                                                         "SESSION_USER",
                                                         "SET",
                                                         "SETOF",
                                                         "SIMILAR",
                                                         "SMALLINT",
                                                         "SOME",
                                                         "SUBSTRING",
                                                         "SYMMETRIC",
                                                         "TABLE",
                                                         "TABLESAMPLE",
                                                         "TEMP",
                                                         "TEMPORARY",
                                                         "THEN",
                                                         "TIES",
                                                         "TIME",
                                                         "TIMESTAMP",
                                                         "TO",
                                                         "TRAILING",
                                                         "TREAT",
                                                         "TRIM",
                                                         "TRUE",
                                                         "UNBOUNDED",
                                                         "UNION",
                                                         "UNIQUE",
                                                         "UPDATE",
                                                         "USER",
                                                         "USING",
                                                         "VALUES",
                                                         "VARCHAR",
                                                         "VARIADIC",
                                                         "VERBOSE",
                                                         "VIEW",
                                                         "WHEN",
                                                         "WHERE",
                                                         "WINDOW",
                                                         "WITH",
                                                         "WITHOUT",
                                                         "XMLATTRIBUTES",
                                                         "XMLCONCAT",
                                                         "XMLELEMENT",
                                                         "XMLEXISTS",
                                                         "XMLFOREST",
                                                         "XMLNAMESPACES",
                                                         "XMLPARSE",
                                                         "XMLPI",
                                                         "XMLROOT",
                                                         "XMLSERIALIZE",
                                                         "XMLTABLE",
                                                         "ZONE"};
// IsPgKeyword searches this table by halves, so an unsorted word could be missed without a sign;
// here it stops the build instead. The check also covers the array's size: if a word is removed
// and 194 stays, the last element is an empty view, which sorts before "ZONE" and fails the
// assertion.
static_assert(std::is_sorted(kKeywords.begin(), kKeywords.end()));

// The server-side form of JetPatternToIlike, for a pattern that is no parameter.
constexpr std::string_view kPatternOpen = "replace(replace(replace(replace(replace(";
// The innermost replace runs first, so the order here is the order of the steps. Backslashes are
// doubled before the steps that add new ones, and * and ? come last, or the % and _ they turn into
// would be escaped as plain characters. For example a_b* becomes a\_b* and then a\_b%.
constexpr std::string_view kPatternClose =
    ", '\\', '\\\\'), '%', '\\%'), '_', '\\_'), '*', '%'), '?', '_')";

using jet::TTokenKind;

// A significant piece of the text: one token, or "$" and its number as one placeholder.
struct TItem {
  // Equal to Last except for a placeholder, whose "$" and number are two tokens. Text put before
  // an item goes to First, text put after it to Last.
  std::size_t First = 0;  // token indexes
  std::size_t Last = 0;
  // A placeholder keeps the kind of its "$", Symbol, so code that asks for words, quoted names or
  // literals has to test Placeholder separately.
  TTokenKind Kind = TTokenKind::Symbol;
  // A view, not a copy, of the token's text as first written; a Replace does not show here, so the
  // tests on neighbours see the Jet words whatever was rewritten before.
  std::string_view Text;
  // Counted from 1. NumberSlots changes it when a pattern gets a number of its own, so later code
  // can use Placeholder - 1 as the index into slots_.
  int Placeholder = 0;  // its number, 0 for none
};

// Compares without regard to case and takes bare words only: a column written [Order] is a Quoted
// item and is not mistaken for the keyword.
bool IsWord(const TItem& item, std::string_view word) {
  return item.Kind == TTokenKind::Word && vcl::SameText(item.Text, word);
}
// Matches symbols of a single character. An operator such as <= is handled by the comparisons as
// two such items that touch.
bool IsSymbol(const TItem& item, char c) {
  return item.Kind == TTokenKind::Symbol && item.Text.size() == 1 && item.Text[0] == c;
}
// A bare word must be a keyword neither of PostgreSQL nor of Jet to count as a name, while a
// quoted one counts whatever it spells.
bool IsName(const TItem& item) {
  return (item.Kind == TTokenKind::Word && !IsPgKeyword(item.Text) &&
          !jet::IsJetKeyword(item.Text)) ||
         item.Kind == TTokenKind::Quoted;
}

// Words before which an operand starts where nothing binds tighter than a comparison.
bool StartsOperand(const TItem& item) {
  // An item missing from this list makes OperandBackward give up. In "a || b = $1" the operand
  // before the sign is more than b, and since "|" is not listed, b is not wrapped alone.
  if (IsSymbol(item, '(') || IsSymbol(item, ',')) return true;
  for (std::string_view w : {"WHERE", "AND", "OR", "NOT", "ON", "HAVING", "WHEN", "THEN", "ELSE"})
    if (IsWord(item, w)) return true;
  return false;
}
// Items after which an operand has ended.
bool EndsOperand(const TItem& item) {
  // The counterpart for the right side: in "a = $1 || 'x'" the parameter is part of a longer
  // operand, and as "|" is not listed here the comparison stays as written.
  if (IsSymbol(item, ')') || IsSymbol(item, ',') || IsSymbol(item, ';')) return true;
  for (std::string_view w :
       {"AND", "OR", "ORDER", "GROUP", "LIMIT", "OFFSET", "HAVING", "UNION", "EXCEPT", "INTERSECT",
        "WINDOW", "THEN", "ELSE", "END", "WHEN", "FETCH", "FOR"})
    if (IsWord(item, w)) return true;
  return false;
}

// Serves one statement and one Run, which moves the slots and the collected lists out of the
// object. The edits are kept in arrays parallel to the tokens, so an edit never shifts a token's
// index, and visits can change the same token one after another.
class TTranslator {
 public:
  // Both pointers may be null: without fold no comparison is wrapped in lower(), and without
  // ranges no LIKE gets a range. The statement and what the pointers lead to are kept by reference
  // and must outlive the object.
  TTranslator(const jet::TStatement& parsed, const std::vector<std::string>& names,
              const std::vector<bool>* fold, const TPgRanges* ranges)
      : parsed_(parsed), tokens_(jet::Tokenize(parsed.Text)), fold_(fold), ranges_(ranges) {
    // Of two names that differ only in case, emplace keeps the first one given.
    for (const std::string& n : names) names_.emplace(vcl::LowerCase(n), n);
    // One entry for each token, spaces and comments included, so these are indexed by an item's
    // First and Last, never by the item's own position.
    prefix_.resize(tokens_.size());
    suffix_.resize(tokens_.size());
    replace_.resize(tokens_.size());
    replaced_.assign(tokens_.size(), false);
  }

  // The order matters: the visits need the items, and a LIKE needs its slot number settled. Going
  // from left to right also means that a column before a LIKE has its final quoting when
  // RangedColumn copies it.
  TPgText Run() {
    Collect();
    NumberSlots();
    for (std::size_t k = 0; k < items_.size(); ++k) Visit(k);
    TPgText out;
    out.Slots = std::move(slots_);
    out.RangeSites = std::move(rangeSites_);
    out.FoldCandidates = std::move(candidates_);
    // A parameter compared in two places was noted twice; the caller gets each index once, in
    // ascending order.
    std::sort(out.FoldCandidates.begin(), out.FoldCandidates.end());
    out.FoldCandidates.erase(std::unique(out.FoldCandidates.begin(), out.FoldCandidates.end()),
                             out.FoldCandidates.end());
    out.Sql.reserve(parsed_.Text.size() + 32);
    for (std::size_t t = 0; t < tokens_.size(); ++t) {
      out.Sql += prefix_[t];
      // The flag decides, not whether the replacement is empty. Prefix and suffix go around the
      // replaced text just as around the original.
      if (replaced_[t])
        out.Sql += replace_[t];
      else
        out.Sql.append(tokens_[t].Text);
      out.Sql += suffix_[t];
    }
    return out;
  }

 private:
  // Leaves out spaces and comments, so that items k - 1 and k + 1 are the real neighbours however
  // the text is laid out.
  void Collect() {
    for (std::size_t t = 0; t < tokens_.size(); ++t) {
      const jet::TToken& tok = tokens_[t];
      if (tok.Kind == TTokenKind::Space || tok.Kind == TTokenKind::Comment) continue;
      TItem item{t, t, tok.Kind, tok.Text, 0};
      // "$" and a number right after it become one item: "$12" gives Placeholder 12 and Last =
      // First + 1.
      if (tok.Kind == TTokenKind::Symbol && tok.Text == "$" && t + 1 < tokens_.size() &&
          tokens_[t + 1].Kind == TTokenKind::Number) {
        std::int32_t n = 0;
        // With a zero, or a number that does not fit an integer, the "$" stays an ordinary symbol
        // and the number follows as an item of its own.
        if (vcl::TryStrToInt(std::string(tokens_[t + 1].Text), n) && n > 0) {
          item.Last = t + 1;
          item.Placeholder = n;
          // Steps over the number, which is already part of this item.
          ++t;
        }
      }
      items_.push_back(item);
    }
  }

  // Looks at the item directly before, so the parameter in "LIKE ($1)" does not count as a
  // pattern: it is sent as a plain value, and Like has the server translate the whole parenthesis.
  bool AfterLike(std::size_t k) const { return k > 0 && IsWord(items_[k - 1], "LIKE"); }

  // Every Jet parameter keeps its number; a parameter that is also a LIKE pattern
  // somewhere else gets one more number for its translated value.
  void NumberSlots() {
    const int params = static_cast<int>(parsed_.Params.size());
    // Slot i starts out as parameter i, so $1 to $params keep their meaning and only patterns used
    // twice and ranges add numbers after them.
    slots_.resize(static_cast<std::size_t>(params));
    for (int i = 0; i < params; ++i) slots_[static_cast<std::size_t>(i)].Param = i;
    // How often each parameter is used other than directly after LIKE. This takes a pass of its
    // own, since a plain use may come after the LIKE in the text.
    std::vector<int> plain(static_cast<std::size_t>(params), 0);
    for (std::size_t k = 0; k < items_.size(); ++k) {
      const int n = items_[k].Placeholder;
      if (n > 0 && n <= params && !AfterLike(k)) ++plain[static_cast<std::size_t>(n - 1)];
    }
    std::map<int, int> extra;
    for (std::size_t k = 0; k < items_.size(); ++k) {
      TItem& item = items_[k];
      const int n = item.Placeholder;
      if (n <= 0 || n > params || !AfterLike(k)) continue;
      // Used as a pattern and nothing else: the slot itself is marked, and the number in the text
      // need not change.
      if (plain[static_cast<std::size_t>(n - 1)] == 0) {
        slots_[static_cast<std::size_t>(n - 1)].Pattern = true;
        continue;
      }
      // One extra slot serves all the patterns of a parameter. With a single parameter, "a = $1 OR
      // b LIKE $1 OR c LIKE $1" keeps slot 1 for the plain value, adds slot 2 as the pattern, and
      // both LIKEs become $2. The number is taken before the push_back, hence the + 1.
      auto [it, added] = extra.emplace(n, static_cast<int>(slots_.size()) + 1);
      if (added) slots_.push_back({n - 1, true});
      // The item has to follow the text: AddRange finds the pattern's slot through this number.
      item.Placeholder = it->second;
      Replace(item.First, "$");
      Replace(item.Last, std::to_string(it->second));
    }
  }

  // A later replacement of the same token takes the place of an earlier one, unlike prefixes and
  // suffixes, which add up.
  void Replace(std::size_t token, std::string text) {
    replace_[token] = std::move(text);
    replaced_[token] = true;
  }

  // Each item gets at most one of these treatments. The keywords LIKE and ORDER are tested first,
  // as they act on the items around them rather than on themselves.
  void Visit(std::size_t k) {
    const TItem& item = items_[k];
    if (IsWord(item, "LIKE")) return Like(k);
    if (IsWord(item, "ORDER") && k + 1 < items_.size() && IsWord(items_[k + 1], "BY"))
      return OrderBy(k + 2);
    if (item.Placeholder > 0) {
      // Both are tried, since they look for different words before the parameter: IS or IS NOT
      // here, a comparison sign or BETWEEN in Compare.
      NullSafeIs(k);
      return Compare(k);
    }
    if (item.Kind == TTokenKind::Quoted) {
      // [name] and `name` are PostgreSQL's "name".
      const std::string_view inner =
          item.Text.substr(1, item.Text.size() >= 2 ? item.Text.size() - 2 : 0);
      // A quoted name is written in the catalogue's spelling when that is known, otherwise as it
      // stands. PostgreSQL compares quoted names exactly, so [city] for a column City has to
      // become "City".
      return Replace(item.First, QuoteName(Spelling(inner)));
    }
    if (item.Kind == TTokenKind::Word && IsName(item)) {
      // A function's name stays bare even if a column is called the same; quoted in the column's
      // spelling it could name no function.
      if (k + 1 < items_.size() && IsSymbol(items_[k + 1], '(')) return;  // a function
      const auto it = names_.find(vcl::LowerCase(item.Text));
      // PostgreSQL folds bare names to lower case, so a known name is quoted in its own spelling:
      // CITY becomes "City" if the catalogue says City. Other words, such as an alias, stay bare
      // and are folded alike wherever they appear bare.
      if (it != names_.end()) Replace(item.First, QuoteName(it->second));
    }
  }

  // "E IS $n" and "E IS NOT $n" compare as SQLite does, a Null value equal to Null; the
  // server's IS takes only NULL, TRUE, FALSE and UNKNOWN after it.
  void NullSafeIs(std::size_t k) {
    // The whole operator goes into the one token IS, giving "E IS NOT DISTINCT FROM $1".
    if (k > 0 && IsWord(items_[k - 1], "IS")) {
      Replace(items_[k - 1].First, "IS NOT DISTINCT FROM");
    } else if (k > 1 && IsWord(items_[k - 1], "NOT") && IsWord(items_[k - 2], "IS")) {
      // Here IS stays and only NOT is replaced, which gives "E IS DISTINCT FROM $1".
      Replace(items_[k - 1].First, "DISTINCT FROM");
    }
  }

  // Falls back to the name as written, so a name the caller did not list still gets through.
  std::string Spelling(std::string_view name) const {
    const auto it = names_.find(vcl::LowerCase(name));
    return it != names_.end() ? it->second : std::string(name);
  }

  // A double quote within the name is doubled, or it would end the name early: a"b becomes "a""b".
  static std::string QuoteName(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
    return out;
  }

  // The operand that starts at item K: a name (qualified or not, maybe a function call), a
  // parenthesized expression, or one literal. Returns its last item.
  std::size_t OperandForward(std::size_t k) const {
    // In "t.f(x)" the items are t, ., f, (, x and ): end moves from 0 to 2 over the dot, then to 5
    // at the closing parenthesis. A string, a number or a placeholder is its own end. Operators
    // are not followed, so callers check with EndsAfter where the operand has to be complete.
    std::size_t end = k;
    if (IsSymbol(items_[k], '(')) return MatchingClose(k);
    if (items_[k].Kind == TTokenKind::Word || items_[k].Kind == TTokenKind::Quoted) {
      while (
          end + 2 < items_.size() && IsSymbol(items_[end + 1], '.') &&
          (items_[end + 2].Kind == TTokenKind::Word || items_[end + 2].Kind == TTokenKind::Quoted))
        end += 2;
      if (end + 1 < items_.size() && IsSymbol(items_[end + 1], '(')) end = MatchingClose(end + 1);
    }
    return end;
  }

  // Expects an opening parenthesis at open. If the text never closes it, the last item is
  // returned, so callers get a valid index in any case.
  std::size_t MatchingClose(std::size_t open) const {
    int depth = 0;
    for (std::size_t k = open; k < items_.size(); ++k) {
      if (IsSymbol(items_[k], '(')) ++depth;
      if (IsSymbol(items_[k], ')') && --depth == 0) return k;
    }
    return items_.size() - 1;
  }

  // The operand that ends at item K, going back; npos when it is not one of the simple
  // forms or something before it could bind tighter than the comparison.
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // Callers must test for kNone before using the result as an index. The operand is found from its
  // end, then widened over a function's name and qualifiers, and accepted only if the item before
  // it begins an operand.
  std::size_t OperandBackward(std::size_t k) const {
    std::size_t start = k;
    if (IsSymbol(items_[k], ')')) {
      int depth = 0;
      // The decrement in the condition makes the first j equal to k, so the closing parenthesis
      // itself is counted, and the loop can reach item 0 without the unsigned index wrapping
      // round.
      for (std::size_t j = k + 1; j-- > 0;) {
        if (IsSymbol(items_[j], ')')) ++depth;
        if (IsSymbol(items_[j], '(') && --depth == 0) {
          start = j;
          break;
        }
        if (j == 0) return kNone;
      }
      // In "f(x) = $1" the operand starts at f. A keyword is not taken in: in "WHERE (a) = $1" it
      // stands outside the operand, and in "COALESCE(a, b) = $1" it then fails the test below,
      // which leaves that comparison alone.
      if (start > 0 && items_[start - 1].Kind == TTokenKind::Word &&
          !IsPgKeyword(items_[start - 1].Text))
        --start;  // a function's name
    } else if (items_[k].Kind == TTokenKind::Word || items_[k].Kind == TTokenKind::Quoted) {
      // A keyword such as END or NULL ends no simple operand; the start of a CASE expression, for
      // one, is not searched for.
      if (items_[k].Kind == TTokenKind::Word && !IsName(items_[k])) return kNone;
    } else if (items_[k].Kind != TTokenKind::String && items_[k].Kind != TTokenKind::Number &&
               items_[k].Placeholder == 0) {
      return kNone;
    }
    // Goes back two items for each qualifier: from c in "s.t.c" to t and then to s.
    while (start >= 2 && IsSymbol(items_[start - 1], '.') &&
           (items_[start - 2].Kind == TTokenKind::Word ||
            items_[start - 2].Kind == TTokenKind::Quoted))
      start -= 2;
    // Starting at the very first item is accepted; otherwise what stands before must be a word or
    // sign after which an operand begins.
    if (start > 0 && !StartsOperand(items_[start - 1])) return kNone;
    return start;
  }

  // The end of the text counts as an end too, and is tested first so that items_[k + 1] exists
  // when it is read.
  bool EndsAfter(std::size_t k) const {
    return k + 1 >= items_.size() || EndsOperand(items_[k + 1]);
  }

  // A parameter beyond the end of the caller's vector does not fold, so a shorter vector is
  // allowed.
  bool Folds(int placeholder) const {
    return fold_ != nullptr && placeholder > 0 &&
           static_cast<std::size_t>(placeholder) <= fold_->size() &&
           (*fold_)[static_cast<std::size_t>(placeholder - 1)];
  }

  // Works on whole items, so a qualified name or a function call goes into one lower(): first and
  // last may be the same item or far apart.
  void Wrap(std::size_t firstItem, std::size_t lastItem) {
    prefix_[items_[firstItem].First].insert(0, "lower(");
    suffix_[items_[lastItem].Last] += ")";
  }

  // $n op E, the parameter on the left of a column or a function of one: the same.
  void CompareOnTheLeft(std::size_t k) {
    // Reading items_[k - 1] below needs k > 0, which Compare has made sure of.
    const int n = items_[k].Placeholder;
    if (!StartsOperand(items_[k - 1])) return;
    std::size_t op = k + 1;
    if (op >= items_.size() || !IsSign(items_[op])) return;
    // Two signs form one operator only if their tokens touch. In "$1 <= Name" op moves on to "=",
    // and the operand is looked for after it.
    if (op + 1 < items_.size() && IsSign(items_[op + 1]) &&
        items_[op].Last + 1 == items_[op + 1].First)
      ++op;
    const std::size_t first = op + 1;
    if (first >= items_.size()) return;
    // Only a name may start the right side. Two parameters, or a parameter and a literal, are not
    // taken up here.
    const TItem& operand = items_[first];
    if (!(operand.Kind == TTokenKind::Quoted ||
          (operand.Kind == TTokenKind::Word && IsName(operand))))
      return;
    const std::size_t last = OperandForward(first);
    if (!EndsAfter(last)) return;
    // Noted whether or not it folds now, by index from 0. A caller that passes no fold flags thus
    // still learns which parameters would matter.
    candidates_.push_back(n - 1);
    if (!Folds(n)) return;
    // With folding, "$1 = Name" becomes "lower($1) = lower(Name)". Both sides have to be wrapped,
    // or a value with capitals would match nothing.
    Wrap(k, k);
    Wrap(first, last);
  }

  static bool IsSign(const TItem& i) {
    return IsSymbol(i, '=') || IsSymbol(i, '<') || IsSymbol(i, '>') || IsSymbol(i, '!');
  }

  // E op $n, E BETWEEN $n AND $m: compared without regard to case when $n is text.
  void Compare(std::size_t k) {
    // Called for each placeholder with its number in slots_. What stands directly before it
    // decides: BETWEEN, a sign, or anything else, in which case the parameter may be on the left
    // side.
    const int n = items_[k].Placeholder;
    if (k == 0) return;
    std::size_t op = k - 1;
    const TItem& before = items_[op];
    if (IsWord(before, "BETWEEN")) {
      // Both bounds have to be parameters; with a literal as one of them the BETWEEN is left as
      // written.
      if (k + 2 >= items_.size() || !IsWord(items_[k + 1], "AND")) return;
      const std::size_t high = k + 2;
      if (items_[high].Placeholder == 0 || !EndsAfter(high)) return;
      std::size_t left = op;
      // In "City NOT BETWEEN $1 AND $2" the operand ends before NOT, so the result is "lower(City)
      // NOT BETWEEN lower($1) AND lower($2)".
      if (left > 0 && IsWord(items_[left - 1], "NOT")) --left;
      if (left == 0) return;
      const std::size_t start = OperandBackward(left - 1);
      if (start == kNone) return;
      // The lower bound decides for both: its parameter alone is the candidate, and the upper
      // bound is wrapped along with it. When the upper one is visited itself, it has AND before it
      // and no sign after it, so it is not wrapped again.
      candidates_.push_back(n - 1);
      if (!Folds(n)) return;
      Wrap(start, left - 1);
      Wrap(k, k);
      Wrap(high, high);
      return;
    }
    // One or two signs: = <> < > <= >= !=
    if (!IsSign(before)) return CompareOnTheLeft(k);
    // For "Name <> $1" op moves from ">" back to "<", so that op - 1 is the end of the left
    // operand.
    if (op > 0 && IsSign(items_[op - 1]) && items_[op - 1].Last + 1 == before.First) --op;
    // The parameter has to be the whole right side. Wrapping it alone in "a = $1 || 'x'" would
    // lower only half of the value compared.
    if (op == 0 || !EndsAfter(k)) return;
    const std::size_t start = OperandBackward(op - 1);
    if (start == kNone) return;
    candidates_.push_back(n - 1);
    if (!Folds(n)) return;
    Wrap(start, op - 1);
    Wrap(k, k);
  }

  // NULL is the smallest value, as in Jet and SQLite: first in ascending order, last in
  // descending order (the server's default is the other way round).
  void OrderBy(std::size_t k) {
    // ROWS, RANGE and GROUPS start the frame of a window, whose ORDER BY is handled here as well.
    auto endsList = [](const TItem& i) {
      for (std::string_view w : {"LIMIT", "OFFSET", "FETCH", "FOR", "ROWS", "RANGE", "GROUPS",
                                 "UNION", "EXCEPT", "INTERSECT"})
        if (IsWord(i, w)) return true;
      return IsSymbol(i, ';');
    };
    std::size_t first = k;
    int depth = 0;
    bool nulls = false;
    for (std::size_t j = k;; ++j) {
      // The size is tested first, as j may stand one past the last item. A closing parenthesis at
      // depth 0 belongs to the window or subquery around the list and ends it.
      const bool end =
          j >= items_.size() || (depth == 0 && (endsList(items_[j]) || IsSymbol(items_[j], ')')));
      if (end || (depth == 0 && IsSymbol(items_[j], ','))) {
        // An entry that names its NULLS order keeps it, and an empty one gets nothing.
        if (j > first && !nulls) {
          // "ORDER BY a, b DESC LIMIT 5" becomes "ORDER BY a NULLS FIRST, b DESC NULLS LAST LIMIT
          // 5". DESC is looked for as the entry's last item; without it the order is ascending.
          const bool desc = IsWord(items_[j - 1], "DESC");
          suffix_[items_[j - 1].Last] += desc ? " NULLS LAST" : " NULLS FIRST";
        }
        if (end) return;
        first = j + 1;
        nulls = false;
        continue;
      }
      // The depth keeps the comma in "f(a, b)" from splitting an entry, and a NULLS within
      // parentheses from counting for the entry outside.
      if (IsSymbol(items_[j], '(')) ++depth;
      if (IsSymbol(items_[j], ')')) --depth;
      if (depth == 0 && IsWord(items_[j], "NULLS")) nulls = true;
    }
  }

  void Like(std::size_t k) {
    // ILIKE ignores case, so patterns need no lower(), and a parameter used only as a pattern is
    // no fold candidate.
    Replace(items_[k].First, "ILIKE");
    // Jet and SQLite match a number or a date by its text; the server's ILIKE takes text
    // only, and a text column is text already.
    const std::size_t op = k > 0 && IsWord(items_[k - 1], "NOT") ? k - 1 : k;
    std::size_t start = kNone;
    // When the left operand is not one of the simple forms, start stays kNone: the LIKE is still
    // translated, without the cast and without a range.
    if (op > 0) start = OperandBackward(op - 1);
    // The column as the text now writes it, for its range.
    const std::string column = start != kNone && op == k ? RangedColumn(start, op - 1) : "";
    // The column was copied before this cast is added, since the range is to be written on the
    // column itself. After NOT LIKE the copy is empty: the rows outside a pattern are not confined
    // to the range of its prefix.
    if (start != kNone) {
      prefix_[items_[start].First].insert(0, "CAST(");
      suffix_[items_[op - 1].Last] += " AS text)";
    }
    if (k + 1 >= items_.size()) return;
    const std::size_t first = k + 1;
    const std::size_t last = items_[first].Placeholder > 0 ? first : OperandForward(first);
    // The translated pattern escapes with a backslash and gets its own ESCAPE clause, so a
    // statement that names another escape character ends in an error instead of being matched by
    // other rules.
    if (last + 1 < items_.size() && IsWord(items_[last + 1], "ESCAPE"))
      throw db::EDatabaseError(vcl::Text(txt::dao::NoEscapeOnServer));
    // A parameter's slot is marked as a pattern, so its value is translated before it is sent. A
    // literal or an expression has to be translated where it stands, by the server.
    if (items_[first].Placeholder == 0) {
      prefix_[items_[first].First].insert(0, kPatternOpen);
      suffix_[items_[last].Last] += kPatternClose;
    }
    suffix_[items_[last].Last] += " ESCAPE '\\'";
    // The range follows the pattern with an AND, so the pattern must really end here.
    if (!column.empty() && EndsAfter(last)) AddRange(column, start, op, first, last);
  }

  // The operand from item First to item Last as written, when it is a column (a name or a
  // qualified one, nothing more) that takes a range; empty otherwise.
  std::string RangedColumn(std::size_t first, std::size_t last) const {
    // Empty means no range, which is also the answer when the caller offers no columns.
    if (ranges_ == nullptr || ranges_->Columns == nullptr) return {};
    for (std::size_t j = first; j <= last; ++j) {
      // Names stand at even distances from first and dots at odd ones: "t.Name" passes with name,
      // dot, name, while a function call fails at its parenthesis.
      const bool name = (j - first) % 2 == 0;
      if (name ? !(items_[j].Kind == TTokenKind::Quoted ||
                   (items_[j].Kind == TTokenKind::Word && IsName(items_[j])))
               : !IsSymbol(items_[j], '.'))
        return {};
    }
    // The last part is the column; a qualifier before it is not compared. The caller's list holds
    // lower-case names without quotes, so the word is brought to that form.
    std::string_view word = items_[last].Text;
    if (items_[last].Kind == TTokenKind::Quoted && word.size() >= 2)
      word = word.substr(1, word.size() - 2);
    const std::vector<std::string>& columns = *ranges_->Columns;
    if (std::find(columns.begin(), columns.end(), vcl::LowerCase(word)) == columns.end())
      return {};
    // Copied with the edits made so far, from the first token to the last, so the range names the
    // column exactly as the ILIKE does, quoting and qualifier included.
    std::string out;
    for (std::size_t t = items_[first].First; t <= items_[last].Last; ++t) {
      out += prefix_[t];
      if (replaced_[t])
        out += replace_[t];
      else
        out.append(tokens_[t].Text);
      out += suffix_[t];
    }
    return out;
  }

  // "((CAST(col AS text) || '') ILIKE p ESCAPE '\' AND <the range of p's prefix>)": the
  // range is implied by the ILIKE, so the rows are the ILIKE's own.
  void AddRange(const std::string& column, std::size_t start, std::size_t op, std::size_t first,
                std::size_t last) {
    // The bound is a slot of its own for a parameter and a literal for a literal. Each return
    // before the end leaves the LIKE complete, just without a range.
    std::string bound;
    if (items_[first].Placeholder > 0) {
      // The site is recorded before the mask is asked, so a LIKE keeps its number whichever ranges
      // are switched on, and the caller learns of those it may switch on. With Mask 2, the first
      // such LIKE gets no range and the second does.
      const std::size_t site = rangeSites_.size();
      // A reference into slots_, which the push_back below may move: read nothing through it after
      // that.
      const TPgSlot& pattern = slots_[static_cast<std::size_t>(items_[first].Placeholder - 1)];
      rangeSites_.push_back(pattern.Param);
      // The limit is tested first, so a site beyond it never reaches the shift.
      if (site >= kMostRangeSites || (ranges_->Mask & (std::uint32_t{1} << site)) == 0) return;
      // The same parameter a further time, with the range flag in place of the pattern flag. With
      // one parameter, "Name LIKE $1" keeps $1 for the pattern and gets $2 as its bound.
      slots_.push_back({pattern.Param, false, true});
      bound = "$" + std::to_string(slots_.size());
    } else {
      std::string literal;
      // Takes a pattern of one single-quoted token; for an expression the prefix can't be read
      // from the text. The mask does not apply to literals.
      if (first != last || !Unquote(items_[first].Text, literal)) return;
      // Works on the Jet pattern as written, before any translation; a pattern that yields no
      // prefix gets no range.
      const std::optional<std::string> prefix = LikePrefix(literal);
      if (!prefix) return;
      bound = QuoteLiteral(*prefix);
    }
    // The ILIKE's operand as an expression without statistics of its own: a cursor's
    // query is planned at every DECLARE, and the planner would match the pattern against
    // the column's statistics each time (some 40 to 60 microseconds a search); the range,
    // on the index's expression, has statistics of its own for the estimate.
    prefix_[items_[start].First].insert(0, "((");
    suffix_[items_[op - 1].Last] += " || '')";
    suffix_[items_[last].Last] += " AND " + PrefixRangeCondition(column, bound) + ")";
  }

  // A single-quoted literal, its doubled quotes made single.
  static bool Unquote(std::string_view token, std::string& out) {
    // Serves as the test for a literal as well: false for a token that doesn't begin and end with
    // a single quote, and out is then left untouched.
    if (token.size() < 2 || token.front() != '\'' || token.back() != '\'') return false;
    out.clear();
    for (std::size_t i = 1; i + 1 < token.size(); ++i) {
      out += token[i];
      // The second quote of a pair is skipped once the first is copied: 'it''s' gives it's.
      if (token[i] == '\'') ++i;
    }
    return true;
  }

  const jet::TStatement& parsed_;
  std::vector<jet::TToken> tokens_;
  const std::vector<bool>* fold_;
  const TPgRanges* ranges_;
  // For each LIKE parameter that could take a range, in the order of the text, the index of its
  // Jet parameter; the position here is the bit in the mask.
  std::vector<int> rangeSites_;
  std::map<std::string, std::string> names_;  // by lower-case name
  std::vector<TItem> items_;
  std::vector<TPgSlot> slots_;
  // Indexes of Jet parameters from 0, with repeats until Run sorts them.
  std::vector<int> candidates_;
  // By token: the text to put before it, after it and in its place.
  std::vector<std::string> prefix_, suffix_, replace_;
  std::vector<bool> replaced_;
};

}  // namespace

// With null foldSlots the text has no folded comparison, but FoldCandidates is filled all the
// same. With null ranges RangeSites stays empty; with columns given and a Mask of 0 it is filled,
// though no parameter gets a range.
TPgText TranslateJet(const jet::TStatement& parsed, const std::vector<std::string>& names,
                     const std::vector<bool>* foldSlots, const TPgRanges* ranges) {
  return TTranslator(parsed, names, foldSlots, ranges).Run();
}

// For a pattern whose value is at hand. It goes through the characters once, so what it writes is
// never translated again and the order of cases is free, unlike in the chain of replace calls. For
// example 50%_a*? becomes 50\%\_a%_. A change here has to be made in kPatternClose too, or
// literals and parameters would match differently.
std::string JetPatternToIlike(std::string_view pattern) {
  std::string out;
  out.reserve(pattern.size() + 4);
  for (char c : pattern) {
    switch (c) {
      case '\\':
      case '%':
      case '_':
        out += '\\';
        out += c;
        break;
      case '*':
        out += '%';
        break;
      case '?':
        out += '_';
        break;
      default:
        out += c;
    }
  }
  return out;
}

bool IsPgKeyword(std::string_view word) {
  // The longest word in the table has 17 characters, so longer names are turned away without being
  // converted. A keyword of more than 20 characters would need this limit raised to be found.
  if (word.empty() || word.size() > 20) return false;
  // Kept in a variable, as the view passed to the search must have a string to point to. The table
  // is in capitals, so the word has to be as well.
  const std::string upper = vcl::UpperCase(word);
  return std::binary_search(kKeywords.begin(), kKeywords.end(), std::string_view(upper));
}

// Built at the first call and shared from then on, so the reference stays valid for callers that
// keep it. The '$' is the sign that Collect joins with the number after it.
const jet::TDialect& PgDialect() {
  static const jet::TDialect dialect{"PostgreSQL", IsPgKeyword, '$', {}};
  return dialect;
}

}  // namespace dao::postgres
