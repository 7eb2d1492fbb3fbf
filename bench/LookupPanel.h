#pragma once
// Activating a panel whose one searchable field is a lookup of the vendors' names, on the
// headless widget set: each iteration a new panel, since a filled lookup list is never
// loaded again; making and destroying the panel is not timed. Counter: items = entries of
// the drop-down list, which must be every vendor of the large sample; client_cpu_ms = the
// processor time of this process per activation (on a server the rest is waiting).
#include <benchmark/benchmark.h>

#include <string>

#include "BenchRig.h"
#include "vcl/StdCtrls.h"

namespace quaerix::bench {

inline void ActivateLookupPanel(benchmark::State& state, const std::string& databaseName) {
  int items = 0;
  TClientCpu cpu;
  for (auto _ : state) {
    TBenchPanel rig(databaseName, TRigFields::VendorOnly);
    {
      TMeasured measured(state, &cpu);
      rig.panel->Open();
    }
    auto* box = dynamic_cast<vcl::TComboBox*>(rig.Field("Vendor").Editor1());
    items = box != nullptr ? box->Items().Count() : 0;
  }
  if (items != kLargeDatabaseVendors)
    state.SkipWithError("the drop-down list does not hold every vendor");
  state.counters["items"] = items;
  state.counters["client_cpu_ms"] = cpu.PerIteration(state);
}

}  // namespace quaerix::bench
