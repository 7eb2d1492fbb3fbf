#pragma once
// What the benchmark programs share: where the large sample database is, a panel bound to
// its parts table as the demo binds it, and reading this process's memory figures.
#include <benchmark/benchmark.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define QUAERIX_BENCH_CALLGRIND 1
#endif

#include <chrono>
#include <ctime>
#include <cstdint>
#include <string>

#include "dao/DAODatabase.h"
#include "dao/DAOQuery.h"
#include "filter/QuaerixField.h"
#include "panel/Quaerix.h"
#include "vcl/Forms.h"

namespace quaerix::bench {

// The large sample database (1,000,000 parts, 100,000 vendors): $QUAERIX_BENCH_DB, else
// build/bench-data/large.db under the working folder. scripts/bench.sh makes it once.
// Exits the program with a message when the file is not there.
std::string LargeDatabasePath();
inline constexpr int kLargeDatabaseVendors = 100000;
// The same sample with a tenth of the parts (100,000), for figures that must not follow
// the table's size: $QUAERIX_BENCH_MEDIUM_DB, else build/bench-data/medium.db.
std::string MediumDatabasePath();

// Seconds since From, for benchmarks that time part of an iteration themselves.
inline double SecondsSince(std::chrono::steady_clock::time_point From) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - From).count();
}

// The measured part of one iteration, from construction to destruction: its time becomes
// the iteration's time (the benchmark is registered with UseManualTime), and under
// callgrind started with --collect-atstart=no only its instructions are counted, so that
// the instruction counts cover the same steps as the times. Everything a benchmark times
// goes through this one scope.
// The client's own processor time (user and system, this thread) of the measured steps,
// for a benchmark whose work runs partly in a server: the rest of its time is waiting.
struct TClientCpu {
  double Seconds = 0;
  // Milliseconds per iteration, for a counter.
  double PerIteration(const benchmark::State& state) const {
    return state.iterations() > 0 ? Seconds * 1000 / static_cast<double>(state.iterations()) : 0;
  }
};

class TMeasured {
 public:
  // Cpu: where the measured steps' processor time is added; read outside the timed span.
  explicit TMeasured(benchmark::State& state, TClientCpu* cpu = nullptr)
      : state_(state), cpu_(cpu), cpuStart_(cpu != nullptr ? ThreadSeconds() : 0),
        start_(std::chrono::steady_clock::now()) {
#ifdef QUAERIX_BENCH_CALLGRIND
    CALLGRIND_TOGGLE_COLLECT;
#endif
  }
  ~TMeasured() {
#ifdef QUAERIX_BENCH_CALLGRIND
    CALLGRIND_TOGGLE_COLLECT;
#endif
    state_.SetIterationTime(SecondsSince(start_));
    if (cpu_ != nullptr) cpu_->Seconds += ThreadSeconds() - cpuStart_;
  }
  TMeasured(const TMeasured&) = delete;
  TMeasured& operator=(const TMeasured&) = delete;

 private:
  static double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  }

  benchmark::State& state_;
  TClientCpu* cpu_;
  double cpuStart_;
  std::chrono::steady_clock::time_point start_;
};

// Which filter fields a bench panel gets: the demo's five data fields (PartNo,
// Description, VendorNo, FieldDate, FieldTrueBool), all searchable and empty, and a lookup
// field "Vendor" showing VendorName for the parts' VendorNo from the vendors query (with
// VendorOnly, VendorNo is in the query but not searchable, so the panel shows one row).
enum class TRigFields { Data, DataAndVendor, VendorOnly };

// A form with a database, the parts query, the vendors query (closed) and a panel bound to
// "parts", not yet active. The controls run on whichever widget set is current.
class TBenchPanel {
 public:
  explicit TBenchPanel(const std::string& dbPath, TRigFields fields = TRigFields::Data);
  ~TBenchPanel();
  TBenchPanel(const TBenchPanel&) = delete;
  TBenchPanel& operator=(const TBenchPanel&) = delete;

  TQuaerixField& Field(const std::string& name) const;

  vcl::TForm* form = nullptr;
  dao::TDAODatabase* database = nullptr;
  dao::TDAOQuery* query = nullptr;
  dao::TDAOQuery* vendors = nullptr;
  TQuaerix* panel = nullptr;
};

// Registers the benchmark's time as the one its TMeasured scopes give, and fixes the
// iteration count when $QUAERIX_BENCH_ITERATIONS is set, so that a profiler (valgrind
// --tool=callgrind) sees the same work on every run (scripts/bench.sh counts instructions
// at two iteration counts and takes the difference); otherwise leaves the count to the
// library. Returns the benchmark for chaining.
benchmark::internal::Benchmark* Tuned(benchmark::internal::Benchmark* b);

// Keeps the memory the process frees instead of handing it back to the system. A benchmark
// whose every iteration builds and destroys a whole panel otherwise pays, or not, for
// pages faulted in again, as the order of the frees happens to let glibc trim its heap:
// that flipped the lookup activation between 32 and 53 ms with the same work done. Both
// sides of a comparison run in the same process, under the same setting.
void KeepFreedMemory();

// This process's resident set and its peak so far, in kB (VmRSS, VmHWM of /proc/self/status).
struct TMemory {
  std::int64_t RssKb = 0;
  std::int64_t PeakKb = 0;
};
TMemory ReadMemory();
// Sets the peak back to the current resident set (writes "5" to /proc/self/clear_refs), so
// that a later peak tells what one piece of work needed; false where the kernel refuses.
bool ResetPeakMemory();

}  // namespace quaerix::bench
