// Searching the parts and fetching the first 50 rows: the panel against a plain SQLite
// program running the same query on a connection opened as the DAO opens its own.
//
//   <case>/Quaerix:   the panel; its one filled field's value changes before every search,
//                     so the statement stays (Prepared set, no new SQL text). The value is
//                     put into the editor inside the measured step, as the plain program's
//                     binding of its value is (the first search puts it in before).
//   <case>/Plain:     one statement prepared once; reset, rebind, step. SQLite's own LIKE
//                     with "%" wildcards: a new pattern may make SQLite recompile the
//                     statement (for the plan the pattern allows), which is counted.
//   <case>/PlainStable: the same with those recompilations turned off, for the LIKE cases,
//                     so that the engine's own cost of them shows.
//   <case>/PlainRange: for the prefix cases, what a careful program writes for a prefix on
//                     the column's NOCASE index: "Description >= ? AND Description < ?",
//                     prepared once, bound with the prefix and the prefix with its last
//                     byte raised (in NOCASE's lower case). The rows the targets are judged
//                     against; the LIKE rows beside it show SQLite's own LIKE.
//   FirstSearch/...:  the statement is built and prepared for every search: the panel
//                     forgets it (its text emptied) and searches; the plain side prepares,
//                     binds, steps and finalizes. Both sides time every step.
//
// Counters, per search: prepares = statements compiled (after the first search, for the
// searches again); reprepares = SQLite's own recompilations (SQLITE_STMTSTATUS_REPREPARE);
// rows = rows fetched; matches = rows the condition matches, for the first values.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchRig.h"
#include "PlainSqlite.h"
#include "db/Field.h"
#include "vcl/SysUtils.h"

namespace quaerix::bench {
namespace {

using vcl::Variant;

constexpr int kRows = 50;
const std::string kSelect =
    "SELECT PartNo, Description, VendorNo, FieldDate, FieldTrueBool FROM parts WHERE ";

// Words of the sample's descriptions ("<kind> <item> M<n>" or "D<n>", n from 2 to 41),
// taken in turn so that every search has another value.
constexpr std::array<const char*, 8> kKinds = {"Hex",    "Steel", "Brass", "Nylon",
                                               "Copper", "Heavy", "Mini",  "Double"};
constexpr std::array<const char*, 8> kItems = {"Bolt", "Nut",  "Gear",  "Valve",
                                               "Hose", "Pump", "Clamp", "Relay"};

std::string Kind(std::size_t i) {
  return kKinds[i % kKinds.size()];
}
// The typed value of the i-th search, per case.
std::string Word(std::size_t i) {
  std::string s = kItems[i % kItems.size()];
  s[0] = static_cast<char>(s[0] - 'A' + 'a');
  return s;
}
// "Hex Bolt M1": the sizes M1x (and D1x, M2x, ...) of one kind of one item, a few hundred
// of the million parts.
std::string SelectivePrefix(std::size_t i) {
  const std::size_t n = kKinds.size() * kItems.size();
  return Kind(i) + " " + kItems[(i / kKinds.size()) % kItems.size()] + " " +
         ((i / n) % 2 == 0 ? "M" : "D") + std::to_string(1 + (i / (2 * n)) % 3);
}
// No size is written with an X.
std::string MissingPrefix(std::size_t i) {
  return Kind(i) + " " + kItems[(i / kKinds.size()) % kItems.size()] + " X" +
         std::to_string(i % 100);
}
// "*Bolt M1": the same sizes of an item, of any kind.
std::string LeadingStar(std::size_t i) {
  return std::string("*") + kItems[i % kItems.size()] + " " + ((i / 8) % 2 == 0 ? "M" : "D") +
         std::to_string(1 + (i / 16) % 3);
}
// One whole description, "Hex Bolt M12": about fifty parts.
std::string WholeDescription(std::size_t i) {
  const std::size_t n = kKinds.size() * kItems.size();
  return Kind(i) + " " + kItems[(i / kKinds.size()) % kItems.size()] + " M" +
         std::to_string(2 + (i / n) % 40);
}

// A range of 1,000 part numbers starting at a place that moves with every search.
double RangeStart(std::size_t i) {
  return 1000.0 + static_cast<double>((i * 7919) % 990000);
}

// One row of the table: which field the panel fills and how, and the plain program's
// condition and value for the same search.
struct TCase {
  std::string name;
  const char* field;
  TTypeSearch search;
  std::string (*text)(std::size_t);  // null for the numeric range
  const char* plainCondition;
  const char* before;  // put around the text for the plain program's LIKE
  const char* after;
  bool medium = false;  // the 100,000 parts instead of the million
  bool like() const { return std::string(plainCondition).find("LIKE") != std::string::npos; }
  // A prefix search that a careful program writes as a range of the index.
  bool prefix() const { return search == TTypeSearch::tsStartingWith && text != LeadingStar; }
  std::string Path() const { return medium ? MediumDatabasePath() : LargeDatabasePath(); }
};

const std::vector<TCase>& Cases() {
  static const std::vector<TCase> cases = {
      {"Containing", "Description", TTypeSearch::tsContaining, Word, "Description LIKE ?", "%",
       "%"},
      {"Between", "PartNo", TTypeSearch::tsBetween, nullptr, "PartNo BETWEEN ? AND ?", "", ""},
      {"StartsWith/Selective", "Description", TTypeSearch::tsStartingWith, SelectivePrefix,
       "Description LIKE ?", "", "%"},
      {"StartsWith/NoMatch/rows:1000000", "Description", TTypeSearch::tsStartingWith, MissingPrefix,
       "Description LIKE ?", "", "%"},
      {"StartsWith/NoMatch/rows:100000", "Description", TTypeSearch::tsStartingWith, MissingPrefix,
       "Description LIKE ?", "", "%", true},
      {"StartsWith/Leading", "Description", TTypeSearch::tsStartingWith, LeadingStar,
       "Description LIKE ?", "%", "%"},
      {"Equal/Text", "Description", TTypeSearch::tsEgualTo, WholeDescription, "Description = ?", "",
       ""},
  };
  return cases;
}

// The plain program's pattern for a typed text: a star the person typed is SQLite's "%".
std::string PlainText(const TCase& c, std::size_t i) {
  std::string s = c.text(i);
  for (char& ch : s)
    if (ch == '*') ch = '%';
  if (!s.empty() && s[0] == '%' && c.before[0] == '%') s.erase(0, 1);
  return c.before + s + c.after;
}

// ---- The panel side ------------------------------------------------------------------------

class TPanelSearch {
 public:
  explicit TPanelSearch(const TCase& c) : rig_(c.Path()), case_(c) {
    field_ = &rig_.Field(c.field);
    field_->SetTypeSearch(c.search);
    rig_.panel->Open();
  }

  // Puts the i-th value into the editors as a person would type it.
  void SetValue(std::size_t i) {
    if (case_.text != nullptr) {
      field_->SetValue1(Variant(case_.text(i)));
    } else {
      field_->SetValue1(Variant(RangeStart(i)));
      field_->SetValue2(Variant(RangeStart(i) + 1000));
    }
  }

  // The search and the rows after the first, which the open fetched.
  int SearchAndFetch() {
    rig_.panel->Search();
    dao::TDAOQuery& q = *rig_.query;
    while (q.RecNo() < kRows && !q.Eof()) q.Next();
    return q.RecNo();
  }

  // The part numbers of the rows the search fetched, to check both sides agree.
  std::vector<double> PartNumbers() {
    std::vector<double> out;
    rig_.panel->Search();
    dao::TDAOQuery& q = *rig_.query;
    for (; !q.Eof() && static_cast<int>(out.size()) < kRows; q.Next())
      out.push_back(q.FieldByName("PartNo")->IsNull() ? -1 : q.FieldByName("PartNo")->AsFloat());
    return out;
  }

  // Forgets the statement, so that the next search builds and prepares it again.
  void Forget() {
    rig_.query->SQL().Clear();
    rig_.panel->SetPrepared(false);
  }

  dao::TDAOQuery& Query() { return *rig_.query; }

 private:
  TBenchPanel rig_;
  const TCase& case_;
  TQuaerixField* field_ = nullptr;
};

// ---- The plain side ------------------------------------------------------------------------

// The careful program's range for a typed prefix on a NOCASE index: the prefix in lower
// case (NOCASE reads A to Z as a to z) and the same with its last byte raised.
std::pair<std::string, std::string> PlainRange(const std::string& prefix) {
  std::string low = prefix;
  for (char& ch : low)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  std::string high = low;
  high.back() = static_cast<char>(high.back() + 1);
  return {low, high};
}

class TPlainSearch {
 public:
  enum class TForm { Like, Range };
  TPlainSearch(const TCase& c, TReprepare reprepare, TForm form = TForm::Like)
      : db_(c.Path(), reprepare),
        case_(c),
        form_(form),
        sql_(kSelect + (form == TForm::Range ? std::string("Description >= ? AND Description < ?")
                                             : std::string(c.plainCondition))) {}
  ~TPlainSearch() { sqlite3_finalize(stmt_); }

  void Prepare() { stmt_ = db_.Prepare(sql_); }
  void Finalize() {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
  void Bind(std::size_t i) { Bind(stmt_, i); }
  int Step() { return StepRows(stmt_, kRows); }
  std::vector<double> PartNumbers(std::size_t i) {
    sqlite3_reset(stmt_);
    Bind(i);
    std::vector<double> out;
    while (static_cast<int>(out.size()) < kRows && sqlite3_step(stmt_) == SQLITE_ROW)
      out.push_back(sqlite3_column_type(stmt_, 0) == SQLITE_NULL ? -1
                                                                 : sqlite3_column_double(stmt_, 0));
    return out;
  }
  // How many rows the condition matches for the i-th value.
  double Matches(std::size_t i) {
    sqlite3_stmt* count =
        db_.Prepare("SELECT count(*) FROM parts WHERE " + std::string(case_.plainCondition));
    Bind(count, i);
    const double n = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_double(count, 0) : -1;
    sqlite3_finalize(count);
    return n;
  }
  sqlite3_stmt* Stmt() const { return stmt_; }

 private:
  void Bind(sqlite3_stmt* stmt, std::size_t i) const {
    if (form_ == TForm::Range) {
      const auto [low, high] = PlainRange(case_.text(i));
      sqlite3_bind_text(stmt, 1, low.c_str(), static_cast<int>(low.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(stmt, 2, high.c_str(), static_cast<int>(high.size()), SQLITE_TRANSIENT);
    } else if (case_.text != nullptr) {
      const std::string value = PlainText(case_, i);
      sqlite3_bind_text(stmt, 1, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    } else {
      sqlite3_bind_double(stmt, 1, RangeStart(i));
      sqlite3_bind_double(stmt, 2, RangeStart(i) + 1000);
    }
  }

  TPlainDb db_;
  const TCase& case_;
  TForm form_;
  std::string sql_;
  sqlite3_stmt* stmt_ = nullptr;
};

constexpr std::size_t kChecked = 3;

// Both sides must find the same rows, or the figures compare different work.
bool SameRows(const TCase& c, benchmark::State& state) {
  TPanelSearch panel(c);
  TPlainSearch plain(c, TReprepare::Allowed);
  plain.Prepare();
  std::unique_ptr<TPlainSearch> range;
  if (c.prefix()) {
    range = std::make_unique<TPlainSearch>(c, TReprepare::Allowed, TPlainSearch::TForm::Range);
    range->Prepare();
  }
  for (std::size_t i = 1; i <= kChecked; ++i) {
    panel.SetValue(i);
    const std::vector<double> found = panel.PartNumbers();
    if (found != plain.PartNumbers(i) || (range && found != range->PartNumbers(i))) {
      state.SkipWithError("the panel and the plain query found different rows");
      return false;
    }
  }
  return true;
}

void CountMatches(const TCase& c, benchmark::State& state) {
  TPlainSearch plain(c, TReprepare::Allowed);
  double total = 0;
  for (std::size_t i = 1; i <= kChecked; ++i) total += plain.Matches(i);
  state.counters["matches"] = total / kChecked;
}

void SearchAgain_Quaerix(benchmark::State& state, const TCase& c) {
  if (!SameRows(c, state)) return;
  TPanelSearch s(c);
  s.SetValue(0);
  s.SearchAndFetch();  // builds and prepares the statement once
  const int prepares = s.Query().PrepareCount();
  std::size_t i = 0;
  std::int64_t rows = 0;
  for (auto _ : state) {
    TMeasured measured(state);
    s.SetValue(++i);
    rows += s.SearchAndFetch();
  }
  state.counters["prepares"] =
      benchmark::Counter(s.Query().PrepareCount() - prepares, benchmark::Counter::kAvgIterations);
  state.counters["reprepares"] =
      benchmark::Counter(s.Query().RepreparedCount(), benchmark::Counter::kAvgIterations);
  state.counters["rows"] =
      benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
}

void SearchAgain_Plain(benchmark::State& state, const TCase& c, TReprepare reprepare,
                       TPlainSearch::TForm form) {
  CountMatches(c, state);
  TPlainSearch s(c, reprepare, form);
  s.Prepare();
  std::size_t i = 0;
  std::int64_t rows = 0;
  for (auto _ : state) {
    TMeasured measured(state);
    sqlite3_reset(s.Stmt());
    s.Bind(++i);
    rows += s.Step();
  }
  state.counters["prepares"] = 0;
  state.counters["reprepares"] =
      benchmark::Counter(Reprepares(s.Stmt()), benchmark::Counter::kAvgIterations);
  state.counters["rows"] =
      benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
}

void FirstSearch_Quaerix(benchmark::State& state, const TCase& c) {
  if (!SameRows(c, state)) return;
  TPanelSearch s(c);
  std::size_t i = 0;
  std::int64_t rows = 0;
  const int prepares = s.Query().PrepareCount();
  for (auto _ : state) {
    s.SetValue(++i);
    TMeasured measured(state);
    s.Forget();
    rows += s.SearchAndFetch();
  }
  state.counters["prepares"] =
      benchmark::Counter(s.Query().PrepareCount() - prepares, benchmark::Counter::kAvgIterations);
  state.counters["rows"] =
      benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
}

void FirstSearch_Plain(benchmark::State& state, const TCase& c, TReprepare reprepare) {
  TPlainSearch s(c, reprepare);
  std::size_t i = 0;
  std::int64_t rows = 0;
  for (auto _ : state) {
    TMeasured measured(state);
    s.Prepare();
    s.Bind(++i);
    rows += s.Step();
    s.Finalize();
  }
  state.counters["prepares"] = 1;
  state.counters["rows"] =
      benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
}

void Register() {
  for (const TCase& c : Cases()) {
    const bool first = c.name == "Containing" || c.name == "Between";
    // The two older rows keep their names (SearchAgain/...); the others are named after
    // their case alone.
    const std::string again = first ? "SearchAgain/" + c.name : c.name;
    Tuned(benchmark::RegisterBenchmark((again + "/Quaerix").c_str(), SearchAgain_Quaerix, c))
        ->Unit(benchmark::kMicrosecond);
    Tuned(benchmark::RegisterBenchmark((again + "/Plain").c_str(), SearchAgain_Plain, c,
                                       TReprepare::Allowed, TPlainSearch::TForm::Like))
        ->Unit(benchmark::kMicrosecond);
    if (c.like())
      Tuned(benchmark::RegisterBenchmark((again + "/PlainStable").c_str(), SearchAgain_Plain, c,
                                         TReprepare::Stable, TPlainSearch::TForm::Like))
          ->Unit(benchmark::kMicrosecond);
    if (c.prefix())
      Tuned(benchmark::RegisterBenchmark((again + "/PlainRange").c_str(), SearchAgain_Plain, c,
                                         TReprepare::Allowed, TPlainSearch::TForm::Range))
          ->Unit(benchmark::kMicrosecond);
    if (!first) continue;
    Tuned(benchmark::RegisterBenchmark(("FirstSearch/" + c.name + "/Quaerix").c_str(),
                                       FirstSearch_Quaerix, c))
        ->Unit(benchmark::kMicrosecond);
    Tuned(benchmark::RegisterBenchmark(("FirstSearch/" + c.name + "/Plain").c_str(),
                                       FirstSearch_Plain, c, TReprepare::Allowed))
        ->Unit(benchmark::kMicrosecond);
  }
}

}  // namespace
}  // namespace quaerix::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  quaerix::bench::Register();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
