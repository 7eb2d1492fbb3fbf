#pragma once
// Activating a panel whose one searchable field is a lookup of the vendors' names, on the
// headless widget set: each iteration a new panel, since a filled lookup list is never
// loaded again; making and destroying the panel is not timed. Counter: items = entries of
// the drop-down list, which must be every vendor of the large sample; client_cpu_ms = the
// processor time of this process per activation (on a server the rest is waiting). The
// plain programs' list is filled and counted alike (FillPlainLookup).
#include <benchmark/benchmark.h>

#include <string>

#include "BenchRig.h"
#include "vcl/StdCtrls.h"

namespace quaerix::bench {

// The counters, and the check that the list held every vendor.
inline void ReportLookupItems(benchmark::State& state, int items, const TClientCpu& cpu) {
  if (items != kLargeDatabaseVendors)
    state.SkipWithError("the drop-down list does not hold every vendor");
  state.counters["items"] = items;
  state.counters["client_cpu_ms"] = cpu.PerIteration(state);
}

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
  ReportLookupItems(state, items, cpu);
}

// The plain side: each iteration a new drop-down list given the names ScanNames returns
// (the scan timed with the fill) in one call; the keys stay with the program, a choice
// being found by index.
template <class ScanNames>
void FillPlainLookup(benchmark::State& state, ScanNames scanNames) {
  vcl::TForm form(nullptr);
  form.SetBounds(0, 0, 640, 480);
  form.Show();
  int items = 0;
  TClientCpu cpu;
  for (auto _ : state) {
    auto* box = new vcl::TComboBox(&form);
    box->SetParent(&form);
    box->SetStyle(vcl::TComboBoxStyle::csDropDownList);
    {
      TMeasured measured(state, &cpu);
      box->Items().SetStrings(scanNames());
    }
    items = box->Items().Count();
    delete box;
  }
  ReportLookupItems(state, items, cpu);
}

}  // namespace quaerix::bench
