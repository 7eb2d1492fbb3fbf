// A field reader gives what the field's Value gives, at every record and past the end,
// whatever the column holds; a field that is not a column is read through its Value. Its
// text shortcut gives the bytes of exactly the values that are texts.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TestDb.h"
#include "dao/DAODatabase.h"
#include "dao/DAOQuery.h"
#include "db/FieldReader.h"

namespace {

// A table with one column per kind of value, and a query over it that is left closed so that a
// test can change the text or add fields before opening. Members are destroyed in reverse order,
// so the query goes before the database it points to, and both go before the directory holding the
// file.
struct TTypedRows {
  TTypedRows() {
    // The rows hold awkward values on purpose: a record of NULLs, an empty text and an empty blob,
    // a text in the date column, and 40000000000, which does not fit in 32 bits. Column u has no
    // type and holds an integer, NULL, a text and a real.
    path = testdb::MakeDatabase(
        dir, {"CREATE TABLE t (i INTEGER, r REAL, s TEXT, b BOOLEAN, d DATETIME, x BLOB, u)",
              "INSERT INTO t VALUES (1, 1.5, 'one', 1, '2001-03-15 10:00:00', x'00ff', 7)",
              "INSERT INTO t VALUES (NULL, NULL, NULL, NULL, NULL, NULL, NULL)",
              "INSERT INTO t VALUES (-3, 2, '', 0, 'not a date', x'', 'text')",
              "INSERT INTO t VALUES (40000000000, -0.25, 'a longer text than a short one', 0, "
              "'1899-12-30', x'41', 2.5)"});
    db.SetDatabaseName(path);
    query.SetDatabase(&db);
    // The order by rowid is the order of insertion, on which the checks of the first and last
    // records rely.
    query.SQL().SetText("SELECT i, r, s, b, d, x, u FROM t ORDER BY rowid");
  }
  testdb::TTempDir dir;
  std::string path;
  dao::TDAODatabase db{nullptr};
  dao::TDAOQuery query{nullptr};
};

void ExpectSameValues(const std::vector<db::TFieldReader>& readers, const std::string& where) {
  for (const db::TFieldReader& r : readers) {
    const vcl::Variant expected = r.Field().Value();
    EXPECT_TRUE(r.Value().Identical(expected))
        << where << ", field " << r.Field().FieldName() << ": " << r.Value().ToString()
        << " instead of " << expected.ToString();
    // The text only where the value is one, and for every text a column holds as it is
    // (a date-time column's text that reads as no date is left to Value).
    const bool isText = expected.VarType() == vcl::TVarType::varString;
    const std::optional<std::string_view> text = r.TextValue();
    if (text) {
      EXPECT_TRUE(isText) << where << ", field " << r.Field().FieldName();
      EXPECT_EQ(std::string(*text), expected.ToString()) << where;
    } else {
      EXPECT_FALSE(isText && !db::IsDateTimeType(r.Field().DataType()))
          << where << ", field " << r.Field().FieldName() << " gave no text";
    }
  }
}

TEST(FieldReader, GivesTheFieldsValueAtEveryRecordAndPastTheEnd) {
  TTypedRows t;
  t.query.Open();
  std::vector<db::TFieldReader> readers;
  for (int i = 0; i < t.query.Fields().Count(); ++i) readers.emplace_back(*t.query.Fields()[i]);
  int records = 0;
  for (; !t.query.Eof(); t.query.Next()) {
    ++records;
    ExpectSameValues(readers, "record " + std::to_string(records));
  }
  EXPECT_EQ(records, 4);
  // The last record stays current past the end.
  ExpectSameValues(readers, "past the end");
  EXPECT_EQ(readers[2].Value().ToString(), "a longer text than a short one");
  EXPECT_EQ(readers[2].TextValue(), "a longer text than a short one");
  EXPECT_FALSE(readers[4].TextValue().has_value());  // a date-time, read as one
  t.query.First();
  ExpectSameValues(readers, "back at the first record");
  EXPECT_EQ(readers[0].Value().ToInt64(), 1);
}

TEST(FieldReader, AnEmptyResultGivesNull) {
  TTypedRows t;
  t.query.SQL().SetText("SELECT i, s FROM t WHERE i < -100");
  t.query.Open();
  ASSERT_TRUE(t.query.Eof());
  for (int i = 0; i < t.query.Fields().Count(); ++i) {
    const db::TFieldReader reader(*t.query.Fields()[i]);
    EXPECT_TRUE(reader.Value().IsNull());
    EXPECT_FALSE(reader.TextValue().has_value());
  }
}

TEST(FieldReader, ACalculatedFieldIsReadThroughItsValue) {
  TTypedRows t;
  t.query.FieldDefs().Update();
  t.query.FieldDefs().Find("s")->CreateField(&t.query);
  db::TField* calc = t.query.FieldDefs().Add("c", db::TFieldType::ftString, 20)->CreateField(&t.query);
  calc->SetCalculated(true);
  t.query.OnCalcFields = [](db::TDataSet* ds) {
    ds->FieldByName("c")->SetAsString("<" + ds->FieldByName("s")->AsString() + ">");
  };
  t.query.Open();
  const db::TFieldReader text(*t.query.FieldByName("s"));
  const db::TFieldReader calculated(*calc);
  std::vector<std::string> seen;
  for (; !t.query.Eof(); t.query.Next()) {
    seen.push_back(text.Value().ToString() + calculated.Value().ToString());
    EXPECT_FALSE(calculated.TextValue().has_value());  // through its Value only
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"one<one>", "<>", "<>",
                                            "a longer text than a short one"
                                            "<a longer text than a short one>"}));
}

}  // namespace
