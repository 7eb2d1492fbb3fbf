// Date-time columns read back as the general ISO reader reads their text, to the bit, for
// the stored form and for every other form a file may hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "DaoFixture.h"
#include "TestDb.h"

namespace {

std::uint64_t Bits(double d) {
  std::uint64_t b = 0;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

std::string Quote(const std::string& s) {
  return "'" + s + "'";
}

// SQLite only: a file's date-time column may hold any text; a server's holds its own type.
TEST(DateRead, EveryStoredTextReadsAsTheGeneralReaderReadsIt) {
  std::vector<std::string> texts = {
      "2001-03-15 23:59:59.500", "2001-03-15 00:00:00", "2001-03-15", "2000-02-29 12:00:00",
      "1899-12-30 00:00:00", "1899-12-29 18:00:00", "1800-01-01 06:30:15.250",
      "0001-01-01 00:00:00", "9999-12-31 23:59:59.999",
      // Forms the stored one is not: each goes the general way, or stays text.
      "2001-03-15T10:00:00", "2001-03-15 10:00", "2001-03-15 10:00:00.5",
      "2001-03-15 10:00:00.1234", "2001-02-29 10:00:00", "2001-03-15 24:00:00", "2001-13-01",
      "2001-03-15 10:60:00", "2001-03-15 10:00:61", "2001-03-15x10:00:00", "2001-03-15 10:00:00.",
      "not a date"};
  // And a sweep of ordinary ones, with and without milliseconds.
  std::uint64_t state = 20010315;
  for (int i = 0; i < 500; ++i) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    const auto r = static_cast<unsigned>(state >> 33);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04u-%02u-%02u %02u:%02u:%02u", 1700 + r % 500,
                  1 + (r >> 9) % 12, 1 + (r >> 13) % 28, (r >> 18) % 24, (r >> 23) % 60,
                  (r >> 3) % 60);
    texts.push_back(buf);
    texts.push_back(std::string(buf) + "." + std::to_string(100 + r % 900));
  }

  testdb::TTempDir dir;
  std::vector<std::string> sql = {"CREATE TABLE t (n INTEGER, d DATETIME)"};
  for (std::size_t i = 0; i < texts.size(); ++i)
    sql.push_back("INSERT INTO t VALUES (" + std::to_string(i) + ", " + Quote(texts[i]) + ")");
  const std::string path = testdb::MakeDatabase(dir, sql);
  dao::TDAODatabase db(nullptr);
  db.SetDatabaseName(path);
  dao::TDAOQuery q(nullptr);
  q.SetDatabase(&db);
  q.SQL().SetText("SELECT n, d FROM t ORDER BY n");
  q.Open();
  std::size_t rows = 0;
  for (; !q.Eof(); q.Next(), ++rows) {
    const std::string& text = texts[rows];
    const vcl::Variant v = q.FieldByName("d")->Value();
    vcl::TDateTime expected = 0;
    if (vcl::TryISOToDateTime(text, expected)) {
      ASSERT_EQ(v.VarType(), vcl::TVarType::varDate) << text;
      EXPECT_EQ(Bits(v.ToDateTime()), Bits(expected)) << text;
    } else {
      ASSERT_EQ(v.VarType(), vcl::TVarType::varString) << text;
      EXPECT_EQ(v.ToString(), text);
    }
  }
  EXPECT_EQ(rows, texts.size());
}

}  // namespace
