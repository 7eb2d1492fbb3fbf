// Searching the 1,000,000 parts and fetching the first 50 rows: the panel against a plain
// SQLite program running the same query, for a text "containing" condition and a numeric
// "between" condition.
//
//   SearchAgain: the value changes, the statement stays (the panel's Prepared is set, no
//                new SQL text); the plain side resets, rebinds and steps one statement
//                prepared once.
//   FirstSearch: the statement is built and prepared each time; the plain side prepares,
//                binds, steps and finalizes.
//
// Counters, per search: prepares = statements compiled (after the first search, for
// SearchAgain); reprepares = SQLite's own recompilations of the statement
// (SQLITE_STMTSTATUS_REPREPARE; a LIKE with a bound pattern makes SQLite's built-in like()
// recompile when the value changes); rows = rows fetched.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <string>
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

// Words of the descriptions, taken in turn so that every search has another value.
constexpr std::array<const char*, 8> kWords = {"bolt", "nut",  "gear",  "valve",
                                               "hose", "pump", "clamp", "relay"};

// A range of 1,000 part numbers starting at a place that moves with every search.
double RangeStart(std::size_t i) {
  return 1000.0 + static_cast<double>((i * 7919) % 990000);
}

enum class TCondition { Containing, Between };

const char* Name(TCondition c) {
  return c == TCondition::Containing ? "Containing" : "Between";
}

// ---- The panel side ------------------------------------------------------------------------

class TPanelSearch {
 public:
  explicit TPanelSearch(TCondition c) : rig_(LargeDatabasePath()), condition_(c) {
    field_ = &rig_.Field(c == TCondition::Containing ? "Description" : "PartNo");
    field_->SetTypeSearch(c == TCondition::Containing ? TTypeSearch::tsContaining
                                                      : TTypeSearch::tsBetween);
    rig_.panel->Open();
  }

  // Puts the i-th value into the editors as a person would type it.
  void SetValue(std::size_t i) {
    if (condition_ == TCondition::Containing) {
      field_->SetValue1(Variant(kWords[i % kWords.size()]));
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
  TCondition condition_;
  TQuaerixField* field_ = nullptr;
};

// ---- The plain side ------------------------------------------------------------------------

class TPlainSearch {
 public:
  TPlainSearch(TCondition c, int openFlags)
      : db_(LargeDatabasePath(), openFlags),
        condition_(c),
        sql_(kSelect +
             (c == TCondition::Containing ? "Description LIKE ?" : "PartNo BETWEEN ? AND ?")) {}
  ~TPlainSearch() { sqlite3_finalize(stmt_); }

  void Prepare() { stmt_ = db_.Prepare(sql_); }
  void Finalize() {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
  void Bind(std::size_t i) {
    if (condition_ == TCondition::Containing) {
      const std::string pattern = std::string("%") + kWords[i % kWords.size()] + "%";
      sqlite3_bind_text(stmt_, 1, pattern.c_str(), static_cast<int>(pattern.size()),
                        SQLITE_TRANSIENT);
    } else {
      sqlite3_bind_double(stmt_, 1, RangeStart(i));
      sqlite3_bind_double(stmt_, 2, RangeStart(i) + 1000);
    }
  }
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
  sqlite3_stmt* Stmt() const { return stmt_; }

 private:
  TPlainDb db_;
  TCondition condition_;
  std::string sql_;
  sqlite3_stmt* stmt_ = nullptr;
};

// Both sides must find the same rows, or the figures compare different work.
bool SameRows(TCondition c, benchmark::State& state) {
  TPanelSearch panel(c);
  TPlainSearch plain(c, 0);
  plain.Prepare();
  for (std::size_t i = 0; i < 3; ++i) {
    panel.SetValue(i);
    if (panel.PartNumbers() != plain.PartNumbers(i)) {
      state.SkipWithError("the panel and the plain query found different rows");
      return false;
    }
  }
  return true;
}

void SearchAgain_Quaerix(benchmark::State& state, TCondition c) {
  if (!SameRows(c, state)) return;
  TPanelSearch s(c);
  s.SetValue(0);
  s.SearchAndFetch();  // builds and prepares the statement once
  const int prepares = s.Query().PrepareCount();
  std::size_t i = 0;
  std::int64_t rows = 0;
  for (auto _ : state) {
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

void SearchAgain_Plain(benchmark::State& state, TCondition c, int openFlags) {
  TPlainSearch s(c, openFlags);
  s.Prepare();
  std::size_t i = 0;
  std::int64_t rows = 0;
  for (auto _ : state) {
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

// The first search is timed by hand: forgetting the statement between two searches is
// not part of it.
void FirstSearch_Quaerix(benchmark::State& state, TCondition c) {
  if (!SameRows(c, state)) return;
  TPanelSearch s(c);
  std::size_t i = 0;
  std::int64_t rows = 0;
  const int prepares = s.Query().PrepareCount();
  for (auto _ : state) {
    s.Forget();
    const auto start = std::chrono::steady_clock::now();
    s.SetValue(++i);
    rows += s.SearchAndFetch();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  state.counters["prepares"] =
      benchmark::Counter(s.Query().PrepareCount() - prepares, benchmark::Counter::kAvgIterations);
  state.counters["rows"] =
      benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
}

void FirstSearch_Plain(benchmark::State& state, TCondition c, int openFlags) {
  TPlainSearch s(c, openFlags);
  std::size_t i = 0;
  std::int64_t rows = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    s.Prepare();
    s.Bind(++i);
    rows += s.Step();
    s.Finalize();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  state.counters["prepares"] = 1;
  state.counters["rows"] =
      benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
}

// "Plain" opens its connection as a program written for SQLite alone would, with SQLite's
// defaults; "PlainNoMutex" as the DAO opens its own (no locking, one thread).
void Register() {
  struct TPlainKind {
    const char* name;
    int flags;
  };
  const TPlainKind plains[] = {{"Plain", 0}, {"PlainNoMutex", SQLITE_OPEN_NOMUTEX}};
  for (TCondition c : {TCondition::Containing, TCondition::Between}) {
    const std::string n = Name(c);
    Tuned(benchmark::RegisterBenchmark(("SearchAgain/" + n + "/Quaerix").c_str(),
                                       SearchAgain_Quaerix, c))
        ->Unit(benchmark::kMicrosecond);
    for (const TPlainKind& p : plains)
      Tuned(benchmark::RegisterBenchmark(("SearchAgain/" + n + "/" + p.name).c_str(),
                                         SearchAgain_Plain, c, p.flags))
          ->Unit(benchmark::kMicrosecond);
    Tuned(benchmark::RegisterBenchmark(("FirstSearch/" + n + "/Quaerix").c_str(),
                                       FirstSearch_Quaerix, c))
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    for (const TPlainKind& p : plains)
      Tuned(benchmark::RegisterBenchmark(("FirstSearch/" + n + "/" + p.name).c_str(),
                                         FirstSearch_Plain, c, p.flags))
          ->UseManualTime()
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
