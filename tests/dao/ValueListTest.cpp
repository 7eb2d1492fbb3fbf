// A text column's values for a list of suggestions: from the column's index, in its
// case-blind order, one spelling of each value that differs only in letter case, never a
// NULL, the pattern's "%" and "_" as letters and its escape honoured; a column without an
// index only in a small table; nothing for other columns or when the time runs out.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "EngineSample.h"
#include "dao/ValueList.h"
#include "db/DBError.h"

namespace {

using enginetest::TEngine;
using Values = std::optional<std::vector<std::string>>;

// Named, Named's unindexed twin Plain, and a number, over the rows below.
void FillItems(dao::TDatabaseBuilder& b) {
  b.CreateTable("items", {{"Id", db::TFieldType::ftInteger},
                          {"Named", db::TFieldType::ftString, 30, false, true},
                          {"Plain", db::TFieldType::ftString, 30, false, true},
                          {"Amount", db::TFieldType::ftFloat}});
  const std::vector<const char*> names = {
      "Hex Bolt M12", "HEX BOLT M12", "hex bolt m12", "Hex Bolt M10", "Hex Nut", nullptr,
      "Valve 50% flow", "Valve 505", "Cable_2m", "Cablex2m", "a*b", "axb", "a\\b", "Zinc",
      nullptr, "Hex Bolt M10"};
  auto insert = b.Insert("items", {"Id", "Named", "Plain", "Amount"});
  int id = 0;
  for (const char* name : names) {
    ++id;
    const vcl::Variant text = name ? vcl::Variant(std::string(name)) : vcl::Variant::Null();
    insert->Bind(1, vcl::Variant(id), db::TFieldType::ftInteger);
    insert->Bind(2, text, db::TFieldType::ftString);
    insert->Bind(3, text, db::TFieldType::ftString);
    insert->Bind(4, vcl::Variant(1.5 * id), db::TFieldType::ftFloat);
    insert->Run();
  }
  b.CreateIndex("items_Named", "items", {"Named"});
  b.Commit();
}

class ValueList : public ::testing::TestWithParam<TEngine> {
 protected:
  ValueList() : tables(GetParam(), FillItems) {}
  Values List(const std::string& column, const std::string& pattern,
              char32_t escape = dao::jet::kNoEscape, int limit = 12) {
    dao::TValueListRequest r;
    r.Table = "items";
    r.Column = column;
    r.Pattern = pattern;
    r.Escape = escape;
    r.Limit = limit;
    r.TimeLimitSeconds = 5;  // the machine may be busy: only the no-time case tests the limit
    return dao::ListColumnValues(tables.db, r);
  }
  enginetest::TEngineTables tables;
};

Values Lowered(Values v) {
  if (v)
    for (std::string& s : *v)
      for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return v;
}

struct TListCase {
  const char* pattern;
  char32_t escape;
  int limit;
  std::vector<std::string> values;
};

TEST_P(ValueList, OffersTheFirstValuesThePatternMatchesInTheColumnsOrder) {
  const std::vector<TListCase> cases = {
      // One spelling of the values that differ only in letter case: the first stored.
      {"hex b*", dao::jet::kNoEscape, 12, {"Hex Bolt M10", "Hex Bolt M12"}},
      {"HEX*", dao::jet::kNoEscape, 12, {"Hex Bolt M10", "Hex Bolt M12", "Hex Nut"}},
      {"HEX*", dao::jet::kNoEscape, 2, {"Hex Bolt M10", "Hex Bolt M12"}},
      // "%" and "_" are letters.
      {"valve 50%*", dao::jet::kNoEscape, 12, {"Valve 50% flow"}},
      {"CABLE_*", dao::jet::kNoEscape, 12, {"Cable_2m"}},
      // A "*" or "?" is a wildcard unless the escape makes it a letter.
      {"a*b*", dao::jet::kNoEscape, 12, {"a*b", "a\\b", "axb"}},
      {"a?b*", dao::jet::kNoEscape, 12, {"a*b", "a\\b", "axb"}},
      {"a\\*b*", U'\\', 12, {"a*b"}},
      {"a\\\\*", U'\\', 12, {"a\\b"}},
      {"*m1?", dao::jet::kNoEscape, 12, {"Hex Bolt M10", "Hex Bolt M12"}},
      // What follows the beginning still decides, where it is more than stars.
      {"hex*t", dao::jet::kNoEscape, 12, {"Hex Nut"}},
      {"HEX B**0", dao::jet::kNoEscape, 12, {"Hex Bolt M10"}},
      {"hex**", dao::jet::kNoEscape, 12, {"Hex Bolt M10", "Hex Bolt M12", "Hex Nut"}},
      {"zz*", dao::jet::kNoEscape, 12, {}},
      // Everything there is, NULLs never among it.
      {"*", dao::jet::kNoEscape, 100,
       {"a*b", "a\\b", "axb", "Cable_2m", "Cablex2m", "Hex Bolt M10", "Hex Bolt M12", "Hex Nut",
        "Valve 50% flow", "Valve 505", "Zinc"}},
  };
  for (const TListCase& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(Lowered(List("Named", c.pattern, c.escape, c.limit)), Lowered(Values(c.values)));
    // The same values from the unindexed twin of a small table, in one spelling or another.
    EXPECT_EQ(Lowered(List("Plain", c.pattern, c.escape, c.limit)), Lowered(Values(c.values)));
  }
}

TEST_P(ValueList, OffersNothingForOtherColumnsOrABigTableWithoutAnIndex) {
  EXPECT_EQ(List("Amount", "1*"), std::nullopt);
  EXPECT_EQ(List("Missing", "a*"), std::nullopt);
  dao::TValueListRequest r;
  r.Table = "items";
  r.Column = "Plain";
  r.Pattern = "hex*";
  r.TimeLimitSeconds = 5;  // the machine may be busy
  r.SmallTableRows = 15;  // the table has 16 rows
  EXPECT_EQ(dao::ListColumnValues(tables.db, r), std::nullopt);
  r.SmallTableRows = 16;
  EXPECT_EQ(Lowered(dao::ListColumnValues(tables.db, r)),
            Values({"hex bolt m10", "hex bolt m12", "hex nut"}));
  // The indexed column does not count the rows.
  r.Column = "Named";
  r.SmallTableRows = 0;
  EXPECT_EQ(dao::ListColumnValues(tables.db, r),
            Values({"Hex Bolt M10", "Hex Bolt M12", "Hex Nut"}));
}

TEST_P(ValueList, ARunOutOfTimeOffersNothingAndTheNextListWorks) {
  tables.Exec(
      "INSERT INTO items (Id, Named, Plain) WITH RECURSIVE n(Id) AS (SELECT 100 UNION ALL "
      "SELECT Id + 1 FROM n WHERE Id < 20000) SELECT Id, 'Many ' || Id, 'Many ' || Id FROM n");
  dao::TValueListRequest r;
  r.Table = "items";
  r.Column = "Named";
  r.Pattern = "*9";  // no range: the read walks the index
  r.Limit = 1000;  // a thousand seeks cannot be made in a microsecond
  r.TimeLimitSeconds = 1e-6;
  EXPECT_EQ(dao::ListColumnValues(tables.db, r), std::nullopt);
  // The connection's own limit is back: a list in time, and a query, both work.
  EXPECT_EQ(List("Named", "hex n*"), Values({"Hex Nut"}));
  EXPECT_EQ(tables.Count("SELECT count(*) FROM items"), 16 + 19901);
}

TEST_P(ValueList, AColumnRenamedOrUnindexedBetweenTwoListsIsFoundAsItIsNow) {
  EXPECT_EQ(List("Named", "hex n*"), Values({"Hex Nut"}));
  tables.Exec("ALTER TABLE items RENAME COLUMN [Named] TO [Called]");
  EXPECT_EQ(List("Named", "hex n*"), std::nullopt);
  EXPECT_EQ(List("Called", "hex n*"), Values({"Hex Nut"}));
  // Without its index the small table is read whole, and offers the same values.
  tables.Exec("DROP INDEX [items_Named]");
  EXPECT_EQ(Lowered(List("Called", "hex*")),
            Values({"hex bolt m10", "hex bolt m12", "hex nut"}));
  // A text column no more: nothing to offer.
  tables.Exec("ALTER TABLE items DROP COLUMN [Called]");
  tables.Exec("ALTER TABLE items ADD COLUMN [Called] INTEGER");
  EXPECT_EQ(List("Called", "1*"), std::nullopt);
}

TEST(LiteralPrefix, IsThePatternUpToItsFirstWildcardWithItsEscapesTakenAway) {
  struct TCase {
    const char* pattern;
    char32_t escape;
    const char* prefix;
  };
  const std::vector<TCase> cases = {
      {"hex b*", dao::jet::kNoEscape, "hex b"},
      {"a?b*", dao::jet::kNoEscape, "a"},
      {"*m1", dao::jet::kNoEscape, ""},
      {"Zinc", dao::jet::kNoEscape, "Zinc"},
      {"", dao::jet::kNoEscape, ""},
      {"M\xc3\xbcller*", dao::jet::kNoEscape, "M\xc3\xbcller"},
      {"a\\*b*", dao::jet::kNoEscape, "a\\"},  // no escape: a backslash is a letter
      {"a\\*b*", U'\\', "a*b"},
      {"a\\?*", U'\\', "a?"},
      {"a\\\\*", U'\\', "a\\"},
      {"ab\\", U'\\', "ab"},  // an escape that ends the pattern escapes nothing
      {"a!*b*", U'!', "a*b"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(dao::LiteralPrefix(c.pattern, c.escape), c.prefix);
  }
}

TEST_P(ValueList, AListReadInTheProgramsOwnTransactionLeavesItTheProgramsOwn) {
  tables.Exec("BEGIN");
  tables.Exec("INSERT INTO items (Id, Named) VALUES (100, 'Hex Key')");
  List("Named", "hex*");  // what it offers here is the engine's affair
  // The transaction is still the program's, as it was: it takes a change, and its
  // rollback undoes both.
  tables.Exec("INSERT INTO items (Id, Named) VALUES (101, 'Hex Key M4')");
  tables.Exec("ROLLBACK");
  EXPECT_EQ(tables.Count("SELECT count(*) FROM items"), 16);
  EXPECT_EQ(List("Named", "hex k*"), Values(std::vector<std::string>()));
  EXPECT_EQ(List("Named", "hex n*"), Values({"Hex Nut"}));
}

TEST_P(ValueList, ADisconnectedDatabaseRaises) {
  tables.db.Close();
  EXPECT_THROW(List("Named", "a*"), db::EDatabaseError);
}

QUAERIX_ON_EVERY_ENGINE(ValueList);

// A file has no session to lose: these run on the server only.
class ServerValueList : public ValueList {};

// On a server a list keeps its statements prepared on the session: they follow the
// session and the column's type.
TEST_P(ServerValueList, AListFollowsANewSessionAndAColumnsNewType) {
  EXPECT_EQ(List("Named", "hex n*"), Values({"Hex Nut"}));
  // The session ends under the connection: a list offers nothing (it opens no session),
  // the next statement opens a new one, and a list is read there.
  EXPECT_THROW(tables.Exec("SELECT pg_terminate_backend(pg_backend_pid())"), db::EDatabaseError);
  EXPECT_EQ(List("Named", "hex n*"), std::nullopt);
  EXPECT_EQ(tables.Count("SELECT count(*) FROM items"), 16);
  EXPECT_EQ(List("Named", "hex n*"), Values({"Hex Nut"}));
  EXPECT_EQ(List("Named", "hex b*"), Values({"Hex Bolt M10", "Hex Bolt M12"}));
  // A new type of the column changes the type of the listed values under the prepared
  // statement: it is prepared again.
  tables.Exec("ALTER TABLE items ALTER COLUMN [Named] TYPE varchar(40)");
  EXPECT_EQ(List("Named", "hex n*"), Values({"Hex Nut"}));
  tables.Exec("ALTER TABLE items ALTER COLUMN [Named] TYPE text");
  EXPECT_EQ(List("Named", "hex b*"), Values({"Hex Bolt M10", "Hex Bolt M12"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, ServerValueList, ::testing::Values(TEngine::PostgreSQL),
                         ::enginetest::EngineCaseName);

}  // namespace
