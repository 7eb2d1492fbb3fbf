// The Jet text as the PostgreSQL engine writes it, without a server.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>

#include "dao/DatabaseEngine.h"
#include "dao/postgres/PgDialect.h"
#include "dao/postgres/PgValues.h"
#include "db/DBError.h"

namespace {

using dao::postgres::TranslateJet;

// A schema of two tables for the parameter discovery, spelled in mixed case.
class TSchema : public dao::jet::TSchema {
 public:
  // Three spellings stand in for a lookup that ignores case; a test that writes the table in
  // another way, such as "pArts", would not find it.
  bool IsTable(std::string_view name) const override {
    return name == "parts" || name == "PARTS" || name == "Parts";
  }
  // The same columns are given for whatever table is asked about. A word that matches none of
  // them, such as PartNo1, can then be taken as a parameter.
  std::vector<std::string> ColumnsOf(std::string_view) const override {
    return {"PartNo", "Description", "FieldDate"};
  }
};

// First half of the path to the engine's text: it finds the parameters and writes them as $1, $2
// and so on, but leaves names and Jet operators as they were. TranslateJet does the rest from this
// result.
dao::jet::TStatement Parse(const std::string& sql) {
  return dao::jet::ParseStatement(sql, TSchema(), dao::postgres::PgDialect());
}

// The spelling that quoted names must end up with, since PostgreSQL compares quoted names letter
// by letter: PARTNO in a statement has to become "PartNo".
const std::vector<std::string> kNames = {"parts", "PartNo", "Description", "FieldDate"};

// In "*50%*" the outer stars become % while the inner % gets a backslash, which gives %50\%%. A
// backslash is itself doubled, and "Ø?*" shows that a character of several bytes passes through
// whole.
TEST(PgPattern, JetWildcardsBecomeIlikeOnesAndTheirCharactersStayOrdinary) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Hex*", "Hex%"},   {"*50%*", "%50\\%%"}, {"Cable_2m", "Cable\\_2m"},
      {"?alve", "_alve"}, {"a\\b*", "a\\\\b%"}, {"", ""},
      {"**", "%%"},       {"Ø?*", "Ø_%"}};
  for (const auto& [jet, ilike] : cases)
    EXPECT_EQ(dao::postgres::JetPatternToIlike(jet), ilike) << jet;
}

TEST(PgText, ParametersAreNumberedWithDollarsAndNamesSpelledAsTheCatalogue) {
  const dao::jet::TStatement parsed =
      Parse("SELECT partno, [Description] FROM PARTS WHERE PARTNO =  PartNo1");
  ASSERT_EQ(parsed.Params, std::vector<std::string>{"PartNo1"});
  EXPECT_EQ(parsed.Text, "SELECT partno, [Description] FROM PARTS WHERE PARTNO =  $1");
  const auto text = TranslateJet(parsed, kNames);
  EXPECT_EQ(text.Sql, "SELECT \"PartNo\", \"Description\" FROM \"parts\" WHERE \"PartNo\" =  $1");
  // Candidates are indexes into Params and count from 0, while $1 counts from 1. PartNo1 is listed
  // although its column holds numbers, and no lower() is written, because no fold flags were
  // passed.
  EXPECT_EQ(text.FoldCandidates, std::vector<int>{0});
}

TEST(PgText, ANumberOrADateBeforeLikeIsMatchedByItsText) {
  // ILIKE takes only text in PostgreSQL, so the column is cast; for a qualified name the cast has
  // to enclose both the table and the column.
  EXPECT_EQ(TranslateJet(Parse("SELECT * FROM parts WHERE PartNo LIKE  P1 OR parts.FieldDate "
                               "NOT LIKE  D1"),
                         kNames)
                .Sql,
            "SELECT * FROM \"parts\" WHERE CAST(\"PartNo\" AS text) ILIKE  $1 ESCAPE '\\' OR "
            "CAST(\"parts\".\"FieldDate\" AS text) NOT ILIKE  $2 ESCAPE '\\'");
}

// PostgreSQL's IS takes no parameter on its right, and = with a null yields null instead of true
// or false. IS NOT DISTINCT FROM treats two nulls as equal; a written IS NULL needs no change.
TEST(PgText, IsAndIsNotBeforeAParameterCompareWithNullAsAValue) {
  const auto is = TranslateJet(
      Parse("SELECT * FROM parts WHERE FieldDate IS  D1 OR PartNo IS NOT  N1 OR PartNo IS NULL"),
      kNames);
  EXPECT_EQ(is.Sql,
            "SELECT * FROM \"parts\" WHERE \"FieldDate\" IS NOT DISTINCT FROM  $1 OR "
            "\"PartNo\" IS DISTINCT FROM  $2 OR \"PartNo\" IS NULL");
}

TEST(PgText, ABoundLikePatternIsTranslatedOnTheClientAnyOtherOnTheServer) {
  const auto bound = TranslateJet(Parse("SELECT * FROM parts WHERE Description LIKE  D1"), kNames);
  EXPECT_EQ(bound.Sql,
            "SELECT * FROM \"parts\" WHERE CAST(\"Description\" AS text) ILIKE  $1 ESCAPE '\\'");
  ASSERT_EQ(bound.Slots.size(), 1u);
  // The flag tells whoever binds the value that it is a Jet pattern and has to be converted first,
  // as the SQL has no replace() calls for it.
  EXPECT_TRUE(bound.Slots[0].Pattern);

  // The nested calls run from the inside out and their order matters. Backslashes are doubled
  // first, or those added before % and _ would be doubled too; * and ? come last, or the % and _
  // they turn into would be escaped. Here 'h*' ends as 'h%'.
  const auto literal =
      TranslateJet(Parse("SELECT * FROM parts WHERE Description NOT LIKE 'h*' AND 1 = 1"), kNames);
  EXPECT_EQ(literal.Sql,
            "SELECT * FROM \"parts\" WHERE CAST(\"Description\" AS text) NOT ILIKE "
            "replace(replace(replace(replace(replace('h*', '\\', '\\\\'), '%', '\\%'), '_', "
            "'\\_'), '*', '%'), '?', '_') ESCAPE '\\' AND 1 = 1");
}

// One value is needed in two forms: for D1 = "a*", the equality compares with "a*" as it is, while
// ILIKE needs "a%". Both slots therefore point to parameter 0, and only the second is marked as a
// pattern.
TEST(PgText, AParameterThatIsAlsoAPatternGetsANumberOfItsOwnForThePattern) {
  const auto text = TranslateJet(
      Parse("SELECT * FROM parts WHERE Description =  D1 OR Description LIKE  D1"), kNames);
  EXPECT_EQ(text.Sql,
            "SELECT * FROM \"parts\" WHERE \"Description\" =  $1 OR CAST(\"Description\" AS text) "
            "ILIKE  $2 "
            "ESCAPE '\\'");
  ASSERT_EQ(text.Slots.size(), 2u);
  EXPECT_EQ(text.Slots[0].Param, 0);
  EXPECT_FALSE(text.Slots[0].Pattern);
  EXPECT_EQ(text.Slots[1].Param, 0);
  EXPECT_TRUE(text.Slots[1].Pattern);
}

TEST(PgText, ComparisonsWithTextParametersFoldCaseOnBothSides) {
  struct TCase {
    std::string jet;
    std::string folded;
  };
  // Folding needs a whole operand on each side. With || next to it, lower() would cover only a
  // part of the compared text, so neither side is wrapped. D2 = 'a' also stays as it is, although
  // its flag is set: its other side is a literal, not a column.
  const std::vector<TCase> cases = {
      {"SELECT * FROM parts WHERE Description =  D1",
       "SELECT * FROM \"parts\" WHERE lower(\"Description\") =  lower($1)"},
      {"SELECT * FROM parts WHERE Description <>  D1 AND PartNo > 0",
       "SELECT * FROM \"parts\" WHERE lower(\"Description\") <>  lower($1) AND \"PartNo\" > 0"},
      {"SELECT * FROM parts WHERE parts.Description >=  D1",
       "SELECT * FROM \"parts\" WHERE lower(\"parts\".\"Description\") >=  lower($1)"},
      {"SELECT * FROM parts WHERE UPPER(Description) <  D1",
       "SELECT * FROM \"parts\" WHERE lower(UPPER(\"Description\")) <  lower($1)"},
      {"SELECT * FROM parts WHERE Description BETWEEN  D1 AND  D2",
       "SELECT * FROM \"parts\" WHERE lower(\"Description\") BETWEEN  lower($1) AND  lower($2)"},
      // The parameter on the left.
      {"SELECT * FROM parts WHERE  D1 = Description",
       "SELECT * FROM \"parts\" WHERE  lower($1) = lower(\"Description\")"},
      {"SELECT * FROM parts WHERE  D1 <> parts.Description OR  D2 = 'a'",
       "SELECT * FROM \"parts\" WHERE  lower($1) <> lower(\"parts\".\"Description\") OR  $2 = "
       "'a'"},
      // Something before the operand that binds tighter, or after the value: left alone.
      {"SELECT * FROM parts WHERE 'a' || Description =  D1",
       "SELECT * FROM \"parts\" WHERE 'a' || \"Description\" =  $1"},
      {"SELECT * FROM parts WHERE Description =  D1 || 'a'",
       "SELECT * FROM \"parts\" WHERE \"Description\" =  $1 || 'a'"},
  };
  for (const TCase& c : cases) {
    const auto parsed = Parse(c.jet);
    // One flag for each parameter, in the order of Params; all true means that every parameter is
    // treated as text.
    const std::vector<bool> fold(parsed.Params.size(), true);
    EXPECT_EQ(TranslateJet(parsed, kNames, &fold).Sql, c.folded) << c.jet;
  }
}

// PostgreSQL sorts nulls as the largest value, last when ascending and first when descending, so
// each key gets the opposite written out. The addition goes after ASC or DESC and before LIMIT, a
// subquery's ORDER BY gets its own, and an order of nulls already written is kept.
TEST(PgText, NullsSortAsTheSmallestValueAsInJet) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"SELECT * FROM parts ORDER BY PartNo",
       "SELECT * FROM \"parts\" ORDER BY \"PartNo\" NULLS FIRST"},
      {"SELECT * FROM parts ORDER BY PartNo DESC, lower(Description) ASC LIMIT 5",
       "SELECT * FROM \"parts\" ORDER BY \"PartNo\" DESC NULLS LAST, lower(\"Description\") "
       "ASC NULLS FIRST LIMIT 5"},
      {"SELECT * FROM (SELECT * FROM parts ORDER BY PartNo) AS p ORDER BY 1 NULLS LAST",
       "SELECT * FROM (SELECT * FROM \"parts\" ORDER BY \"PartNo\" NULLS FIRST) AS p ORDER BY 1 "
       "NULLS LAST"}};
  for (const auto& [jet, pg] : cases) EXPECT_EQ(TranslateJet(Parse(jet), kNames).Sql, pg) << jet;
}

// The translated condition always ends in ESCAPE '\', which leaves no room for another escape
// character; the statement is refused during translation.
TEST(PgText, AJetPatternTakesNoEscapeOnTheServer) {
  EXPECT_THROW(
      TranslateJet(Parse("SELECT * FROM parts WHERE Description LIKE 'a!*' ESCAPE '!'"), kNames),
      db::EDatabaseError);
}

// ILIKE, NULLS and FIRST are neither tables nor columns of the schema, so the dialect has to know
// them as key words, or they would be listed beside D1.
TEST(PgText, EngineKeyWordsAreNoParameters) {
  const auto parsed =
      Parse("SELECT * FROM parts WHERE Description ILIKE  D1 ORDER BY PartNo NULLS FIRST");
  EXPECT_EQ(parsed.Params, std::vector<std::string>{"D1"});
}

// An equals sign alone does not make a server name: "a=b.db" and the file: name with mode=rwc stay
// files, while dbname counts even with blanks around it. The scheme is matched in any letter case,
// and an empty name is a file.
TEST(EngineChoice, ConnectionStringsNameAServerAnythingElseAFile) {
  const std::vector<std::pair<std::string, bool>> cases = {{"postgresql://localhost/db", true},
                                                           {"POSTGRES://u@h/db", true},
                                                           {"host=/tmp dbname=x", true},
                                                           {"  dbname = x", true},
                                                           {"service=quaerix", true},
                                                           {"/tmp/PROVA.MDB", false},
                                                           {"PROVA.MDB", false},
                                                           {"file:PROVA.MDB?mode=rwc", false},
                                                           {"a=b.db", false},
                                                           {"", false}};
  for (const auto& [name, server] : cases)
    EXPECT_EQ(dao::engine::IsServerName(name), server) << name;
}

}  // namespace

namespace {

// A number the server writes as text is the double the general reader makes of it, the
// whole numbers read on their own way among them (the sign of -0, 15 digits and more).
TEST(PgValues, NumbersReadAsTheGeneralReaderReadsThem) {
  namespace oid = dao::postgres::oid;
  // The 20-digit number is beyond a 64-bit integer, so it cannot be read as a whole number. The
  // lone "-" is no number at all.
  for (const char* text : {"0", "-0", "7", "-42", "123456789012345", "-999999999999999",
                           "1234567890123456", "98765432109876543210", "12.5", "-0.25", "1e5",
                           "3.14159265358979", "1.7976931348623157e308", "-"}) {
    const std::string_view s(text);
    double expected = 0;
    // On "-" from_chars fails and leaves expected at its initial 0, so ValueOf has to give a
    // positive zero for it.
    std::from_chars(s.data(), s.data() + s.size(), expected);
    for (dao::postgres::TOid type : {oid::Float8, oid::Numeric}) {
      const vcl::Variant v = dao::postgres::ValueOf(s, type, db::TFieldType::ftFloat);
      const double got = v.ToDouble();
      EXPECT_EQ(got, expected) << text;
      // Compared on its own because 0.0 == -0.0 holds: a lost sign on "-0" would pass the check
      // above.
      EXPECT_EQ(std::signbit(got), std::signbit(expected)) << text;
    }
  }
}

}  // namespace
