/*
 * Builds the fixture the benchmark programs run on and reads the figures they report. A database
 * path is taken from the environment or a default and must exist before a rig is made from it; the
 * rig then wires form, database, queries and panel together and stops short of opening the panel,
 * so a benchmark can time that step itself. The remaining functions set up timing and the
 * allocator, and read or reset the kernel's memory counters for this process.
 */
#include "BenchRig.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "db/Field.h"
#include "filter/QuaerixFields.h"

namespace quaerix::bench {

namespace {

std::string ExistingDatabase(const char* variable, const char* fallback, const char* made) {
  const char* env = std::getenv(variable);
  // A variable set to an empty text counts as unset. A non-empty one wins even if its file is
  // missing: the default is not tried then, and the program exits with status 2.
  const std::string path = env != nullptr && *env != '\0' ? env : fallback;
  if (!std::filesystem::exists(path)) {
    std::cerr << "The sample database " << path << " is missing: run scripts/bench.sh, or set "
              << variable << " to a file made with quaerix_sampledb <path> " << made << "\n";
    std::exit(2);
  }
  return path;
}

}  // namespace

std::string LargeDatabasePath() {
  return ExistingDatabase("QUAERIX_BENCH_DB", "build/bench-data/large.db", "--large");
}

std::string MediumDatabasePath() {
  return ExistingDatabase("QUAERIX_BENCH_MEDIUM_DB", "build/bench-data/medium.db",
                          "--large --parts 100000");
}

TBenchPanel::TBenchPanel(const std::string& dbPath, TRigFields which) {
  using db::TFieldKind;
  using db::TFieldType;
  form = new vcl::TForm(nullptr);
  form->SetName("BenchForm");
  form->SetBounds(0, 0, 640, 480);
  database = new dao::TDAODatabase(form);
  database->SetName("Database");
  database->SetDatabaseName(dbPath);
  query = new dao::TDAOQuery(form);
  query->SetName("Parts");
  query->SetDatabase(database);
  vendors = new dao::TDAOQuery(form);
  vendors->SetName("Vendors");
  vendors->SetDatabase(database);
  vendors->SQL().SetText("SELECT * FROM vendors");
  panel = new TQuaerix(form);
  panel->SetName("Panel");
  panel->SetParent(form);
  panel->SetBounds(0, 0, 400, 300);
  form->Show();

  database->SetConnected(true);
  panel->SetQuery(query);
  panel->SetFieldAlignment(TFieldAlignment::faLeft);
  panel->SetTableName("parts");

  TQuaerixFields& fields = *panel->QuaerixFields();
  auto add = [&](const char* name, TFieldKind kind, TFieldType type, int size) {
    TQuaerixField* f = fields.AddField(kind, name, type, static_cast<std::uint16_t>(size), false);
    f->SetSearcheable(true);
    // Returned so that a caller can change the field further, as VendorOnly does to turn searching
    // off again.
    return f;
  };
  if (which != TRigFields::VendorOnly) {
    add("PartNo", TFieldKind::fkData, TFieldType::ftFloat, 0);
    add("Description", TFieldKind::fkData, TFieldType::ftString, 30);
    add("VendorNo", TFieldKind::fkData, TFieldType::ftFloat, 0);
    add("FieldDate", TFieldKind::fkData, TFieldType::ftDateTime, 0);
    add("FieldTrueBool", TFieldKind::fkData, TFieldType::ftBoolean, 0);
  }
  if (which == TRigFields::VendorOnly) {
    // The lookup's key column, in the query but shown by no row of the panel.
    add("VendorNo", TFieldKind::fkData, TFieldType::ftFloat, 0)->SetSearcheable(false);
  }
  // Both remaining choices have added VendorNo by now, which the lookup needs as its key field.
  if (which != TRigFields::Data) {
    TQuaerixField* f =
        fields.AddField(TFieldKind::fkLookup, "Vendor", TFieldType::ftString, 40, false);
    db::TField* field = f->Field();
    field->SetLookup(true);
    field->SetLookupDataSet(vendors);
    field->SetKeyFields("VendorNo");
    field->SetLookupKeyFields("VendorNo");
    field->SetLookupResultField("VendorName");
    // Made searchable only once the lookup is fully described, unlike the data fields, which need
    // nothing more.
    f->SetSearcheable(true);
  }
}

TBenchPanel::~TBenchPanel() {
  // The form was passed as owner to the database, both queries and the panel, so they go with it
  // and must not be deleted separately.
  delete form;
}

TQuaerixField& TBenchPanel::Field(const std::string& name) const {
  TQuaerixFields& fields = *panel->QuaerixFields();
  for (int i = 0; i < fields.Count(); ++i) {
    TQuaerixField* f = fields.Items(i);
    // Entries without an underlying field are skipped. The reference returned is to the panel's
    // own object and ends with the rig.
    if (f->Field() != nullptr && f->Field()->FieldName() == name) return *f;
  }
  throw std::runtime_error("no filter field " + name);
}

benchmark::internal::Benchmark* Tuned(benchmark::internal::Benchmark* b) {
  b->UseManualTime();
  const char* env = std::getenv("QUAERIX_BENCH_ITERATIONS");
  // atoi gives 0 for text that is no number, so "abc", "0" and "-5" all leave the count to the
  // library, while "200" fixes it at 200.
  if (env != nullptr && std::atoi(env) > 0) b->Iterations(std::atoi(env));
  return b;
}

void KeepFreedMemory() {
  constexpr int kNever = 1 << 30;
  mallopt(M_TRIM_THRESHOLD, kNever);
  mallopt(M_MMAP_THRESHOLD, kNever);
}

TMemory ReadMemory() {
  TMemory m;
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    auto value = [&](const char* key) -> std::int64_t {
      // Skips the key, then strtoll passes over the blanks and stops at the unit: "VmRSS:   5120
      // kB" gives 5120.
      return std::strtoll(line.c_str() + std::char_traits<char>::length(key), nullptr, 10);
    };
    if (line.rfind("VmRSS:", 0) == 0) m.RssKb = value("VmRSS:");
    if (line.rfind("VmHWM:", 0) == 0) m.PeakKb = value("VmHWM:");
  }
  return m;
}

bool ResetPeakMemory() {
  std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
  if (f == nullptr) return false;
  const bool ok = std::fputs("5", f) >= 0;
  // The text is buffered, so a refusal by the kernel may show only when fclose flushes it. Closing
  // comes first in the test so that the file is closed even after a failed fputs.
  return std::fclose(f) == 0 && ok;
}

}  // namespace quaerix::bench
