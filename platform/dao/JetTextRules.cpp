// Text columns in comparisons and in LIKE, as Jet treats them: letter case never counts,
// and a LIKE with a literal prefix reads an index in case-insensitive order where the
// column has one.
#include <algorithm>

#include "dao/JetSyntax.h"
#include "vcl/SysUtils.h"

namespace dao::jet::syntax {

std::string ApplyEdits(std::string_view sql, const std::vector<TEdit>& edits) {
  std::string out;
  out.reserve(sql.size() + 16 * edits.size());
  std::size_t done = 0;
  for (const TEdit& e : edits) {
    out.append(sql.substr(done, e.At - done));
    out += e.Text;
    done = e.At + e.Length;
  }
  out.append(sql.substr(done));
  return out;
}

namespace {

bool IsWord(const TSignificant& s, TKeyWord word) {
  return s.KeyWord == word;
}

bool IsAnyWord(const TSignificant& s, std::initializer_list<TKeyWord> words) {
  for (TKeyWord w : words)
    if (s.KeyWord == w) return true;
  return false;
}

// The statement as the rules walk it: its significant tokens, the depth of parentheses at
// each, and the ANDs that close a BETWEEN.
class TWalk {
 public:
  TWalk(std::string_view sql, const std::vector<TSignificant>& sig) : sql_(sql), sig_(sig) {
    // A short statement's places and open BETWEENs live here, a long one's on the heap.
    if (sig.size() > kShort) {
      more_.resize(sig.size());
      places_ = more_.data();
    }
    int shallow[kShort] = {};  // open BETWEENs by depth
    std::vector<int> deep;     // by depth from kShort on, as far as one was seen
    auto open = [&](std::size_t at) -> int* {
      if (at < kShort) return &shallow[at];
      if (deep.size() <= at - kShort) deep.resize(at - kShort + 1);
      return &deep[at - kShort];
    };
    int depth = 0;
    for (std::size_t k = 0; k < sig.size(); ++k) {
      if (IsSymbol(sig[k].Token, ')')) depth = std::max(0, depth - 1);
      places_[k] = {depth, false};
      if (IsSymbol(sig[k].Token, '(')) ++depth;
      const auto at = static_cast<std::size_t>(places_[k].Depth);
      if (IsWord(sig[k], TKeyWord::Between)) {
        ++*open(at);
      } else if (IsWord(sig[k], TKeyWord::And) && (at < kShort || at - kShort < deep.size()) &&
                 *open(at) > 0) {
        --*open(at);
        places_[k].BetweenAnd = true;
      }
    }
  }
  TWalk(const TWalk&) = delete;
  TWalk& operator=(const TWalk&) = delete;
  std::size_t Size() const { return sig_.size(); }
  const TSignificant& operator[](std::size_t k) const { return sig_[k]; }
  bool Symbol(std::size_t k, char c) const { return k < sig_.size() && IsSymbol(sig_[k].Token, c); }
  bool Word(std::size_t k, TKeyWord w) const { return k < sig_.size() && IsWord(sig_[k], w); }
  int Depth(std::size_t k) const { return places_[k].Depth; }
  bool BetweenAnd(std::size_t k) const { return places_[k].BetweenAnd; }
  std::size_t Begin(std::size_t k) const {
    return static_cast<std::size_t>(sig_[k].Token.Text.data() - sql_.data());
  }
  std::size_t End(std::size_t k) const { return Begin(k) + sig_[k].Token.Text.size(); }
  std::string_view Text(std::size_t from, std::size_t to) const {
    return sql_.substr(Begin(from), End(to) - Begin(from));
  }

 private:
  // The depth of parentheses at a token, and whether it is the AND of a BETWEEN.
  struct TPlace {  // set for every token as the walk passes it
    int Depth;
    bool BetweenAnd;
  };
  static constexpr std::size_t kShort = 64;
  std::string_view sql_;
  const std::vector<TSignificant>& sig_;
  TPlace short_[kShort];
  std::vector<TPlace> more_;
  TPlace* places_ = short_;
};

// A column named in the statement: its tokens (First is the qualifier, if any) and the
// table it belongs to.
struct TColumnRef {
  std::size_t First = 0;
  std::size_t Last = 0;
  std::string_view Table;
};

class TResolver {
 public:
  TResolver(const TNames& names, const TSchema& schema) : names_(names), schema_(schema) {}

  // The table of a bare column: the one table of the statement that has it; empty when
  // none has it or several have.
  std::string_view TableOf(std::string_view column) const {
    std::string_view found;
    for (const auto& [table, columns] : names_.Columns) {
      if (!HasName(columns, column)) continue;
      if (!found.empty()) return {};
      found = table;
    }
    return found;
  }
  // The table a qualifier stands for: a table of the statement or a table's alias.
  std::string_view TableNamed(std::string_view qualifier) const {
    for (std::string_view t : names_.Tables)
      if (vcl::SameText(t, qualifier)) return t;
    for (const auto& [alias, table] : names_.Aliases)
      if (vcl::SameText(alias, qualifier)) return table;
    return {};
  }
  bool Has(std::string_view table, std::string_view column) const {
    for (const auto& [t, columns] : names_.Columns)
      if (vcl::SameText(t, table)) return HasName(columns, column);
    return false;
  }
  TColumnTraits Traits(std::string_view table, std::string_view column) const {
    return schema_.ColumnTraits(table, column);
  }

 private:
  static bool HasName(const std::vector<std::string>& columns, std::string_view column) {
    return std::any_of(columns.begin(), columns.end(), [&](const std::string& c) {
      return c.size() == column.size() && vcl::SameText(c, column);
    });
  }

  const TNames& names_;
  const TSchema& schema_;
};

// A name as the statement writes it: a word, or one in brackets or backquotes ("[my col]",
// a column whose name holds a blank or a quote).
bool IsNameToken(const TToken& t) {
  return t.Kind == TTokenKind::Word || t.Kind == TTokenKind::Quoted;
}
std::string_view NameOf(const TToken& t) {
  if (t.Kind != TTokenKind::Quoted || t.Text.size() < 2) return t.Text;
  return t.Text.substr(1, t.Text.size() - 2);
}

// A name in SQLite's double quotes, whatever it holds.
std::string QuotedName(std::string_view name) {
  std::string out = "\"";
  for (const char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// A text in SQLite's single quotes.
std::string QuotedText(std::string_view text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

// Whether the statement names Table (a name of its FROM list, as the walk holds it) without
// a schema, or in "main".
bool NamedInMain(const TWalk& w, std::string_view table) {
  for (std::size_t k = 0; k < w.Size(); ++k) {
    if (w[k].Token.Text.data() != table.data()) continue;
    if (k == 0 || !w.Symbol(k - 1, '.')) return true;
    return k >= 2 && vcl::SameText(NameOf(w[k - 2].Token), "main");
  }
  return false;
}

// Whether the statement names Table (a name of its FROM list, as the walk holds it) with a
// schema ("main.t", "aux.t"): the column's traits are looked up by the table's name alone,
// which finds the first table of that name in SQLite's order (temp, main, the attached
// databases), not necessarily this one.
bool NamedWithSchema(const TWalk& w, std::string_view table) {
  for (std::size_t k = 0; k < w.Size(); ++k)
    if (w[k].Token.Text.data() == table.data()) return k > 0 && w.Symbol(k - 1, '.');
  return false;
}

// The name at K as a column of a table of the statement.
bool ColumnAt(const TWalk& w, const TResolver& r, std::size_t k, TColumnRef& ref) {
  const TSignificant& s = w[k];
  if (!IsNameToken(s.Token) || s.Keyword || s.Name || s.Param != 0) return false;
  if (w.Symbol(k + 1, '.') || w.Symbol(k + 1, '(')) return false;  // a qualifier, a function
  ref = {k, k, {}};
  if (k > 0 && w.Symbol(k - 1, '.')) {
    // qualifier.column; a longer chain (schema.table.column) is left alone.
    if (k < 2 || !IsNameToken(w[k - 2].Token) || w.Symbol(k - 3, '.')) return false;
    ref.First = k - 2;
    ref.Table = r.TableNamed(NameOf(w[k - 2].Token));
    if (ref.Table.empty() || !r.Has(ref.Table, NameOf(s.Token))) return false;
    return true;
  }
  ref.Table = r.TableOf(NameOf(s.Token));
  return !ref.Table.empty();
}

bool IsComparison(const TWalk& w, std::size_t k) {
  return w.Symbol(k, '=') || w.Symbol(k, '<') || w.Symbol(k, '>') ||
         (w.Symbol(k, '!') && w.Symbol(k + 1, '='));
}

// After its right operand, a LIKE ends where one of these comes (or the text ends): no
// operator that binds more tightly follows.
bool EndsOperand(const TWalk& w, std::size_t k) {
  if (k >= w.Size()) return true;
  if (w.Symbol(k, ')') || w.Symbol(k, ',') || w.Symbol(k, ';')) return true;
  return IsAnyWord(w[k],
                   {TKeyWord::And, TKeyWord::Or, TKeyWord::Order, TKeyWord::Group, TKeyWord::Limit,
                    TKeyWord::Having, TKeyWord::Then, TKeyWord::Else, TKeyWord::End, TKeyWord::When,
                    TKeyWord::Union, TKeyWord::Except, TKeyWord::Intersect, TKeyWord::Window});
}

// Before its column, a LIKE begins where one of these stands (or the text begins): the
// column is its whole left operand.
bool StartsOperand(const TWalk& w, std::size_t first) {
  if (first == 0) return true;
  const std::size_t k = first - 1;
  if (w.Symbol(k, '(') || w.Symbol(k, ',')) return true;
  if (w.Word(k, TKeyWord::And)) return !w.BetweenAnd(k);
  return IsAnyWord(w[k], {TKeyWord::Where, TKeyWord::Or, TKeyWord::Not, TKeyWord::On,
                          TKeyWord::Having, TKeyWord::When, TKeyWord::Then, TKeyWord::Else});
}

// A table made by the statement itself (a sub-query in FROM, a WITH): its columns may
// hold values of any kind, whatever the name of a stored column they take.
bool MakesTables(const TWalk& w) {
  if (w.Size() > 0 && w.Word(0, TKeyWord::With)) return true;
  for (std::size_t k = 1; k < w.Size(); ++k) {
    if (!w.Symbol(k, '(')) continue;
    if (w.Word(k - 1, TKeyWord::From) || w.Word(k - 1, TKeyWord::Join) || w.Symbol(k - 1, ','))
      return true;
  }
  return false;
}

// A literal pattern: a single-quoted string, its doubled quotes made single.
bool Unquote(std::string_view token, std::string& out) {
  if (token.size() < 2 || token.front() != '\'' || token.back() != '\'') return false;
  out.clear();
  for (std::size_t i = 1; i + 1 < token.size(); ++i) {
    out += token[i];
    if (token[i] == '\'') ++i;  // the second of a doubled quote
  }
  return true;
}

}  // namespace

void AddTextRules(std::string_view sql, const std::vector<TSignificant>& sig, const TNames& names,
                  const TSchema& schema, int paramCount, std::vector<TEdit>& edits,
                  std::vector<TEdit>& ranged, std::vector<TLikeSite>& likes) {
  if (names.Tables.empty()) return;
  const TWalk w(sql, sig);
  const TResolver r(names, schema);
  const bool madeTables = MakesTables(w);
  int setDepth = -1;  // the depth of an UPDATE's SET list while in it
  for (std::size_t k = 0; k < w.Size(); ++k) {
    if (w.Word(k, TKeyWord::Set)) {
      setDepth = w.Depth(k);
      continue;
    }
    if (setDepth >= 0 && w.Depth(k) <= setDepth &&
        (w.Word(k, TKeyWord::Where) || w.Word(k, TKeyWord::From) ||
         w.Word(k, TKeyWord::Returning) || w.Symbol(k, ')')))
      setDepth = -1;
    // Where the word stands decides first; only a word compared or matched is looked up.
    const TSignificant& s = w[k];
    if (!IsNameToken(s.Token) || s.Keyword || s.Name || s.Param != 0) continue;
    const std::size_t first = k >= 2 && w.Symbol(k - 1, '.') ? k - 2 : k;
    // SET column = ...: a column being assigned, not compared.
    const bool assigned = setDepth >= 0 && w.Depth(k) == setDepth &&
                          (w.Word(first - 1, TKeyWord::Set) || w.Symbol(first - 1, ',')) &&
                          w.Symbol(k + 1, '=');
    if (assigned) continue;
    const bool compared = IsComparison(w, k + 1) || w.Word(k + 1, TKeyWord::Between) ||
                          (w.Word(k + 1, TKeyWord::Not) && w.Word(k + 2, TKeyWord::Between)) ||
                          (first > 0 && (w.Symbol(first - 1, '=') || w.Symbol(first - 1, '<') ||
                                         w.Symbol(first - 1, '>')));
    if (!compared && !w.Word(k + 1, TKeyWord::Like)) continue;
    TColumnRef ref;
    if (!ColumnAt(w, r, k, ref)) continue;
    const TColumnTraits traits = r.Traits(ref.Table, NameOf(s.Token));
    if (!traits.Text) continue;
    if (compared) {
      edits.push_back({w.End(k), 0, " COLLATE NOCASE"});
      continue;
    }
    // column LIKE pattern, with the pattern one value and the LIKE a whole expression.
    if (madeTables || !traits.TextAffinity || !traits.NoCaseIndex) continue;
    // Traits that may be another table's: no range, which would lose what this one's
    // column holds outside it (numbers, in a column without TEXT affinity).
    if (NamedWithSchema(w, ref.Table)) continue;
    if (!w.Word(k + 1, TKeyWord::Like) || k + 2 >= w.Size() || !EndsOperand(w, k + 3) ||
        !StartsOperand(w, ref.First))
      continue;
    TLikeSite site;
    const TSignificant& pattern = w[k + 2];
    if (pattern.Param != 0) {
      site.Param = pattern.Param;
    } else if (pattern.Token.Kind != TTokenKind::String ||
               !Unquote(pattern.Token.Text, site.Literal)) {
      continue;
    }
    // Numbered, not named: a named parameter would take the next free number where it
    // stands, which may be one that a later parameter of the statement names.
    site.Low = paramCount + 4 * static_cast<int>(likes.size()) + 1;
    site.High = site.Low + 1;
    site.Exact = site.Low + 2;
    // (?Exact OR col LIKE p) AND col >= ?Low AND col < ?High: where the range holds just
    // the texts the pattern matches, the LIKE is not asked about each of them.
    // Blobs sort after every text, where no NOCASE range reaches: they are let through
    // apart, to the LIKE alone (it reads a blob's bytes as a text), unless the column
    // holds none.
    const std::string column(w.Text(ref.First, k));
    const std::string patternText = site.Param != 0 ? "?" + std::to_string(site.Param)
                                                    : std::string(pattern.Token.Text);
    const std::string range = column + " >= ?" + std::to_string(site.Low) +
                              " COLLATE NOCASE AND " + column + " < ?" +
                              std::to_string(site.High) + " COLLATE NOCASE";
    ranged.push_back({w.Begin(ref.First), 0, "((?" + std::to_string(site.Exact) + " OR "});
    if (traits.HoldsNoBlobs) {
      ranged.push_back({w.End(k + 2), 0, ") AND " + range + ")"});
    } else {
      // The blob branch's bound is a parameter: NULL shuts the branch without a look
      // into the index, where the column is known to hold no blob.
      site.Blobs = site.Low + 3;
      ranged.push_back({w.End(k + 2), 0,
                        ") AND " + range + " OR " + column + " >= ?" +
                            std::to_string(site.Blobs) + " COLLATE NOCASE AND " + column +
                            " LIKE " + patternText + ")"});
      // Only for a table of the main database, whose changes the data version counts; a
      // temporary table of the same name, which the statement would read instead, counts
      // as one that may hold blobs.
      if (NamedInMain(w, ref.Table))
        site.BlobProbe = "SELECT EXISTS (SELECT 1 FROM main." + QuotedName(ref.Table) +
                         " WHERE " + QuotedName(NameOf(s.Token)) +
                         " >= x'' COLLATE NOCASE) OR EXISTS (SELECT 1 FROM temp.sqlite_schema "
                         "WHERE type = 'table' AND name = " + QuotedText(ref.Table) +
                         " COLLATE NOCASE)";
    }
    likes.push_back(std::move(site));
  }
}

}  // namespace dao::jet::syntax
