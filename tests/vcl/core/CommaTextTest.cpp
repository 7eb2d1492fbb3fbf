/*
 * Pins the rules for splitting a comma text into items and for joining items back into one. A
 * table of texts with their expected items drives the parameterized split test. The join is
 * checked on fixed outputs, and a last test chains the two, so that whatever the join quotes, the
 * split must restore.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/Strings.h"

namespace {

using Items = std::vector<std::string>;

struct SplitCase {
  const char* what;
  // A std::string and not a char pointer, so that a row can carry a NUL: the text "a,b\0c,d" is
  // built with its length 7, or the bytes after the NUL would never reach the splitter.
  std::string text;
  Items expected;
};

class SplitCommaTextTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommaTextTest, SplitsAsDescribed) {
  EXPECT_EQ(vcl::SplitCommaText(GetParam().text), GetParam().expected) << GetParam().what;
}

// A comma closes the item before it, so "," holds one empty item and "a," just a; blanks or
// nothing after the last comma add no item.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCommaTextTest,
    ::testing::Values(
        SplitCase{"empty text", "", {}}, SplitCase{"only blanks", "  \t ", {}},
        SplitCase{"one item", "abc", {"abc"}}, SplitCase{"three items", "a,b,c", {"a", "b", "c"}},
        SplitCase{"a blank ends an item", "a b", {"a", "b"}},
        SplitCase{"a tab ends an item", "a\tb", {"a", "b"}},
        SplitCase{"blanks around the comma", "a  ,  b", {"a", "b"}},
        SplitCase{"two commas give an empty item", "a,,b", {"a", "", "b"}},
        SplitCase{"a trailing comma adds nothing", "a,", {"a"}},
        SplitCase{"a trailing comma and blanks add nothing", "a , ", {"a"}},
        SplitCase{"a lone comma is one empty item", ",", {""}},
        SplitCase{"a leading comma gives an empty item", ",a", {"", "a"}},
        SplitCase{"quoted item with comma and blank", "\"x, y\",z", {"x, y", "z"}},
        SplitCase{"doubled quotes inside", "\"say \"\"hi\"\"\"", {"say \"hi\""}},
        SplitCase{"empty quoted item", "\"\",a", {"", "a"}},
        SplitCase{"unterminated quote runs to the end", "\"open, end", {"open, end"}},
        SplitCase{"text right after a closing quote starts an item", "\"a\"b", {"a", "b"}},
        SplitCase{"leading control characters", "\r\n\t\x01 a,b", {"a", "b"}},
        SplitCase{"a NUL ends the text", std::string("a,b\0c,d", 7), {"a", "b"}},
        SplitCase{"a style text",
                  "fkData,PartNo,ftFloat,0,False",
                  {"fkData", "PartNo", "ftFloat", "0", "False"}},
        SplitCase{"bytes above 127 belong to the item", "caf\xC3\xA9,x", {"caf\xC3\xA9", "x"}}));

TEST(JoinCommaText, QuotesOnlyWhereNeeded) {
  EXPECT_EQ(vcl::JoinCommaText({"a", "b c", "", "q\"x", "d,e", "plain"}),
            "a,\"b c\",\"\",\"q\"\"x\",\"d,e\",plain");
  EXPECT_EQ(vcl::JoinCommaText({}), "");
  EXPECT_EQ(vcl::QuoteCommaItem("tab\there"), "\"tab\there\"");
  EXPECT_EQ(vcl::QuoteCommaItem("ok"), "ok");
}

TEST(JoinCommaText, SplitGivesTheItemsBack) {
  // Unquoted, "two words" would come back as two items and " lead" without its blank.
  const Items items = {"a", "two words", "", "\"quoted\"", "x,y", " lead", "caf\xC3\xA9"};
  EXPECT_EQ(vcl::SplitCommaText(vcl::JoinCommaText(items)), items);
}

}  // namespace
