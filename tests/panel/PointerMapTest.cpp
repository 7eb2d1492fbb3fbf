// The panel's map from row controls to their filter fields, checked against
// std::unordered_map over long runs of additions, changes and removals.
#include <gtest/gtest.h>

#include <random>
#include <unordered_map>
#include <vector>

#include "panel/PointerMap.h"

namespace {

struct TItem {
  char bytes[40];  // addresses 40 bytes apart, as objects of one size from the allocator
};

using TMap = quaerix::TPointerMap<const TItem*, const TItem*>;

TEST(PointerMap, AnEmptyMapFindsNothingAndErasesNothing) {
  TItem a{};
  TMap map;
  EXPECT_EQ(map.Find(&a), nullptr);
  map.Erase(&a);
  EXPECT_EQ(map.Size(), 0u);
}

TEST(PointerMap, SettingAKeyAgainChangesItsValue) {
  std::vector<TItem> items(3);
  TMap map;
  map.Set(&items[0], &items[1]);
  map.Set(&items[0], &items[2]);
  EXPECT_EQ(map.Size(), 1u);
  EXPECT_EQ(map.Find(&items[0]), &items[2]);
  EXPECT_EQ(map.Find(&items[1]), nullptr);
}

// Removals in the middle of runs of neighbouring entries must leave every other entry
// findable: random changes over a small set of keys (so that runs form and break), with
// every key looked up against the reference after each step.
TEST(PointerMap, FollowsAReferenceMapThroughRandomChanges) {
  for (const std::size_t keys : {7u, 100u, 3000u}) {
    std::vector<TItem> items(keys);
    TMap map;
    std::unordered_map<const TItem*, const TItem*> reference;
    std::mt19937 random(static_cast<unsigned>(keys));
    std::uniform_int_distribution<std::size_t> pick(0, keys - 1);
    const int steps = keys > 1000 ? 20000 : 4000;
    for (int step = 0; step < steps; ++step) {
      const TItem* key = &items[pick(random)];
      if (random() % 3 == 0) {
        map.Erase(key);
        reference.erase(key);
      } else {
        const TItem* value = &items[pick(random)];
        map.Set(key, value);
        reference[key] = value;
      }
      ASSERT_EQ(map.Size(), reference.size()) << "step " << step;
      if (keys > 1000 && step % 500 != 0) continue;  // the large table: checked now and then
      for (const TItem& item : items) {
        const auto it = reference.find(&item);
        ASSERT_EQ(map.Find(&item), it == reference.end() ? nullptr : it->second)
            << keys << " keys, step " << step;
      }
    }
  }
}

}  // namespace
