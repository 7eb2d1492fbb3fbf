// Hostile values typed into every kind of editor and searched with every type of search that
// takes a value. Quotes, semicolons, comment markers, wildcards, very long texts, letters of
// other alphabets and control characters must reach the database only as parameters: the
// statement keeps its exact text, the rows found are those of the same query run straight
// on the file with the values bound, and the database is the same afterwards.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cwctype>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "db/Field.h"
#include "filter/QuaerixFields.h"
#include "support/panel/PanelRig.h"
#include "vcl/EchoText.h"
#include "vcl/StdCtrls.h"
#include "vcl/headless/HeadlessWidgetSet.h"

namespace quaerix {
namespace {

namespace hl = vcl::headless;

// The hand-written list is topped up to this many values, and the closing check of the test takes
// nine tenths of it, 900, as the least number of values that must really have been tried.
constexpr int kValues = 1000;
// It must agree with the size given to AddField for Description, because the reference cuts its
// patterns by it: 29 code points plus one "*" or 28 plus two, 30 in either case.
constexpr int kDescriptionSize = 30;  // TEXT(30)

// ---- The values ---------------------------------------------------------------------------

std::vector<std::string> HostileValues() {
  // The order matters: the index of a value decides whether its search ignores case and which
  // second value goes with it in a BETWEEN, so an entry put in the middle changes the pairings of
  // those after it.
  std::vector<std::string> values = {"'",
                                     "''",
                                     "\"",
                                     "`",
                                     ";",
                                     "';--",
                                     "' OR '1'='1",
                                     "\" OR \"\"=\"",
                                     "1; DROP TABLE parts",
                                     "'); DELETE FROM vendors; --",
                                     "*/ OR 1=1 /*",
                                     "-- comment",
                                     "/*",
                                     "*",
                                     "?",
                                     "%",
                                     "_",
                                     "[",
                                     "]",
                                     "[a-z]",
                                     "[!b]*",
                                     "b*",
                                     "*t",
                                     "b?lt",
                                     "?????",
                                     "100%",
                                     "Nut_big",
                                     "Nut%big",
                                     "*%*",
                                     "_%_",
                                     "\\",
                                     "\\%",
                                     "\\_",
                                     ":x",
                                     "?1",
                                     "@y",
                                     "$z",
                                     " Description1",
                                     "PartNo",
                                     "NULL",
                                     "1 UNION SELECT VendorName FROM vendors",
                                     "ATTACH 'x' AS y",
                                     "Bolt",
                                     "bolt",
                                     "BOLT",
                                     "b",
                                     " ",
                                     "   ",
                                     "é",
                                     "É",
                                     "école",
                                     "ÉCOLE",
                                     "Ünïcödé",
                                     "straße",
                                     "Ñandú",
                                     "σίσυφος",
                                     "ΣΊΣΥΦΟΣ",
                                     "жёлтый",
                                     "ЖЁЛТЫЙ",
                                     "日本語",
                                     "😀",
                                     "a\tb",
                                     "\r\n",
                                     "x\x01y",
                                     "\x1f\x1e",
                                     "1",
                                     "2.5",
                                     " 3 ",
                                     "-0",
                                     "1e3",
                                     "0x10",
                                     "inf",
                                     "nan",
                                     "7.",
                                     ".5",
                                     "1,5",
                                     "9999999999999999999999",
                                     "-1e308",
                                     "1e-320"};
  // Each piece is whole UTF-8, so any string joined from them is valid UTF-8 too.
  const std::vector<std::string> pieces = {
      "'",   "\"",  ";",   "--", "/*", "*/", "*", "?",   "%",     "_",      "[",    "]",
      "\\",  "OR",  "1=1", " ",  "é",  "Ж",  "σ", "日",  "😀",     "\t",     "\x01", "b",
      "olt", "Nut", "100", "0",  ".",  "-",  "e", "AND", "UNION", "SELECT", "x",    "ß"};
  // The seed is fixed and the numbers are taken with "%" instead of a library distribution, so
  // every run makes the same list and a failing index can be found again.
  std::mt19937 rng(4242);
  while (static_cast<int>(values.size()) < kValues) {
    std::string v;
    const int n = 1 + static_cast<int>(rng() % 8);
    for (int i = 0; i < n; ++i) v += pieces[rng() % pieces.size()];
    // Now and then a very long one.
    if (rng() % 25 == 0) {
      // The copy is taken before v grows, so each round adds the first text once more instead of
      // doubling v. The limit is drawn anew at each check, between 400 and 799 bytes, so the
      // result has at least 400.
      const std::string unit = v.empty() ? "x" : v;
      while (v.size() < 400 + rng() % 400) v += unit;
    }
    values.push_back(v);
  }
  return values;
}

// Numbers as people type them, and some that only look like numbers.
std::vector<std::string> NumericValues() {
  // The last entry is written as two literals because "\x014" would be read as one escape, the
  // character 0x14, and not as 0x01 followed by "4".
  std::vector<std::string> values = {"0",
                                     "-0",
                                     "+5",
                                     " 12 ",
                                     "\t3.5\t",
                                     "007",
                                     "1e3",
                                     "1E-2",
                                     ".5",
                                     "5.",
                                     "0x10",
                                     "inf",
                                     "-inf",
                                     "nan",
                                     "1e400",
                                     "4.9e-324",
                                     "-1e308",
                                     "3,5",
                                     "1 000",
                                     "2..5",
                                     "--1",
                                     "1e",
                                     "١٢",
                                     "12abc",
                                     "\x01"
                                     "4"};
  std::mt19937 rng(777);
  while (values.size() < 200) {
    // The whole part runs from -10 to 49, since 0 to 59 is drawn and 10 taken off. With a draw of
    // 7 and a fraction of 5 this gives "-3.5", and one in about five gets blanks around it that
    // the reading must ignore.
    std::string v = std::to_string(static_cast<int>(rng() % 60) - 10);
    if (rng() % 2) v += "." + std::to_string(rng() % 100);
    if (rng() % 5 == 0) v = " " + v + "  ";
    values.push_back(v);
  }
  return values;
}

// ---- The reference: the same query straight on the file ----------------------------------

std::string Utf8Prefix(const std::string& s, int count) {
  if (count <= 0) return {};
  std::size_t i = 0;
  // Code points are counted, not bytes: the inner loop steps over the continuation bytes
  // (10xxxxxx), so a letter is not cut in half. For "école" and a count of 2, i goes from 0 to 2
  // past "é" and to 3 past "c", which returns "éc". A text shorter than the count comes back
  // whole.
  for (int n = 0; i < s.size() && n < count; ++n) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return s.substr(0, i);
}

// Letter case folded code point by code point, for comparing without regard to case.
std::string Fold(const std::string& s) {
  // The conversions follow the LC_CTYPE locale, so this folds letters beyond ASCII only after the
  // suite has set a UTF-8 one. One code point becomes one code point: "É" gives "é", while "ß"
  // does not become "ss".
  std::mbstate_t state{};
  std::string out;
  const char* p = s.data();
  const char* end = p + s.size();
  while (p < end) {
    wchar_t wc = 0;
    const std::size_t n = std::mbrtowc(&wc, p, static_cast<std::size_t>(end - p), &state);
    // An invalid or unfinished sequence is reported as a huge size_t, so the one comparison with
    // the bytes left catches both. Zero means a NUL character, which would otherwise not move p
    // and loop for ever.
    if (n == 0 || n > static_cast<std::size_t>(end - p)) {
      out += *p++;
      // After a failed conversion the state can't be relied on, so the next byte starts from a
      // fresh one.
      state = {};
      continue;
    }
    char buf[8];
    std::mbstate_t outState{};
    const std::size_t m =
        std::wcrtomb(buf, static_cast<wchar_t>(std::towlower(static_cast<wint_t>(wc))), &outState);
    out.append(buf, m == static_cast<std::size_t>(-1) ? 0 : m);
    p += n;
  }
  return out;
}

// Runs as the SQL function fold(x) on the reference connection. NULL stays NULL, so a row without
// a description matches no LIKE condition.
void FoldFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  // The text is asked for before the byte count, because the call may convert the value and the
  // count must be that of the converted text.
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  const std::string folded =
      Fold(std::string(text, static_cast<std::size_t>(sqlite3_value_bytes(argv[0]))));
  // SQLITE_TRANSIENT makes SQLite copy the bytes at once, which is needed as folded goes away on
  // return.
  sqlite3_result_text(ctx, folded.c_str(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
}

// A Jet pattern as SQLite's own LIKE with "\" as escape: "*" any run, "?" one character, "%"
// and "_" (and the escape itself) literal.
std::string JetToLike(const std::string& jet) {
  // Going byte by byte is enough for UTF-8, because none of the special characters can occur
  // inside a multi-byte letter. The pattern "*100%*" becomes "%100\%%": the typed percent sign is
  // escaped, the stars are not. Square brackets pass through unchanged and so stand for
  // themselves.
  std::string out;
  for (char c : jet) {
    if (c == '*')
      out += '%';
    else if (c == '?')
      out += '_';
    else if (c == '%' || c == '_' || c == '\\')
      out += std::string("\\") + c;
    else
      out += c;
  }
  return out;
}

// A text read as a number the way a person means it: blanks around it are fine, and only
// a finite number is one ("inf", "nan" and "1e400" are not).
bool ReadsAsNumber(const std::string& text, double& out) {
  // Every byte up to 32 counts as blank, control characters included, so "\x01" followed by "4"
  // reads as 4.
  std::size_t a = 0;
  std::size_t b = text.size();
  while (a < b && static_cast<unsigned char>(text[a]) <= 32) ++a;
  while (b > a && static_cast<unsigned char>(text[b - 1]) <= 32) --b;
  const std::string t = text.substr(a, b - a);
  if (t.empty()) return false;
  char* end = nullptr;
  out = std::strtod(t.c_str(), &end);
  // The whole trimmed text must have been used, which turns down "12abc", "3,5" and "1 000", while
  // strtod accepts "0x10" as 16. "1e400" overflows to infinity and fails the second test. The out
  // value is written even when the answer is false, so callers must look at the result first.
  return end == t.c_str() + t.size() && std::isfinite(out);
}

// IsText decides which of the two values is bound. For a number, Text still holds what was typed
// and Number what was read from it.
struct TBound {
  bool IsText;
  std::string Text;
  double Number = 0;
};

// A second, read-only connection to the database file that gives the expected rows. It doesn't go
// through the panel, so an error in the panel's statement or parameters can't show up on both
// sides of the comparison.
class TReference {
 public:
  explicit TReference(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
    // SQLite registers functions per connection, so fold exists only here and the panel's own
    // statements can't use it.
    sqlite3_create_function_v2(db_, "fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               FoldFunction, nullptr, nullptr, nullptr);
  }
  ~TReference() { sqlite3_close(db_); }
  std::vector<double> PartNos(const std::string& where, const std::vector<TBound>& params) {
    sqlite3_stmt* stmt = nullptr;
    // The order by PartNo matches the sorting the test gives to the rows it reads from the panel,
    // so the two lists can be compared directly.
    const std::string sql = "SELECT PartNo FROM parts WHERE " + where + " ORDER BY PartNo";
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql;
    for (std::size_t i = 0; i < params.size(); ++i) {
      // SQLite numbers parameters from 1, so params must be in the order of the "?" marks in the
      // condition.
      const int index = static_cast<int>(i) + 1;
      if (params[i].IsText)
        sqlite3_bind_text(stmt, index, params[i].Text.data(),
                          static_cast<int>(params[i].Text.size()), SQLITE_TRANSIENT);
      else
        sqlite3_bind_double(stmt, index, params[i].Number);
    }
    std::vector<double> rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) rows.push_back(sqlite3_column_double(stmt, 0));
    sqlite3_finalize(stmt);
    return rows;
  }

 private:
  sqlite3* db_ = nullptr;
};

// ---- The panel ----------------------------------------------------------------------------

struct TCase {
  const char* Name;
  bool Text;  // the Description field; otherwise PartNo
  TTypeSearch Type;
  const char* Condition;  // the WHERE part the panel must write
};

// The conditions are compared letter for letter, doubled blanks included. Starting and containing
// have the same text because they differ only in where the parameter's value carries its "*". The
// BETWEEN texts apply only when the second editor holds something.
const TCase kCases[] = {
    {"TextEqual", true, TTypeSearch::tsEgualTo, " Description =  Description1"},
    {"TextGreater", true, TTypeSearch::tsGreaterThen, " Description >  Description1"},
    {"TextLess", true, TTypeSearch::tsLessThen, " Description <  Description1"},
    {"TextBetween", true, TTypeSearch::tsBetween,
     " Description BETWEEN  Description1 AND  Description2"},
    {"TextStarting", true, TTypeSearch::tsStartingWith, " Description LIKE  Description1"},
    {"TextContaining", true, TTypeSearch::tsContaining, " Description LIKE  Description1"},
    {"TextDifferent", true, TTypeSearch::tsDifferent, " Description <>  Description1"},
    {"NumberEqual", false, TTypeSearch::tsEgualTo, " PartNo =  PartNo1"},
    {"NumberGreater", false, TTypeSearch::tsGreaterThen, " PartNo >  PartNo1"},
    {"NumberLess", false, TTypeSearch::tsLessThen, " PartNo <  PartNo1"},
    {"NumberBetween", false, TTypeSearch::tsBetween, " PartNo BETWEEN  PartNo1 AND  PartNo2"},
    {"NumberDifferent", false, TTypeSearch::tsDifferent, " PartNo <>  PartNo1"},
};

// GoogleTest finds this by argument-dependent lookup and shows the case by name instead of as raw
// bytes. It must stay in the namespace of TCase.
void PrintTo(const TCase& c, std::ostream* os) {
  *os << c.Name;
}

// The reference's condition and parameters for what the editors hold.
bool ReferenceQuery(const TCase& c, const std::string& v1, const std::string* v2,
                    std::string& where, std::vector<TBound>& params) {
  const std::string column = c.Text ? "Description" : "PartNo";
  // Adds the parameter only once it has been read. A false result therefore means a number field
  // holds text that is no number, and the test then expects the panel to refuse the search; for
  // the text field this can't fail.
  auto bind = [&](const std::string& v) {
    TBound b{c.Text, v};
    if (!c.Text && !ReadsAsNumber(v, b.Number)) return false;
    params.push_back(b);
    return true;
  };
  switch (c.Type) {
    case TTypeSearch::tsEgualTo:
      where = column + " = ?";
      return bind(v1);
    case TTypeSearch::tsGreaterThen:
      where = column + " > ?";
      return bind(v1);
    case TTypeSearch::tsLessThen:
      where = column + " < ?";
      return bind(v1);
    case TTypeSearch::tsDifferent:
      where = column + " <> ?";
      return bind(v1);
    case TTypeSearch::tsBetween:
      // An empty second editor turns the range into a plain "greater than" with one parameter.
      if (!v2) {
        where = column + " > ?";
        return bind(v1);
      }
      where = column + " BETWEEN ? AND ?";
      // If the first value is no number the second isn't looked at, which is enough to know that
      // the search must be refused.
      return bind(v1) && bind(*v2);
    case TTypeSearch::tsStartingWith:
      where = "fold(Description) LIKE fold(?) ESCAPE '\\'";
      // The text is cut to 29 code points so that the "*" added after it fits into the 30 of the
      // field. The cut comes before the escaping, so backslashes put in by JetToLike don't count.
      // A "*" or "?" that was typed still works as a wildcard: "b?lt" becomes "b_lt%".
      params.push_back({true, JetToLike(Utf8Prefix(v1, kDescriptionSize - 1) + "*")});
      return true;
    case TTypeSearch::tsContaining:
      where = "fold(Description) LIKE fold(?) ESCAPE '\\'";
      // Both ends take a "*", so only 28 code points of the typed text are left.
      params.push_back({true, JetToLike("*" + Utf8Prefix(v1, kDescriptionSize - 2) + "*")});
      return true;
    default:
      return false;
  }
}

std::vector<std::vector<std::string>> Dump(const std::string& path) {
  // The schema rows come first, so a table, index or trigger that was created, dropped or altered
  // shows up as well as a changed row.
  std::vector<std::vector<std::string>> dump = test::QueryRows(path, "SELECT * FROM sqlite_schema");
  for (const auto& table :
       test::QueryRows(path, "SELECT name FROM sqlite_schema WHERE type = 'table'")) {
    // A marker row names the table, so equal rows in two tables can't be taken for one another.
    dump.push_back({"table", table[0]});
    for (auto& row : test::QueryRows(path, "SELECT * FROM \"" + table[0] + "\" ORDER BY rowid"))
      dump.push_back(std::move(row));
  }
  return dump;
}

// On the server: every table and its rows, read through the panel's own database.
std::vector<std::vector<std::string>> Dump(test::PanelRig& rig) {
  // Without a server the database is the file itself, and the overload for a path reads it.
  if (rig.server == nullptr) return Dump(rig.dbPath);
  std::vector<std::vector<std::string>> dump;
  dao::TDAOQuery q(nullptr);
  q.SetDatabase(rig.database);
  const dao::TTableDefs& tables = rig.database->TableDefs();
  for (int i = 0; i < tables.Count(); ++i) {
    const std::string name = tables.Items(vcl::Variant(i)).Name();
    dump.push_back({"table", name});
    // One query object serves all tables, so it is closed before it gets the text for the next
    // one.
    q.Close();
    q.SQL().SetText("SELECT * FROM " + name + " ORDER BY 1");
    for (q.Open(); !q.Eof(); q.Next()) {
      std::vector<std::string> row;
      // NULL is written out as a word, which keeps it apart from an empty text such as the
      // description of part 20.
      for (int c = 0; c < q.Fields().Count(); ++c)
        row.push_back(q.Fields()[c]->IsNull() ? "NULL" : q.Fields()[c]->AsString());
      dump.push_back(std::move(row));
    }
  }
  return dump;
}

// Each test gets an engine and a TCase, which it reads through Engine() and Case().
class HostileValuesTest : public enginetest::TOnEveryEngine<TCase> {
 protected:
  // Fold needs a UTF-8 character type to recognise letters beyond ASCII. Only LC_CTYPE is changed,
  // so the decimal point strtod expects isn't touched.
  static void SetUpTestSuite() { std::setlocale(LC_CTYPE, "C.UTF-8"); }
};

// All values go through one panel one after the other, as in a long session: reset, type, read the
// editors back, work out the reference query, then search. What the editors hold decides whether
// the search must be refused or must give the rows of the reference. The dumps around the loop
// show whether any search changed the database.
TEST_P(HostileValuesTest, TravelAsParametersAndFindTheRowsTheFileHolds) {
  const TCase& c = Case();
  test::PanelRig rig(Engine());
  // Rows whose descriptions the hostile values may match (on the server, the same rows in
  // the reference file the expected rows are read from).
  rig.Exec(R"sql(
    INSERT INTO parts (PartNo, Description) VALUES
      (8, 'It''s 100% *'), (9, 'a_b?c'), (10, '[x]'), (11, 'école'), (12, 'ÉCOLE'),
      (13, 'Straße'), (14, 'Σίσυφος'), (15, 'ЖЁЛТЫЙ жёлтый'), (16, '日本語'), (17, ';--'),
      (18, '"quoted"'), (19, 'back\slash'), (20, ''), (21, ' '), (22, 'tab	in');
  )sql");
  // Taken after the extra rows are in, so the comparison at the end sees only what the panel did.
  const auto dumpBefore = Dump(rig);
  rig.Bind();
  TQuaerixFields& fields = *rig.panel->QuaerixFields();
  // Both fields are added whichever one is searched, because the expected statement selects PartNo
  // and Description in this order and the found rows are read from column 0.
  TQuaerixField* number =
      fields.AddField(db::TFieldKind::fkData, "PartNo", db::TFieldType::ftFloat, 0, false);
  TQuaerixField* text =
      fields.AddField(db::TFieldKind::fkData, "Description", db::TFieldType::ftString, 30, false);
  // Wide enough editors that long values are typed whole.
  number->Field()->SetDisplayWidth(1000);
  text->Field()->SetDisplayWidth(1000);
  TQuaerixField& f = c.Text ? *text : *number;
  f.SetSearcheable(true);
  f.SetTypeSearch(c.Type);
  std::vector<std::string> statements;
  // Collects each statement the panel prepares. It is set before Open so that none is missed.
  rig.panel->OnPrepare = [&](vcl::TObject*, const std::string& sql, const std::string&) {
    statements.push_back(sql);
  };
  rig.panel->Open();
  TReference reference(rig.dbPath);
  // Built once, outside the loop: the same text has to hold for every value, so a value that got
  // into the statement would make the comparison fail.
  const std::string expectedSql =
      std::string("SELECT PartNo, Description FROM parts WHERE ") + c.Condition;

  std::vector<std::string> values = HostileValues();
  const std::vector<std::string> numeric = NumericValues();
  // The hostile texts are mostly no numbers, so a number field gets 200 more that mostly are;
  // otherwise nearly all its searches would end as refusals.
  if (!c.Text) values.insert(values.end(), numeric.begin(), numeric.end());
  int searched = 0;
  int refused = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    SCOPED_TRACE("value " + std::to_string(i) + ": " + values[i]);
    // Even positions keep the case as typed, odd ones let the field ignore it, so both ways are
    // tried within one run.
    if (c.Text) f.SetCaseSensitive(i % 2 == 0);
    rig.panel->Reset();
    auto* edit1 = dynamic_cast<vcl::TCustomEdit*>(f.Editor1());
    ASSERT_NE(edit1, nullptr);
    ASSERT_TRUE(hl::Focus(*edit1));
    ASSERT_TRUE(hl::Type(*edit1, values[i]));
    // The reference works from the editor's text and not from values[i], because a field that
    // ignores case may have turned it into capitals.
    const std::string v1 = edit1->Text();
    std::string v2;
    bool hasSecond = false;
    if (auto* edit2 = dynamic_cast<vcl::TCustomEdit*>(f.Editor2())) {
      // A step of 7 shares no factor with the list sizes of 1000 and 200, so the second value runs
      // through the whole list before it repeats. Position 0 takes entry 3, position 1 entry 10,
      // and position 143 entry 1004 % 1000 = 4.
      const std::string& second =
          c.Text ? values[(i * 7 + 3) % values.size()] : numeric[(i * 7 + 3) % numeric.size()];
      ASSERT_TRUE(hl::Focus(*edit2));
      ASSERT_TRUE(hl::Type(*edit2, second));
      v2 = edit2->Text();
      // A second editor that ends up empty counts as no second value, which leads to the "greater
      // than" form.
      hasSecond = !v2.empty();
    }
    // The editors hold what was typed (capitals where the field ignores case).
    if (f.CaseSensitive()) {
      EXPECT_EQ(v1, values[i]);
    }
    // Such a value counts neither as searched nor as refused, which is why the check after the
    // loop asks for less than the full number.
    if (v1.empty()) continue;  // nothing to search for

    std::string where;
    std::vector<TBound> params;
    const bool numbers = ReferenceQuery(c, v1, hasSecond ? &v2 : nullptr, where, params);
    if (!numbers) {
      // Text that is no number is refused for a number field, with an error naming it.
      try {
        // Search has to throw here. If it returns, the next line records the failure, but the loop
        // goes on with the other values.
        rig.panel->Search();
        ADD_FAILURE() << "searched a number field for text that is no number";
      } catch (const vcl::Exception& e) {
        // Named by the field's caption, the value (of either editor) shown safely whatever
        // it holds.
        auto refusal = [](const std::string& v) {
          // The message has to match exactly, with the value passed through EchoText as the panel
          // is expected to do.
          return "PartNo: '" + vcl::EchoText(v) + "' non è un numero";
        };
        // With two editors filled, either may be the one named, because both can hold text that is
        // no number.
        EXPECT_TRUE(e.Message() == refusal(v1) || (hasSecond && e.Message() == refusal(v2)))
            << e.Message();
      }
      ++refused;
      continue;
    }
    rig.panel->Search();
    ++searched;
    ASSERT_FALSE(statements.empty());
    // Between without a second value is a plain "greater than".
    const std::string column = c.Text ? "Description" : "PartNo";
    // The last statement collected is the one in force. If a search prepares nothing new, the
    // earlier one stays last and has to fit this search too.
    EXPECT_EQ(statements.back(),
              c.Type == TTypeSearch::tsBetween && !hasSecond
                  ? "SELECT PartNo, Description FROM parts WHERE  " + column + " >  " + column + "1"
                  : expectedSql);
    std::vector<double> found;
    for (const auto& row : rig.ResultRows()) found.push_back(std::stod(row.at(0)));
    // The panel's statement has no ORDER BY, so its rows are sorted here before they are compared
    // with the ordered reference.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, reference.PartNos(where, params)) << "where " << where;
  }
  std::printf("%s: %zu values typed, %d searched, %d refused as no number, %zu statements\n",
              c.Name, values.size(), searched, refused, statements.size());
  // Guards against a run that passes because nearly every value was skipped: at least 900 must
  // have been searched or refused.
  EXPECT_GE(searched + refused, kValues * 9 / 10);
  rig.panel->Close();
  EXPECT_EQ(Dump(rig), dumpBefore);
}

// A text compared with =, <, >, BETWEEN or <> folds ASCII letters only on SQLite (NOCASE)
// and every letter on the server ('école' = 'ÉCOLE' there): those cases stay SQLite-only.
bool ComparesTextByOrder(const TCase& c) {
  // Starting and containing are left out because their reference folds every letter on both sides,
  // and number cases because letter case means nothing to them.
  return c.Text && c.Type != TTypeSearch::tsStartingWith && c.Type != TTypeSearch::tsContaining;
}

// Called with true and with false it splits kCases without overlap: five text cases compared by
// order on one side, the two pattern cases and the five number cases on the other.
std::vector<TCase> CasesWhere(bool byOrder) {
  std::vector<TCase> cases;
  for (const TCase& c : kCases)
    if (ComparesTextByOrder(c) == byOrder) cases.push_back(c);
  return cases;
}

// Both suites pass a pair of engine and case, in that order. The generic parameter lets one lambda
// name the tests of both.
auto HostileCaseName = [](const auto& info) {
  return enginetest::CaseName(std::get<0>(info.param), std::get<1>(info.param).Name);
};

INSTANTIATE_TEST_SUITE_P(Searches, HostileValuesTest,
                         enginetest::OnEveryEngineWith(CasesWhere(false)), HostileCaseName);
// Combine must give the engine first, as the fixture and the naming lambda expect. The prefix
// differs from the one above because two instantiations of one fixture need different names.
INSTANTIATE_TEST_SUITE_P(SearchesOnSQLite, HostileValuesTest,
                         ::testing::Combine(::testing::Values(enginetest::TEngine::SQLite),
                                            ::testing::ValuesIn(CasesWhere(true))),
                         HostileCaseName);

}  // namespace
}  // namespace quaerix
