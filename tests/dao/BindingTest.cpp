// Values travel to the engine and back in the storage forms: numbers, texts, Booleans 1/0,
// dates and times as ISO 8601 text.
#include <gtest/gtest.h>

#include "CaseName.h"
#include "EngineSample.h"

namespace {

using db::TFieldType;
using vcl::Variant;

// One value's trip through a column of table t: the value is bound to a parameter of the given
// type, and readBack is kept apart from it because the two can differ. The text "2.5" bound as
// ftFloat comes back as the number 2.5.
struct TRoundTrip {
  const char* what;
  const char* column;
  TFieldType type;
  Variant value;
  const char* stored;  // the column's text as a SQLite file keeps it
  Variant readBack;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in a failure
// instead of the struct's bytes.
void PrintTo(const TRoundTrip& c, std::ostream* os) {
  *os << c.what;
}

// The parameter is a pair: the engine first, then the case, which is the order the name generator
// below takes them apart in.
class Binding : public enginetest::TOnEveryEngine<TRoundTrip> {};

TEST_P(Binding, RoundTrips) {
  const TRoundTrip& c = Case();
  // Each case builds its own table and fills one column of one row, so the single row found later
  // can only be the one just inserted.
  enginetest::TEngineTables t(Engine(), [](dao::TDatabaseBuilder& b) {
    b.CreateTable("t", {{"i", TFieldType::ftInteger},
                        {"f", TFieldType::ftFloat},
                        {"s", TFieldType::ftString, 20},
                        {"b", TFieldType::ftBoolean},
                        {"d", TFieldType::ftDate},
                        {"tm", TFieldType::ftTime},
                        {"dt", TFieldType::ftDateTime}});
  });
  // A parameter can stand for a value but not for a column name, so the name is joined into the
  // statement text.
  const std::string col = c.column;
  auto insert = t.Query("INSERT INTO t (" + col + ") VALUES ( v1)");
  insert->ParamByName("v1")->SetDataType(c.type);
  insert->ParamByName("v1")->SetValue(c.value);
  insert->ExecSQL();
  EXPECT_EQ(insert->RowsAffected(), 1);

  // Found again by an equality with the same value, stored in the expected form, read back
  // as the expected variant.
  auto query = t.Query("SELECT " + col + ", CAST(" + col + " AS TEXT) AS raw FROM t WHERE " + col +
                       " =  v1");
  dao::TDAOQuery& select = *query;
  select.ParamByName("v1")->SetDataType(c.type);
  select.ParamByName("v1")->SetValue(c.value);
  select.Open();
  // Stops the case here when the equality found nothing, since the checks below need a current
  // record.
  ASSERT_FALSE(select.Eof()) << c.what;
  // The storage form is the file's: the server keeps its own types.
  if (t.OnSQLite()) {
    EXPECT_EQ(select.FieldByName("raw")->AsString(), c.stored) << c.what;
  }
  const Variant got = select.FieldByName(col)->Value();
  EXPECT_TRUE(got.Identical(c.readBack))
      << c.what << ": got " << got.TypeName() << " " << (got.IsArray() ? "" : got.ToString());
  // A second row would mean that the equality matched more than the inserted value.
  select.Next();
  EXPECT_TRUE(select.Eof());
}

const vcl::TDateTime kDay = vcl::EncodeDate(2001, 3, 15);
const vcl::TDateTime kTime = vcl::EncodeTime(8, 30, 5, 0);
// Day and time of day add up to one value. Its 500 milliseconds make the stored text end in
// ".500", while kTime, with none, is stored as "08:30:05".
const vcl::TDateTime kStamp = vcl::EncodeDate(2001, 3, 15) + vcl::EncodeTime(23, 59, 59, 500);

INSTANTIATE_TEST_SUITE_P(
    Values, Binding,
    enginetest::OnEveryEngineWith(std::vector<TRoundTrip>{
        TRoundTrip{"integer", "i", TFieldType::ftInteger, Variant(42), "42", Variant(42)},
        TRoundTrip{"float", "f", TFieldType::ftFloat, Variant(3.25), "3.25", Variant(3.25)},
        TRoundTrip{"text given to a number", "f", TFieldType::ftFloat, Variant("2.5"), "2.5",
                   Variant(2.5)},
        TRoundTrip{"text", "s", TFieldType::ftString, Variant("Ciao, mondo"), "Ciao, mondo",
                   Variant("Ciao, mondo")},
        TRoundTrip{"true", "b", TFieldType::ftBoolean, Variant(true), "1", Variant(true)},
        TRoundTrip{"false", "b", TFieldType::ftBoolean, Variant(false), "0", Variant(false)},
        TRoundTrip{"date", "d", TFieldType::ftDate, Variant::FromDateTime(kDay), "2001-03-15",
                   Variant::FromDateTime(kDay)},
        TRoundTrip{"time", "tm", TFieldType::ftTime, Variant::FromDateTime(kTime), "08:30:05",
                   Variant::FromDateTime(kTime)},
        TRoundTrip{"date-time", "dt", TFieldType::ftDateTime, Variant::FromDateTime(kStamp),
                   "2001-03-15 23:59:59.500", Variant::FromDateTime(kStamp)}}),
    [](const auto& i) {
      // GoogleTest wants unique test names without spaces, so a phrase such as "text given to a
      // number" goes through CaseName together with its index.
      return enginetest::CaseName(std::get<0>(i.param),
                                  testdb::CaseName(std::get<1>(i.param).what, i.index));
    });

class WholeDay : public ::testing::TestWithParam<enginetest::TEngine> {
 protected:
  WholeDay()
      : t_(GetParam(), [](dao::TDatabaseBuilder& b) {
          b.CreateTable("parts", {{"FieldDate", TFieldType::ftDateTime}});
          // Six moments around 15 March: the second before it, its midnight, its noon, its last
          // whole second, half a second after that, and the next midnight.
          b.Execute(
              "INSERT INTO parts VALUES ('2001-03-14 23:59:59'), ('2001-03-15 00:00:00'), "
              "('2001-03-15 12:00:00'), ('2001-03-15 23:59:59'), ('2001-03-15 23:59:59.500'), "
              "('2001-03-16 00:00:00')");
        }) {}
  enginetest::TEngineTables t_;
  // Refers into t_, so it must stay declared after it.
  dao::TDAODatabase& db_ = t_.db;
};

// Both bounds are inclusive, but the upper one is 23:59:59 exactly. The row at 23:59:59.500 lies
// above it and is left out along with the two rows of the neighbouring days, so three of the six
// remain.
TEST_P(WholeDay, BoundsOfTheDayLeaveOutTheLastFractionOfASecond) {
  dao::TDAOQuery q(nullptr);
  q.SetDatabase(&db_);
  q.SQL().SetText(
      "SELECT FieldDate FROM parts WHERE  FieldDate >=  FieldDate0 AND FieldDate<=  FieldDate1 "
      "ORDER BY FieldDate");
  // Belongs to no dataset; it only gives AssignFieldValue a field of type ftDateTime.
  db::TField dayField(nullptr);
  dayField.SetDataType(TFieldType::ftDateTime);
  q.ParamByName("FieldDate0")->AssignFieldValue(&dayField, Variant::FromDateTime(kDay));
  q.ParamByName("FieldDate1")
      ->AssignFieldValue(&dayField, Variant::FromDateTime(kDay + vcl::EncodeTime(23, 59, 59, 0)));
  q.Open();
  std::vector<std::string> found;
  for (; !q.Eof(); q.Next()) found.push_back(vcl::DateTimeToISO(q.Fields()[0]->AsDateTime()));
  EXPECT_EQ(found, (std::vector<std::string>{"2001-03-15 00:00:00", "2001-03-15 12:00:00",
                                             "2001-03-15 23:59:59"}));
}

// No row has a NULL date, so IS with a null parameter counts 0. With the text of noon it counts
// the one row that holds it. The count comes back as a row even when it is 0, so n can be read
// without testing Eof.
TEST_P(WholeDay, NullBindsNull) {
  dao::TDAOQuery q(nullptr);
  q.SetDatabase(&db_);
  q.SQL().SetText("SELECT count(*) AS n FROM parts WHERE FieldDate IS  v1");
  q.ParamByName("v1")->Clear();
  q.Open();
  EXPECT_EQ(q.FieldByName("n")->AsInteger(), 0);
  // The same query object runs again with another value, which shows that the earlier null does
  // not stick to the parameter.
  q.Close();
  q.ParamByName("v1")->SetAsString("2001-03-15 12:00:00");
  q.Open();
  EXPECT_EQ(q.FieldByName("n")->AsInteger(), 1);
}

// The parameter accepts the text, and the error comes only from Open, when "twelve" has to become
// a number. The query must then be left inactive.
TEST_P(WholeDay, TextThatIsNoNumberIsRefused) {
  dao::TDAOQuery q(nullptr);
  q.SetDatabase(&db_);
  q.SQL().SetText("SELECT * FROM parts WHERE FieldDate =  v1");
  q.ParamByName("v1")->SetDataType(TFieldType::ftFloat);
  q.ParamByName("v1")->SetValue(Variant("twelve"));
  EXPECT_THROW(q.Open(), db::EDatabaseError);
  EXPECT_FALSE(q.Active());
}

QUAERIX_ON_EVERY_ENGINE(WholeDay);

}  // namespace

namespace {

// Columns beyond the common types: a BIGINT past 2^53, where a double holds only every
// second number, and a UUID. Both engines describe them as ftLargeint and ftGuid, and a
// value typed as text finds exactly its row.
class WideColumnTypes : public ::testing::TestWithParam<enginetest::TEngine> {};

// The condition is pasted in as written and must name the parameter v1. The value is always handed
// over as text, so the given type alone says how it is to be read. Ids come back in ascending
// order.
std::vector<std::int64_t> IdsWhere(enginetest::TEngineTables& t, const std::string& condition,
                                   TFieldType type, const std::string& text) {
  auto q = t.Query("SELECT Id FROM wide WHERE " + condition + " ORDER BY Id");
  q->ParamByName("v1")->SetDataType(type);
  q->ParamByName("v1")->SetValue(Variant(text));
  q->Open();
  std::vector<std::int64_t> ids;
  for (q->First(); !q->Eof(); q->Next()) ids.push_back(q->FieldByName("Id")->AsInteger());
  return ids;
}

TEST_P(WideColumnTypes, AreDescribedAndFoundExactly) {
  enginetest::TEngineTables t(
      GetParam(),
      std::vector<std::string>{
          "CREATE TABLE wide (Id INTEGER, Big BIGINT, Code UUID)",
          "INSERT INTO wide VALUES (1, 9007199254740992, 'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11')",
          "INSERT INTO wide VALUES (2, 9007199254740993, 'b0eebc99-9c0b-4ef8-bb6d-6bb9bd380a12')",
          "INSERT INTO wide VALUES (3, -9223372036854775807, NULL)"});
  auto all = t.Query("SELECT * FROM wide");
  all->Open();
  EXPECT_EQ(all->FieldByName("Big")->DataType(), TFieldType::ftLargeint);
  EXPECT_EQ(all->FieldByName("Code")->DataType(), TFieldType::ftGuid);
  using Ids = std::vector<std::int64_t>;
  // 9007199254740993 is 2^53 + 1; as a double it would round to 9007199254740992 and match row 1
  // instead. The braces make a list holding the id 2, not a vector of two elements.
  EXPECT_EQ(IdsWhere(t, "Big = v1", TFieldType::ftLargeint, "9007199254740993"), Ids{2});
  // Blanks around the digits must not keep the value from being read.
  EXPECT_EQ(IdsWhere(t, "Big = v1", TFieldType::ftLargeint, " 9007199254740992 "), Ids{1});
  // As doubles, this bound and row 3's value, one below it, would both round to -2^63, and the
  // strict comparison would find nothing.
  EXPECT_EQ(IdsWhere(t, "Big < v1", TFieldType::ftLargeint, "-9223372036854775806"), Ids{3});
  // The two codes differ in their first and last digits, and row 3 has NULL, which equals nothing.
  EXPECT_EQ(IdsWhere(t, "Code = v1", TFieldType::ftGuid, "b0eebc99-9c0b-4ef8-bb6d-6bb9bd380a12"),
            Ids{2});
}

QUAERIX_ON_EVERY_ENGINE(WideColumnTypes);

}  // namespace
