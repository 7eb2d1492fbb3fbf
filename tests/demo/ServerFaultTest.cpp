// The demonstration window on a server of its own that stops, restarts or ends the
// window's session under it: a search then says clearly what failed, restores the cursor
// and shows no half result; once the server is there again the next search reconnects,
// prepares its statement again and finds the right rows. A test server of the test's own
// (scripts/pg-test-server.sh), never the shared one other tests use meanwhile.
#include <algorithm>
#include <functional>

#include <QApplication>

#include "DemoWindow.h"
#include "ServerWindow.h"
#include "PgDirect.h"
#include "dao/DAODatabase.h"
#include "dao/DAOQuery.h"
#include "filter/QuaerixField.h"
#include "panel/Quaerix.h"
#include "vcl/ComCtrls.h"

namespace demo::test {
namespace {

using DemoServerFaultTest = ServerWindowTest;

TEST_F(DemoServerFaultTest, AStoppedServerGivesAClearErrorAndTheSearchAfterItsReturnWorks) {
  SearchRange(1100, 1110);
  ASSERT_TRUE(services_.Boxes.empty()) << services_.Boxes[0].Text;
  ASSERT_EQ(GridPartNos(GridRows()), ServerRange(1100, 1110));

  server_->Halt();
  SearchRange(1120, 1130);
  ASSERT_EQ(services_.Boxes.size(), 1u);
  EXPECT_EQ(services_.Boxes[0].Text.rfind("The connection to the server was lost", 0), 0u)
      << services_.Boxes[0].Text;
  EXPECT_NE(services_.Boxes[0].Text.find("no server is running there"), std::string::npos)
      << services_.Boxes[0].Text;
  EXPECT_EQ(services_.Boxes[0].Flags, vcl::MB_OK | vcl::MB_ICONERROR);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // Nothing half-shown: neither the rows of the search before nor a part of these.
  EXPECT_FALSE(W().DAOQuery1->Active());
  EXPECT_TRUE(GridRows().empty());

  server_->Resume();
  SearchRange(1140, 1150);
  EXPECT_EQ(services_.Boxes.size(), 1u) << services_.Boxes.back().Text;
  EXPECT_EQ(GridPartNos(GridRows()), ServerRange(1140, 1150));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A session gone between two searches, while the server is there: the next search makes a
// new one, prepares its statement there and runs it, without a word to the person.
struct TLostSession {
  const char* Name;
  std::function<void(OwnServer&)> Fault;
};

class DemoLostSessionTest : public DemoServerFaultTest,
                            public ::testing::WithParamInterface<TLostSession> {};

TEST_P(DemoLostSessionTest, TheNextSearchReconnectsAndFindsTheRightRows) {
  SearchRange(1100, 1110);
  ASSERT_TRUE(services_.Boxes.empty()) << services_.Boxes[0].Text;
  const int prepared = W().DAOQuery1->RepreparedCount();

  GetParam().Fault(*server_);
  SearchRange(1200, 1230);

  EXPECT_TRUE(services_.Boxes.empty()) << services_.Boxes[0].Text;
  EXPECT_EQ(GridPartNos(GridRows()), ServerRange(1200, 1230));
  EXPECT_EQ(W().DAOQuery1->RepreparedCount(), prepared + 1);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // And the search after it runs on the new session as usual.
  SearchRange(1000, 1005);
  EXPECT_TRUE(services_.Boxes.empty());
  EXPECT_EQ(GridPartNos(GridRows()), ServerRange(1000, 1005));
  EXPECT_EQ(W().DAOQuery1->RepreparedCount(), prepared + 1);
}

void PrintTo(const TLostSession& c, std::ostream* out) {
  *out << c.Name;
}

INSTANTIATE_TEST_SUITE_P(Faults, DemoLostSessionTest,
                         ::testing::Values(TLostSession{"ServerRestarted",
                                                        [](OwnServer& s) {
                                                          s.Halt();
                                                          s.Resume();
                                                        }},
                                           TLostSession{
                                               "SessionTerminated",
                                               [](OwnServer& s) { s.TerminateSessions(); }}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace demo::test
