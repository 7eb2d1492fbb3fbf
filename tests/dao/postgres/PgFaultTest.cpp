// Bad input to the PostgreSQL engine: every case is a clear EDatabaseError naming what
// failed, at once, and leaves nothing on the server; a password never shows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "CaseName.h"
#include "PgFixture.h"
#include "TestDb.h"
#include "dao/EngineError.h"
#include "dao/postgres/PgEngine.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

std::string ConnectError(const std::string& name, const std::string& user = {},
                         const std::string& password = {}) {
  dao::engine::TConnectSettings settings;
  settings.DatabaseName = name;
  settings.UserName = user;
  settings.Password = password;
  settings.ConnectTimeoutS = 3;
  try {
    dao::postgres::Connect(settings);
  } catch (const db::EDatabaseError& e) {
    EXPECT_EQ(e.Message().find('\n'), std::string::npos) << e.Message();
    return e.Message();
  }
  ADD_FAILURE() << "connected to " << name;
  return {};
}

struct TBadServer {
  const char* what;
  std::string name;  // "%s" stands for a folder of the test's own without a server
  std::string says;  // what the message holds besides the server's name
};

void PrintTo(const TBadServer& c, std::ostream* os) {
  *os << c.what;
}

class PgBadServer : public ::testing::TestWithParam<TBadServer> {};

TEST_P(PgBadServer, FailsAtOnceNamingTheServerAndTheReason) {
  testdb::TTempDir empty;
  std::string name = GetParam().name;
  if (const std::size_t at = name.find("%s"); at != std::string::npos)
    name.replace(at, 2, empty.Path());
  const std::string message = ConnectError(name);
  EXPECT_THAT(message, HasSubstr(GetParam().says));
  if (GetParam().says.find("malformed") == std::string::npos) {
    EXPECT_THAT(message, HasSubstr("dbname=quaerix"));
  }
  EXPECT_THAT(message, Not(HasSubstr("Sekr3t")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PgBadServer,
    ::testing::Values(TBadServer{"a host that does not exist",
                                 "host=nosuchhost.invalid dbname=quaerix",
                                 "could not translate host name \"nosuchhost.invalid\""},
                      TBadServer{"a server that is down", "host=%s dbname=quaerix password=Sekr3t",
                                 "No such file or directory"},
                      TBadServer{"nothing listening on the port",
                                 "postgresql://quaerix:Sekr3t@127.0.0.1:1/quaerix",
                                 "Connection refused"},
                      TBadServer{"a malformed keyword string", "host=/tmp dbname password=Sekr3t",
                                 "the connection string is malformed"},
                      TBadServer{"a malformed URI", "postgresql://[::1/quaerix?password=Sekr3t",
                                 "the connection string is malformed"}),
    [](const ::testing::TestParamInfo<TBadServer>& i) {
      return testdb::CaseName(i.param.what, i.index);
    });

// A "server" that takes the connection and never answers: the connect timeout ends the
// wait with an error instead of a hang.
TEST(PgConnect, AServerThatNeverAnswersFailsWithinTheConnectTimeout) {
  testdb::TTempDir dir;
  const std::string socketPath = dir.Path() + "/.s.PGSQL.5432";
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ASSERT_EQ(listen(listener, 4), 0);

  dao::engine::TConnectSettings settings;
  settings.DatabaseName = "host=" + dir.Path() + " dbname=quaerix";
  settings.ConnectTimeoutS = 2;
  try {
    dao::postgres::Connect(settings);
    ADD_FAILURE() << "connected to a server that never answered";
  } catch (const db::EDatabaseError& e) {
    EXPECT_THAT(e.Message(), HasSubstr("dbname=quaerix"));
    EXPECT_THAT(e.Message(), HasSubstr("timeout"));
  }
  close(listener);
}

TEST(PgLogin, AWrongPasswordIsRefusedWithoutShowingItTheRightOneIsTaken) {
  const pgtest::TServer& server = pgtest::Server();
  const std::string message = ConnectError(server.Connection, server.PasswordRole, "Wr0ngPass");
  EXPECT_THAT(message, HasSubstr("password authentication failed for user \"quaerix_password\""));
  EXPECT_THAT(message, Not(HasSubstr("Wr0ngPass")));
  EXPECT_THAT(message, Not(HasSubstr(server.Password)));
  EXPECT_THAT(ConnectError(server.Connection, server.PasswordRole), HasSubstr("password"));

  dao::engine::TConnectSettings settings;
  settings.DatabaseName = server.Connection;
  settings.UserName = server.PasswordRole;
  settings.Password = server.Password;
  auto conn = dao::postgres::Connect(settings);
  dao::engine::TConnectionSchema schema(*conn);
  auto q =
      conn->Prepare(dao::jet::ParseStatement("SELECT current_user", schema, conn->Dialect()), {});
  q->Start(true);
  ASSERT_TRUE(q->Step());
  EXPECT_EQ(q->Text(0, db::TFieldType::ftString), server.PasswordRole);
}

TEST(PgMissing, AMissingTableOrColumnNamesItAndLeavesNothingBehind) {
  pgtest::TPgSample pg;
  const std::vector<std::string> tables = pg.conn->TableNames();
  auto prepared = pg.Prepare("SELECT count(*) FROM pg_prepared_statements");
  const std::vector<std::string> before = pg.Column0(*prepared);
  for (const char* sql : {"SELECT * FROM nosuchtable", "SELECT parts.nosuchcolumn FROM parts",
                          "INSERT INTO nosuchtable (a) VALUES (1)", "SELECT * FROM parts WHERE"}) {
    try {
      pg.Prepare(sql)->Start(false);
      ADD_FAILURE() << "ran " << sql;
    } catch (const db::EStatementError& e) {
      EXPECT_EQ(e.Message().find('\n'), std::string::npos) << e.Message();
      EXPECT_FALSE(dao::EngineCode(e).empty()) << sql;
    }
  }
  EXPECT_EQ(pg.conn->TableNames(), tables);
  EXPECT_EQ(pg.Column0(*prepared), before);
}

}  // namespace
