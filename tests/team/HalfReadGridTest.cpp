// A panel whose grid holds a half-read result (its cursor, and the read-only transaction
// under it, still open) next to other users of the same server: their data changes do not
// wait for it, its searches do not wait for their open transactions, and a change of the
// table's definition waits at most its lock timeout. Once the panel's next search has let
// the table go, the change goes through, and the search after it works, its statement
// prepared again once where the change altered its result.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "PgTestServer.h"
#include "TeamPanel.h"
#include "dao/EngineError.h"
#include "dao/postgres/PgEngine.h"
#include "vcl/headless/RecordingServices.h"

namespace {

using teamtest::TTeamPanel;

// Another user's session, waiting at most this long for a lock.
constexpr int kLockTimeoutMs = 300;

std::unique_ptr<dao::engine::TEngineConnection> OtherUser(const std::string& server) {
  dao::engine::TConnectSettings settings;
  settings.DatabaseName = server;
  settings.BusyTimeoutMs = kLockTimeoutMs;
  return dao::postgres::Connect(settings);
}

std::vector<std::string> PartNos(const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r[0]);
  std::sort(out.begin(), out.end());
  return out;
}

// "<part number> <description>", in part-number order; the descriptions that are not
// the ones written here are left out.
std::vector<std::string> Descriptions(const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) {
    const bool written = r[1] == "Changed" || r[1] == "Uncommitted";
    out.push_back(r[0] + " " + (written ? r[1] : std::string()));
  }
  std::sort(out.begin(), out.end());
  return out;
}

class HalfReadGridTest : public ::testing::Test {
 protected:
  HalfReadGridTest() {
    pgtest::BuildSample(schema);
    user.emplace(schema.ConnectionString());
    // Every part: more than one batch, so the result stays half-read after its first rows.
    user->panel->Search();
    EXPECT_TRUE(user->query->Active());
    EXPECT_FALSE(user->query->Eof());
  }
  vcl::RecordingServices services;
  pgtest::TTempSchema schema;
  std::optional<TTeamPanel> user;
};

TEST_F(HalfReadGridTest, OtherUsersChangeItsRowsWithoutWaitingAndItsSearchesDoNotWaitForThem) {
  auto other = OtherUser(schema.ConnectionString());
  // Rows the open result covers: changed and deleted at once, no lock wait.
  other->Execute("UPDATE parts SET \"Description\" = 'Changed' WHERE \"PartNo\" = 1100");
  other->Execute("DELETE FROM parts WHERE \"PartNo\" = 1101");

  // A writer's transaction left open over rows the panel searches: the search neither waits
  // nor sees the uncommitted change.
  other->Execute(
      "BEGIN; UPDATE parts SET \"Description\" = 'Uncommitted' WHERE \"PartNo\" "
      "BETWEEN 1102 AND 1104");
  user->SearchRange(1100, 1104);
  EXPECT_EQ(Descriptions(user->Rows()),
            (std::vector<std::string>{"1100 Changed", "1102 ", "1103 ", "1104 "}));
  other->Execute("COMMIT");
  user->SearchRange(1100, 1104);
  EXPECT_EQ(Descriptions(user->Rows()),
            (std::vector<std::string>{"1100 Changed", "1102 Uncommitted", "1103 Uncommitted",
                                      "1104 Uncommitted"}));
  EXPECT_TRUE(services.MessageBoxes.empty());
}

struct TDefinitionChange {
  const char* Name;
  const char* Sql;
  bool WaitsForTheOpenResult;  // ALTER TABLE takes the table for itself; CREATE INDEX does not
  int Reprepared;              // the panel's statement prepared again afterwards
};

class DefinitionChangeTest : public HalfReadGridTest,
                             public ::testing::WithParamInterface<TDefinitionChange> {};

TEST_P(DefinitionChangeTest, WaitsAtMostTheLockTimeoutAndTheNextSearchWorks) {
  const TDefinitionChange& c = GetParam();
  auto other = OtherUser(schema.ConnectionString());
  const int reprepared = user->query->RepreparedCount();
  if (c.WaitsForTheOpenResult) {
    try {
      other->Execute(c.Sql);
      ADD_FAILURE() << "the change did not wait for the open result";
    } catch (const db::EDatabaseError& e) {
      EXPECT_EQ(dao::EngineCode(e), "55P03") << e.Message();  // lock_not_available
      EXPECT_EQ(e.Message(), "canceling statement due to lock timeout");
    }
    // The panel's next search closes the half-read result; its rows all fit one batch.
    user->SearchRange(1000, 1010);
    ASSERT_EQ(user->Rows().size(), 11u);
  }
  other->Execute(c.Sql);

  user->SearchRange(1020, 1030);
  EXPECT_EQ(PartNos(user->Rows()),
            (std::vector<std::string>{"1020", "1021", "1022", "1023", "1024", "1025", "1026",
                                      "1027", "1028", "1029", "1030"}));
  EXPECT_EQ(user->query->RepreparedCount(), reprepared + c.Reprepared);
  user->SearchRange(1040, 1045);
  EXPECT_EQ(user->Rows().size(), 6u);
  EXPECT_EQ(user->query->RepreparedCount(), reprepared + c.Reprepared);
  EXPECT_TRUE(services.MessageBoxes.empty());
}

void PrintTo(const TDefinitionChange& c, std::ostream* out) {
  *out << c.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, DefinitionChangeTest,
    ::testing::Values(
        TDefinitionChange{"AlterColumnType",
                          "ALTER TABLE parts ALTER COLUMN \"VendorNo\" TYPE bigint", true, 1},
        TDefinitionChange{"AddColumn", "ALTER TABLE parts ADD COLUMN \"Extra\" integer", true, 0},
        TDefinitionChange{"CreateIndex", "CREATE INDEX \"parts_Bool\" ON parts (\"FieldTrueBool\")",
                          false, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
