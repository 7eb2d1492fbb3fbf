#pragma once
// Qt's own model and view showing the first screen of a statement's rows, as a Qt
// programmer would write it: QSqlQueryModel in a QTableView of the grid's size. Time from
// the query to the first screen painted, the growth of the resident set at its peak, and the
// rows read and visible. The caller picks the driver and the connection.
#include <benchmark/benchmark.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQueryModel>
#include <QTableView>

#include "GridRows.h"

namespace quaerix::bench {

inline void ShowRowsInQtModel(benchmark::State& state, QSqlDatabase& db, const char* sql) {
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
    model.setQuery(sql, db);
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

}  // namespace quaerix::bench
