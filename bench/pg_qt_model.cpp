// What a Qt programmer would write to show the same rows from a PostgreSQL server:
// QSqlQueryModel over Qt SQL's QPSQL driver in a QTableView of the same size, for the same
// rows. Time, and the growth of the resident set at its peak for the first open of the
// process. The panel's grid does the same in pg_grid.cpp. The server is $QUAERIX_BENCH_PG.
#include <benchmark/benchmark.h>

#include <sstream>

#include "PlainLibpq.h"
#include "QtModelGrid.h"

namespace quaerix::bench {
namespace {

// The server's names are quoted as the catalogue spells them (the panel's engine does the
// same for the Jet text it is given).
const char* const kServerGridSql =
    "SELECT \"PartNo\", \"Description\", \"VendorNo\", \"FieldDate\", \"FieldTrueBool\" FROM "
    "parts";

// QPSQL takes the connection's parts one by one: host (a socket folder too), port,
// database and user from libpq's keywords.
void Configure(QSqlDatabase& db, const std::string& server) {
  std::istringstream in(server);
  std::string item;
  while (in >> item) {
    const std::size_t eq = item.find('=');
    if (eq == std::string::npos) continue;
    const QString key = QString::fromStdString(item.substr(0, eq));
    const QString value = QString::fromStdString(item.substr(eq + 1));
    if (key == QLatin1String("host")) db.setHostName(value);
    if (key == QLatin1String("port")) db.setPort(value.toInt());
    if (key == QLatin1String("dbname")) db.setDatabaseName(value);
    if (key == QLatin1String("user")) db.setUserName(value);
  }
}

void GridOpen_Qt(benchmark::State& state, std::string server) {
  const QString connection = QStringLiteral("bench");
  QSqlDatabase db = QSqlDatabase::contains(connection)
                        ? QSqlDatabase::database(connection)
                        : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
  Configure(db, server);
  ShowRowsInQtModel(state, db, kServerGridSql);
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
  const std::string server = BenchServer();
  Tuned(benchmark::RegisterBenchmark(ServerGridBenchmarkName(server, "QtPsqlModel").c_str(),
                                     GridOpen_Qt, server))
      ->Unit(benchmark::kMicrosecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
