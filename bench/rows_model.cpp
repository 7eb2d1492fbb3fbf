// A host's own QTableView on the widgets' rows model (QuaerixRowsModel) over the unfiltered
// parts: time from the open to the first screen painted, and the growth of the resident set
// at its peak for the first open of the process. QSqlQueryModel does the same in
// quaerix_bench_rows_model_qt (qt_model.cpp), in a process of its own.
//
// The database is $QUAERIX_BENCH_DB (the large sample by default); the name carries its rows.
#include <benchmark/benchmark.h>

#include <QTableView>

#include "GridRows.h"
#include "dao/DAODatabase.h"
#include "dao/DAOQuery.h"
#include "vcl/qt/QtWidgetSet.h"
#include "widgets/QuaerixRowsModel.h"

namespace quaerix::bench {
namespace {

void RowsModelOpen(benchmark::State& state, std::string path) {
  dao::TDAODatabase database(nullptr);
  database.SetDatabaseName(path);
  database.SetConnected(true);
  dao::TDAOQuery query(nullptr);
  query.SetDatabase(&database);
  query.SQL().SetText(kGridSql);
  QuaerixRowsModel model(&query);
  QTableView view;
  view.resize(kGridWidth, kGridHeight);
  view.setModel(&model);
  view.show();
  ShowFirstScreen(view);

  TOpenMeter meter;
  for (auto _ : state) {
    query.Close();
    ShowFirstScreen(view);
    meter.Before(state);
    query.Open();
    ShowFirstScreen(view);
    meter.After();
  }
  meter.Report(state);
  state.counters["rows_read"] = model.rowCount();
  state.counters["rows_held"] = model.rowsHeld();
  const int visible = view.rowAt(view.viewport()->height() - 1);
  state.counters["rows_visible"] = visible < 0 ? model.rowCount() : visible + 1;
  if (model.rowCount() == 0 || model.data(model.index(0, 0)).toString().isEmpty())
    state.SkipWithError("the view shows no rows");
}

}  // namespace
}  // namespace quaerix::bench

int main(int argc, char** argv) {
  using namespace quaerix::bench;
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  static int qtArgc = 1;
  static char* qtArgv[] = {argv[0], nullptr};
  vcl::qt::StartQtWidgetSet(qtArgc, qtArgv);
  const std::string path = LargeDatabasePath();
  Tuned(benchmark::RegisterBenchmark(GridBenchmarkName(path, "Quaerix", "RowsModel").c_str(),
                                     RowsModelOpen, path))
      ->Unit(benchmark::kMicrosecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  vcl::qt::StopQtWidgetSet();
  return 0;
}
