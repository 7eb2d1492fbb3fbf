// Searching again with a changed value on the million parts on a PostgreSQL server: the
// panel (its one filled field's value changed before every search, so the statement stays
// prepared) against a plain libpq program (the statement prepared once, PQexecPrepared
// with the new values). Both read 50 rows and every column of them as values.
//
//   PgSearchAgain/Containing: Description containing a whole description ("hex bolt m12",
//                             about fifty parts; the bench server has the trigram index
//                             docs/DEPLOYMENT.md recommends)
//   PgSearchAgain/Between:    PartNo between two numbers 49 apart
//   PgStartsWith/Selective:   Description starting with "hex bolt m1" (the sizes M1x of one
//                             kind of one item, a few hundred parts), against a plain
//                             program that binds its own range on the B-tree of
//                             (lower("Description") COLLATE "C"), prepared once
//                             (PlainLibpqRange): lower("Description") COLLATE "C" >= $1
//                             AND ... < $2, the prefix and the prefix with its last byte
//                             raised
//   PgStartsWith/NoMatch/rows:N: a prefix no description has ("hex bolt x17"), on the million
//                             parts and on 100,000 ($QUAERIX_BENCH_PG_MEDIUM)
//
// Beside the range program, the no-match and between rows have PlainLibpqCursor: a plain
// libpq program that reads as the panel must to keep a large result windowed and of one
// snapshot: BEGIN READ ONLY, DECLARE and the first FETCH prepared and pipelined in one
// round trip, then, the rows read, the ROLLBACK sent without waiting, its answer read on
// the way of the next search's open. What it costs over PlainLibpq is the cursor's, not
// the panel's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchRig.h"
#include "PlainLibpq.h"
#include "db/Field.h"

namespace quaerix::bench {
namespace {

using vcl::Variant;

constexpr int kRows = 50;

constexpr std::array<const char*, 8> kKinds = {"hex",    "steel", "brass", "nylon",
                                               "copper", "heavy", "mini",  "double"};
constexpr std::array<const char*, 8> kItems = {"bolt", "nut",  "gear",  "valve",
                                               "hose", "pump", "clamp", "relay"};

// The i-th typed text: one whole description, as a person types a part they look for.
std::string Description(std::size_t i) {
  const std::size_t n = kKinds.size() * kItems.size();
  return std::string(kKinds[i % kKinds.size()]) + " " +
         kItems[(i / kKinds.size()) % kItems.size()] + " m" + std::to_string(2 + (i / n) % 40);
}
double RangeStart(std::size_t i) {
  return 1000.0 + static_cast<double>((i * 7919) % 990000);
}

// "hex bolt m1", "steel nut d2", ...: a few hundred parts each.
std::string SelectivePrefix(std::size_t i) {
  const std::size_t n = kKinds.size() * kItems.size();
  return std::string(kKinds[i % kKinds.size()]) + " " +
         kItems[(i / kKinds.size()) % kItems.size()] + " " + ((i / n) % 2 == 0 ? "m" : "d") +
         std::to_string(1 + (i / (2 * n)) % 3);
}
// No size is written with an X.
std::string MissingPrefix(std::size_t i) {
  return std::string(kKinds[i % kKinds.size()]) + " " +
         kItems[(i / kKinds.size()) % kItems.size()] + " x" + std::to_string(i % 100);
}

enum class TPlainForm { Values, Pattern, Range };

struct TCase {
  std::string name;
  const char* field;
  TTypeSearch search;
  std::string (*text)(std::size_t);  // null for the numbers
  const char* plainCondition;
  TPlainForm plain;
  const char* server = "QUAERIX_BENCH_PG";  // the variable naming the server and schema
  const char* plainSide = "PlainLibpq";
  bool cursorSide = false;  // a PlainLibpqCursor row beside it
};

const char* const kRange =
    "lower(\"Description\") COLLATE \"C\" >= $1 AND lower(\"Description\") COLLATE \"C\" < $2";

const std::vector<TCase>& Cases() {
  static const std::vector<TCase> cases = {
      {"PgSearchAgain/Containing", "Description", TTypeSearch::tsContaining, Description,
       "\"Description\" ILIKE $1", TPlainForm::Pattern},
      {"PgSearchAgain/Between", "PartNo", TTypeSearch::tsBetween, nullptr,
       "\"PartNo\" BETWEEN $1 AND $2", TPlainForm::Values, "QUAERIX_BENCH_PG", "PlainLibpq",
       true},
      {"PgStartsWith/Selective", "Description", TTypeSearch::tsStartingWith, SelectivePrefix,
       kRange, TPlainForm::Range, "QUAERIX_BENCH_PG", "PlainLibpqRange"},
      {"PgStartsWith/NoMatch/rows:1000000", "Description", TTypeSearch::tsStartingWith,
       MissingPrefix, kRange, TPlainForm::Range, "QUAERIX_BENCH_PG", "PlainLibpqRange", true},
      {"PgStartsWith/NoMatch/rows:100000", "Description", TTypeSearch::tsStartingWith,
       MissingPrefix, kRange, TPlainForm::Range, "QUAERIX_BENCH_PG_MEDIUM", "PlainLibpqRange",
       true},
  };
  return cases;
}

std::string ServerOf(const TCase& c) {
  const char* s = std::getenv(c.server);
  return s != nullptr && *s != '\0' ? s : BenchServer();
}

const char* const kPlainSelect =
    "SELECT \"PartNo\", \"Description\", \"VendorNo\", \"FieldDate\", \"FieldTrueBool\" FROM "
    "parts WHERE ";

class TPanelSearch {
 public:
  explicit TPanelSearch(const TCase& c) : rig_(ServerOf(c)), case_(c) {
    field_ = &rig_.Field(c.field);
    field_->SetTypeSearch(c.search);
    rig_.panel->Open();
  }
  void SetValue(std::size_t i) {
    if (case_.text != nullptr) {
      field_->SetValue1(Variant(case_.text(i)));
    } else {
      field_->SetValue1(Variant(RangeStart(i)));
      field_->SetValue2(Variant(RangeStart(i) + kRows - 1));
    }
  }
  // The search, then 50 rows with every column read as a value; the part numbers read.
  std::vector<double> SearchAndRead() {
    rig_.panel->Search();
    dao::TDAOQuery& q = *rig_.query;
    std::vector<double> numbers;
    const int columns = q.Fields().Count();
    for (; !q.Eof() && static_cast<int>(numbers.size()) < kRows; q.Next()) {
      for (int c = 1; c < columns; ++c) benchmark::DoNotOptimize(q.Fields()[c]->Value());
      const Variant no = q.Fields()[0]->Value();
      numbers.push_back(no.IsNullOrEmpty() ? -1 : no.ToDouble());
    }
    return numbers;
  }
  dao::TDAOQuery& Query() { return *rig_.query; }

 private:
  TBenchPanel rig_;
  const TCase& case_;
  TQuaerixField* field_ = nullptr;
};

class TPlainSearch {
 public:
  // Cursor: read through a cursor of a read-only transaction, as the panel does.
  TPlainSearch(const TCase& c, bool cursor = false)
      : db_(ServerOf(c)), case_(c), cursor_(cursor) {
    db_.Prepare("s", std::string(kPlainSelect) + c.plainCondition);
    if (cursor_) {
      db_.Prepare("b", "BEGIN ISOLATION LEVEL READ COMMITTED READ ONLY");
      db_.Prepare("d", std::string("DECLARE c NO SCROLL CURSOR FOR ") + kPlainSelect +
                           c.plainCondition);
      db_.Prepare("f", "FETCH " + std::to_string(kFirstBatch) + " FROM c");
      db_.Prepare("e", "ROLLBACK");
    }
  }
  ~TPlainSearch() {
    if (endSent_) TakeUntilSync();
  }
  std::vector<double> SearchAndRead(std::size_t i) {
    std::vector<std::string> values;
    if (case_.plain == TPlainForm::Pattern) {
      values.push_back("%" + case_.text(i) + "%");
    } else if (case_.plain == TPlainForm::Range) {
      // The typed prefix is in lower case already: the range of its texts in byte order.
      std::string high = case_.text(i);
      high.back() = static_cast<char>(high.back() + 1);
      values.push_back(case_.text(i));
      values.push_back(high);
    } else {
      values.push_back(std::to_string(RangeStart(i)));
      values.push_back(std::to_string(RangeStart(i) + kRows - 1));
    }
    PGresult* r = cursor_ ? OpenAndFetch(values) : db_.Run("s", values);
    std::vector<double> numbers;
    const int n = std::min(PQntuples(r), kRows);
    for (int row = 0; row < n; ++row) {
      const Variant no = ConvertDouble(r, row, 0);
      benchmark::DoNotOptimize(ConvertText(r, row, 1));
      benchmark::DoNotOptimize(ConvertDouble(r, row, 2));
      benchmark::DoNotOptimize(ConvertTimestamp(r, row, 3));
      benchmark::DoNotOptimize(ConvertBool(r, row, 4));
      numbers.push_back(no.IsNullOrEmpty() ? -1 : no.ToDouble());
    }
    PQclear(r);
    if (cursor_) SendEnd();
    return numbers;
  }

 private:
  // The grid's first batch.
  static constexpr int kFirstBatch = 64;

  // BEGIN, DECLARE and the first FETCH in one round trip, the last search's end answered
  // on the way; the FETCH's rows.
  PGresult* OpenAndFetch(const std::vector<std::string>& values) {
    PGconn* c = db_.Handle();
    std::vector<const char*> pointers;
    for (const std::string& v : values) pointers.push_back(v.c_str());
    if (!endSent_) PQenterPipelineMode(c);
    PQsendQueryPrepared(c, "b", 0, nullptr, nullptr, nullptr, 0);
    PQsendQueryPrepared(c, "d", static_cast<int>(pointers.size()), pointers.data(), nullptr,
                        nullptr, 0);
    PQsendQueryPrepared(c, "f", 0, nullptr, nullptr, nullptr, 0);
    PQpipelineSync(c);
    if (endSent_) TakeUntilSync();
    endSent_ = false;
    PGresult* rows = nullptr;
    for (;;) {
      PGresult* r = PQgetResult(c);
      if (r == nullptr) continue;
      const ExecStatusType status = PQresultStatus(r);
      if (status == PGRES_PIPELINE_SYNC) {
        PQclear(r);
        break;
      }
      if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const std::string message = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error(message);
      }
      if (status == PGRES_TUPLES_OK) {
        if (rows != nullptr) PQclear(rows);
        rows = r;
      } else {
        PQclear(r);
      }
    }
    return rows;
  }
  // The rows read (all of them here: the benchmark's searches find at most 50, fewer than
  // the first batch): the ROLLBACK, which closes the cursor, sent without waiting.
  void SendEnd() {
    PGconn* c = db_.Handle();
    PQsendQueryPrepared(c, "e", 0, nullptr, nullptr, nullptr, 0);
    PQpipelineSync(c);
    endSent_ = true;
  }
  void TakeUntilSync() {
    for (;;) {
      PGresult* r = PQgetResult(db_.Handle());
      if (r == nullptr) continue;
      const bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
      PQclear(r);
      if (sync) return;
    }
  }

  TPlainPg db_;
  const TCase& case_;
  bool cursor_;
  bool endSent_ = false;  // the last search's ROLLBACK, its answer unread
};

// Both sides must find the same rows (in any order: no ORDER BY), or the figures compare
// different work.
bool SameRows(const TCase& c, benchmark::State& state) {
  TPanelSearch panel(c);
  TPlainSearch plain(c);
  for (std::size_t i = 1; i <= 3; ++i) {
    panel.SetValue(i);
    std::vector<double> a = panel.SearchAndRead();
    std::vector<double> b = plain.SearchAndRead(i);
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    if (a != b || (a.empty() && c.text != MissingPrefix)) {
      state.SkipWithError("the panel and the plain program found different rows, or none");
      return false;
    }
  }
  return true;
}

void SearchAgain_Quaerix(benchmark::State& state, const TCase& c) {
  if (!SameRows(c, state)) return;
  TPanelSearch s(c);
  s.SetValue(0);
  s.SearchAndRead();  // builds and prepares the statement once
  const int prepares = s.Query().PrepareCount();
  std::size_t i = 0;
  std::int64_t rows = 0;
  for (auto _ : state) {
    TMeasured measured(state);
    s.SetValue(++i);
    rows += static_cast<std::int64_t>(s.SearchAndRead().size());
  }
  state.counters["prepares"] =
      benchmark::Counter(s.Query().PrepareCount() - prepares, benchmark::Counter::kAvgIterations);
  state.counters["rows"] =
      benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
}

void SearchAgain_Plain(benchmark::State& state, const TCase& c, bool cursor) {
  TPlainSearch s(c, cursor);
  std::size_t i = 0;
  std::int64_t rows = 0;
  for (auto _ : state) {
    TMeasured measured(state);
    rows += static_cast<std::int64_t>(s.SearchAndRead(++i).size());
  }
  state.counters["rows"] =
      benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
}

}  // namespace
}  // namespace quaerix::bench

int main(int argc, char** argv) {
  using namespace quaerix::bench;
  benchmark::Initialize(&argc, argv);
  for (const TCase& c : Cases()) {
    Tuned(benchmark::RegisterBenchmark((c.name + "/Quaerix").c_str(), SearchAgain_Quaerix, c))
        ->Unit(benchmark::kMicrosecond);
    Tuned(benchmark::RegisterBenchmark((c.name + "/" + c.plainSide).c_str(), SearchAgain_Plain,
                                       c, false))
        ->Unit(benchmark::kMicrosecond);
    if (c.cursorSide)
      Tuned(benchmark::RegisterBenchmark((c.name + "/PlainLibpqCursor").c_str(),
                                         SearchAgain_Plain, c, true))
          ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
