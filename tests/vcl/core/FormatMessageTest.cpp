/*
 * Checks how message patterns are filled with arguments, and the small text helpers for comparing,
 * changing case, trimming and replacing. The formatting tests go from ordinary use to arguments
 * and patterns that hold stray percent signs.
 */
#include <gtest/gtest.h>

#include "vcl/SysUtils.h"

namespace {

TEST(FormatMessage, FillsPlaceholdersInOrderWithPlainText) {
  EXPECT_EQ(vcl::FormatMessage("Cannot assign a %s to a %s", {"TFoo", "TBar"}),
            "Cannot assign a TFoo to a TBar");
  EXPECT_EQ(vcl::FormatMessage("List index out of bounds (%d)", std::int64_t{-3}),
            "List index out of bounds (-3)");
}

TEST(FormatMessage, NeverReadsAnArgumentAsAPattern) {
  EXPECT_EQ(vcl::FormatMessage("Cannot open file %s", {"a%sb%d%%"}), "Cannot open file a%sb%d%%");
  // Inserted text isn't scanned again: the first argument "%s" stays as it is, and x goes to the
  // pattern's own second placeholder.
  EXPECT_EQ(vcl::FormatMessage("%s and %s", {"%s", "x"}), "%s and x");
}

TEST(FormatMessage, PercentSignsAndMissingArguments) {
  EXPECT_EQ(vcl::FormatMessage("100%% of %d", {"5"}), "100% of 5");
  // A placeholder without an argument becomes empty text, while a lone percent sign or an unknown
  // letter after it is kept.
  EXPECT_EQ(vcl::FormatMessage("%s-%s", {"only"}), "only-");
  EXPECT_EQ(vcl::FormatMessage("50%", {}), "50%");
  EXPECT_EQ(vcl::FormatMessage("%x stays", {"unused"}), "%x stays");
}

TEST(TextHelpers, CompareNamesWithoutRegardToCase) {
  EXPECT_TRUE(vcl::SameText("TableName", "TABLENAME"));
  EXPECT_FALSE(vcl::SameText("Table", "Tables"));
  EXPECT_FALSE(vcl::SameText("caf\xC3\xA9", "CAF\xC3\x89"));  // only ASCII letters fold
  // Comparing raw bytes would put "ABD" first, as 'A' is below 'a'; folded, c before d decides.
  EXPECT_EQ(vcl::CompareText("abc", "ABD"), -1);
  EXPECT_EQ(vcl::CompareText("ABC", "abc"), 0);
  EXPECT_EQ(vcl::CompareText("ab", "abc"), -1);
  EXPECT_EQ(vcl::CompareText("b", "A"), 1);
  EXPECT_EQ(vcl::UpperCase("mIxEd 1"), "MIXED 1");
  EXPECT_EQ(vcl::LowerCase("mIxEd 1"), "mixed 1");
  EXPECT_EQ(vcl::Trim("\t  x y \r\n"), "x y");
  EXPECT_EQ(vcl::ReplaceChar("a;b;c", ';', ','), "a,b,c");
}

}  // namespace
