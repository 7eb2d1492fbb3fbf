// What a Qt programmer would write to show the same rows: QSqlQueryModel over the QSQLITE
// driver of Qt SQL, in a QTableView of the same size, for the same statement. Time, and
// the growth of the resident set at its peak for the first open of the process. The
// panel's grid does the same in grid.cpp.
#include <benchmark/benchmark.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQueryModel>
#include <QTableView>

#include "GridRows.h"

namespace quaerix::bench {
namespace {

void GridOpen_Qt(benchmark::State& state, std::string path) {
  // One connection for every repetition of the benchmark.
  const QString connection = QStringLiteral("bench");
  QSqlDatabase db = QSqlDatabase::contains(connection)
                        ? QSqlDatabase::database(connection)
                        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
  db.setDatabaseName(QString::fromStdString(path));
  if (!db.open()) {
    state.SkipWithError(db.lastError().text().toStdString().c_str());
    return;
  }
  QSqlQueryModel model;
  QTableView view;
  view.resize(kGridWidth, kGridHeight);
  view.setModel(&model);
  view.show();
  ShowFirstScreen(view);

  TOpenMeter meter;
  for (auto _ : state) {
    model.clear();
    ShowFirstScreen(view);
    meter.Before(state);
    model.setQuery(kGridSql, db);
    ShowFirstScreen(view);
    meter.After();
  }
  meter.Report(state);
  state.counters["rows_read"] = model.rowCount();
  const int visible = view.rowAt(view.viewport()->height() - 1);
  state.counters["rows_visible"] = visible < 0 ? model.rowCount() : visible + 1;
  if (model.lastError().isValid())
    state.SkipWithError(model.lastError().text().toStdString().c_str());
  else if (model.rowCount() == 0)
    state.SkipWithError("the view shows no rows");
}

}  // namespace
}  // namespace quaerix::bench

int main(int argc, char** argv) {
  using namespace quaerix::bench;
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QApplication app(qtArgc, qtArgv);
  const std::string path = LargeDatabasePath();
  Tuned(benchmark::RegisterBenchmark(GridBenchmarkName(path, "QtSqlModel").c_str(), GridOpen_Qt,
                                     path))
      ->Unit(benchmark::kMicrosecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
