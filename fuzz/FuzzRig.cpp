#include "FuzzRig.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "SampleDatabase.h"
#include "db/Field.h"
#include "demo/DemoFields.h"
#include "filter/QuaerixFields.h"
#include "reliability/PanelInvariants.h"

namespace quaerix::fuzz {

namespace {

std::string MakeFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/quaerix-fuzz-XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) {
    std::perror("mkdtemp");
    std::abort();
  }
  return buf.data();
}

std::string& Folder() {
  static std::string folder;
  return folder;
}

void RemoveFolder() {
  std::error_code ec;
  if (!Folder().empty()) std::filesystem::remove_all(Folder(), ec);
}

}  // namespace

const std::string& SampleDatabasePath() {
  static const std::string path = [] {
    Folder() = MakeFolder();
    std::atexit(RemoveFolder);
    const std::string p = Folder() + "/PROVA.MDB";
    sampledb::TOptions options;
    options.Parts = 40;
    options.Vendors = 6;
    sampledb::Build(p, options);
    return p;
  }();
  return path;
}

TFuzzPanel::TFuzzPanel(bool open) {
  form = new vcl::TForm(nullptr);
  form->SetName("Form1");
  form->SetBounds(0, 0, 600, 400);
  database = new dao::TDAODatabase(form);
  database->SetName("DAODatabase1");
  database->SetDatabaseName(SampleDatabasePath());
  query = new dao::TDAOQuery(form);
  query->SetName("DAOQuery1");
  query->SetDatabase(database);
  vendors = new dao::TDAOQuery(form);
  vendors->SetName("DAOQuery2");
  vendors->SetDatabase(database);
  vendors->SQL().SetText("SELECT * FROM vendors");
  panel = new TQuaerix(form);
  panel->SetName("Quaerix1");
  panel->SetParent(form);
  panel->SetBounds(0, 0, 400, 200);
  form->Show();
  panel->SetQuery(query);
  panel->SetTableName("parts");
  demo::AddDemoFilterFields(*panel, vendors);
  if (open) panel->Open();
}

TFuzzPanel::~TFuzzPanel() {
  delete form;
}

void RequirePanelInvariants(TFuzzPanel& rig, const char* when) {
  reliability::TInvariantContext context;
  reliability::AddLiveFields(*rig.query, context);
  reliability::AddLiveFields(*rig.vendors, context);
  // No check of the prepared statement: a filter file brings its own SQLWhere, SQLOrder and
  // field names, which go into the statement as SQL by design.
  context.CheckStatement = false;
  const std::vector<std::string> problems = reliability::CheckPanel(*rig.panel, context);
  if (problems.empty()) return;
  std::fprintf(stderr, "Panel invariants broken %s:\n", when);
  for (const std::string& p : problems) std::fprintf(stderr, "  %s\n", p.c_str());
  std::abort();
}

}  // namespace quaerix::fuzz
