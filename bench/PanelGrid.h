#pragma once
// The panel's grid (TDBGrid on the Qt widget set) opening the unfiltered parts of a database
// (a file or a server) and showing its first screen: time from the open to the first screen
// painted, the growth of the resident set at its peak, and the rows read and visible.
#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QTableView>

#include <string>

#include "GridRows.h"
#include "db/DBGrid.h"
#include "db/DataSource.h"
#include "db/qt/QtDBGrid.h"
#include "vcl/qt/QtWidgetSet.h"

namespace quaerix::bench {

inline void GridOpen_Quaerix(benchmark::State& state, std::string databaseName) {
  vcl::TForm form(nullptr);
  form.SetBounds(0, 0, kGridWidth, kGridHeight);
  auto* database = new dao::TDAODatabase(&form);
  database->SetDatabaseName(databaseName);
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

}  // namespace quaerix::bench
