#pragma once
// What the two grid programs (grid.cpp, qt_model.cpp) share: the statement they open, the
// window they show it in, and how they tell that the first screen is on the screen.
#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QWidget>

#include <chrono>
#include <optional>
#include <string>

#include "BenchRig.h"
#include "PlainSqlite.h"

namespace quaerix::bench {

// The unfiltered result, as the panel asks for it with no restricted field.
inline const char* const kGridSql =
    "SELECT PartNo, Description, VendorNo, FieldDate, FieldTrueBool FROM parts";
inline constexpr int kGridWidth = 800;
inline constexpr int kGridHeight = 600;

inline int CountParts(const std::string& path) {
  TPlainDb db(path);
  sqlite3_stmt* stmt = db.Prepare("SELECT count(*) FROM parts");
  const int n = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
  sqlite3_finalize(stmt);
  return n;
}

// The posted work done (a view asks its model for rows from a zero timer, so this can
// take more than one round) and the view's rows painted now, into the window's backing
// store.
inline void ShowFirstScreen(QAbstractItemView& view) {
  QCoreApplication::processEvents();
  for (int round = 0; round < 8 && view.model()->rowCount() == 0; ++round)
    QCoreApplication::processEvents();
  view.viewport()->repaint();
}

// Times each open by hand (closing between two is not part of it) and measures, for the
// first open of the process (repetitions report that same figure), how far the resident
// set grew at its peak.
class TOpenMeter {
 public:
  void Before(benchmark::State& state) {
    if (!First().measured) {
      First().before = ReadMemory();
      First().peakReset = ResetPeakMemory();
    }
    measured_.emplace(state);
  }
  void After() {
    measured_.reset();
    TFirst& first = First();
    if (!first.measured) {
      const TMemory after = ReadMemory();
      first.growthKb = (first.peakReset ? after.PeakKb : after.RssKb) - first.before.RssKb;
      first.measured = true;
    }
  }
  // Counters: rss_growth_kb (peak growth of the first open), peak_reset (1 when the
  // kernel let the peak be reset first, else the growth is that of the resident set).
  void Report(benchmark::State& state) const {
    state.counters["rss_growth_kb"] = static_cast<double>(First().growthKb);
    state.counters["peak_reset"] = First().peakReset ? 1 : 0;
  }

 private:
  struct TFirst {
    bool measured = false;
    bool peakReset = false;
    TMemory before;
    std::int64_t growthKb = 0;
  };
  static TFirst& First() {
    static TFirst first;
    return first;
  }
  std::optional<TMeasured> measured_;
};

// "GridOpen" for the grids; "RowsModel" for a host's own view on a public model (the
// widgets' rows model against Qt's QSqlQueryModel).
inline std::string GridBenchmarkName(const std::string& path, const char* side,
                                     const char* kind = "GridOpen") {
  return std::string(kind) + "/rows:" + std::to_string(CountParts(path)) + "/" + side;
}

}  // namespace quaerix::bench
