#pragma once
// What the fuzz targets share: the demo's sample database, built once per process in a
// folder of its own, and a panel bound to it on a form as the demo sets it up, on the
// headless widget set with recording services so that no message box waits for anyone.
#include <string>
#include <vector>

#include "dao/DAODatabase.h"
#include "dao/DAOQuery.h"
#include "panel/Quaerix.h"
#include "vcl/Forms.h"
#include "vcl/headless/RecordingServices.h"

namespace quaerix::fuzz {

// The path of the sample database (parts and vendors), made on first use and removed when
// the process ends.
const std::string& SampleDatabasePath();

// A form with the database, the main query, the vendors query and a panel bound to the
// parts table with the demo's seven filter fields. Everything goes with the object.
class TFuzzPanel {
 public:
  explicit TFuzzPanel(bool open) : TFuzzPanel(SampleDatabasePath(), "parts", true, open) {}
  // Over another database file or table; DemoFields adds the demo's seven filter fields.
  TFuzzPanel(const std::string& DatabasePath, const std::string& Table, bool DemoFields, bool open);
  ~TFuzzPanel();
  TFuzzPanel(const TFuzzPanel&) = delete;
  TFuzzPanel& operator=(const TFuzzPanel&) = delete;

  vcl::RecordingServices services;
  vcl::TForm* form = nullptr;
  dao::TDAODatabase* database = nullptr;
  dao::TDAOQuery* query = nullptr;
  dao::TDAOQuery* vendors = nullptr;
  TQuaerix* panel = nullptr;
};

// Stops the fuzzer with a report when a promise of the panel is broken.
void RequirePanelInvariants(TFuzzPanel& rig, const char* when);

// Everything a database file holds (its schema, then every row of every table), read
// straight through SQLite on a connection of its own; empty when the file cannot be read.
std::vector<std::string> DatabaseContents(const std::string& Path);
// Stops the fuzzer when the file no longer holds Before: the panel only ever reads.
void RequireDatabaseUnchanged(const std::string& Path, const std::vector<std::string>& Before,
                              const char* when);

}  // namespace quaerix::fuzz
