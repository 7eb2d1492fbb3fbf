/*
 * Checks the conversions between text and numbers in both directions: 32-bit and 64-bit integers,
 * and doubles written with up to fifteen significant digits. Accepted inputs sit in tables of text
 * and value, while rejected ones must raise EConvertError. The floating point conversions take the
 * decimal separator from FormatSettings(), and the tests that change it do not put it back
 * themselves, so each test relies on the fixture's base for its starting separator.
 */
#include <gtest/gtest.h>

#include <string>

#include "FormatSettingsGuard.h"
#include "vcl/SysUtils.h"

namespace {

class Numbers : public FormatSettingsTest {};

TEST_F(Numbers, StrToIntReadsDecimalAndHexadecimal) {
  struct Case {
    const char* text;
    std::int32_t value;
  };
  // Hexadecimal fills the 32-bit pattern, so $FFFFFFFF reads as -1, while a decimal text must fit
  // the signed range. The lowest value is written as -2147483647 - 1 because 2147483648 alone does
  // not fit an int.
  const Case cases[] = {{"0", 0},
                        {"42", 42},
                        {"-17", -17},
                        {"+5", 5},
                        {"  12 ", 12},
                        {"$FF", 255},
                        {"0x10", 16},
                        {"2147483647", 2147483647},
                        {"-2147483648", -2147483647 - 1},
                        {"$FFFFFFFF", -1}};
  for (const Case& c : cases) EXPECT_EQ(vcl::StrToInt(c.text), c.value) << c.text;
}

TEST_F(Numbers, StrToIntRejectsWithTheClassicMessage) {
  for (const char* bad : {"", "abc", "12a", "2147483648", "1.5", "- 1", "$", "$1G", "1 2"}) {
    try {
      vcl::StrToInt(bad);
      // Unlike FAIL, this does not leave the test, so the remaining texts are still tried.
      ADD_FAILURE() << "accepted " << bad;
    } catch (const vcl::EConvertError& e) {
      EXPECT_EQ(e.Message(), std::string("'") + bad + "' is not a valid integer value");
    }
  }
}

TEST_F(Numbers, StrToInt64CoversTheFullRange) {
  EXPECT_EQ(vcl::StrToInt64("9223372036854775807"), INT64_MAX);
  EXPECT_EQ(vcl::StrToInt64("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(vcl::StrToInt64("4294967296"), std::int64_t{4294967296});
  EXPECT_THROW(vcl::StrToInt64("9223372036854775808"), vcl::EConvertError);
  std::int64_t v = 7;
  EXPECT_FALSE(vcl::TryStrToInt64("x", v));
  // A failed try leaves the caller's variable as it was.
  EXPECT_EQ(v, 7);
}

TEST_F(Numbers, FloatToStrUsesGeneralFormatWith15Digits) {
  struct Case {
    double value;
    const char* text;
  };
  // Fifteen significant digits decide the notation: 999999999999999 stays plain, 1e15 needs a
  // sixteenth and turns to an exponent, and 1e15 + 2 loses its 2. The same rounding hides the
  // binary error of 0.1 + 0.2.
  const Case cases[] = {{1.5, "1.5"},
                        {100, "100"},
                        {0.1, "0.1"},
                        {1e20, "1E20"},
                        {-2.25, "-2.25"},
                        {0, "0"},
                        {1.0 / 3.0, "0.333333333333333"},
                        {123456789012345.0, "123456789012345"},
                        {1e15, "1E15"},
                        {0.0001, "0.0001"},
                        {0.00001, "1E-5"},
                        {1.5e-7, "1.5E-7"},
                        {2.5e300, "2.5E300"},
                        {0.1 + 0.2, "0.3"},
                        // Whole numbers, up to the fifteen digits and past them.
                        {1000, "1000"},
                        {-42, "-42"},
                        {999999999999999.0, "999999999999999"},
                        {-999999999999999.0, "-999999999999999"},
                        {1e15 + 2, "1E15"},
                        {-1e15, "-1E15"},
                        {12345678901234.5, "12345678901234.5"}};
  for (const Case& c : cases) EXPECT_EQ(vcl::FloatToStr(c.value), c.text) << c.text;
}

TEST_F(Numbers, TheDecimalSeparatorComesFromTheFormatSettings) {
  vcl::FormatSettings().DecimalSeparator = ',';
  EXPECT_EQ(vcl::FloatToStr(1.5), "1,5");
  EXPECT_EQ(vcl::FloatToStr(1.25e-9), "1,25E-9");
  EXPECT_DOUBLE_EQ(vcl::StrToFloat("1,5"), 1.5);
  try {
    vcl::StrToFloat("1.5");
    FAIL() << "accepted a foreign separator";
  } catch (const vcl::EConvertError& e) {
    EXPECT_EQ(e.Message(), "'1.5' is not a valid floating point value");
  }
}

TEST_F(Numbers, StrToFloatReadsSignsExponentsAndBlanks) {
  EXPECT_DOUBLE_EQ(vcl::StrToFloat("-2.5"), -2.5);
  EXPECT_DOUBLE_EQ(vcl::StrToFloat("+3"), 3);
  EXPECT_DOUBLE_EQ(vcl::StrToFloat(" 1E3 "), 1000);
  EXPECT_DOUBLE_EQ(vcl::StrToFloat("2.5e-2"), 0.025);
  EXPECT_DOUBLE_EQ(vcl::StrToFloat(".5"), 0.5);
  // "1,5" fails here because the separator is a point, and "1e999" because it overflows a double.
  for (const char* bad : {"", "e5", "1e", "1.2.3", "abc", "1,5", "1e999"}) {
    EXPECT_THROW(vcl::StrToFloat(bad), vcl::EConvertError) << bad;
  }
}

TEST_F(Numbers, FloatTextRoundTripsInBothNotations) {
  const double values[] = {1.5, -0.001, 123.456, 1e-10, 6.02214076e23, 3.14159265358979, 42};
  for (char sep : {'.', ','}) {
    vcl::FormatSettings().DecimalSeparator = sep;
    // Exact equality holds because these values have at most fifteen significant digits; 1.0 / 3.0
    // would come back as 0.333333333333333, a different double.
    for (double v : values) EXPECT_EQ(vcl::StrToFloat(vcl::FloatToStr(v)), v) << v << sep;
  }
}

}  // namespace
