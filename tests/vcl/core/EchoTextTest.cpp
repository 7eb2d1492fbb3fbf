// Outside text repeated in a message: cut to a readable length, every byte shown so that
// nothing cuts, breaks or reorders the message.
#include <gtest/gtest.h>

#include <string>

#include "vcl/EchoText.h"

namespace vcl {
namespace {

struct EchoCase {
  const char* name;
  std::string text;
  std::string shown;
};

const EchoCase kCases[] = {
    {"Plain", "abc", "abc"},
    {"Empty", "", ""},
    {"Accents", "perché è così", "perché è così"},
    {"FourByteCharacter", "\xF0\x9F\x98\x80!", "\xF0\x9F\x98\x80!"},
    {"Nul", std::string("ab\0cd", 5), "ab\\0cd"},
    {"LineBreaks", "a\r\nb\tc", "a\\r\\nb\\tc"},
    {"OtherControls", "a\x1b[2Jb\x7f", "a\\x1B[2Jb\\x7F"},
    {"LoneContinuationByte", "a\x80z", "a\\x80z"},
    {"TruncatedSequence", "ab\xC3", "ab\\xC3"},
    {"Overlong", "\xC0\xAF", "\\xC0\\xAF"},
    {"Surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
    {"PastTheLastCodePoint", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
    {"InvalidLeadByte", "\xFF\xFE", "\\xFF\\xFE"},
    {"C1Control", "a\xC2\x85z", "a\\u0085z"},
    {"RightToLeftOverride",
     "abc\xE2\x80\xAE"
     "fdp.exe",
     "abc\\u202Efdp.exe"},
    {"Isolate", "\xE2\x81\xA7x", "\\u2067x"},
};

class EchoTextTest : public ::testing::TestWithParam<EchoCase> {};

TEST_P(EchoTextTest, ShowsTheTextSafely) {
  EXPECT_EQ(EchoText(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Texts, EchoTextTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EchoTextCut, ALongTextIsCutToTheReadableLengthInCharacters) {
  const std::string forty(EchoMaxChars, 'x');
  EXPECT_EQ(EchoText(forty), forty);
  EXPECT_EQ(EchoText(forty + "y"), forty + "…");
  // Characters, not bytes: a cut never splits one.
  std::string accents;
  for (int i = 0; i < 50; ++i) accents += "è";
  std::string kept;
  for (int i = 0; i < EchoMaxChars; ++i) kept += "è";
  EXPECT_EQ(EchoText(accents), kept + "…");
  // A byte written out counts as one character.
  EXPECT_EQ(EchoText(std::string(10, '\0'), 4), "\\0\\0\\0\\0…");
  EXPECT_EQ(EchoText("abcdef", 3), "abc…");
  EXPECT_EQ(EchoText("abc", 0), "…");
}

// A message made with it stays one whole text: no NUL ends it early, no line break splits it.
TEST(EchoTextCut, TheEchoHoldsNoNulAndNoLineBreak) {
  std::string hostile;
  for (int b = 0; b < 256; ++b) hostile += static_cast<char>(b);
  const std::string shown = EchoText(hostile, 1000);
  EXPECT_EQ(shown.find('\0'), std::string::npos);
  EXPECT_EQ(shown.find('\n'), std::string::npos);
  EXPECT_EQ(shown.find('\r'), std::string::npos);
  EXPECT_EQ(EchoText(shown, 10000), shown);  // what it gives is valid and plain already
}

}  // namespace
}  // namespace vcl
