// The filter file's forward scanner, on texts that show each of its rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "persistence/FilterScanner.h"

namespace quaerix {
namespace {

// Exercises a scanner that walks tagged text forwards through one shared position. NextTagName
// brings the position to the next opening tag's name and NextTagValue then reads the text behind
// that tag, so the two calls have to alternate. ScanAll does this until the position is AtEnd and
// collects the pairs that most tests compare, while the others make single calls to look at the
// position itself.
struct ScanStep {
  std::string name;
  std::string value;
};

// Every (name, value) pair the scanner gives, in order, until the text ends; the elements
// named in valueNames carry values, the others hold elements.
std::vector<ScanStep> ScanAll(const std::string& text,
                              const std::vector<std::string>& valueNames = {}) {
  std::vector<ScanStep> steps;
  std::size_t pos = 0;
  while (pos != AtEnd) {
    std::string name = NextTagName(text, pos);
    // The caller has to know which elements carry values, since the text doesn't tell. With a name
    // NextTagValue looks for that element's closing tag; with the empty name it stops at the first
    // "<", which lets the scan enter a container.
    const bool carriesValue =
        std::find(valueNames.begin(), valueNames.end(), name) != valueNames.end();
    std::string value = NextTagValue(text, pos, carriesValue ? name : std::string());
    // Both conditions are needed. A last element may be read with the position already at the end
    // and still count, and an empty name alone may come from "<>" in the middle of the text.
    if (pos == AtEnd && name.empty()) break;
    steps.push_back({name, value});
  }
  return steps;
}

TEST(FilterScanner, MakeTagOpensAndCloses) {
  EXPECT_EQ(MakeTag("TableName"), "<TableName>");
  EXPECT_EQ(MakeTag("TableName", true), "</TableName>");
}

TEST(FilterScanner, ClosingTagsAreSkippedWhole) {
  // The second </B> and the </X> close nothing that is open. They give no step of their own, so C
  // follows B directly.
  const auto steps = ScanAll("<A>1</A>\r\n<B>two words</B></B></X><C></C>");
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].name, "A");
  EXPECT_EQ(steps[0].value, "1");
  EXPECT_EQ(steps[1].name, "B");
  EXPECT_EQ(steps[1].value, "two words");
  EXPECT_EQ(steps[2].name, "C");
  EXPECT_EQ(steps[2].value, "");
}

TEST(FilterScanner, NameStaysOnItsFirstCharacter) {
  const std::string text = "  <Style>x</Style>";
  std::size_t pos = 0;
  EXPECT_EQ(NextTagName(text, pos), "Style");
  // Two blanks and the "<" take indexes 0 to 2, so the "S" is at 3. NextTagValue starts from
  // there, and with the ">" at 8 it leaves the position at 9.
  EXPECT_EQ(pos, 3u);
  EXPECT_EQ(NextTagValue(text, pos, "Style"), "x");
  EXPECT_EQ(pos, 9u);  // just past the ">"
}

TEST(FilterScanner, EndsAtAnUnfinishedTag) {
  struct Case {
    const char* text;
    const char* name;
  };
  // A lone "<" and a "<B" without its ">" end the scan just as the plain end of the text does, and
  // B is not reported.
  for (const Case& c : {Case{"<A>1</A><", "A"}, Case{"<A>1</A><B", "A"}, Case{"<A>1</A>", "A"}}) {
    const auto steps = ScanAll(c.text);
    ASSERT_EQ(steps.size(), 1u) << c.text;
    EXPECT_EQ(steps[0].name, c.name) << c.text;
  }
  std::size_t pos = 0;
  EXPECT_EQ(NextTagName("no tags at all", pos), "");
  EXPECT_EQ(pos, AtEnd);
}

TEST(FilterScanner, EmptyTagGivesNoName) {
  std::size_t pos = 0;
  EXPECT_EQ(NextTagName("<>x<A>", pos), "");
  // An empty name is not the sign of the end; a caller has to test the position.
  EXPECT_NE(pos, AtEnd);
}

TEST(FilterScanner, ValueWithLessThanRunsToItsOwnClosingTag) {
  const std::vector<std::string> values = {"SQLWhere", "SQLOrder"};
  struct Case {
    std::string where;  // as written between the SQLWhere tags
    std::string read;
  };
  // A "<", a "<>" or another element's closing tag belongs to the value. The last case shows that
  // the closing tag matches in any case: the value ends at </sqlwhere>, and the </SQLWhere> left
  // over is skipped like any closing tag.
  for (const Case& c : {Case{"Qty < 5 AND Price<10", "Qty < 5 AND Price<10"}, Case{"<", "<"},
                        Case{"a <> b", "a <> b"}, Case{"a </ b", "a </ b"}, Case{"x<y>z", "x<y>z"},
                        Case{"a</b>c", "a</b>c"}, Case{"a<b</sqlwhere>", "a<b"}}) {
    SCOPED_TRACE(c.where);
    const auto steps =
        ScanAll("<SQLWhere>" + c.where + "</SQLWhere>\r\n<SQLOrder>PartNo</SQLOrder>", values);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].name, "SQLWhere");
    EXPECT_EQ(steps[0].value, c.read);
    EXPECT_EQ(steps[1].name, "SQLOrder");
    EXPECT_EQ(steps[1].value, "PartNo");
  }
  // Without the element's name the value ends at the first "<", as it always did.
  std::size_t pos = 0;
  const std::string text = "<SQLWhere>Qty < 5</SQLWhere>";
  NextTagName(text, pos);
  EXPECT_EQ(NextTagValue(text, pos), "Qty ");
}

TEST(FilterScanner, AnUnclosedValueEndsAtTheNextTag) {
  const std::vector<std::string> values = {"Tag", "SQLWhere", "SQLOrder"};
  struct Case {
    std::string text;
    std::vector<std::string> pairs;  // name, value, name, value...
  };
  // A later closing tag does not count when the same element opens again before it. In the third
  // text the only </SQLWhere> belongs to the second SQLWhere, so the first value is "x" and
  // SQLOrder is still found. With no closing tag at all, "a<b" gives "a".
  const std::vector<Case> cases = {
      {"<Tag>1\r\n<Tag>2</Tag>", {"Tag", "1\r\n", "Tag", "2"}},
      {"<SQLWhere>x\r\n<SQLOrder>y</SQLOrder>", {"SQLWhere", "x\r\n", "SQLOrder", "y"}},
      {"<SQLWhere>x<SQLOrder>y</SQLOrder><SQLWhere>z</SQLWhere>",
       {"SQLWhere", "x", "SQLOrder", "y", "SQLWhere", "z"}},
      {"<SQLWhere>a<b", {"SQLWhere", "a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> pairs;
    for (const ScanStep& step : ScanAll(c.text, values)) {
      pairs.push_back(step.name);
      pairs.push_back(step.value);
    }
    EXPECT_EQ(pairs, c.pairs);
  }
}

TEST(FilterScanner, ContainersAreScannedInto) {
  const auto steps = ScanAll(
      "<QuaerixFields>\r\n  <TQuaerixField>\r\n    <Tag>3</Tag>\r\n  "
      "</TQuaerixField>\r\n</QuaerixFields>\r\n",
      {"Tag"});
  // Three opening tags give three steps; the closing ones add none.
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].name, "QuaerixFields");
  EXPECT_EQ(steps[1].name, "TQuaerixField");
  EXPECT_EQ(steps[2].name, "Tag");
  EXPECT_EQ(steps[2].value, "3");
}

TEST(FilterScanner, ValueWithGreaterThanAndLineBreaks) {
  const auto steps = ScanAll("<SQLWhere>a > 1\r\nAND b > 2</SQLWhere>", {"SQLWhere"});
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].value, "a > 1\r\nAND b > 2");
}

TEST(FilterScanner, SkipPastTagUsesExactCase) {
  const std::string text = "<x></quaerixfields></QuaerixFields><After>";
  std::size_t pos = 0;
  // The tag is given with its slash but without brackets. The position stops on the ">", from
  // where NextTagName can go on.
  SkipPastTag(text, pos, "/QuaerixFields");
  ASSERT_NE(pos, AtEnd);
  EXPECT_EQ(text[pos], '>');
  EXPECT_EQ(NextTagName(text, pos), "After");
  pos = 0;
  SkipPastTag(text, pos, "/Missing");
  EXPECT_EQ(pos, AtEnd);
}

}  // namespace
}  // namespace quaerix
