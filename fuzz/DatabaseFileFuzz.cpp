// A database file of any bytes, opened and searched: the fuzzer's bytes become the file
// that the demo's panel is bound to (table parts, the lookup into vendors, the seven filter
// fields), which is opened, filled in and searched as in the demo. A file that is no
// database, has other tables, columns of other types, values that fit no column's type,
// broken pages or a journal mode SQLite cannot use fails with an error or works; the panel
// keeps its promises all along. The seeds are small sample databases (fuzz/corpus/db_file).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "EditorScript.h"
#include "FuzzRig.h"

namespace {

// The file, next to the sample database, and whatever SQLite makes beside it.
const std::string& FilePath() {
  static const std::string path =
      (std::filesystem::path(quaerix::fuzz::SampleDatabasePath()).parent_path() / "MUTATED.MDB")
          .string();
  return path;
}

void RemoveFiles() {
  std::error_code ec;
  for (const char* suffix : {"", "-journal", "-wal", "-shm"})
    std::filesystem::remove(FilePath() + suffix, ec);
}

void WriteFile(const std::uint8_t* data, std::size_t size) {
  RemoveFiles();
  std::ofstream out(FilePath(), std::ios::binary);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) {
    std::perror("writing the database file");
    std::abort();
  }
}

// What a person fills in before the first search: a part number, the start of a
// description, the first vendor, a day and a ticked check box.
const std::uint8_t kFillIn[] = {
    0, 0, 0, 1,    '4',                   // PartNo: type "4"
    1, 0, 0, 1,    'b',                   // Description: type "b"
    3, 0, 0, 0,                           // Vendor: the first item
    4, 0, 1, 0xD1, 0x07, 2, 14, 0x80, 1,  // FieldDate: 2001-03-15 (+ a time), ticked
    5, 0, 0,                              // FieldTrueBool: one click
    0, 7,                                 // search
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  quaerix::fuzz::SampleDatabasePath();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WriteFile(data, size);
  {
    quaerix::fuzz::TFuzzPanel rig(FilePath(), "parts", true, true);
    quaerix::fuzz::RequirePanelInvariants(rig, "after opening");
    if (rig.panel->Active()) {
      quaerix::fuzz::TFuzzBytes fillIn(kFillIn, sizeof kFillIn);
      quaerix::fuzz::PlayEditorScript(rig, fillIn);
      // Then what the last bytes of the file say, backwards.
      const std::size_t n = std::min<std::size_t>(size, 32);
      std::string script(data + size - n, data + size);
      script.assign(script.rbegin(), script.rend());
      quaerix::fuzz::TFuzzBytes tail(reinterpret_cast<const std::uint8_t*>(script.data()),
                                     script.size());
      quaerix::fuzz::PlayEditorScript(rig, tail, 8);
    }
  }
  RemoveFiles();
  return 0;
}
