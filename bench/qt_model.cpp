// What a Qt programmer would write to show the same rows: QSqlQueryModel over the QSQLITE
// driver of Qt SQL, in a QTableView of the same size, for the same statement. Time, and
// the growth of the resident set at its peak for the first open of the process. The
// panel's grid does the same in grid.cpp.
#include <benchmark/benchmark.h>

#include "QtModelGrid.h"

namespace quaerix::bench {
namespace {

void GridOpen_Qt(benchmark::State& state, std::string path) {
  // One connection for every repetition of the benchmark.
  const QString connection = QStringLiteral("bench");
  QSqlDatabase db = QSqlDatabase::contains(connection)
                        ? QSqlDatabase::database(connection)
                        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
  db.setDatabaseName(QString::fromStdString(path));
  ShowRowsInQtModel(state, db, kGridSql);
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
#ifndef QUAERIX_BENCH_KIND
#define QUAERIX_BENCH_KIND "GridOpen"
#endif
  Tuned(benchmark::RegisterBenchmark(
            GridBenchmarkName(path, "QtSqlModel", QUAERIX_BENCH_KIND).c_str(), GridOpen_Qt, path))
      ->Unit(benchmark::kMicrosecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
