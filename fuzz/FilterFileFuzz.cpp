// The filter file reader fed arbitrary bytes: a panel bound to the sample database, open or
// closed, loads them with LoadFromStream. Whatever the bytes, the panel keeps its promises
// (controls as the fields' state says, lookup items in step, no dangling reference); values
// typed into the editors the file made and searched fail cleanly or work, and leave the
// database as it was; and what the panel then saves reads back, and from the second time
// on to the very same text. The file's last bytes, read backwards, are also the script of
// what a person types (a file ends wherever the fuzzer likes: the reader stops at its
// closing tag). fuzz/dict/filter_file.dict holds the file's names.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "EditorScript.h"
#include "FuzzRig.h"
#include "vcl/Streams.h"
#include "vcl/SysUtils.h"

namespace {

using quaerix::fuzz::RequirePanelInvariants;
using quaerix::fuzz::TFuzzPanel;

void Load(TFuzzPanel& rig, const void* data, std::size_t size) {
  vcl::TMemoryStream in;
  in.WriteBuffer(data, static_cast<std::int64_t>(size));
  in.Seek(0, vcl::TSeekOrigin::soBeginning);
  rig.panel->LoadFromStream(in);
}

std::string Save(TFuzzPanel& rig) {
  vcl::TMemoryStream out;
  rig.panel->SaveToStream(out);
  return out.Bytes();
}

const std::vector<std::string>& ContentsBefore() {
  static const std::vector<std::string> contents =
      quaerix::fuzz::DatabaseContents(quaerix::fuzz::SampleDatabasePath());
  return contents;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ContentsBefore();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Half of the inputs meet an open panel, as the demo's load button does, half a closed one.
  TFuzzPanel rig(size % 2 == 0);
  const std::string lookupSql = rig.vendors->SQL().Text();
  try {
    Load(rig, data, size);
  } catch (const vcl::Exception&) {
    // A file the panel cannot read is reported to the caller; that is all it may do.
  }
  RequirePanelInvariants(rig, "after loading");

  // An SQLWhere or SQLOrder from the file that the database refuses is an error like any.
  if (rig.panel->Active()) quaerix::fuzz::SearchOnce(rig, "after searching");
  const std::size_t scriptSize = std::min<std::size_t>(size, 48);
  const std::string script(std::make_reverse_iterator(data + size),
                           std::make_reverse_iterator(data + size - scriptSize));
  quaerix::fuzz::TFuzzBytes bytes(reinterpret_cast<const std::uint8_t*>(script.data()),
                                  script.size());
  quaerix::fuzz::PlayEditorScript(rig, bytes, 16);
  quaerix::fuzz::RequireDatabaseUnchanged(quaerix::fuzz::SampleDatabasePath(), ContentsBefore(),
                                          "after searching with the loaded filter fields");

  // A file may take the query away (<Query>nil</Query>); without one no filter field can be
  // made, so there is nothing to read back.
  if (!rig.panel->Query()) return 0;
  // A file may also name another query of the form (<Query>DAOQuery2</Query>, the lookup
  // dataset): binding to it replaced that query's statement, and the lookup field cannot
  // load any more, whatever is read back.
  if (rig.vendors->SQL().Text() != lookupSql) return 0;
  // A value that would not read back the same (an SQLWhere holding its own closing tag, a
  // field name holding "</Style>") is not saved at all: the save says so.
  std::string saved;
  try {
    saved = Save(rig);
  } catch (const vcl::EWriteError&) {
    return 0;
  }
  // The first reading back puts every filter field on the panel's query (the file may have
  // named another query after its fields); from then on saving and loading change nothing.
  for (int round = 0; round < 2; ++round) {
    try {
      Load(rig, saved.data(), saved.size());
    } catch (const vcl::Exception& e) {
      std::fprintf(stderr, "The panel cannot read what it saved: %s\n%s\n", e.what(),
                   saved.c_str());
      std::abort();
    }
    RequirePanelInvariants(rig, "after reading back what it saved");
    const std::string again = Save(rig);
    if (round == 1 && again != saved) {
      std::fprintf(stderr, "Saving, loading and saving again changed the file:\n%s\n----\n%s\n",
                   saved.c_str(), again.c_str());
      std::abort();
    }
    saved = again;
  }
  return 0;
}
