/*
 * Works out which rows a panel's search ought to give, without running the panel's own statement.
 * ExpectedRows reads what the editors show, turns the restricting filter fields into SQL
 * conditions and runs the resulting SELECT over a separate read-only connection; QueryRows walks
 * the panel's query itself. Both write values in the same text form, take their columns from
 * DataFields and sort their rows, so the two results can be compared directly. Inside ExpectedRows
 * the helpers report trouble by throwing, and the class of the exception decides the verdict.
 */
#include "reliability/RowOracle.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "dao/DAODatabase.h"
#include "dao/DAOQuery.h"
#include "db/Field.h"
#include "filter/QuaerixField.h"
#include "filter/QuaerixFields.h"
#include "panel/Quaerix.h"
#include "vcl/ComCtrls.h"
#include "vcl/StdCtrls.h"
#include "vcl/Strings.h"
#include "vcl/SysUtils.h"

namespace quaerix::reliability {

namespace {

using db::TFieldType;

// ---- Values in one written form ------------------------------------------------------------

enum class TColumnKind { Number, Boolean, DateTime, Time, Bytes, Text };

TColumnKind KindOf(TFieldType type) {
  switch (type) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
    case TFieldType::ftAutoInc:
    case TFieldType::ftLargeint:
      return TColumnKind::Number;
    case TFieldType::ftBoolean:
      return TColumnKind::Boolean;
    case TFieldType::ftDate:
    case TFieldType::ftDateTime:
      return TColumnKind::DateTime;
    case TFieldType::ftTime:
      return TColumnKind::Time;  // a time of day: the day it is read on means nothing
    case TFieldType::ftBytes:
    case TFieldType::ftVarBytes:
    case TFieldType::ftBlob:
    case TFieldType::ftGraphic:
    case TFieldType::ftTypedBinary:
      return TColumnKind::Bytes;  // written in hexadecimal
    default:
      return TColumnKind::Text;
  }
}

bool IsWholeNumberType(TFieldType type) {
  return type == TFieldType::ftSmallint || type == TFieldType::ftInteger ||
         type == TFieldType::ftWord || type == TFieldType::ftAutoInc ||
         type == TFieldType::ftLargeint;
}

std::string NumberText(double d) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", d);
  return buf;
}

// The form has to agree with strftime's '%Y-%m-%d %H:%M:%f' in ExpectedRows. The time part starts
// at offset 11, where QueryRows cuts it off for time columns.
std::string DateTimeText(int y, int mo, int d, int h, int mi, int s, int ms) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", y, mo, d, h, mi, s, ms);
  return buf;
}

// ---- Text compared without regard to letter case --------------------------------------------

// The lower-case partner of an ASCII or Latin-1 capital, the code point itself otherwise.
std::string Fold(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 'A' && c <= 'Z') {
      out += static_cast<char>(c + 32);
    } else if (c == 0xC3 && i + 1 < s.size()) {
      // U+00C0 .. U+00DE, but U+00D7 (the multiplication sign), are capitals.
      auto next = static_cast<unsigned char>(s[i + 1]);
      // U+00C9 is C3 89 in UTF-8 and becomes C3 A9, which is U+00E9. The length of the text stays
      // the same, and a C3 at the very end is copied as it stands.
      if (next >= 0x80 && next <= 0x9E && next != 0x97)
        next = static_cast<unsigned char>(next + 0x20);
      out += static_cast<char>(c);
      out += static_cast<char>(next);
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void FoldFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  // A NULL stays NULL, so folding a column does not make rows without a value match.
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  const std::string folded =
      Fold(std::string(text, static_cast<std::size_t>(sqlite3_value_bytes(argv[0]))));
  sqlite3_result_text(ctx, folded.c_str(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
}

std::string Hex(const std::string& bytes);

// A text as an SQL literal; one that holds a NUL (where SQLite's reading of the statement
// would end) as its bytes made into text.
std::string Quote(const std::string& text) {
  // A text of a, NUL, b becomes CAST(x'610062' AS TEXT); O'Brien takes the other way and becomes
  // 'O''Brien'.
  if (text.find('\0') != std::string::npos) return "CAST(x'" + Hex(text) + "' AS TEXT)";
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') out += '\'';
    out += c;
  }
  return out + "'";
}

// A text cut into its characters: a UTF-8 lead byte with the continuation bytes after it,
// or a byte alone.
std::vector<std::string> Characters(const std::string& s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t j = i + 1;
    // A stray continuation byte is below 0xC0 and becomes a character of its own, so no byte is
    // lost and malformed text still compares.
    if (static_cast<unsigned char>(s[i]) >= 0xC0)
      while (j < s.size() && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80) ++j;
    out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// Jet's LIKE, letter case ignored: "*" any run of characters, "?" one character, every other
// character itself, a NUL as much as any (SQLite's own LIKE would end the pattern there).
bool JetMatch(const std::string& textIn, const std::string& patternIn) {
  const std::vector<std::string> text = Characters(Fold(textIn));
  const std::vector<std::string> pattern = Characters(Fold(patternIn));
  // Only the latest star needs remembering: starP is its place in the pattern, starT the text
  // position up to which it has swallowed characters. For *bd against abcbd, the b at 1 is
  // followed by c, so the star takes more and the match succeeds from the b at 3.
  std::size_t t = 0, p = 0, starP = std::string::npos, starT = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == "*") {
      starP = p++;
      starT = t;
    } else if (p < pattern.size() && (pattern[p] == "?" || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (starP != std::string::npos) {
      p = starP + 1;
      t = ++starT;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == "*") ++p;
  // Trailing stars may match nothing, so an empty text matches * but not ?.
  return p == pattern.size();
}

void JetLikeFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
    return sqlite3_result_null(ctx);
  // The text is fetched before its length, because fetching it may convert the value and change
  // the byte count.
  auto text = [&](int i) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[i]));
    return std::string(t ? t : "", static_cast<std::size_t>(sqlite3_value_bytes(argv[i])));
  };
  sqlite3_result_int(ctx, JetMatch(text(0), text(1)) ? 1 : 0);
}

// The first Count code points of a UTF-8 text.
std::string Prefix(const std::string& s, int count) {
  std::size_t i = 0;
  for (int n = 0; i < s.size() && n < count; ++n) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return s.substr(0, i);
}

// A typed text read as a number as a person means it: blanks around it do no harm, and
// only a finite number is one.
bool ReadsAsNumber(const std::string& text, double& out) {
  std::size_t a = 0;
  std::size_t b = text.size();
  while (a < b && static_cast<unsigned char>(text[a]) <= 32) ++a;
  while (b > a && static_cast<unsigned char>(text[b - 1]) <= 32) --b;
  const std::string t = text.substr(a, b - a);
  if (t.empty()) return false;
  char* end = nullptr;
  // strtod has to use up the whole trimmed text: ' 12 ' gives 12, '12x' is refused, and so are
  // 'inf' and '1e999', which are not finite. The value in out counts only when the result is true.
  out = std::strtod(t.c_str(), &end);
  return end == t.c_str() + t.size() && std::isfinite(out);
}

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// A text value in its one form: a text that is a number is written as the number (a number
// column's field of text type reads "4" where SQLite's text of the value is "4.0").
std::string TextValue(const std::string& text) {
  double d = 0;
  // Texts with a blank or tab keep their form although ReadsAsNumber would accept some of them:
  // '4.0' becomes '4', ' 4' stays.
  return ReadsAsNumber(text, d) && text.find_first_of(" \t") == std::string::npos ? NumberText(d)
                                                                                  : text;
}

// ---- What an editor shows -------------------------------------------------------------------

struct TShown {
  // Kind says which of the other members count. None means the editor restricts nothing.
  enum TKind { None, Typed, Key, Boolean, Date } Kind = None;
  std::string Text;
  double Number = 0;                     // Key
  bool Flag = false;                     // Boolean
  int Year = 0, Month = 0, Day = 0;      // Date: the day shown
  int Hour = 0, Minute = 0, Second = 0;  // and the time of day
  bool Storable = false;                 // within 0001-01-01 .. 9999-12-31
  vcl::TDateTime Moment = 0;             // Date: the whole value, for its text
};

// Thrown when a value or name cannot go into the search; ends as TVerdict::Refused. It derives
// from runtime_error, as TUnplaceable does, so both must be caught ahead of the general handler.
class TRefused : public std::runtime_error {
  using std::runtime_error::runtime_error;
};
class TUnplaceable : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// An empty edit box, a list with nothing chosen, a grayed check box and an unchecked or hidden
// picker read as None, like a missing editor.
TShown Read(const vcl::TWinControl* editor, const std::map<std::string, double>& keys) {
  TShown v;
  if (!editor) return v;
  if (auto* edit = dynamic_cast<const vcl::TCustomEdit*>(editor)) {
    if (!edit->Text().empty()) {
      v.Kind = TShown::Typed;
      v.Text = edit->Text();
    }
  } else if (auto* combo = dynamic_cast<const vcl::TComboBox*>(editor)) {
    const int i = combo->ItemIndex();
    if (i >= 0) {
      const std::string& name = combo->Items().Strings(i);
      const auto key = keys.find(name);
      if (key == keys.end()) throw TUnplaceable("a drop-down item of no known key: " + name);
      v.Kind = TShown::Key;
      v.Number = key->second;
    }
  } else if (auto* check = dynamic_cast<const vcl::TCheckBox*>(editor)) {
    if (check->State() != vcl::TCheckBoxState::cbGrayed) {
      v.Kind = TShown::Boolean;
      v.Flag = check->Checked();
    }
  } else if (auto* picker = dynamic_cast<const vcl::TDateTimePicker*>(editor)) {
    if (picker->Checked() && picker->Visible()) {
      vcl::TDateTimeParts parts;
      v.Kind = TShown::Date;
      // When decoding fails, the parts mean nothing and Storable is false, which makes DayText and
      // Literal refuse the value.
      v.Storable =
          vcl::DecodeDateTime(picker->DateTime(), parts) && parts.Year >= 1 && parts.Year <= 9999;
      v.Year = parts.Year;
      v.Month = parts.Month;
      v.Day = parts.Day;
      v.Hour = parts.Hour;
      v.Minute = parts.Minute;
      v.Second = parts.Second;
      v.Moment = picker->DateTime();
    }
  }
  return v;
}

// ---- The statement --------------------------------------------------------------------------

struct TColumnFacts {
  bool TextAffinity = false;
};

class TDirect {
 public:
  explicit TDirect(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      // The message lives in the handle, so it is copied before closing. The destructor does not
      // run after a throwing constructor, hence the close here.
      const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      db_ = nullptr;
      throw std::runtime_error("cannot open " + path + ": " + message);
    }
    // A locked database is reported at once rather than waited for; Each then throws and the
    // verdict is Fails.
    sqlite3_busy_timeout(db_, 0);
    sqlite3_create_function_v2(db_, "fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               FoldFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db_, "jetlike", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               JetLikeFunction, nullptr, nullptr, nullptr);
  }
  ~TDirect() { sqlite3_close(db_); }
  TDirect(const TDirect&) = delete;
  TDirect& operator=(const TDirect&) = delete;

  // Whether the table's column of that name has text affinity (SQLite's rules).
  bool TextColumn(const std::string& table, const std::string& column) {
    bool text = false;
    Each("SELECT type FROM pragma_table_info(" + Quote(table) + ") WHERE name = " + Quote(column) +
             " COLLATE NOCASE",
         [&](sqlite3_stmt* s) {
           const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
           const std::string type = vcl::UpperCase(t ? t : "");
           // SQLite looks for INT first, so a type such as CHARINT has integer affinity although
           // it contains CHAR; VARCHAR(20) has text affinity. For a column that is not found the
           // answer stays false.
           text =
               type.find("INT") == std::string::npos &&
               (type.find("CHAR") != std::string::npos || type.find("CLOB") != std::string::npos ||
                type.find("TEXT") != std::string::npos);
         });
    return text;
  }

  // Runs one statement and hands it to onRow at each row. Pointers taken from its columns end with
  // the next step, so onRow has to copy what it keeps.
  template <class OnRow>
  void Each(const std::string& sql, OnRow onRow) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db_));
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) onRow(stmt);
    sqlite3_finalize(stmt);
    // Stepping can also end in a lock or a run-time error; the rows handed out until then must not
    // pass for the whole result.
    if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
  }

 private:
  sqlite3* db_ = nullptr;
};

// A number as SQLite would take it from a parameter of the column's field type.
std::string NumberLiteral(double d, TFieldType type) {
  // The bound keeps the cast inside the range of a 64-bit integer. 5 is written 5 for ftInteger
  // but 5.0 for ftFloat, so that SQLite reads an integer or a real; 1e20 comes out as 1e+20 and
  // needs no point.
  if (IsWholeNumberType(type) && std::floor(d) == d && std::fabs(d) < 9.2e18)
    return std::to_string(static_cast<long long>(d));
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", d);
  std::string s = buf;
  if (s.find_first_of(".en") == std::string::npos) s += ".0";
  return s;
}

struct TColumnCondition {
  std::string N;    // the column as the filter field names it
  TFieldType Type;  // of the query's field for it
  int Size;         //
  bool TextColumn;  // text affinity in the table
};

std::string DayText(const TShown& v, const char* time) {
  if (!v.Storable) throw TRefused("a day outside the range the database stores");
  char buf[40];
  std::snprintf(buf, sizeof buf, "'%04d-%02d-%02d %s'", v.Year, v.Month, v.Day, time);
  return buf;
}

// The literal a value stands for in a comparison with the column.
std::string Literal(const TShown& v, const TColumnCondition& c) {
  std::string lit;
  switch (v.Kind) {
    case TShown::None:
      throw TUnplaceable("no value");
    case TShown::Typed:
      // ' 12 ' becomes 12 for ftInteger and 12.0 for ftFloat; 'abc' is refused.
      if (KindOf(c.Type) == TColumnKind::Number) {
        double d = 0;
        if (!ReadsAsNumber(v.Text, d)) throw TRefused("'" + v.Text + "' is no number");
        lit = NumberLiteral(d, c.Type);
        break;
      }
      if (KindOf(c.Type) != TColumnKind::Text) throw TUnplaceable("a text for a " + c.N);
      lit = Quote(v.Text);
      break;
    case TShown::Key:
      // For a column that is no number the key is compared in its written form: 7 becomes '7'.
      if (KindOf(c.Type) == TColumnKind::Number)
        lit = NumberLiteral(v.Number, c.Type);
      else
        lit = Quote(NumberText(v.Number));
      break;
    case TShown::Boolean:
      lit = v.Flag ? "1" : "0";
      break;
    // Condition handles ftDateTime columns as ranges of days, so just ftDate and ftTime have a
    // plain literal.
    case TShown::Date: {
      char buf[40];
      if (!v.Storable) throw TRefused("a day outside the range the database stores");
      if (c.Type == TFieldType::ftDate)
        std::snprintf(buf, sizeof buf, "'%04d-%02d-%02d'", v.Year, v.Month, v.Day);
      else if (c.Type == TFieldType::ftTime)
        std::snprintf(buf, sizeof buf, "'%02d:%02d:%02d'", v.Hour, v.Minute, v.Second);
      else
        throw TUnplaceable("a date-time compared as a plain value");
      lit = buf;
      break;
    }
  }
  // fold() yields text without affinity, and SQLite does not hold a number equal to a text, so the
  // literal is cast to text and folded like the column in Condition: 'Bob' and 'BOB' then both
  // compare as bob.
  return c.TextColumn ? "fold(CAST(" + lit + " AS TEXT))" : lit;
}

// The text a value becomes in a pattern.
std::string PatternText(const TShown& v) {
  switch (v.Kind) {
    case TShown::Typed:
      return v.Text;
    case TShown::Key:
      return NumberText(v.Number);
    case TShown::Boolean:
      // In a pattern True reads -1, its number in Jet, whereas Literal compares with 1.
      return v.Flag ? "-1" : "0";
    case TShown::Date:
      return vcl::Variant::FromDateTime(v.Moment).ToString();
    case TShown::None:
      break;
  }
  throw TUnplaceable("no value");
}

std::string Condition(TTypeSearch type, const TColumnCondition& c, const TShown& v1,
                      const TShown& v2) {
  const std::string& N = c.N;
  const std::string lhs = c.TextColumn ? "fold(" + N + ")" : N;
  // An ftDateTime column holds a time of day but the search names a day, so its comparisons use
  // the day's first and last second.
  const bool wholeDay = c.Type == TFieldType::ftDateTime;
  auto dayCheck = [&](const TShown& v) {
    if (v.Kind != TShown::Date) throw TUnplaceable("a date-time column without a day");
  };
  auto onTheDay = [&](const TShown& v) {
    dayCheck(v);
    return "(" + N + " >= " + DayText(v, "00:00:00") + " AND " + N +
           " <= " + DayText(v, "23:59:59") + ")";
  };
  auto pattern = [&](const std::string& jet) { return "jetlike(" + N + ", " + Quote(jet) + ")"; };
  switch (type) {
    case TTypeSearch::tsEgualTo:
      return wholeDay ? onTheDay(v1) : lhs + " = " + Literal(v1, c);
    case TTypeSearch::tsGreaterThen:
      // Later than a day means after its last second: for 2024-03-05, above '2024-03-05 23:59:59'.
      // The comma runs dayCheck first, which throws when no day is shown.
      if (wholeDay) return (dayCheck(v1), N + " > " + DayText(v1, "23:59:59"));
      return lhs + " > " + Literal(v1, c);
    case TTypeSearch::tsLessThen:
      if (wholeDay) return (dayCheck(v1), N + " < " + DayText(v1, "00:00:00"));
      return lhs + " < " + Literal(v1, c);
    // NOT over a NULL comparison is still NULL, so rows without a value are left out here as with
    // <>.
    case TTypeSearch::tsDifferent:
      return wholeDay ? "NOT " + onTheDay(v1) : lhs + " <> " + Literal(v1, c);
    case TTypeSearch::tsBetween: {
      // With both ends the range includes them; with one end it turns into a strict comparison. 3
      // and 7 give BETWEEN 3 AND 7, while 3 alone gives > 3, which leaves out 3. ExpectedRows does
      // not call this with both ends empty.
      const bool first = v1.Kind != TShown::None;
      const bool second = v2.Kind != TShown::None;
      if (first && second) {
        if (wholeDay) {
          dayCheck(v1);
          dayCheck(v2);
          return N + " BETWEEN " + DayText(v1, "00:00:00") + " AND " + DayText(v2, "23:59:59");
        }
        return lhs + " BETWEEN " + Literal(v1, c) + " AND " + Literal(v2, c);
      }
      if (first) {
        if (wholeDay) return (dayCheck(v1), N + " > " + DayText(v1, "23:59:59"));
        return lhs + " > " + Literal(v1, c);
      }
      if (wholeDay) return (dayCheck(v2), N + " < " + DayText(v2, "00:00:00"));
      return lhs + " < " + Literal(v2, c);
    }
    case TTypeSearch::tsStartingWith: {
      const std::string text = PatternText(v1);
      // The star takes one place of the column's size: size 10 keeps 9 characters, size 1 still
      // keeps one. Wildcards in the shown text stay wildcards for JetMatch.
      const int keep = c.Size > 0 ? std::max(1, c.Size - 1) : 1 << 30;
      return pattern(Prefix(text, keep) + "*");
    }
    case TTypeSearch::tsContaining: {
      const std::string text = PatternText(v1);
      // Two stars take two places here, so size 10 keeps 8 characters.
      const int keep = c.Size > 0 ? std::max(1, c.Size - 2) : 1 << 30;
      return pattern("*" + Prefix(text, keep) + "*");
    }
    case TTypeSearch::tsIsNull:
      return "(" + N + " IS NULL)";
    case TTypeSearch::tsNotIsNull:
      return "NOT (" + N + " IS NULL)";
  }
  throw TUnplaceable("an unknown type of search");
}

std::vector<std::string> ColumnsOf(const db::TField& field) {
  // Key fields A;B give two columns, A and B. An ordinary field names its columns in Origin, one
  // to a line.
  if (field.Lookup()) return vcl::SplitCommaText(vcl::ReplaceChar(field.KeyFields(), ';', ','));
  vcl::TStringList lines;
  lines.SetText(field.Origin());
  return lines.ToVector();
}

std::string AfterFirstPoint(const std::string& n) {
  // Orders.Id gives Id; a name without a point comes back unchanged.
  const std::size_t point = n.find('.');
  return point == std::string::npos ? n : n.substr(point + 1);
}

// The data fields of the query, in its order.
std::vector<const db::TField*> DataFields(const dao::TDAOQuery& query) {
  // QueryRows and ExpectedRows both build their columns from this list, so that column n means the
  // same in both. The pointers belong to the query.
  std::vector<const db::TField*> fields;
  for (int i = 0; i < query.Fields().Count(); ++i) {
    const db::TField* f = query.Fields()[i];
    if (f->FieldKind() == db::TFieldKind::fkData) fields.push_back(f);
  }
  return fields;
}

}  // namespace

// Moves the query's cursor and leaves it at the end. A closed query gives no rows, the same as a
// search that finds nothing.
std::vector<TRow> QueryRows(dao::TDAOQuery& Query) {
  std::vector<TRow> rows;
  if (!Query.Active()) return rows;
  const std::vector<const db::TField*> fields = DataFields(Query);
  Query.First();
  while (!Query.Eof()) {
    TRow row;
    for (const db::TField* f : fields) {
      if (f->IsNull()) {
        row.emplace_back("NULL");
        continue;
      }
      switch (KindOf(f->DataType())) {
        case TColumnKind::Number:
          row.push_back(NumberText(f->AsFloat()));
          break;
        case TColumnKind::Boolean:
          row.push_back(f->AsBoolean() ? "1" : "0");
          break;
        case TColumnKind::DateTime:
        case TColumnKind::Time: {
          vcl::TDateTimeParts p;
          if (!vcl::DecodeDateTime(f->AsDateTime(), p))
            row.emplace_back("no date-time");
          else if (KindOf(f->DataType()) == TColumnKind::Time)
            row.push_back(DateTimeText(p.Year, p.Month, p.Day, p.Hour, p.Minute, p.Second, p.MSec)
                              .substr(11));
          else
            row.push_back(DateTimeText(p.Year, p.Month, p.Day, p.Hour, p.Minute, p.Second, p.MSec));
          break;
        }
        case TColumnKind::Bytes:
          row.push_back(Hex(f->AsString()));
          break;
        case TColumnKind::Text:
          row.push_back(TextValue(f->AsString()));
          break;
      }
    }
    rows.push_back(std::move(row));
    Query.Next();
  }
  // Sorting makes the comparison independent of order, while duplicates stay in and must agree in
  // number.
  std::sort(rows.begin(), rows.end());
  return rows;
}

std::optional<std::vector<TRow>> TRowOracle::ExpectedRows(const TQuaerix& Panel, TVerdict& Verdict,
                                                          std::string& Why) const {
  // Emptied first, so that a failure before the statement is built does not leave the one of an
  // earlier call.
  statement_.clear();
  Verdict = TVerdict::Unplaceable;
  const dao::TDAOQuery* query = Panel.Query();
  if (!query || !query->Database()) {
    Why = "no query or database";
    return std::nullopt;
  }
  const std::vector<const db::TField*> fields = DataFields(*query);
  try {
    TDirect direct(query->Database()->DatabaseName());
    const std::string table = Panel.TableName();
    std::string select;
    std::vector<TColumnKind> kinds;
    for (const db::TField* f : fields) {
      const std::string column = f->Origin().empty() ? f->FieldName() : f->Origin();
      if (!select.empty()) select += ", ";
      kinds.push_back(KindOf(f->DataType()));
      // These expressions bring values to the form QueryRows writes. The CASE is needed because
      // hex(NULL) is an empty text, which would hide the difference between NULL and an empty
      // value.
      if (kinds.back() == TColumnKind::DateTime)
        select += "strftime('%Y-%m-%d %H:%M:%f', " + column + ")";
      else if (kinds.back() == TColumnKind::Time)
        select += "strftime('%H:%M:%f', " + column + ")";
      else if (kinds.back() == TColumnKind::Bytes)
        select += "CASE WHEN " + column + " IS NULL THEN NULL ELSE hex(" + column + ") END";
      else
        select += column;
    }
    // A query with no data fields (only lookup and calculated ones) shows rows of no
    // columns: their number is still the search's.
    if (select.empty()) select = "1";
    std::vector<std::string> conditions;
    const TQuaerixFields& filterFields = *Panel.QuaerixFields();
    for (int i = 0; i < filterFields.Count(); ++i) {
      const TQuaerixField& f = *filterFields.Items(i);
      const db::TField* field = f.Field();
      if (!field || field->Calculated() || !f.Searcheable()) continue;
      const TShown v1 = Read(f.Editor1(), LookupKeys);
      const TShown v2 =
          f.TypeSearch() == TTypeSearch::tsBetween ? Read(f.Editor2(), LookupKeys) : TShown{};
      // A null test restricts without a value; under tsBetween one filled end is enough. An
      // unrestricted field adds no condition.
      const bool restricted = IsNullTest(f.TypeSearch()) || v1.Kind != TShown::None ||
                              (f.TypeSearch() == TTypeSearch::tsBetween && v2.Kind != TShown::None);
      if (!restricted) continue;
      for (const std::string& n : ColumnsOf(*field)) {
        // The query's field is looked up without the table name, while the condition keeps the
        // name as given: Orders.Id is sought as Id.
        const db::TField* columnField = query->FindField(AfterFirstPoint(n));
        if (!columnField) throw TRefused("no field " + n);
        TColumnCondition c{n, columnField->DataType(), columnField->Size(),
                           direct.TextColumn(table, AfterFirstPoint(n))};
        conditions.push_back(Condition(f.TypeSearch(), c, v1, v2));
      }
    }
    // The parentheses keep an OR inside SQLWhere from breaking out of the AND chain.
    if (!Panel.SQLWhere().empty()) conditions.push_back("(" + Panel.SQLWhere() + ")");
    statement_ = "SELECT " + select + " FROM " + table;
    for (std::size_t i = 0; i < conditions.size(); ++i)
      statement_ += (i == 0 ? " WHERE " : " AND ") + conditions[i];

    // The order changes no row (they are compared sorted), but a name in it that is no
    // column of the table fails the search; it is run without it first, so that such a
    // failure is known to be the order's.
    if (!Panel.SQLOrder().empty()) {
      direct.Each(statement_ + " LIMIT 0", [](sqlite3_stmt*) {});
      try {
        direct.Each(statement_ + " ORDER BY " + Panel.SQLOrder() + " LIMIT 0", [](sqlite3_stmt*) {});
      } catch (const std::runtime_error& e) {
        // The prefix lets a reader of Why tell a failing order from a failing search.
        throw std::runtime_error(std::string(kOrderFails) + e.what());
      }
    }
    std::vector<TRow> rows;
    direct.Each(statement_, [&](sqlite3_stmt* s) {
      TRow row;
      // When select is just 1, kinds is empty and the row stays without columns, as in QueryRows.
      for (int c = 0; c < static_cast<int>(kinds.size()); ++c) {
        if (sqlite3_column_type(s, c) == SQLITE_NULL) {
          row.emplace_back("NULL");
        } else if (kinds[static_cast<std::size_t>(c)] == TColumnKind::Number ||
                   kinds[static_cast<std::size_t>(c)] == TColumnKind::Boolean) {
          row.push_back(NumberText(sqlite3_column_double(s, c)));
        } else {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
          const std::string value(text ? text : "",
                                  static_cast<std::size_t>(sqlite3_column_bytes(s, c)));
          // Hexadecimal text must not go through TextValue: 1E05 would be read as a number and
          // become 100000.
          row.push_back(
              kinds[static_cast<std::size_t>(c)] == TColumnKind::Bytes ? value : TextValue(value));
        }
      }
      rows.push_back(std::move(row));
    });
    std::sort(rows.begin(), rows.end());
    // Set only after the statement has run to its end, so Rows is not reported for a partial
    // result.
    Verdict = TVerdict::Rows;
    return rows;
  } catch (const TRefused& e) {
    Verdict = TVerdict::Refused;
    Why = e.what();
  } catch (const TUnplaceable& e) {
    Verdict = TVerdict::Unplaceable;
    Why = e.what();
  } catch (const std::runtime_error& e) {
    Verdict = TVerdict::Fails;
    Why = e.what();
  }
  return std::nullopt;
}

}  // namespace quaerix::reliability
