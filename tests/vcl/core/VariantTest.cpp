/*
 * Checks the Variant value type: which type a value takes, its text form, comparison, and
 * conversion to other types. There are two ways to compare: the == operator goes by value and
 * never finds Null equal, while Identical also demands the same type and accepts two Nulls. Failed
 * conversions come in two classes, one for text that cannot be parsed and one for types that do
 * not convert. Texts of numbers and dates depend on the global format settings, so the tests share
 * a fixture from FormatSettingsGuard.h.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "FormatSettingsGuard.h"
#include "vcl/Variant.h"

namespace {

using vcl::Variant;

class VariantTest : public FormatSettingsTest {};

TEST_F(VariantTest, TypesAndTheirNames) {
  struct Case {
    Variant v;
    vcl::TVarType type;
    const char* name;
  };
  // The name reported for an integer is Int64, even when it was built from an int. FromDateTime is
  // needed for the Date type, since a plain double gives Double.
  const Case cases[] = {{Variant(), vcl::TVarType::varEmpty, "Empty"},
                        {Variant::Null(), vcl::TVarType::varNull, "Null"},
                        {Variant(true), vcl::TVarType::varBoolean, "Boolean"},
                        {Variant(7), vcl::TVarType::varInteger, "Int64"},
                        {Variant(1.5), vcl::TVarType::varDouble, "Double"},
                        {Variant::FromDateTime(2), vcl::TVarType::varDate, "Date"},
                        {Variant("x"), vcl::TVarType::varString, "String"},
                        {Variant::Array({1, 2}), vcl::TVarType::varArray, "Array"}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.v.VarType(), c.type) << c.name;
    EXPECT_STREQ(c.v.TypeName(), c.name);
  }
  EXPECT_TRUE(Variant::Null().IsNullOrEmpty());
  EXPECT_TRUE(Variant().IsNullOrEmpty());
  EXPECT_TRUE(Variant(3).IsNumeric());
  // Dates and booleans do not count as numeric, although both can be compared with numbers by
  // value.
  EXPECT_FALSE(Variant::FromDateTime(3).IsNumeric());
  EXPECT_FALSE(Variant(true).IsNumeric());
  EXPECT_EQ(Variant::Array({1, "a"}).Items().size(), 2u);
  // Asking a scalar for its items gives an empty list and no error.
  EXPECT_TRUE(Variant(1).Items().empty());
}

TEST_F(VariantTest, TextForms) {
  const vcl::TDateTime day = vcl::EncodeDate(2024, 3, 5);
  struct Case {
    Variant v;
    const char* text;
  };
  // True reads as -1, the same number it converts to. A date at midnight shows only the date, with
  // the day before the month, and a time is added only when there is one. Null and Empty both give
  // empty text, so the text alone cannot tell them apart.
  const Case cases[] = {
      {Variant("abc"), "abc"},
      {Variant(" keep  blanks "), " keep  blanks "},
      {Variant(42), "42"},
      {Variant(std::int64_t{-9000000000}), "-9000000000"},
      {Variant(1.5), "1.5"},
      {Variant(100.0), "100"},
      {Variant(true), "-1"},
      {Variant(false), "0"},
      {Variant::Null(), ""},
      {Variant(), ""},
      {Variant::FromDateTime(day), "05/03/2024"},
      {Variant::FromDateTime(day + vcl::EncodeTime(7, 8, 9, 0)), "05/03/2024 07:08:09"}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.v.ToString(), c.text) << c.text;
    // Calls ToString on a temporary copy, which may give its text away instead of copying it. The
    // result has to be the same on both paths.
    EXPECT_EQ(Variant(c.v).ToString(), c.text) << c.text << " (taken over)";
  }
  vcl::FormatSettings().DecimalSeparator = ',';
  EXPECT_EQ(Variant(1.5).ToString(), "1,5");
  EXPECT_EQ(vcl::VarToStr(Variant::Null()), "");
}

TEST_F(VariantTest, AnArrayHasNoTextForm) {
  try {
    Variant::Array({1, 2}).ToString();
    FAIL() << "no error";
  } catch (const vcl::EVariantTypeCastError& e) {
    EXPECT_EQ(e.Message(), "Could not convert variant of type (Array) into type (String)");
  }
}

TEST_F(VariantTest, EqualityAsTheLookupsNeedIt) {
  const vcl::TDateTime day = vcl::EncodeDate(2024, 3, 5);
  struct Case {
    Variant a;
    Variant b;
    bool equal;
    const char* what;
  };
  // The last pair differs by one just above 2 to the power 53, where doubles can no longer hold
  // every integer. Both would become 9007199254740992 as doubles, so two integers must be compared
  // as integers. An array holding Null is unequal even to its own twin, because its items follow
  // the same rule as single values.
  const Case cases[] = {
      {1, 1.0, true, "integer and double by value"},
      {1, 2, false, "different integers"},
      {true, -1, true, "true is -1"},
      {true, 1, false, "true is not 1"},
      {false, 0.0, true, "false is 0"},
      {"a", "a", true, "same text"},
      {"a", "A", false, "texts compare exactly"},
      {"1", 1, false, "a text is no number"},
      {Variant::Null(), Variant::Null(), false, "Null equals nothing"},
      {Variant(), Variant(), false, "Empty equals nothing"},
      {Variant::Null(), 0, false, "Null is not zero"},
      {Variant::FromDateTime(day), static_cast<double>(day), true, "date by serial"},
      {Variant::Array({1, "x"}), Variant::Array({1.0, "x"}), true, "arrays item by item"},
      {Variant::Array({1, Variant::Null()}), Variant::Array({1, Variant::Null()}), false,
       "an array holding Null"},
      {Variant::Array({1}), Variant::Array({1, 2}), false, "arrays of other length"},
      {Variant::Array({1}), 1, false, "array and scalar"},
      {std::int64_t{9007199254740993}, std::int64_t{9007199254740992}, false,
       "large integers exactly"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.what;
    // The operands may have different types, so the swapped order can take another path and is
    // checked too.
    EXPECT_EQ(c.b == c.a, c.equal) << c.what << " (swapped)";
    // For two Nulls == is false and != is therefore true, so != does not mean that both sides hold
    // known, different values.
    EXPECT_EQ(c.a != c.b, !c.equal) << c.what;
  }
}

TEST_F(VariantTest, IdenticalComparesTypeAndValue) {
  EXPECT_TRUE(Variant::Null().Identical(Variant::Null()));
  EXPECT_TRUE(Variant().Identical(Variant()));
  EXPECT_FALSE(Variant::Null().Identical(Variant()));
  // These two are equal under ==, but one is an integer and the other a double.
  EXPECT_FALSE(Variant(1).Identical(Variant(1.0)));
  EXPECT_TRUE(Variant::Array({1, Variant::Null()}).Identical(Variant::Array({1, Variant::Null()})));
  EXPECT_FALSE(Variant::FromDateTime(1).Identical(Variant(1.0)));
}

// The prefix tells which exception class was caught, so the tests fix the class as well as the
// message. Exceptions of other classes pass through and fail the test.
std::string Failure(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const vcl::EVariantTypeCastError& e) {
    return "cast: " + e.Message();
  } catch (const vcl::EConvertError& e) {
    return "convert: " + e.Message();
  }
  return "no error";
}

TEST_F(VariantTest, ConversionsGiveValues) {
  EXPECT_EQ(Variant("12").ToInt64(), 12);
  EXPECT_EQ(Variant(2.5).ToInt64(), 2);  // half-way to the even neighbour
  EXPECT_EQ(Variant(3.5).ToInt64(), 4);
  // -2.7 goes to the nearest integer, -3; cutting off the fraction would give -2.
  EXPECT_EQ(Variant(-2.7).ToInt64(), -3);
  EXPECT_EQ(Variant(true).ToInt64(), -1);
  // Empty converts to 0, whereas Null raises an error in the next test.
  EXPECT_EQ(Variant().ToInt64(), 0);
  EXPECT_DOUBLE_EQ(Variant(true).ToDouble(), -1);
  EXPECT_DOUBLE_EQ(Variant("2.25").ToDouble(), 2.25);
  EXPECT_TRUE(Variant("TRUE").ToBool());
  // Case and surrounding blanks do not matter for the words true and false, and numeric text such
  // as "-1" is accepted as well.
  EXPECT_FALSE(Variant(" false ").ToBool());
  EXPECT_TRUE(Variant("-1").ToBool());
  // The value is compared with zero as a double. Converting it to an integer first would round 0.5
  // to 0 and give false.
  EXPECT_TRUE(Variant(0.5).ToBool());
  EXPECT_EQ(Variant("05/03/2024").ToDateTime(), vcl::EncodeDate(2024, 3, 5));
  // The number is taken as a count of days from 30 December 1899, which makes 36526 the first day
  // of 2000.
  EXPECT_EQ(Variant(36526).ToDateTime(), vcl::EncodeDate(2000, 1, 1));
}

TEST_F(VariantTest, ConversionsRaiseTheClassicErrors) {
  EXPECT_EQ(Failure([] { Variant("x").ToInt64(); }), "convert: 'x' is not a valid integer value");
  // Text is parsed directly as an integer and not by way of a double, so "1.5" is refused although
  // the number 2.5 is rounded.
  EXPECT_EQ(Failure([] { Variant("1.5").ToInt64(); }),
            "convert: '1.5' is not a valid integer value");
  EXPECT_EQ(Failure([] { Variant("x").ToDouble(); }),
            "convert: 'x' is not a valid floating point value");
  EXPECT_EQ(Failure([] { Variant("maybe").ToBool(); }),
            "convert: 'maybe' is not a valid boolean value");
  // The text has the right form, but February 2024 has only 29 days, so the date itself has to be
  // checked.
  EXPECT_EQ(Failure([] { Variant("31/02/2024").ToDateTime(); }),
            "convert: '31/02/2024' is not a valid date and time");
  EXPECT_EQ(Failure([] { Variant::Null().ToInt64(); }),
            "cast: Could not convert variant of type (Null) into type (Int64)");
  EXPECT_EQ(Failure([] { Variant::Null().ToDouble(); }),
            "cast: Could not convert variant of type (Null) into type (Double)");
  EXPECT_EQ(Failure([] { Variant::Null().ToBool(); }),
            "cast: Could not convert variant of type (Null) into type (Boolean)");
  EXPECT_EQ(Failure([] { Variant::Array({1}).ToDateTime(); }),
            "cast: Could not convert variant of type (Array) into type (Date)");
  // An Int64 ends near 9.2e18. The source is a number and not text, so going past that range is
  // reported as a cast error.
  EXPECT_EQ(Failure([] { Variant(1e300).ToInt64(); }),
            "cast: Could not convert variant of type (Double) into type (Int64)");
}

}  // namespace
