// The first screen of the unfiltered million parts on a PostgreSQL server in the panel's
// grid (TDBGrid on the Qt widget set, offscreen): time from the open to the first screen
// painted, and the growth of the resident set at its peak for the first open of the
// process. Qt's own model over its QPSQL driver does the same in pg_qt_model.cpp, in a
// process of its own. The server is $QUAERIX_BENCH_PG.
#include <benchmark/benchmark.h>

#include "PanelGrid.h"
#include "PlainLibpq.h"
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
  const std::string server = BenchServer();
  Tuned(benchmark::RegisterBenchmark(ServerGridBenchmarkName(server, "Quaerix").c_str(),
                                     GridOpen_Quaerix, server))
      ->Unit(benchmark::kMicrosecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  vcl::qt::StopQtWidgetSet();
  return 0;
}
