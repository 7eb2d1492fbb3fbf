// Saving and loading a filter file of 10, 100, 1,000 and 10,000 filter fields (the panel closed,
// every field searchable, so loading also makes each field's row of controls, as it does
// in the program). Headless widget set; the file is written beside the benchmark's own
// temporary folder and replaced atomically on every save, flushed to disk.
//
// Counters: fields, bytes (size of the file), per_field_us (time per filter field).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchRig.h"
#include "db/Field.h"
#include "filter/QuaerixFields.h"

namespace quaerix::bench {
namespace {

// A folder of the process's own, removed at the end.
class TScratch {
 public:
  TScratch() {
    const char* base = std::getenv("QUAERIX_BENCH_TMP");
    path_ = std::filesystem::path(base != nullptr ? base : std::filesystem::temp_directory_path()) /
            ("quaerix-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path_);
  }
  ~TScratch() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// N filter fields over fields of the four kinds of editor, with each type of search. They
// are calculated fields: the table has no such columns, and a data field must name one.
void AddFields(TBenchPanel& rig, int n) {
  using db::TFieldType;
  struct TKind {
    TFieldType type;
    int size;
  };
  constexpr std::array<TKind, 4> kinds = {{{TFieldType::ftString, 30},
                                           {TFieldType::ftFloat, 0},
                                           {TFieldType::ftDateTime, 0},
                                           {TFieldType::ftBoolean, 0}}};
  constexpr std::array<TTypeSearch, 7> searches = {
      TTypeSearch::tsEgualTo,  TTypeSearch::tsGreaterThen,  TTypeSearch::tsLessThen,
      TTypeSearch::tsBetween,  TTypeSearch::tsStartingWith, TTypeSearch::tsDifferent,
      TTypeSearch::tsNotIsNull};
  TQuaerixFields& fields = *rig.panel->QuaerixFields();
  for (int i = 0; i < n; ++i) {
    const TKind& k = kinds[static_cast<std::size_t>(i) % kinds.size()];
    char name[32];
    std::snprintf(name, sizeof name, "Field%04d", i + 1);
    TQuaerixField* f = fields.AddField(db::TFieldKind::fkCalculated, name, k.type,
                                       static_cast<std::uint16_t>(k.size), false);
    f->SetSearcheable(true);
    f->SetTypeSearch(searches[static_cast<std::size_t>(i) % searches.size()]);
    f->SetCaseSensitive(i % 2 == 0);
    f->SetTag(i);
  }
}

void Report(benchmark::State& state, int n, const std::string& file) {
  state.counters["fields"] = n;
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
  state.counters["per_field_us"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
  state.SetComplexityN(n);
}

void Save(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TScratch scratch;
  const std::string file = scratch.File("filter.txt");
  TBenchPanel rig(LargeDatabasePath(), TRigFields::Data);
  rig.panel->QuaerixFields()->Clear();
  AddFields(rig, n);
  for (auto _ : state) {
    TMeasured measured(state);
    rig.panel->SaveToFile(file);
  }
  Report(state, n, file);
}

void Load(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TScratch scratch;
  const std::string file = scratch.File("filter.txt");
  TBenchPanel rig(LargeDatabasePath(), TRigFields::Data);
  rig.panel->QuaerixFields()->Clear();
  AddFields(rig, n);
  rig.panel->SaveToFile(file);
  for (auto _ : state) {
    TMeasured measured(state);
    rig.panel->LoadFromFile(file);
  }
  if (rig.panel->QuaerixFields()->Count() != n)
    state.SkipWithError("loading gave another number of filter fields");
  Report(state, n, file);
}

}  // namespace
}  // namespace quaerix::bench

int main(int argc, char** argv) {
  using namespace quaerix::bench;
  benchmark::Initialize(&argc, argv);
  for (auto* fn : {&Save, &Load}) {
    Tuned(benchmark::RegisterBenchmark(fn == &Save ? "FilterFile/Save" : "FilterFile/Load", fn))
        ->Arg(10)
        ->Arg(100)
        ->Arg(1000)
        ->Arg(10000)
        ->Complexity(benchmark::oN)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
