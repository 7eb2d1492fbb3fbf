// Opening a panel with many searchable filter fields: the time per field should stay flat
// as the number of fields grows. Each iteration deactivates and activates the panel again;
// the set-up (fields and their controls) is not timed.
//
// The reference figure is a plain refresh of the same fields' captions and editors with
// no panel activation around it: the ratio of the two tells what activation adds.
//
// The same panel is also built, emptied and destroyed: adding searchable fields in code
// (AddField, then SetSearcheable, for each), TQuaerix::Clear and deleting the panel, each
// timed alone for 1,000 to 20,000 fields, and deleting the query under it (1,000 and
// 10,000). Their time per field should stay flat too.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "BenchRig.h"
#include "dao/DAODatabase.h"
#include "dao/DAOQuery.h"
#include "db/Field.h"
#include "filter/QuaerixFields.h"
#include "panel/Quaerix.h"
#include "vcl/Forms.h"

namespace {

namespace fs = std::filesystem;

// One table is enough: activation reads the table names and the statement's field
// definitions, never the rows.
std::string MakeDatabase() {
  const fs::path path =
      fs::temp_directory_path() / ("quaerix-bench-" + std::to_string(::getpid()) + ".db");
  fs::remove(path);
  sqlite3* db = nullptr;
  if (sqlite3_open(path.string().c_str(), &db) != SQLITE_OK) throw std::runtime_error("sqlite");
  sqlite3_exec(db, "CREATE TABLE parts (PartNo FLOAT, Description TEXT(30))", nullptr, nullptr,
               nullptr);
  sqlite3_close(db);
  return path.string();
}

class TPanelHost {
 public:
  explicit TPanelHost(int fieldCount) : path_(MakeDatabase()) {
    form_ = new vcl::TForm(nullptr);
    form_->SetBounds(0, 0, 800, 600);
    auto* database = new dao::TDAODatabase(form_);
    database->SetDatabaseName(path_);
    auto* query = new dao::TDAOQuery(form_);
    query->SetDatabase(database);
    query_ = query;
    panel_ = new quaerix::TQuaerix(form_);
    panel_->SetParent(form_);
    panel_->SetBounds(0, 0, 600, 500);
    form_->Show();
    panel_->SetQuery(query);
    panel_->SetTableName("parts");
    AddFields(fieldCount);
  }
  ~TPanelHost() {
    delete form_;
    std::error_code ec;
    fs::remove(path_, ec);
  }
  quaerix::TQuaerix& Panel() { return *panel_; }

  // Searchable filter fields over new columns, as a program adds them in code: a mix of the
  // editor kinds a real panel shows, every seventh a range search with two editors.
  void AddFields(int fieldCount) {
    static const db::TFieldType types[] = {db::TFieldType::ftString, db::TFieldType::ftFloat,
                                           db::TFieldType::ftDateTime, db::TFieldType::ftBoolean};
    const int first = panel_->QuaerixFields()->Count();
    for (int i = first; i < first + fieldCount; ++i) {
      quaerix::TQuaerixField* f = panel_->QuaerixFields()->AddField(
          db::TFieldKind::fkData, "F" + std::to_string(i), types[i % 4], 20, false);
      f->SetSearcheable(true);
      if (i % 7 == 3) f->SetTypeSearch(quaerix::TTypeSearch::tsBetween);
    }
  }
  // Deletes the panel with its filter fields and their controls, leaving the form.
  void DestroyPanel() {
    delete panel_;
    panel_ = nullptr;
  }
  // Deletes the query with its dataset fields, which the panel's filter fields stand on;
  // the panel stays and lets go of each.
  void DestroyQuery() {
    delete query_;
    query_ = nullptr;
  }

 private:
  std::string path_;
  vcl::TForm* form_ = nullptr;
  dao::TDAOQuery* query_ = nullptr;
  quaerix::TQuaerix* panel_ = nullptr;
};

void BM_OpenPanel(benchmark::State& state) {
  TPanelHost host(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    {
      quaerix::bench::TMeasured measured(state);
      host.Panel().Open();
    }
    host.Panel().Close();
  }
  state.counters["fields"] = static_cast<double>(state.range(0));
}

// The reference: the same refresh of every field's caption and editors that activation
// runs, with the layout run once at the end instead of once per field.
void BM_RefreshFieldsOnce(benchmark::State& state) {
  TPanelHost host(static_cast<int>(state.range(0)));
  quaerix::TQuaerixFields& fields = *host.Panel().QuaerixFields();
  for (auto _ : state) {
    quaerix::bench::TMeasured measured(state);
    for (int i = 0; i < fields.Count(); ++i) {
      fields.Items(i)->UpdateEditor1();
      fields.Items(i)->UpdateEditor2();
    }
    host.Panel().ArrangeFields();
  }
  state.counters["fields"] = static_cast<double>(state.range(0));
}

// Adding the fields in code; each iteration starts from a panel without fields (untimed).
void BM_AddFieldsInCode(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TPanelHost host(0);
    {
      quaerix::bench::TMeasured measured(state);
      host.AddFields(n);
    }
    host.DestroyPanel();
  }
  state.counters["fields"] = static_cast<double>(n);
}

// TQuaerix::Clear of an open panel (it closes, then destroys every field with its controls).
void BM_ClearPanel(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TPanelHost host(n);
    host.Panel().Open();
    {
      quaerix::bench::TMeasured measured(state);
      host.Panel().Clear();
    }
    host.DestroyPanel();
  }
  state.counters["fields"] = static_cast<double>(n);
}

// Deleting a panel that still holds its fields.
void BM_DestroyPanel(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TPanelHost host(n);
    quaerix::bench::TMeasured measured(state);
    host.DestroyPanel();
  }
  state.counters["fields"] = static_cast<double>(n);
}

// Deleting the query under a closed panel whose fields stand on its dataset fields.
void BM_DestroyQuery(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TPanelHost host(n);
    {
      quaerix::bench::TMeasured measured(state);
      host.DestroyQuery();
    }
    host.DestroyPanel();
  }
  state.counters["fields"] = static_cast<double>(n);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  for (auto* fn : {&BM_OpenPanel, &BM_RefreshFieldsOnce})
    quaerix::bench::Tuned(benchmark::RegisterBenchmark(
                              fn == &BM_OpenPanel ? "BM_OpenPanel" : "BM_RefreshFieldsOnce", fn))
        ->Arg(10)
        ->Arg(100)
        ->Arg(1000)
        ->Unit(benchmark::kMillisecond);
  quaerix::bench::Tuned(benchmark::RegisterBenchmark("BM_AddFieldsInCode", BM_AddFieldsInCode))
      ->Arg(1000)
      ->Arg(10000)
      ->Unit(benchmark::kMillisecond);
  for (auto* fn : {&BM_ClearPanel, &BM_DestroyPanel})
    quaerix::bench::Tuned(benchmark::RegisterBenchmark(
                              fn == &BM_ClearPanel ? "BM_ClearPanel" : "BM_DestroyPanel", fn))
        ->Arg(1000)
        ->Arg(4000)
        ->Arg(20000)
        ->Unit(benchmark::kMillisecond);
  quaerix::bench::Tuned(benchmark::RegisterBenchmark("BM_DestroyQuery", BM_DestroyQuery))
      ->Arg(1000)
      ->Arg(10000)
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
