// A search run again with new values on 1,000,000 parts on a PostgreSQL server: the
// DAO query (prepared once, a cursor fetched in the grid's batches) against a plain libpq
// program (prepared once, executed with new values). Each reads 50 rows of five columns.
//   QUAERIX_BENCH_PG="host=... dbname=..." quaerix_bench_pg_search
// The sample is built into the schema quaerix_bench of that database (replaced each run).
#include <libpq-fe.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "BenchRig.h"
#include "SampleDatabase.h"
#include "db/Field.h"

namespace {

using quaerix::bench::TMeasured;

constexpr int kRowsRead = 50;
constexpr const char* kSchema = "quaerix_bench";

std::string Server() {
  const char* s = std::getenv("QUAERIX_BENCH_PG");
  return s != nullptr ? s : "";
}

std::string BenchConnection() {
  return Server() + " options='-c search_path=" + kSchema + ",public'";
}

// Once per run: the large sample in its own schema.
void BuildOnce() {
  static bool built = false;
  if (built) return;
  PGconn* c = PQconnectdb(Server().c_str());
  PQclear(PQexec(
      c, (std::string("DROP SCHEMA IF EXISTS ") + kSchema + " CASCADE; CREATE SCHEMA " + kSchema)
             .c_str()));
  PQfinish(c);
  sampledb::Build(BenchConnection(), sampledb::LargeOptions());
  c = PQconnectdb(BenchConnection().c_str());
  PQclear(PQexec(c, "VACUUM ANALYZE parts"));
  PQfinish(c);
  built = true;
}

// The range of part numbers the i-th search asks for: 100 parts somewhere in the table.
double RangeStart(std::int64_t i) {
  return 1000.0 + static_cast<double>((i * 7919) % 999000);
}

const char* const kJet =
    "SELECT PartNo, Description, VendorNo, FieldDate, FieldTrueBool FROM parts WHERE PartNo "
    "BETWEEN  PartNo1 AND  PartNo2";
const char* const kPlain =
    "SELECT \"PartNo\", \"Description\", \"VendorNo\", \"FieldDate\", \"FieldTrueBool\" FROM "
    "parts WHERE \"PartNo\" BETWEEN $1 AND $2";

void SearchAgain_Quaerix(benchmark::State& state) {
  BuildOnce();
  dao::TDAODatabase db(nullptr);
  db.SetDatabaseName(BenchConnection());
  db.SetConnected(true);
  dao::TDAOQuery q(nullptr);
  q.SetDatabase(&db);
  q.SQL().SetText(kJet);
  std::int64_t i = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    TMeasured measured(state);
    q.Close();
    q.ParamByName("PartNo1")->SetAsFloat(RangeStart(i));
    q.ParamByName("PartNo2")->SetAsFloat(RangeStart(i) + 99);
    q.Open();
    for (int r = 0; r < kRowsRead && !q.Eof(); ++r, q.Next())
      for (int c = 0; c < 5; ++c) bytes += q.Fields()[c]->AsString().size();
    ++i;
  }
  q.Close();
  benchmark::DoNotOptimize(bytes);
  state.counters["prepares"] = q.PrepareCount();
}

void SearchAgain_PlainLibpq(benchmark::State& state) {
  BuildOnce();
  PGconn* c = PQconnectdb(BenchConnection().c_str());
  PQclear(PQprepare(c, "s", kPlain, 2, nullptr));
  std::int64_t i = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    TMeasured measured(state);
    const std::string low = std::to_string(RangeStart(i));
    const std::string high = std::to_string(RangeStart(i) + 99);
    const char* values[] = {low.c_str(), high.c_str()};
    PGresult* r = PQexecPrepared(c, "s", 2, values, nullptr, nullptr, 0);
    const int n = PQntuples(r) < kRowsRead ? PQntuples(r) : kRowsRead;
    for (int row = 0; row < n; ++row)
      for (int col = 0; col < 5; ++col) bytes += std::string(PQgetvalue(r, row, col)).size();
    PQclear(r);
    ++i;
  }
  PQfinish(c);
  benchmark::DoNotOptimize(bytes);
}

}  // namespace

BENCHMARK(SearchAgain_Quaerix)
    ->Name("PgSearchAgain/Quaerix")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(SearchAgain_PlainLibpq)
    ->Name("PgSearchAgain/PlainLibpq")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  // Without a server there is nothing to measure: the run of every benchmark program
  // (scripts/bench.sh) goes on without these.
  if (Server().empty()) {
    std::cerr << "quaerix_bench_pg_search: QUAERIX_BENCH_PG names no server; nothing measured\n";
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
