// The list of suggestions under Description on a PostgreSQL server: from the keystroke to
// the list shown, on 1,000,000 parts ($QUAERIX_BENCH_PG) and 100,000
// ($QUAERIX_BENCH_PG_MEDIUM), for a selective beginning, a broad one ("S") and one that
// matches nothing (SuggestCases.h). Both servers' parts have the sample builder's B-tree of
// (lower("Description") COLLATE "C").
//
//   PgSuggest/<case>/rows:<n>/Quaerix: the panel on the headless widget set, its list's
//       time limit as a person has it (50 ms). The editor holds the text but its last
//       letter; the measured step is the keystroke and the pause's end (its timer fired:
//       the values read from the server and put into the list, which is shown). The
//       150 ms pause itself is waiting, not work, and is not counted.
//   .../PlainLibpqWalk: a careful libpq program on the same index: the walk from key to
//       key in one statement (a recursive query, each step the first key of the range
//       after the one before, LIMIT 12), prepared once, run with PQexecPrepared; its
//       range the lowered ASCII prefix and that with its last byte raised, exact for
//       these beginnings, so it needs no ILIKE.
//   .../PlainLibpqDistinct: SELECT DISTINCT ON (the key) ... ORDER BY the key LIMIT 12 on
//       the same range, prepared once: the server reads every row of the first twelve
//       keys.
//
// Counters: values = values listed; client_cpu_ms = the client's own processor time per list
// (the rest of the time is the server's work and the round trip).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchRig.h"
#include "PlainLibpq.h"
#include "SuggestCases.h"
#include "panel/SuggestionEditor.h"
#include "vcl/StdCtrls.h"
#include "vcl/SuggestionList.h"
#include "vcl/headless/HeadlessWidgetSet.h"

namespace quaerix::bench {
namespace {

struct TServer {
  const char* name;
  const char* variable;  // the variable naming the server and schema
};
const TServer kServers[] = {{"rows:100000", "QUAERIX_BENCH_PG_MEDIUM"},
                            {"rows:1000000", "QUAERIX_BENCH_PG"}};

std::string ServerOf(const TServer& s) {
  const char* v = std::getenv(s.variable);
  return v != nullptr && *v != '\0' ? v : BenchServer();
}

const char* const kKey = "lower(\"Description\") COLLATE \"C\"";

std::string WalkSql() {
  const std::string key = kKey;
  const std::string range = " FROM parts WHERE " + key + " >= $1 AND " + key + " < $2";
  return "WITH RECURSIVE s(k, v) AS ((SELECT " + key + ", \"Description\"" + range +
         " ORDER BY 1 LIMIT 1) UNION ALL SELECT n.k, n.v FROM s CROSS JOIN LATERAL (SELECT " +
         key + " AS k, \"Description\" AS v FROM parts WHERE " + key + " > s.k AND " + key +
         " < $2 ORDER BY 1 LIMIT 1) AS n) SELECT v FROM s LIMIT " + std::to_string(kLimit);
}

std::string DistinctSql() {
  const std::string key = kKey;
  return "SELECT DISTINCT ON (" + key + ") \"Description\" FROM parts WHERE " + key +
         " >= $1 AND " + key + " < $2 ORDER BY " + key + " LIMIT " + std::to_string(kLimit);
}

// ---- The panel side ------------------------------------------------------------------------

class TPanelList {
 public:
  explicit TPanelList(const std::string& server) : rig_(server) {
    TQuaerixField& field = rig_.Field("Description");
    field.SetTypeSearch(TTypeSearch::tsStartingWith);
    field.SetSuggestions(true);
    rig_.panel->Open();
    edit_ = dynamic_cast<vcl::TCustomEdit*>(field.Editor1());
    vcl::headless::Focus(*edit_);
  }
  // Types the text but its last letter, then (measured) the last letter and the pause's
  // end; the values the list shows.
  std::vector<std::string> Type(const std::string& typed, benchmark::State* state,
                                TClientCpu* cpu) {
    edit_->SetText(typed.substr(0, typed.size() - 1));
    if (state != nullptr) {
      TMeasured measured(*state, cpu);
      KeyAndPause(typed);
    } else {
      KeyAndPause(typed);
    }
    vcl::TSuggestionList* list = rig_.panel->SuggestionEditor().List();
    if (list == nullptr || !list->DroppedDown()) return {};
    return list->Items();
  }

 private:
  void KeyAndPause(const std::string& typed) {
    vcl::headless::Type(*edit_, typed.substr(typed.size() - 1));
    vcl::headless::FireTimers();
  }

  TBenchPanel rig_;
  vcl::TCustomEdit* edit_ = nullptr;
};

// ---- The plain side ------------------------------------------------------------------------

class TPlainList {
 public:
  TPlainList(const std::string& server, const std::string& sql) : db_(server) {
    db_.Prepare("list", sql);
  }
  std::vector<std::string> Read(const std::string& typed) {
    std::vector<std::string> values;
    Range(typed, low_, high_);
    PGresult* r = db_.Run("list", {low_, high_});
    values.reserve(static_cast<std::size_t>(PQntuples(r)));
    for (int i = 0; i < PQntuples(r); ++i)
      values.emplace_back(PQgetvalue(r, i, 0), static_cast<std::size_t>(PQgetlength(r, i, 0)));
    PQclear(r);
    return values;
  }

 private:
  TPlainPg db_;
  std::string low_, high_;
};

// The panel and the plain walk must list the same values, or the figures compare different
// work.
bool SameValues(const TCase& c, const std::string& server, benchmark::State& state) {
  TPanelList panel(server);
  TPlainList plain(server, WalkSql());
  // The first list of a new session reads the catalogue's answers too, which a new server
  // process may take longer for than a list may: not compared.
  panel.Type(c.typed(0), nullptr, nullptr);
  for (std::size_t i = 1; i <= 3; ++i) {
    const std::string typed = c.typed(i);
    const std::vector<std::string> a = panel.Type(typed, nullptr, nullptr);
    const std::vector<std::string> b = plain.Read(typed);
    if (a != b || (a.empty() && c.typed != Missing)) {
      state.SkipWithError("the panel and the plain program listed different values, or none");
      return false;
    }
  }
  return true;
}

void Count(benchmark::State& state, double values, const TClientCpu& cpu) {
  state.counters["values"] = values / static_cast<double>(state.iterations());
  state.counters["client_cpu_ms"] = cpu.PerIteration(state);
}

void PanelSide(benchmark::State& state, const TCase& c, const std::string& server) {
  if (!SameValues(c, server, state)) return;
  TPanelList panel(server);
  panel.Type(c.typed(0), nullptr, nullptr);  // the catalogue's answers read, the list prepared
  TClientCpu cpu;
  std::size_t i = 0;
  double values = 0;
  for (auto _ : state) {
    const std::vector<std::string> list = panel.Type(c.typed(i++), &state, &cpu);
    values += static_cast<double>(list.size());
    if (list.empty() && c.typed != Missing) state.SkipWithError("no list was shown");
  }
  Count(state, values, cpu);
}

void PlainSide(benchmark::State& state, const TCase& c, const std::string& server,
               const std::string& sql) {
  TPlainList plain(server, sql);
  TClientCpu cpu;
  std::size_t i = 0;
  double values = 0;
  for (auto _ : state) {
    const std::string typed = c.typed(i++);
    std::vector<std::string> list;
    {
      TMeasured measured(state, &cpu);
      list = plain.Read(typed);
    }
    values += static_cast<double>(list.size());
  }
  Count(state, values, cpu);
}

}  // namespace
}  // namespace quaerix::bench

int main(int argc, char** argv) {
  using namespace quaerix::bench;
  benchmark::Initialize(&argc, argv);
  for (const TServer& s : kServers) {
    for (const TCase& c : kCases) {
      const std::string base = std::string("PgSuggest/") + c.name + "/" + s.name;
      const std::string server = ServerOf(s);
      Tuned(benchmark::RegisterBenchmark(
                (base + "/Quaerix").c_str(),
                [&c, server](benchmark::State& st) { PanelSide(st, c, server); }))
          ->Unit(benchmark::kMicrosecond);
      Tuned(benchmark::RegisterBenchmark(
                (base + "/PlainLibpqWalk").c_str(),
                [&c, server](benchmark::State& st) { PlainSide(st, c, server, WalkSql()); }))
          ->Unit(benchmark::kMicrosecond);
      Tuned(benchmark::RegisterBenchmark(
                (base + "/PlainLibpqDistinct").c_str(),
                [&c, server](benchmark::State& st) { PlainSide(st, c, server, DistinctSql()); }))
          ->Unit(benchmark::kMicrosecond);
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
