// The list a lookup list keeps its pairs in: appended across chunk boundaries, read back in
// order, and left as it was by an element whose making fails.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "filter/ChunkedList.h"

namespace quaerix {
namespace {

struct TRefusing {
  explicit TRefusing(const std::string& text) : Text(text) {
    if (text == "refused") throw std::runtime_error("refused");
  }
  std::string Text;
};

TEST(ChunkedList, KeepsItsElementsInOrderAcrossChunks) {
  TChunkedList<std::string, 3> list;
  for (int i = 0; i < 10; ++i) list.emplace_back(std::string(20, static_cast<char>('a' + i)));
  ASSERT_EQ(list.size(), 10u);
  for (std::size_t i = 0; i < list.size(); ++i)
    EXPECT_EQ(list[i], std::string(20, static_cast<char>('a' + i))) << i;
  list.pop_back();
  list.pop_back();
  list.pop_back();  // the last chunk is empty now, and filled again
  list.emplace_back("next");
  ASSERT_EQ(list.size(), 8u);
  EXPECT_EQ(list[6], std::string(20, 'g'));
  EXPECT_EQ(list[7], "next");
  list.clear();
  EXPECT_TRUE(list.empty());
  list.emplace_back("again");
  EXPECT_EQ(list[0], "again");
}

TEST(ChunkedList, AnElementThatCannotBeMadeLeavesTheListAsItWas) {
  TChunkedList<TRefusing, 2> list;
  list.emplace_back("one");
  list.emplace_back("two");
  EXPECT_THROW(list.emplace_back("refused"), std::runtime_error);  // at a new chunk
  ASSERT_EQ(list.size(), 2u);
  list.emplace_back("three");
  EXPECT_THROW(list.emplace_back("refused"), std::runtime_error);  // inside a chunk
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1].Text, "two");
  EXPECT_EQ(list[2].Text, "three");
}

}  // namespace
}  // namespace quaerix
