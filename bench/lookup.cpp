// Activating a panel whose lookup field lists the 100,000 vendors of the large sample
// database, against a plain scan of the vendors that hands the same names to a drop-down
// list in one call (TComboBox::Items().SetStrings). Headless widget set; the Qt widget set
// has its own program (lookup_qt.cpp).
//
// Each iteration activates a new panel, since a filled lookup list is never loaded again;
// making and destroying the panel is not timed. Counter: items = entries of the list.
#include <benchmark/benchmark.h>

#include <utility>

#include "LookupPanel.h"
#include "PlainSqlite.h"
#include "vcl/StdCtrls.h"

namespace quaerix::bench {
namespace {

void Activate_Quaerix(benchmark::State& state) {
  ActivateLookupPanel(state, LargeDatabasePath());
}

void Activate_Plain(benchmark::State& state) {
  TPlainDb db(LargeDatabasePath());
  FillPlainLookup(state, [&db] { return ScanVendors(db).Names; });
}

}  // namespace
}  // namespace quaerix::bench

int main(int argc, char** argv) {
  using namespace quaerix::bench;
  benchmark::Initialize(&argc, argv);
  KeepFreedMemory();
  Tuned(benchmark::RegisterBenchmark("LookupActivation/Quaerix", Activate_Quaerix))
      ->Unit(benchmark::kMillisecond);
  Tuned(benchmark::RegisterBenchmark("LookupActivation/Plain", Activate_Plain))
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
