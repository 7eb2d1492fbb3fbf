// Opening the unfiltered parts and showing the first screen of rows in the panel's grid
// (TDBGrid on the Qt widget set, offscreen unless another platform is asked for): time,
// and the growth of the resident set at its peak for the first open of the process. Qt's
// own model and view do the same in qt_model.cpp, in a process of their own.
//
// The database is $QUAERIX_BENCH_DB (the large sample by default); the benchmark's name
// carries its row count.
#include <benchmark/benchmark.h>

#include "PanelGrid.h"
#include "db/qt/QtDBGrid.h"
#include "vcl/qt/QtWidgetSet.h"

int main(int argc, char** argv) {
  using namespace quaerix::bench;
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  static int qtArgc = 1;
  static char* qtArgv[] = {argv[0], nullptr};
  vcl::qt::StartQtWidgetSet(qtArgc, qtArgv);
  db::qt::RegisterQtDBGrid();
  const std::string path = LargeDatabasePath();
  Tuned(benchmark::RegisterBenchmark(GridBenchmarkName(path, "Quaerix").c_str(), GridOpen_Quaerix,
                                     path))
      ->Unit(benchmark::kMicrosecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  vcl::qt::StopQtWidgetSet();
  return 0;
}
