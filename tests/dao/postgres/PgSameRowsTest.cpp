// The same sample data in a SQLite file and on the server: every type of search the panel
// writes finds the same rows on both engines.
#include <gtest/gtest.h>

#include "CaseName.h"
#include "PgFixture.h"
#include "TestDb.h"
#include "dao/DAODatabase.h"
#include "dao/DAOQuery.h"
#include "db/Field.h"

namespace {

using db::TFieldType;
using vcl::Variant;

// Runs each search condition twice, through a TDAOQuery on a SQLite file and through a prepared
// statement on the PostgreSQL server, and compares the rows found as lists of text. Searches()
// supplies the conditions with their values, and each entry becomes a test of its own. The suite's
// setup makes one sample per engine, which the tests share through static pointers and only read.
// The SQLite result is the expected one, so a difference shows up as the server's.
struct TSearch {
  const char* what;
  std::string condition;  // as the panel writes it, after WHERE
  std::vector<std::pair<Variant, TFieldType>> values;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of TSearch.
// A failure then names the search, such as "text equal", instead of dumping the bytes of the
// struct.
void PrintTo(const TSearch& s, std::ostream* os) {
  *os << s.what;
}

vcl::TDateTime Stamp(const char* iso) {
  vcl::TDateTime dt = 0;
  vcl::TryISOToDateTime(iso, dt);
  return dt;
}

const TFieldType kText = TFieldType::ftString;
const TFieldType kFloat = TFieldType::ftFloat;
const TFieldType kStamp = TFieldType::ftDateTime;

// The values of an entry stand in the order of the parameters in its condition, and an IS NULL
// test has none. The type beside a value is the parameter's, which may differ from the value's
// own: "number equal as text" gives the text "7" to an ftFloat parameter. "date whole day" takes
// two values, midnight and 23:59:59 of the same day.
const std::vector<TSearch>& Searches() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<TSearch> searches = {
      {"text equal", "Description =  Description1", {{Variant("hex cable m21"), kText}}},
      {"text equal other case",
       "Description =  Description1",
       {{Variant("VITE TESTA PIANA"), kText}}},
      {"text greater", "Description >  Description1", {{Variant("steel"), kText}}},
      {"text less", "Description <  Description1", {{Variant("COPPER"), kText}}},
      {"text between",
       "Description BETWEEN  Description1 AND  Description2",
       {{Variant("copper"), kText}, {Variant("HEX Z"), kText}}},
      {"text starting", "Description LIKE  Description1", {{Variant("hex*"), kText}}},
      {"text containing", "Description LIKE  Description1", {{Variant("*bolt*"), kText}}},
      {"text containing percent", "Description LIKE  Description1", {{Variant("*50%*"), kText}}},
      {"text containing underscore", "Description LIKE  Description1", {{Variant("*e_2*"), kText}}},
      {"text different", "Description <>  Description1", {{Variant("Valve 50% flow"), kText}}},
      {"text no value", " (Description IS NULL)", {}},
      {"text a value", " NOT (Description IS NULL)", {}},
      {"number equal", "PartNo =  PartNo1", {{Variant(1005.0), kFloat}}},
      {"number equal as text", "VendorNo =  VendorNo1", {{Variant("7"), kFloat}}},
      {"number greater", "PartNo >  PartNo1", {{Variant(1250.0), kFloat}}},
      {"number less", "PartNo <  PartNo1", {{Variant(1010.0), kFloat}}},
      {"number between",
       "PartNo BETWEEN  PartNo1 AND  PartNo2",
       {{Variant(1100.0), kFloat}, {Variant(1120.5), kFloat}}},
      {"number different", "VendorNo <>  VendorNo1", {{Variant(3.0), kFloat}}},
      {"number no value", " (VendorNo IS NULL)", {}},
      {"date whole day",
       "FieldDate >=  FieldDate0 AND FieldDate<=  FieldDate1",
       {{Variant::FromDateTime(Stamp("2001-04-29")), kStamp},
        {Variant::FromDateTime(Stamp("2001-04-29 23:59:59")), kStamp}}},
      {"date greater",
       "FieldDate >  FieldDate1",
       {{Variant::FromDateTime(Stamp("2002-11-30 12:00:00")), kStamp}}},
      {"date less",
       "FieldDate <  FieldDate1",
       {{Variant::FromDateTime(Stamp("2000-02-01")), kStamp}}},
      {"date between",
       "FieldDate BETWEEN  FieldDate1 AND  FieldDate2",
       {{Variant::FromDateTime(Stamp("2001-01-01")), kStamp},
        {Variant::FromDateTime(Stamp("2001-02-01")), kStamp}}},
      {"date no value", " (FieldDate IS NULL)", {}},
      {"boolean true",
       "FieldTrueBool =  FieldTrueBool1",
       {{Variant(std::int64_t{-1}), TFieldType::ftBoolean}}},
      {"boolean false",
       "FieldTrueBool =  FieldTrueBool1",
       {{Variant(false), TFieldType::ftBoolean}}},
      {"boolean no value", " (FieldTrueBool IS NULL)", {}},
      {"two fields",
       "Description LIKE  Description1 AND PartNo >  PartNo1",
       {{Variant("*m1*"), kText}, {Variant(1100.0), kFloat}}},
  };
  return searches;
}

// One sample in each engine for the whole suite.
class PgSameRows : public ::testing::TestWithParam<TSearch> {
 protected:
  static void SetUpTestSuite() {
    // Numbers are compared as text below, so the separator is set before either engine's data is
    // read.
    vcl::FormatSettings().DecimalSeparator = '.';
    dir_ = new testdb::TTempDir;
    file_ = new dao::TDAODatabase(nullptr);
    // The database is made inside dir_, so the directory has to exist first, and the name must be
    // known before connecting.
    file_->SetDatabaseName(testdb::MakeSample(*dir_));
    file_->SetConnected(true);
    pg_ = new pgtest::TPgSample;
  }
  static void TearDownTestSuite() {
    delete pg_;
    // The database object goes before the directory that holds its file.
    delete file_;
    delete dir_;
  }
  static testdb::TTempDir* dir_;
  static dao::TDAODatabase* file_;
  static pgtest::TPgSample* pg_;
};

testdb::TTempDir* PgSameRows::dir_ = nullptr;
dao::TDAODatabase* PgSameRows::file_ = nullptr;
pgtest::TPgSample* PgSameRows::pg_ = nullptr;

TEST_P(PgSameRows, FindTheRowsTheSQLiteEngineFinds) {
  const TSearch& s = GetParam();
  // Ordering by all three selected columns lets the results be compared as lists: rows that tie on
  // all three give the same text, whichever comes first.
  const std::string sql = "SELECT PartNo, Description, FieldDate FROM parts WHERE " + s.condition +
                          " ORDER BY PartNo, Description, FieldDate";

  dao::TDAOQuery q(nullptr);
  q.SetDatabase(file_);
  q.SQL().SetText(sql);
  // A name such as Description1 must have been taken as a parameter. A wrong count ends the test
  // here, before the loop indexes Params() by the number of values.
  ASSERT_EQ(q.Params().Count(), static_cast<int>(s.values.size()));
  for (std::size_t i = 0; i < s.values.size(); ++i) {
    db::TParam* p = q.Params()[static_cast<int>(i)];
    p->SetDataType(s.values[i].second);
    p->SetValue(s.values[i].first);
  }
  q.Open();
  std::vector<std::string> expected;
  for (; !q.Eof(); q.Next())
    expected.push_back(q.Fields()[0]->AsString() + "|" + q.Fields()[1]->AsString() + "|" +
                       q.Fields()[2]->AsString());

  auto stmt = pg_->Prepare(sql);
  // Bind counts parameters from 1, Params() above from 0.
  for (std::size_t i = 0; i < s.values.size(); ++i)
    stmt->Bind(static_cast<int>(i) + 1, s.values[i].first, s.values[i].second);
  stmt->Start(true);
  std::vector<std::string> found;
  // Each text is asked for in the type the statement reports for its column, so a wrongly
  // described column can show as a difference too.
  const auto& c = stmt->Columns();
  while (stmt->Step())
    found.push_back(stmt->Text(0, c[0].DataType) + "|" + stmt->Text(1, c[1].DataType) + "|" +
                    stmt->Text(2, c[2].DataType));
  // Two empty lists would be equal, so a search without hits could pass without comparing
  // anything.
  EXPECT_FALSE(expected.empty()) << "a search that finds nothing shows little";
  EXPECT_EQ(found, expected);
}

INSTANTIATE_TEST_SUITE_P(EveryType, PgSameRows, ::testing::ValuesIn(Searches()),
                         [](const ::testing::TestParamInfo<TSearch>& i) {
                           // GoogleTest needs test names that are unique and free of spaces, so
                           // the description is not used as it stands.
                           return testdb::CaseName(i.param.what, i.index);
                         });

}  // namespace
