// The PostgreSQL engine on the sample data: the catalogue, result columns before the
// first row, Jet's LIKE, case-insensitive comparisons, values, and a statement kept for
// new values.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "PgFixture.h"
#include "dao/EngineError.h"
#include "dao/JetLike.h"

namespace {

using db::TFieldType;
using vcl::Variant;

// Names given to the engine match in any case, while the names it gives back keep the catalogue's
// spelling. "nosuchtable" shows that an unknown name yields false or an empty list and raises
// nothing.
TEST(PgCatalogue, TablesAndViewsOfTheSearchPathComparedWithoutRegardToCase) {
  pgtest::TPgSample pg;
  // The quotes keep the capitals: PostgreSQL folds an unquoted name to lower case, so PartNo
  // without them would be looked up as partno and not be found.
  pg.schema.Execute("CREATE VIEW \"Cheap\" AS SELECT * FROM parts WHERE \"PartNo\" < 1010");
  EXPECT_EQ(pg.conn->TableNames(), (std::vector<std::string>{"Cheap", "parts", "vendors"}));
  EXPECT_TRUE(pg.conn->IsTable("PARTS"));
  EXPECT_TRUE(pg.conn->IsTable("cheap"));
  EXPECT_FALSE(pg.conn->IsTable("nosuchtable"));
  EXPECT_EQ(pg.conn->ColumnsOf("Parts"),
            (std::vector<std::string>{"PartNo", "Description", "VendorNo", "FieldDate",
                                      "FieldTrueBool"}));
  EXPECT_TRUE(pg.conn->ColumnsOf("nosuchtable").empty());
}

TEST(PgCatalogue, ATableMadeOnThisConnectionIsSeen) {
  pgtest::TPgSample pg;
  const std::uint64_t before = pg.conn->SchemaVersion();
  // Asked before the table exists, so that an answer remembered from here would show up as a wrong
  // one below. The version is compared only for being different; its size and direction are left
  // open.
  EXPECT_FALSE(pg.conn->IsTable("extra"));
  pg.conn->Execute("CREATE TABLE extra (n integer)");
  EXPECT_NE(pg.conn->SchemaVersion(), before);
  EXPECT_TRUE(pg.conn->IsTable("Extra"));
}

TEST(PgColumns, AreKnownBeforeTheFirstRowWithThePanelsTypesAndTheTextsSpelling) {
  pgtest::TPgSample pg;
  auto all = pg.Prepare("SELECT * FROM parts");
  // Nothing has been started or stepped yet: the columns come from preparing alone, which lets a
  // dataset build its fields before it reads a row.
  const auto& c = all->Columns();
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(c[0].Name, "PartNo");
  EXPECT_EQ(c[0].DataType, TFieldType::ftFloat);
  EXPECT_EQ(c[1].Name, "Description");
  EXPECT_EQ(c[1].DataType, TFieldType::ftString);
  EXPECT_EQ(c[1].Size, 30);
  EXPECT_EQ(c[3].DataType, TFieldType::ftDateTime);
  EXPECT_EQ(c[4].DataType, TFieldType::ftBoolean);
  EXPECT_FALSE(c[0].Required);

  // One name in small letters, one in capitals, one under an alias. The first two must come back
  // in the catalogue's spelling, while the alias keeps its own.
  auto vendors = pg.Prepare("SELECT vendorno, VENDORNAME, VendorNo AS Again FROM vendors");
  const auto& v = vendors->Columns();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].Name, "VendorNo");  // as the catalogue, and SQLite, spell it
  EXPECT_TRUE(v[0].Required);
  EXPECT_EQ(v[1].Name, "VendorName");
  EXPECT_EQ(v[1].Size, 40);
  EXPECT_FALSE(v[1].Required);
  EXPECT_EQ(v[2].Name, "Again");
}

// Every pattern finds exactly the descriptions Jet's own matcher finds.
TEST(PgLike, JetWildcardsAndOrdinaryPercentAndUnderscoreWithoutRegardToCase) {
  pgtest::TPgSample pg;
  auto all = pg.Prepare("SELECT Description FROM parts WHERE Description IS NOT NULL");
  const std::vector<std::string> descriptions = pg.Column0(*all);
  // Guards the loop below: with few or no descriptions, the expected and the found sets could
  // agree by both being empty.
  ASSERT_GT(descriptions.size(), 250u);
  auto like = pg.Prepare("SELECT Description FROM parts WHERE Description LIKE  Description1");
  // The pairs matter: "cable_2m" takes the underscore as a letter while "cable?2m" takes any
  // character there, and "%*" wants a description that begins with a percent sign. The last
  // pattern has no wildcard and holds an apostrophe, which must pass unharmed as a bound value.
  for (const std::string pattern : {"hex*", "*BOLT*", "*50%*", "cable_2m", "cable?2m", "*_*",
                                    "?alve*", "*m1?", "vite*", "*Ø*", "%*", "perno d'acciaio"}) {
    // A multiset, because several parts may share a description and the statement has no ORDER BY:
    // repeats must agree in number, but the order is the server's.
    std::multiset<std::string> expected;
    for (const std::string& d : descriptions)
      if (dao::jet::LikeMatch(pattern, d)) expected.insert(d);
    const std::vector<std::string> found = pg.Column0(*like, {Variant(pattern)});
    EXPECT_EQ(std::multiset<std::string>(found.begin(), found.end()), expected) << pattern;
  }
  // A result written out by hand, independent of LikeMatch. With "%" as a wildcard the pattern
  // would also match a text such as "Valve 505".
  EXPECT_THAT(pg.Column0(*like, {Variant("*50%*")}), ::testing::ElementsAre("Valve 50% flow"));
}

TEST(PgLike, APatternThatIsALiteralOrAColumnIsTranslatedOnTheServer) {
  pgtest::TPgSample pg(sampledb::TOptions{}, false);
  // Here each row brings its own pattern. 'b*' finds Bolt but not Nut, '*T' finds Nut, and '?EAR'
  // finds Gear where '?EA' falls one letter short. In '5?\%' the backslash is a letter, so the
  // pattern needs four characters and '50%' has three; read as an escape, it would match.
  pg.conn->Execute(
      "CREATE TABLE t (s varchar(20), p varchar(20)); INSERT INTO t VALUES ('Bolt', 'b*'), "
      "('Nut', 'b*'), ('Nut', '*T'), ('Gear', '?EAR'), ('Gear', '?EA'), ('50%', '5?\\%')");
  auto column = pg.Prepare("SELECT s FROM t WHERE s LIKE p ORDER BY s");
  EXPECT_EQ(pg.Column0(*column), (std::vector<std::string>{"Bolt", "Gear", "Nut"}));
  // "*%" means any text that ends in a percent sign. If the "%" reached the server as a wildcard,
  // all six rows would come back.
  auto literal = pg.Prepare("SELECT s FROM t WHERE s LIKE '*%' ORDER BY s");
  EXPECT_EQ(pg.Column0(*literal), (std::vector<std::string>{"50%"}));
}

// A plain text column (varchar) and a citext one give the same rows; the SQLite engine's
// sample columns compare the same way.
TEST(PgCompare, TextComparesWithoutRegardToCaseOnPlainTextAndOnCitext) {
  pgtest::TPgSample pg(sampledb::TOptions{}, false);
  pg.conn->Execute(
      "CREATE TABLE t (n integer, s varchar(20), c citext); INSERT INTO t VALUES "
      "(1, 'Bolt', 'Bolt'), (2, 'bolt', 'bolt'), (3, 'BOLT', 'BOLT'), (4, 'Nut', 'Nut'), "
      "(5, 'apple', 'apple'), (6, NULL, NULL)");
  struct TCase {
    std::string condition;
    std::vector<Variant> values;
    std::vector<std::string> rows;
  };
  // Binary order would put every small letter after the capitals, so "> BOLT" would also return
  // 'Bolt', 'bolt' and 'apple'; without case only Nut is greater. Row 6 is NULL and appears in no
  // result, not even for "<>", since a comparison with NULL is not true.
  const std::vector<TCase> cases = {
      {"=  V1", {Variant("bOLT")}, {"1", "2", "3"}},
      {"<>  V1", {Variant("BOLT")}, {"4", "5"}},
      {">  V1", {Variant("BOLT")}, {"4"}},
      {"<  V1", {Variant("bolt")}, {"5"}},
      {">=  V1", {Variant("NUT")}, {"4"}},
      {"BETWEEN  V1 AND  V2", {Variant("B"), Variant("BOLTZ")}, {"1", "2", "3"}},
  };
  for (const char* column : {"s", "c"}) {
    for (const TCase& c : cases) {
      auto q = pg.Prepare(std::string("SELECT n FROM t WHERE ") + column + " " + c.condition +
                          " ORDER BY n");
      EXPECT_EQ(pg.Column0(*q, c.values), c.rows) << column << " " << c.condition;
    }
  }
}

TEST(PgValues, JetTrueBindsAsTrueAndBooleansReadBack) {
  pgtest::TPgSample pg;
  const std::int64_t trues = pg.Count("SELECT count(*) FROM parts WHERE FieldTrueBool");
  const std::int64_t falses = pg.Count("SELECT count(*) FROM parts WHERE NOT FieldTrueBool");
  // Both counts must be above zero, or a value bound wrongly could pass by finding no rows where
  // none were expected.
  ASSERT_GT(trues, 0);
  ASSERT_GT(falses, 0);
  auto q = pg.Prepare("SELECT FieldTrueBool FROM parts WHERE FieldTrueBool =  B1");
  // Jet stores True as -1, so the number, the Boolean and the word must all select the same rows,
  // and 0 the others.
  EXPECT_EQ(static_cast<std::int64_t>(pg.Column0(*q, {Variant(std::int64_t{-1})}).size()), trues);
  EXPECT_EQ(static_cast<std::int64_t>(pg.Column0(*q, {Variant(true)}).size()), trues);
  EXPECT_EQ(static_cast<std::int64_t>(pg.Column0(*q, {Variant("True")}).size()), trues);
  EXPECT_EQ(static_cast<std::int64_t>(pg.Column0(*q, {Variant(std::int64_t{0})}).size()), falses);
  q->Bind(1, Variant(true), TFieldType::ftBoolean);
  // Start(true) opens the statement for reading row by row with Step; Start(false), used for the
  // inserts below, runs it to its end and leaves RowsAffected.
  q->Start(true);
  ASSERT_TRUE(q->Step());
  EXPECT_EQ(q->Value(0, TFieldType::ftBoolean).VarType(), vcl::TVarType::varBoolean);
  EXPECT_TRUE(q->Value(0, TFieldType::ftBoolean).ToBool());
  q->Stop();
}

TEST(PgValues, WholeDayBoundsAreExactAndFractionalSecondsReadBackExactly) {
  pgtest::TPgSample pg(sampledb::TOptions{}, false);
  // The fixture's false leaves the sample tables out, so the name parts is free for this table of
  // one column.
  pg.conn->Execute("CREATE TABLE parts (\"FieldDate\" timestamp without time zone)");
  auto insert = pg.Prepare("INSERT INTO parts (FieldDate) VALUES ( v1)");
  const vcl::TDateTime day = vcl::EncodeDate(2001, 3, 15);
  for (const char* stamp :
       {"2001-03-14 23:59:59", "2001-03-15 00:00:00", "2001-03-15 12:00:00", "2001-03-15 23:59:59",
        "2001-03-15 23:59:59.500", "2001-03-16 00:00:00"}) {
    vcl::TDateTime dt = 0;
    ASSERT_TRUE(vcl::TryISOToDateTime(stamp, dt));
    insert->Bind(1, Variant::FromDateTime(dt), TFieldType::ftDateTime);
    insert->Start(false);
    EXPECT_EQ(insert->RowsAffected(), 1);
  }
  auto q = pg.Prepare(
      "SELECT FieldDate FROM parts WHERE  FieldDate >=  FieldDate0 AND FieldDate<=  FieldDate1 "
      "ORDER BY FieldDate");
  q->Bind(1, Variant::FromDateTime(day), TFieldType::ftDateTime);
  // A TDateTime counts days as a double, and 23:59:59 is 86399/86400 of a day, which has no exact
  // binary form. The bound must still reach the server as that very second: a little less would
  // lose the 23:59:59 row, and half a second more would let in 23:59:59.500.
  q->Bind(2, Variant::FromDateTime(day + vcl::EncodeTime(23, 59, 59, 0)), TFieldType::ftDateTime);
  q->Start(true);
  std::vector<std::string> found;
  while (q->Step())
    found.push_back(vcl::DateTimeToISO(q->Value(0, TFieldType::ftDateTime).ToDateTime()));
  EXPECT_EQ(found, (std::vector<std::string>{"2001-03-15 00:00:00", "2001-03-15 12:00:00",
                                             "2001-03-15 23:59:59"}));

  auto fraction = pg.Prepare(
      "SELECT FieldDate FROM parts WHERE FieldDate > '2001-03-15 23:59:59'"
      " AND FieldDate < '2001-03-16'");
  fraction->Start(true);
  ASSERT_TRUE(fraction->Step());
  // Compared with ==, without a tolerance: the half second read back must give the same double
  // that EncodeTime makes.
  const vcl::TDateTime expected = day + vcl::EncodeTime(23, 59, 59, 500);
  EXPECT_EQ(fraction->Value(0, TFieldType::ftDateTime).ToDateTime(), expected);
  EXPECT_EQ(fraction->Text(0, TFieldType::ftDateTime), Variant::FromDateTime(expected).ToString());
}

TEST(PgValues, AParameterTheServerCannotTypeTakesItsOwnType) {
  pgtest::TPgSample pg;
  // "V1 IS NULL" tells the server nothing about the parameter's type, so the type has to come from
  // what is bound.
  auto q = pg.Prepare("SELECT count(*) AS n FROM parts WHERE  V1 IS NULL");
  q->Bind(1, Variant::Null(), TFieldType::ftUnknown);
  q->Start(true);
  ASSERT_TRUE(q->Step());
  EXPECT_EQ(q->Value(0, TFieldType::ftInteger).ToInt64(), 300);
  // The same statement goes from an untyped NULL to a text, with no Stop between the runs. V1 is
  // no longer NULL, so the count falls from all 300 rows to 0.
  q->Bind(1, Variant("x"), TFieldType::ftString);
  q->Start(true);
  ASSERT_TRUE(q->Step());
  EXPECT_EQ(q->Value(0, TFieldType::ftInteger).ToInt64(), 0);
  q->Stop();

  // D1 stands twice in the text but is one parameter, bound once as number 1. Its first use gives
  // no type, so the type is handed over at Prepare.
  auto typed = pg.Prepare("SELECT count(*) AS n FROM parts WHERE  D1 IS NULL OR FieldDate <  D1",
                          {TFieldType::ftDateTime});
  typed->Bind(1, Variant::FromDateTime(vcl::EncodeDate(2001, 1, 1)), TFieldType::ftDateTime);
  typed->Start(true);
  ASSERT_TRUE(typed->Step());
  EXPECT_EQ(typed->Value(0, TFieldType::ftInteger).ToInt64(),
            pg.Count("SELECT count(*) FROM parts WHERE FieldDate < '2001-01-01'"));
}

// A column's text is its value's text, for every type the server sends, whether the
// engine reads the value (numbers, dates, Booleans, bytes) or hands its text on.
TEST(PgValues, AColumnsTextIsItsValuesText) {
  pgtest::TPgSample pg(sampledb::TOptions{}, false);
  pg.conn->Execute(
      "CREATE TABLE kinds (t text, v varchar(20), c char(4), i integer, b bigint, f double "
      "precision, n numeric(9,3), l boolean, d date, h time, s timestamp, z timestamptz, y bytea, "
      "u uuid, m money)");
  // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold: if only one of Text
  // and Value went through a double, the two would differ in the last digit.
  pg.conn->Execute(
      "INSERT INTO kinds VALUES ('a text', 'Acme Fasteners Ltd', 'ab', -42, 9007199254740993, "
      "2.5, 1234.125, true, '2001-03-15', '12:34:56', '2001-03-15 12:34:56.5', "
      "'2001-03-15 12:34:56+00', '\\x41ff', 'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11', 12.5), "
      "(NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
  auto q = pg.Prepare("SELECT * FROM kinds");
  q->Start(true);
  int rows = 0;
  while (q->Step()) {
    ++rows;
    for (int c = 0; c < static_cast<int>(q->Columns().size()); ++c) {
      const TFieldType type = q->Columns()[static_cast<std::size_t>(c)].DataType;
      SCOPED_TRACE(q->Columns()[static_cast<std::size_t>(c)].Name);
      EXPECT_EQ(q->Text(c, type), q->Value(c, type).ToString());
      // The second row inserted is NULL in each column. The statement has no ORDER BY, so this
      // check relies on the rows arriving as they were inserted.
      EXPECT_EQ(q->IsNull(c), rows == 2);
    }
  }
  EXPECT_EQ(rows, 2);
  // The texts themselves, as the server wrote them.
  q->Start(true);
  ASSERT_TRUE(q->Step());
  EXPECT_EQ(q->Text(1, TFieldType::ftString), "Acme Fasteners Ltd");
  // char(4) pads 'ab' with blanks to its full length, and the text keeps them.
  EXPECT_EQ(q->Text(2, TFieldType::ftString), "ab  ");
  EXPECT_EQ(q->Text(3, TFieldType::ftInteger), "-42");
  q->Stop();
}

TEST(PgValues, TextsBoundToNumbersAreNumbersAndNullsAreNull) {
  pgtest::TPgSample pg;
  auto q = pg.Prepare("SELECT PartNo FROM parts WHERE PartNo =  PartNo1");
  EXPECT_EQ(pg.Column0(*q, {Variant("1005")}), std::vector<std::string>{"1005"});
  EXPECT_EQ(pg.Column0(*q, {Variant(1005.0)}), std::vector<std::string>{"1005"});
  // "PartNo = NULL" is true for no row, so a bound NULL gives an empty result and no error.
  EXPECT_TRUE(pg.Column0(*q, {Variant::Null()}).empty());
  // Refused when it is bound, with its parts, as on the SQLite engine.
  try {
    // Bind itself must raise, before anything is started. FAIL records a failure and returns from
    // the test without throwing, so the catch below cannot hide it.
    q->Bind(1, Variant("twelve"), TFieldType::ftFloat);
    FAIL() << "bound 'twelve' to a number";
  } catch (const db::EValueError& e) {
    EXPECT_EQ(e.Value(), "twelve");
    EXPECT_EQ(e.Reason(), db::EValueError::TReason::NotConvertible);
  }
  auto dates = pg.Prepare("SELECT count(*) FROM parts WHERE FieldDate <  D1");
  try {
    // Two days past 31 December 9999 is 2 January 10000. PostgreSQL's own timestamps reach
    // further, so the refusal has to come from the engine.
    dates->Bind(1, Variant::FromDateTime(vcl::EncodeDate(9999, 12, 31) + 2),
                TFieldType::ftDateTime);
    FAIL() << "bound a date past 9999";
  } catch (const db::EValueError& e) {
    EXPECT_EQ(e.Reason(), db::EValueError::TReason::OutOfRange);
  }
}

// The prepared statement stays while only values change; pg_prepared_statements counts the
// session's statements on the server.
TEST(PgReuse, NewValuesRunTheStatementAgainWithoutANewPrepare) {
  pgtest::TPgSample pg;
  auto count = pg.Prepare("SELECT count(*) FROM pg_prepared_statements");
  auto q = pg.Prepare("SELECT Description FROM parts WHERE Description LIKE  Description1");
  // A pattern with a prefix and one without: the statement's two forms (with the prefix's
  // range and without), each prepared once.
  pg.Column0(*q, {Variant("vite*")});
  pg.Column0(*q, {Variant("*vite*")});
  const std::vector<std::string> first = pg.Column0(*count);
  // Three patterns with a prefix and one without, so both forms are used again with new values;
  // the session's count must not move.
  for (const char* p : {"hex*", "steel*", "*bolt*", "x*"}) pg.Column0(*q, {Variant(p)});
  EXPECT_EQ(pg.Column0(*count), first);
  EXPECT_EQ(q->RepreparedCount(), 0);
  EXPECT_EQ(q->PrepareCount(), 2);
}

// A statement's cursor brings statements of its own to the session (its declaration, the
// fetch of a batch, the close); a statement gone takes all of them away.
TEST(PgReuse, AStatementGoneLeavesNoneOfItsPreparedStatementsBehind) {
  pgtest::TPgSample pg;
  auto count = pg.Prepare("SELECT count(*) FROM pg_prepared_statements");
  // Run once and thrown away: this puts the counting statement's own prepared statements on the
  // session, so that the readings before and after both include them.
  pg.Column0(*count);
  const std::vector<std::string> before = pg.Column0(*count);
  {
    auto q = pg.Prepare("SELECT Description FROM parts WHERE Description LIKE  Description1");
    pg.Column0(*q, {Variant("hex*")});
    // Shows that the statement did add to the session; without this the last comparison would hold
    // even if nothing had been there to remove. The end of the block destroys q.
    EXPECT_NE(pg.Column0(*count), before);
  }
  EXPECT_EQ(pg.Column0(*count), before);
}

TEST(PgReuse, AStatementTheSchemaChangedUnderIsPreparedAgainOnceAndCounted) {
  pgtest::TPgSample pg(sampledb::TOptions{}, false);
  pg.conn->Execute("CREATE TABLE t (a integer); INSERT INTO t VALUES (1)");
  auto q = pg.Prepare("SELECT * FROM t");
  EXPECT_EQ(pg.Column0(*q), std::vector<std::string>{"1"});
  // The new column changes what "SELECT *" returns, and PostgreSQL refuses to run a prepared
  // statement whose result type has changed. The next run must prepare it again unseen by the
  // caller, with Columns brought up to date.
  pg.schema.Execute("ALTER TABLE t ADD COLUMN b varchar(5) DEFAULT 'x'");
  EXPECT_EQ(pg.Column0(*q), std::vector<std::string>{"1"});
  EXPECT_EQ(q->RepreparedCount(), 1);
  ASSERT_EQ(q->Columns().size(), 2u);
  EXPECT_EQ(q->Columns()[1].Name, "b");
  // A run with no change before it: the count stays at 1, so preparing again happens per change
  // and not per run.
  pg.Column0(*q);
  EXPECT_EQ(q->RepreparedCount(), 1);

  // The same for a statement run to its end (no cursor).
  auto exec = pg.Prepare("SELECT a FROM t WHERE a =  V1");
  exec->Bind(1, Variant(1), TFieldType::ftInteger);
  exec->Start(false);
  pg.schema.Execute("ALTER TABLE t ALTER COLUMN a TYPE bigint");
  // The value is not bound again: the 1 bound before the column's type changed must survive the
  // new prepare. For a SELECT run to its end, RowsAffected is the number of rows it returned.
  exec->Start(false);
  EXPECT_EQ(exec->RowsAffected(), 1);
  EXPECT_EQ(exec->RepreparedCount(), 1);
}

TEST(PgErrors, TheServersPrimaryMessageOnOneLineAndItsCode) {
  pgtest::TPgSample pg;
  try {
    // The error comes from Prepare, not from a later Start. 42P01 is PostgreSQL's SQLSTATE for an
    // undefined table, and 42703 below the one for an undefined column.
    pg.Prepare("SELECT * FROM nosuchtable");
    FAIL() << "prepared a missing table";
  } catch (const dao::EEngineStatementError& e) {
    EXPECT_EQ(e.Message(), "relation \"nosuchtable\" does not exist");
    EXPECT_EQ(e.Code(), "42P01");
  }
  try {
    // The line break in the statement is deliberate: the message must stay on one line even when
    // the SQL does not.
    pg.Prepare("SELECT parts.nosuchcolumn FROM parts WHERE\n PartNo = 1");
    FAIL() << "prepared a missing column";
  } catch (const dao::EEngineStatementError& e) {
    EXPECT_EQ(e.Message().find('\n'), std::string::npos) << e.Message();
    EXPECT_THAT(e.Message(), ::testing::HasSubstr("nosuchcolumn"));
    EXPECT_EQ(e.Code(), "42703");
  }
  // The session goes on.
  auto q = pg.Prepare("SELECT count(*) FROM parts");
  // A failed statement inside an open transaction would make PostgreSQL refuse all further ones
  // until a rollback; this count shows that neither error left the session in that state.
  EXPECT_EQ(pg.Column0(*q), std::vector<std::string>{"300"});
}

}  // namespace
