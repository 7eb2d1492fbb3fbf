// A value its parameter cannot take, and a statement the database refuses, each come as an
// error of its own kind that carries its parts: what was wrong with which value, and the
// database's reason.
#include <gtest/gtest.h>

#include "CaseName.h"
#include "DaoFixture.h"
#include "db/DBError.h"

namespace {

using db::TFieldType;
using vcl::Variant;

// Gives each test an open connection to a database of its own, with one empty table t, and a query
// bound to it. The tests supply only the SQL text and the values; with no rows in t, nothing but
// the open itself can produce an error.
class ErrorKinds : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before anything is read, so that number text does not depend on a separator left by the
    // locale or by another test.
    vcl::FormatSettings().DecimalSeparator = '.';
    path_ = testdb::MakeDatabase(dir_, {"CREATE TABLE t (f FLOAT, d DATE)"});
    db_.SetDatabaseName(path_);
    db_.SetConnected(true);
    query_.SetDatabase(&db_);
  }
  // Members are destroyed in reverse order: the query goes before the database it points to, and
  // both go before the directory that holds the file.
  testdb::TTempDir dir_;
  std::string path_;
  dao::TDAODatabase db_{nullptr};
  dao::TDAOQuery query_{nullptr};
};

struct TRefusedValue {
  const char* what;
  TFieldType type;
  Variant value;
  const char* message;
};

// GoogleTest finds this overload by the argument's type and prints the case's name on a failure;
// without it the struct would be dumped as raw bytes.
void PrintTo(const TRefusedValue& c, std::ostream* os) {
  *os << c.what;
}

class RefusedValue : public ErrorKinds, public ::testing::WithParamInterface<TRefusedValue> {};

// The type and the value are set outside the try block, so an error thrown there would fail the
// test: the refusal has to come from Open, once the value is bound.
TEST_P(RefusedValue, NamesTheValueTheKindAndTheParameter) {
  const TRefusedValue& c = GetParam();
  query_.SQL().SetText("SELECT * FROM t WHERE f =  v1");
  query_.ParamByName("v1")->SetDataType(c.type);
  query_.ParamByName("v1")->SetValue(c.value);
  try {
    query_.Open();
    ADD_FAILURE() << "opened with a value its parameter cannot take";
  } catch (const db::EValueError& e) {
    EXPECT_EQ(e.Message(), c.message);
    EXPECT_EQ(e.ParamName(), "v1");
    EXPECT_EQ(e.Type(), c.type);
  }
  EXPECT_FALSE(query_.Active());
}

// The Nul case needs the explicit length 3: the literal is '1', a zero byte (\000 takes three
// octal digits) and '2', and a plain C string would end after the '1'. Its message shows the zero
// byte as \0, hence '1\02'. OutOfRange is one day past the last accepted date, and its message
// names the range instead of the value.
const TRefusedValue kRefused[] = {
    {"Word", TFieldType::ftFloat, Variant("abc"), "'abc' is not a number (parameter v1)"},
    {"Integer", TFieldType::ftInteger, Variant("12x"), "'12x' is not a number (parameter v1)"},
    {"Infinite", TFieldType::ftFloat, Variant("1e999"), "'1e999' is not a number (parameter v1)"},
    {"Boolean", TFieldType::ftBoolean, Variant("maybe"), "'maybe' is not yes or no (parameter v1)"},
    {"Date", TFieldType::ftDate, Variant("someday"), "'someday' is not a date (parameter v1)"},
    {"Time", TFieldType::ftTime, Variant("teatime"), "'teatime' is not a time (parameter v1)"},
    {"Nul", TFieldType::ftFloat, Variant(std::string("1\0002", 3)),
     "'1\\02' is not a number (parameter v1)"},
    {"OutOfRange", TFieldType::ftDate, Variant::FromDateTime(vcl::EncodeDate(9999, 12, 31) + 1),
     "the date is outside 0001-01-01 .. 9999-12-31 (parameter v1)"},
};
INSTANTIATE_TEST_SUITE_P(Values, RefusedValue, ::testing::ValuesIn(kRefused),
                         [](const auto& i) { return testdb::CaseName(i.param.what, i.index); });

struct TRefusedStatement {
  const char* what;
  const char* sql;
  const char* message;
};

void PrintTo(const TRefusedStatement& c, std::ostream* os) {
  *os << c.what;
}

class RefusedStatement : public ErrorKinds,
                         public ::testing::WithParamInterface<TRefusedStatement> {};

// An error that is no EStatementError leaves the catch unmatched and fails the test, so the kind
// is checked as well as the text.
TEST_P(RefusedStatement, IsAStatementErrorWithTheDatabasesReason) {
  const TRefusedStatement& c = GetParam();
  query_.SQL().SetText(c.sql);
  try {
    query_.Open();
    ADD_FAILURE() << "opened a statement the database refuses";
  } catch (const db::EStatementError& e) {
    EXPECT_EQ(e.Message(), c.message);
  }
}

// The first four messages are SQLite's own wording, passed on unchanged. The last one quotes the
// text after the semicolon.
const TRefusedStatement kStatements[] = {
    {"Syntax", "SELECT * FROM t WHERE f = 1 FROM", "near \"FROM\": syntax error"},
    {"Incomplete", "SELECT * FROM t WHERE", "incomplete input"},
    {"UnknownTable", "SELECT * FROM nowhere", "no such table: nowhere"},
    {"UnknownColumn", "SELECT t.nope FROM t", "no such column: t.nope"},
    {"Trailing", "SELECT * FROM t; DELETE FROM t",
     "Only one statement is allowed in a query: 'DELETE FROM t' follows it"},
};
INSTANTIATE_TEST_SUITE_P(Statements, RefusedStatement, ::testing::ValuesIn(kStatements),
                         [](const auto& i) { return testdb::CaseName(i.param.what, i.index); });

}  // namespace
