// The list of suggestions under Description: from the keystroke to the list shown, on
// 100,000, 1,000,000 and 10,000,000 parts (the last when $QUAERIX_BENCH_HUGE_DB names such
// a file), for a selective beginning, a broad one ("S") and one that matches nothing.
//
//   Suggest/<case>/rows:<n>/Quaerix: the panel on the headless widget set. The editor
//       holds the text but its last letter; the measured step is the person's keystroke
//       (the edit box's change, the panel's handler, the pause's timer started) and the
//       pause's end (its timer fired: the values read from the index and put into the
//       list, which is shown). The pause itself, the 150 ms the panel waits for the next
//       keystroke, is not counted: it is no work.
//   .../Plain: a careful program on the same index: two statements prepared once (the
//       first key of the range, and the key after one), each key the first of the range
//       after the one before, stepped once per value, the values copied out; its range is
//       the lowered ASCII prefix and that with its last byte raised, which is exact for
//       these beginnings, so it needs no LIKE.
//   .../PlainDistinct: SELECT DISTINCT Description ... ORDER BY Description LIMIT 12 on
//       the same range, prepared once: it reads every row of the first twelve keys.
//
// Counters: values = values listed.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchRig.h"
#include "PlainSqlite.h"
#include "SuggestCases.h"
#include "panel/SuggestionEditor.h"
#include "vcl/StdCtrls.h"
#include "vcl/SuggestionList.h"
#include "vcl/headless/HeadlessWidgetSet.h"

namespace quaerix::bench {
namespace {

struct TSize {
  const char* name;
  std::string path;
};
std::vector<TSize> Sizes() {
  std::vector<TSize> sizes = {{"rows:100000", MediumDatabasePath()},
                              {"rows:1000000", LargeDatabasePath()}};
  const char* huge = std::getenv("QUAERIX_BENCH_HUGE_DB");
  if (huge != nullptr && std::filesystem::exists(huge)) sizes.push_back({"rows:10000000", huge});
  return sizes;
}

// ---- The panel side ------------------------------------------------------------------------

void PanelSide(benchmark::State& state, const TCase& c, const std::string& path) {
  TBenchPanel rig(path);
  TQuaerixField& field = rig.Field("Description");
  field.SetTypeSearch(TTypeSearch::tsStartingWith);
  field.SetSuggestions(true);
  rig.panel->Open();
  auto& edit = *dynamic_cast<vcl::TCustomEdit*>(field.Editor1());
  vcl::headless::Focus(edit);
  std::size_t i = 0;
  double values = 0;
  for (auto _ : state) {
    const std::string typed = c.typed(i++);
    edit.SetText(typed.substr(0, typed.size() - 1));
    {
      TMeasured measured(state);
      vcl::headless::Type(edit, typed.substr(typed.size() - 1));
      vcl::headless::FireTimers();
    }
    vcl::TSuggestionList* list = rig.panel->SuggestionEditor().List();
    const bool shown = list != nullptr && list->DroppedDown();
    values += shown ? static_cast<double>(list->Items().size()) : 0;
    if (!shown && c.typed != Missing) state.SkipWithError("no list was shown");
  }
  state.counters["values"] = values / static_cast<double>(state.iterations());
}

// ---- The plain side ------------------------------------------------------------------------

void Bind(sqlite3_stmt* stmt, int index, const std::string& text) {
  sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void PlainSide(benchmark::State& state, const TCase& c, const std::string& path) {
  TPlainDb db(path);
  const std::string tail =
      " Description < ?2 COLLATE NOCASE ORDER BY Description COLLATE NOCASE LIMIT 1";
  sqlite3_stmt* first = db.Prepare(
      "SELECT Description FROM parts WHERE Description >= ?1 COLLATE NOCASE AND" + tail);
  sqlite3_stmt* next = db.Prepare(
      "SELECT Description FROM parts WHERE Description > ?1 COLLATE NOCASE AND" + tail);
  std::size_t i = 0;
  double values = 0;
  std::string low, high;
  std::vector<std::string> list;
  for (auto _ : state) {
    const std::string typed = c.typed(i++);
    {
      TMeasured measured(state);
      list.clear();
      Range(typed, low, high);
      Bind(first, 1, low);
      Bind(first, 2, high);
      Bind(next, 2, high);
      sqlite3_stmt* stmt = first;
      while (static_cast<int>(list.size()) < kLimit) {
        const bool row = sqlite3_step(stmt) == SQLITE_ROW;
        if (row)
          list.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                            static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        sqlite3_reset(stmt);
        if (!row) break;
        stmt = next;
        Bind(next, 1, list.back());
      }
    }
    values += static_cast<double>(list.size());
  }
  sqlite3_finalize(first);
  sqlite3_finalize(next);
  state.counters["values"] = values / static_cast<double>(state.iterations());
}

void PlainDistinctSide(benchmark::State& state, const TCase& c, const std::string& path) {
  TPlainDb db(path);
  sqlite3_stmt* stmt = db.Prepare(
      "SELECT DISTINCT Description FROM parts WHERE Description >= ?1 COLLATE NOCASE AND "
      "Description < ?2 COLLATE NOCASE ORDER BY Description COLLATE NOCASE LIMIT 12");
  std::size_t i = 0;
  double values = 0;
  std::string low, high;
  std::vector<std::string> list;
  for (auto _ : state) {
    const std::string typed = c.typed(i++);
    {
      TMeasured measured(state);
      list.clear();
      Range(typed, low, high);
      Bind(stmt, 1, low);
      Bind(stmt, 2, high);
      while (sqlite3_step(stmt) == SQLITE_ROW)
        list.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                          static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
      sqlite3_reset(stmt);
    }
    values += static_cast<double>(list.size());
  }
  sqlite3_finalize(stmt);
  state.counters["values"] = values / static_cast<double>(state.iterations());
}

int Register() {
  for (const TSize& size : Sizes()) {
    for (const TCase& c : kCases) {
      const std::string base = std::string("Suggest/") + c.name + "/" + size.name;
      const std::string path = size.path;
      Tuned(benchmark::RegisterBenchmark((base + "/Quaerix").c_str(),
                                         [&c, path](benchmark::State& s) { PanelSide(s, c, path); }));
      Tuned(benchmark::RegisterBenchmark((base + "/Plain").c_str(),
                                         [&c, path](benchmark::State& s) { PlainSide(s, c, path); }));
      Tuned(benchmark::RegisterBenchmark(
          (base + "/PlainDistinct").c_str(),
          [&c, path](benchmark::State& s) { PlainDistinctSide(s, c, path); }));
    }
  }
  return 0;
}

const int registered = Register();

}  // namespace
}  // namespace quaerix::bench

BENCHMARK_MAIN();
