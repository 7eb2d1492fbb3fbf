// The first screen of the unfiltered million parts on a PostgreSQL server in the panel's
// grid (TDBGrid on the Qt widget set, offscreen): time from the open to the first screen
// painted, and the growth of the resident set at its peak for the first open of the
// process. Qt's own model over its QPSQL driver does the same in pg_qt_model.cpp, in a
// process of its own. The server is $QUAERIX_BENCH_PG.
#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QTableView>

#include "GridRows.h"
#include "PlainLibpq.h"
#include "db/DBGrid.h"
#include "db/DataSource.h"
#include "db/qt/QtDBGrid.h"
#include "vcl/qt/QtWidgetSet.h"

namespace quaerix::bench {
namespace {

void GridOpen_Quaerix(benchmark::State& state, std::string server) {
  vcl::TForm form(nullptr);
  form.SetBounds(0, 0, kGridWidth, kGridHeight);
  auto* database = new dao::TDAODatabase(&form);
  database->SetDatabaseName(server);
  database->SetConnected(true);
  auto* query = new dao::TDAOQuery(&form);
  query->SetDatabase(database);
  query->SQL().SetText(kGridSql);
  auto* source = new db::TDataSource(&form);
  source->SetDataSet(query);
  auto* grid = new db::TDBGrid(&form);
  grid->SetParent(&form);
  grid->SetBounds(0, 0, kGridWidth, kGridHeight);
  grid->SetDataSource(source);
  form.Show();
  auto* view = qobject_cast<QTableView*>(vcl::qt::NativeWidget(grid));
  if (view == nullptr) {
    state.SkipWithError("the grid has no table view");
    return;
  }
  ShowFirstScreen(*view);

  TOpenMeter meter;
  for (auto _ : state) {
    query->Close();
    ShowFirstScreen(*view);
    meter.Before(state);
    query->Open();
    ShowFirstScreen(*view);
    meter.After();
  }
  meter.Report(state);
  state.counters["rows_read"] = grid->RowCount();
  const int visible = view->rowAt(view->viewport()->height() - 1);
  state.counters["rows_visible"] = visible < 0 ? grid->RowCount() : visible + 1;
  if (grid->RowCount() == 0 || grid->Cell(0, 0).empty())
    state.SkipWithError("the grid shows no rows");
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
