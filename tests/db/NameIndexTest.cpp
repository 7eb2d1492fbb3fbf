// The name index of long field lists, checked against std::unordered_map over many names,
// several growths of its table and names that collide.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "db/NameIndex.h"

namespace {

TEST(NameIndex, AnEmptyOrClearedIndexFindsNothing) {
  db::TNameIndex<int> index;
  EXPECT_EQ(index.Find("PARTNO"), nullptr);
  index.Add("PARTNO", 1);
  ASSERT_NE(index.Find("PARTNO"), nullptr);
  index.Clear();
  EXPECT_EQ(index.Find("PARTNO"), nullptr);
  index.Add("PARTNO", 2);
  EXPECT_EQ(*index.Find("PARTNO"), 2);
}

// Names added in random order, many of them twice (the first entry keeps its value, as a
// list's first field of a name is the one found), looked up with names that are there and
// names that are not, short ones and ones longer than a string holds in place.
TEST(NameIndex, FindsTheFirstValueOfEveryNameAsAReferenceMapDoes) {
  for (const int names : {5, 40, 5000}) {
    std::mt19937 random(static_cast<unsigned>(names));
    std::uniform_int_distribution<int> pick(0, 2 * names);
    const auto name = [](int n) {
      return (n % 3 == 0 ? "A_COLUMN_WITH_A_LONG_NAME_" : "F") + std::to_string(n);
    };
    db::TNameIndex<int> index;
    std::unordered_map<std::string, int> reference;
    for (int i = 0; i < 3 * names; ++i) {
      const std::string key = name(pick(random));
      index.Add(key, i);
      reference.emplace(key, i);
    }
    for (int n = 0; n <= 2 * names + 1; ++n) {
      const std::string key = name(n);
      const auto it = reference.find(key);
      const int* found = index.Find(key);
      if (it == reference.end()) {
        EXPECT_EQ(found, nullptr) << key;
      } else {
        ASSERT_NE(found, nullptr) << key;
        EXPECT_EQ(*found, it->second) << key;
      }
    }
  }
}

}  // namespace
