// Activating a panel whose lookup field lists the 100,000 vendors on a PostgreSQL server,
// against a plain libpq scan of the vendors that hands the same names to a drop-down list
// in one call (TComboBox::Items().SetStrings). Headless widget set. The server is
// $QUAERIX_BENCH_PG.
//
// Each iteration activates a new panel, since a filled lookup list is never loaded again;
// making and destroying the panel is not timed. Counters: items = entries of the list;
// client_cpu_ms = this process's processor time per activation, the rest of the time
// being the wait for the server.
#include <benchmark/benchmark.h>

#include <utility>

#include "LookupPanel.h"
#include "PlainLibpq.h"
#include "vcl/StdCtrls.h"

namespace quaerix::bench {
namespace {

void Activate_Quaerix(benchmark::State& state) {
  ActivateLookupPanel(state, BenchServer());
}

void Activate_Plain(benchmark::State& state) {
  TPlainPg db(BenchServer());
  db.Prepare("vendors", "SELECT \"VendorNo\", \"VendorName\" FROM vendors");
  FillPlainLookup(state, [&db] {
    PGresult* r = db.Run("vendors", {});
    const int n = PQntuples(r);
    std::vector<double> keys;
    std::vector<std::string> names;
    keys.reserve(static_cast<std::size_t>(n));
    names.reserve(static_cast<std::size_t>(n));
    for (int row = 0; row < n; ++row) {
      keys.push_back(std::strtod(PQgetvalue(r, row, 0), nullptr));
      names.emplace_back(PQgetvalue(r, row, 1), static_cast<std::size_t>(PQgetlength(r, row, 1)));
    }
    PQclear(r);
    benchmark::DoNotOptimize(keys.data());
    return names;
  });
}

}  // namespace
}  // namespace quaerix::bench

int main(int argc, char** argv) {
  using namespace quaerix::bench;
  benchmark::Initialize(&argc, argv);
  KeepFreedMemory();
  Tuned(benchmark::RegisterBenchmark("PgLookupActivation/Quaerix", Activate_Quaerix))
      ->Unit(benchmark::kMillisecond);
  Tuned(benchmark::RegisterBenchmark("PgLookupActivation/PlainLibpq", Activate_Plain))
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
