// Date-times with a time zone on the server: a timestamptz reads as the wall-clock time of
// the session's TimeZone (the date and time the server writes, its offset left out), and a
// date-time bound to such a column is taken in the same zone, so a search finds the rows
// whose wall-clock time falls in its range. The other date and time types are described
// and read alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PgFixture.h"

namespace {

using db::TFieldType;
using vcl::Variant;

// A session of the sample's schema whose TimeZone is Zone.
std::unique_ptr<dao::engine::TEngineConnection> ConnectIn(const pgtest::TTempSchema& schema,
                                                          const std::string& zone) {
  return pgtest::Connect(pgtest::Server().Connection + " options='-c search_path=" + schema.Name() +
                         ",public -c TimeZone=" + zone + "'");
}

std::unique_ptr<dao::engine::TEngineStatement> Prepare(dao::engine::TEngineConnection& conn,
                                                       const std::string& sql) {
  dao::engine::TConnectionSchema s(conn);
  return conn.Prepare(dao::jet::ParseStatement(sql, s, conn.Dialect()), {});
}

// What the server writes, as a date-time: the value's ISO text, or "NULL".
std::string Shown(const Variant& v) {
  if (v.IsNull()) return "NULL";
  if (v.VarType() != vcl::TVarType::varDate) return "text: " + v.ToString();
  return vcl::DateTimeToISO(v.ToDateTime());
}

struct TZonedCase {
  const char* Zone;
  const char* Stored;  // as the session of the zone writes it into the column
  const char* Read;    // the date-time read back in that session
};

TEST(PgZonedTime, ATimestampWithTimeZoneReadsAsTheSessionsWallClockTime) {
  pgtest::TPgSample pg(sampledb::TOptions{}, false);
  pg.conn->Execute("CREATE TABLE z (n integer, at timestamptz)");
  const TZonedCase cases[] = {
      {"UTC", "'2026-12-24 10:00:00+00'", "2026-12-24 10:00:00"},
      {"UTC", "'2026-12-24 10:00:00.5+00'", "2026-12-24 10:00:00.500"},
      {"UTC", "'2026-12-24 23:59:59.123456+00'", "2026-12-24 23:59:59.123"},
      // Negative offsets, the day before in the zone.
      {"America/New_York", "'2026-12-24 03:00:00+00'", "2026-12-23 22:00:00"},
      {"America/New_York", "'2026-07-01 02:30:00.25+00'", "2026-06-30 22:30:00.250"},
      {"America/Los_Angeles", "'2026-12-24 10:00:00-08'", "2026-12-24 10:00:00"},
      // Offsets of hours and minutes, and local mean times with seconds.
      {"Asia/Kolkata", "'2026-12-24 10:00:00+00'", "2026-12-24 15:30:00"},
      {"Asia/Kathmandu", "'2026-12-24 00:00:00.999+00'", "2026-12-24 05:45:00.999"},
      {"Europe/Amsterdam", "'1900-01-01 12:00:00.75'", "1900-01-01 12:00:00.750"},
      {"America/New_York", "'1850-06-15 06:00:00'", "1850-06-15 06:00:00"},
      {"UTC", "NULL", "NULL"},
      // What no date-time holds stays the server's text, as for a timestamp.
      {"UTC", "'infinity'", "text: infinity"},
      {"UTC", "'0044-03-15 12:00:00+00 BC'", "text: 0044-03-15 12:00:00+00 BC"},
  };
  int n = 0;
  for (const TZonedCase& c : cases) {
    SCOPED_TRACE(std::string(c.Zone) + " " + c.Stored);
    auto conn = ConnectIn(pg.schema, c.Zone);
    conn->Execute("INSERT INTO z VALUES (" + std::to_string(++n) + ", " + c.Stored + ")");
    auto q = Prepare(*conn, "SELECT at FROM z WHERE n = " + std::to_string(n));
    ASSERT_EQ(q->Columns().at(0).DataType, TFieldType::ftDateTime);
    q->Start(true);
    ASSERT_TRUE(q->Step());
    const Variant v = q->Value(0, TFieldType::ftDateTime);
    EXPECT_EQ(Shown(v), c.Read);
    EXPECT_EQ(q->Text(0, TFieldType::ftDateTime), v.ToString());
    q->Stop();
  }
}

// A range of whole days in the session's zone, as the panel's date search binds it: the
// rows whose wall-clock time falls in it, on a day that the zone's clocks went forward.
TEST(PgZonedTime, ADateRangeBoundToTheColumnFindsTheRowsOfItsDaysInTheSessionsZone) {
  pgtest::TPgSample pg(sampledb::TOptions{}, false);
  auto conn = ConnectIn(pg.schema, "America/New_York");
  conn->Execute(
      "CREATE TABLE z (n integer, at timestamptz); INSERT INTO z VALUES "
      "(1, '2026-03-07 23:59:59.999'), (2, '2026-03-08 00:00:00'), "
      "(3, '2026-03-08 01:59:59.5'), (4, '2026-03-08 03:00:00'), "
      "(5, '2026-03-08 23:59:59'), (6, '2026-03-09 00:00:00'), (7, NULL), "
      "(8, '2026-03-08 04:30:00+00')");  // 23:30 the day before in New York
  auto q = Prepare(*conn, "SELECT n, at FROM z WHERE at >=  at0 AND at <=  at1 ORDER BY n");
  q->Bind(1, Variant::FromDateTime(vcl::EncodeDate(2026, 3, 8)), TFieldType::ftDateTime);
  q->Bind(2, Variant::FromDateTime(vcl::EncodeDate(2026, 3, 8) + vcl::EncodeTime(23, 59, 59, 0)),
          TFieldType::ftDateTime);
  q->Start(true);
  std::vector<std::string> found;
  while (q->Step())
    found.push_back(q->Text(0, TFieldType::ftInteger) + " " +
                    Shown(q->Value(1, TFieldType::ftDateTime)));
  q->Stop();
  EXPECT_EQ(found, (std::vector<std::string>{"2 2026-03-08 00:00:00", "3 2026-03-08 01:59:59.500",
                                             "4 2026-03-08 03:00:00", "5 2026-03-08 23:59:59"}));

  // Every value read, bound back, finds its own row.
  auto all = Prepare(*conn, "SELECT n, at FROM z WHERE at IS NOT NULL ORDER BY n");
  auto same = Prepare(*conn, "SELECT n FROM z WHERE at =  at1");
  all->Start(true);
  int rows = 0;
  while (all->Step()) {
    ++rows;
    const std::string n = all->Text(0, TFieldType::ftInteger);
    SCOPED_TRACE(n);
    same->ClearBindings();
    same->Bind(1, all->Value(1, TFieldType::ftDateTime), TFieldType::ftDateTime);
    same->Start(true);
    ASSERT_TRUE(same->Step());
    EXPECT_EQ(same->Text(0, TFieldType::ftInteger), n);
    EXPECT_FALSE(same->Step());
    same->Stop();
  }
  all->Stop();
  EXPECT_EQ(rows, 7);
}

struct TKindCase {
  const char* Type;
  const char* Stored;
  TFieldType Described;
  const char* Read;  // Shown() of the value
};

// Each date and time type is read as the kind of value its field type says: the dates and
// times as date-times, the time with a zone and the interval as the server's texts.
TEST(PgZonedTime, TheDateAndTimeTypesReadAsTheirFieldTypesSay) {
  pgtest::TPgSample pg(sampledb::TOptions{}, false);
  auto conn = ConnectIn(pg.schema, "America/New_York");
  const TKindCase cases[] = {
      {"date", "'2026-12-24'", TFieldType::ftDate, "2026-12-24 00:00:00"},
      {"time", "'10:00:00.25'", TFieldType::ftTime, "1899-12-30 10:00:00.250"},
      {"time", "'24:00:00'", TFieldType::ftTime, "1899-12-31 00:00:00"},
      {"timestamp", "'2026-12-24 10:00:00.5'", TFieldType::ftDateTime, "2026-12-24 10:00:00.500"},
      {"timestamptz", "'2026-12-24 10:00:00.5'", TFieldType::ftDateTime, "2026-12-24 10:00:00.500"},
      {"timetz", "'10:00:00-03'", TFieldType::ftString, "text: 10:00:00-03"},
      {"interval", "'1 day 02:00:00'", TFieldType::ftString, "text: P1DT2H"},
  };
  for (const TKindCase& c : cases) {
    SCOPED_TRACE(std::string(c.Type) + " " + c.Stored);
    conn->Execute(std::string("DROP TABLE IF EXISTS k; CREATE TABLE k (v ") + c.Type +
                  "); INSERT INTO k VALUES (" + c.Stored + "), (NULL)");
    auto q = Prepare(*conn, "SELECT v FROM k");
    const TFieldType type = q->Columns().at(0).DataType;
    EXPECT_EQ(type, c.Described);
    q->Start(true);
    ASSERT_TRUE(q->Step());
    EXPECT_EQ(Shown(q->Value(0, type)), c.Read);
    EXPECT_EQ(q->Text(0, type), q->Value(0, type).ToString());
    ASSERT_TRUE(q->Step());
    EXPECT_TRUE(q->Value(0, type).IsNull());
    q->Stop();
  }
}

}  // namespace
