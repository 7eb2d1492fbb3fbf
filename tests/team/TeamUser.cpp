// One of many users of a shared server, run as a process of its own by SharedServerTest.
//
//   quaerix_team_user search CONNECTION ROUNDS   a panel searching in a loop; each round
//        searches the live group (Description starting with "Live") and the kept parts
//        (starting with "Kept"), and checks that each search shows one consistent state
//        of the writer's: exactly one whole live group, updated in full, never older than
//        the one seen before, and the kept parts 900000.. without a gap. Prints its
//        panel's session ("session PID"), one line per problem, then "done ROUNDS" and waits for
//        its standard input to close, so that the test can look at the server while the panel is
//        still open.
//   quaerix_team_user ranges CONNECTION SEED   a panel that connects, searches three ranges
//        of part numbers (chosen from SEED) and goes: for each search it prints "range FROM
//        TO", then one line "row PARTNO|DESCRIPTION" per row found, then "done" once its
//        session is closed.
//   quaerix_team_user write CONNECTION TRANSACTIONS   the writer: transaction t inserts
//        the live group t (10 parts), updates it, deletes group t-1 and inserts kept part
//        900000+t; prints "committed t" after each commit (the writer's log).
#include <cstdio>
#include <iostream>
#include <set>
#include <string>

#include "TeamPanel.h"
#include "dao/postgres/PgEngine.h"
#include "vcl/headless/RecordingServices.h"

namespace {

constexpr int kGroup = 10;

int Search(const std::string& server, int rounds) {
  vcl::RecordingServices services;
  teamtest::TTeamPanel user(server);
  {
    // Which session on the server is this panel's, for the test to look at.
    dao::TDAOQuery session(nullptr);
    session.SetDatabase(user.database);
    session.SQL().SetText("SELECT pg_backend_pid() AS pid");
    session.Open();
    std::cout << "session " << session.Fields()[0]->AsInteger() << std::endl;
  }
  int lastGroup = -1;
  for (int round = 0; round < rounds; ++round) {
    user.SearchDescription("Live");
    std::set<std::string> groups;
    int rows = 0;
    bool allUpdated = true;
    int group = -1;
    for (user.query->First(); !user.query->Eof(); user.query->Next()) {
      ++rows;
      groups.insert(user.query->FieldByName("Description")->AsString());
      group = static_cast<int>(user.query->FieldByName("VendorNo")->AsFloat());
      allUpdated = allUpdated && user.query->FieldByName("FieldTrueBool")->AsBoolean();
    }
    if (rows != kGroup || groups.size() != 1 || !allUpdated)
      std::cout << "round " << round << ": live rows " << rows << ", groups " << groups.size()
                << ", all updated " << allUpdated << "\n";
    if (groups.size() == 1 && *groups.begin() != "Live " + std::to_string(group))
      std::cout << "round " << round << ": group " << group << " named " << *groups.begin() << "\n";
    if (group < lastGroup)
      std::cout << "round " << round << ": group " << group << " after " << lastGroup << "\n";
    lastGroup = group;

    user.SearchDescription("Kept");
    std::set<double> kept;
    for (user.query->First(); !user.query->Eof(); user.query->Next())
      kept.insert(user.query->FieldByName("PartNo")->AsFloat());
    const bool gapless = !kept.empty() && *kept.begin() == 900000 &&
                         *kept.rbegin() == 900000 + static_cast<double>(kept.size()) - 1;
    if (!gapless) std::cout << "round " << round << ": kept parts with a gap\n";
    // The kept parts of a snapshot taken after the live search's include its group.
    if (kept.size() < static_cast<std::size_t>(group + 1))
      std::cout << "round " << round << ": kept " << kept.size() << " behind group " << group
                << "\n";
  }
  std::cout << "done " << rounds << std::endl;
  std::string line;
  while (std::getline(std::cin, line)) {
  }
  return 0;
}

int Ranges(const std::string& server, int seed) {
  vcl::RecordingServices services;
  {
    teamtest::TTeamPanel user(server);
    for (int round = 0; round < 3; ++round) {
      const int from = 1000 + (seed * 7 + round * 53) % 280;
      const int to = from + 5 + (seed + round) % 20;
      user.SearchRange(from, to);
      std::cout << "range " << from << " " << to << "\n";
      for (user.query->First(); !user.query->Eof(); user.query->Next())
        std::cout << "row " << user.query->FieldByName("PartNo")->AsString() << "|"
                  << user.query->FieldByName("Description")->AsString() << "\n";
    }
  }
  std::cout << "done" << std::endl;
  return 0;
}

int Write(const std::string& server, int transactions) {
  dao::engine::TConnectSettings settings;
  settings.DatabaseName = server;
  auto conn = dao::postgres::Connect(settings);
  for (int t = 1; t <= transactions; ++t) {
    const std::string live = "'Live " + std::to_string(t) + "'";
    std::string sql =
        "BEGIN; INSERT INTO parts (\"PartNo\", \"Description\", \"VendorNo\", "
        "\"FieldTrueBool\") SELECT 800000 + " +
        std::to_string(t * kGroup) + " + i, " + live + ", " + std::to_string(t) +
        ", false FROM generate_series(0, " + std::to_string(kGroup - 1) +
        ") i; UPDATE parts SET \"FieldTrueBool\" = true WHERE \"Description\" = " + live +
        "; DELETE FROM parts WHERE \"Description\" = 'Live " + std::to_string(t - 1) +
        "'; INSERT INTO parts (\"PartNo\", \"Description\") VALUES (" + std::to_string(900000 + t) +
        ", 'Kept " + std::to_string(t) + "'); SELECT pg_sleep(0.002); COMMIT";
    conn->Execute(sql);
    std::cout << "committed " << t << std::endl;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: quaerix_team_user search|write|ranges CONNECTION COUNT\n";
    return 2;
  }
  const std::string mode = argv[1];
  const int count = std::stoi(argv[3]);
  try {
    if (mode == "search") return Search(argv[2], count);
    if (mode == "write") return Write(argv[2], count);
    if (mode == "ranges") return Ranges(argv[2], count);
  } catch (const std::exception& e) {
    std::cout << "error: " << e.what() << std::endl;
    return 1;
  }
  std::cerr << "unknown mode " << mode << "\n";
  return 2;
}
