// The filter-file fuzzer's dictionary names everything a filter file can name: every
// published property of the panel and of a filter field as an opening and a closing tag,
// every value name of their enumerations, and the names of the Style text's kinds and data
// types. A property added to the panel, or a value to an enumeration, shows up here until
// the dictionary has it too.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "db/FieldTypes.h"
#include "filter/QuaerixField.h"
#include "panel/Quaerix.h"
#include "persistence/PropText.h"

namespace quaerix {
namespace {

// The quoted entries of a libFuzzer dictionary, as written (escapes left as they stand).
std::set<std::string> DictionaryEntries(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << "cannot read " << path;
  std::set<std::string> entries;
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t open = line.find('"');
    const std::size_t close = line.rfind('"');
    if (line.empty() || line[0] == '#' || open == std::string::npos || close <= open) continue;
    entries.insert(line.substr(open + 1, close - open - 1));
  }
  return entries;
}

std::vector<std::string> ExpectedEntries() {
  std::vector<std::string> expected;
  for (const vcl::TClassInfo* c : {&TQuaerix::StaticClass(), &TQuaerixField::StaticClass()}) {
    for (const vcl::TPropInfo* p : GetPublishedProps(*c)) {
      expected.push_back("<" + p->Name + ">");
      expected.push_back("</" + p->Name + ">");
      for (const std::string& value : p->EnumNames) expected.push_back(value);
    }
  }
  for (const std::string& name : db::FieldTypeNames()) expected.push_back(name);
  for (const std::string& name : db::FieldKindNames()) expected.push_back(name);
  for (const char* tag : {"<Style>", "</Style>", "<TQuaerixField>", "</TQuaerixField>",
                          "<QuaerixFields>", "</QuaerixFields>"})
    expected.emplace_back(tag);
  return expected;
}

TEST(FuzzDictionaryTest, NamesEveryElementPropertyAndEnumerationValue) {
  const std::set<std::string> entries =
      DictionaryEntries(QUAERIX_SOURCE_DIR "/fuzz/dict/filter_file.dict");
  std::string missing;
  for (const std::string& e : ExpectedEntries())
    if (!entries.count(e)) missing += "\"" + e + "\"\n";
  EXPECT_EQ(missing, "") << "add these lines to fuzz/dict/filter_file.dict";
}

}  // namespace
}  // namespace quaerix
