// A search on a server that stops answering (its process stopped, as a failing machine or a
// network that drops packets leaves it) or that works on for long: the window keeps
// painting, Escape or the query time limit ends the search with a message that says what
// happened, and the next search works, on a new session when the old one did not answer.
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "DemoWindow.h"
#include "ServerWindow.h"
#include "PaintCounter.h"
#include "StoppedProcess.h"
#include "dao/DAODatabase.h"
#include "dao/DAOQuery.h"
#include "panel/Quaerix.h"
#include "vcl/ComCtrls.h"

namespace demo::test {
namespace {

enum class TServerState { Stalled, Working };
enum class TEndedBy { Escape, TimeLimit };

struct TStallCase {
  const char* Name;
  TServerState Server;
  TEndedBy EndedBy;
  const char* Message;  // what the box says
};

void PrintTo(const TStallCase& c, std::ostream* out) {
  *out << c.Name;
}

class StalledServerTest : public ServerWindowTest,
                          public ::testing::WithParamInterface<TStallCase> {};

TEST_P(StalledServerTest, TheSearchEndsSayingWhatHappenedAndTheNextOneWorks) {
  const TStallCase& c = GetParam();
  W().DAODatabase1->SetQueryTimeout(c.EndedBy == TEndedBy::TimeLimit ? 1 : 60);
  SearchRange(1100, 1110);
  ASSERT_TRUE(services_.Boxes.empty()) << services_.Boxes[0].Text;
  ASSERT_EQ(GridPartNos(GridRows()), ServerRange(1100, 1110));
  const std::vector<int> sessions = server_->SessionPids();
  ASSERT_EQ(sessions.size(), 1u);
  const int prepared = W().DAOQuery1->RepreparedCount();

  std::unique_ptr<TStoppedProcess> stopped;
  if (c.Server == TServerState::Stalled)
    stopped = std::make_unique<TStoppedProcess>(sessions[0]);
  else
    W().Quaerix1->SetSQLWhere("(SELECT pg_sleep(30)) IS NULL");
  int paints = 0;
  {
    TPaintCounter counter;
    QTimer::singleShot(150, qApp, [this] { Native(&W())->update(); });
    if (c.EndedBy == TEndedBy::Escape)
      QTimer::singleShot(400, qApp, [] {
        if (QWidget* focused = QApplication::focusWidget())
          QTest::keyClick(focused, Qt::Key_Escape);
      });
    SearchRange(1120, 1130);
    paints = counter.Paints;
  }
  ASSERT_EQ(services_.Boxes.size(), 1u);
  EXPECT_EQ(services_.Boxes[0].Text, c.Message);
  EXPECT_EQ(services_.Boxes[0].Flags, vcl::MB_OK | vcl::MB_ICONERROR);
  EXPECT_GT(paints, 0) << "the window did not paint while the search waited";
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(W().DAOQuery1->Active());

  if (stopped) stopped->Continue();
  W().Quaerix1->SetSQLWhere("");
  SearchRange(1140, 1150);
  EXPECT_EQ(services_.Boxes.size(), 1u) << services_.Boxes.back().Text;
  EXPECT_EQ(GridPartNos(GridRows()), ServerRange(1140, 1150));
  // A session given up is replaced (the statement prepared again there); one that answered
  // the cancel request goes on.
  EXPECT_EQ(W().DAOQuery1->RepreparedCount(),
            prepared + (c.Server == TServerState::Stalled ? 1 : 0));
  const std::vector<int> now = server_->SessionPids();
  ASSERT_FALSE(now.empty());
  if (c.Server == TServerState::Stalled) {
    EXPECT_NE(now.back(), sessions[0]);
  } else {
    EXPECT_EQ(now, sessions);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StalledServerTest,
    ::testing::Values(
        TStallCase{"EscapeOnAStalledServer", TServerState::Stalled, TEndedBy::Escape,
                   "The statement was cancelled with Escape; the server did not answer, and the "
                   "session with it was closed (the next statement opens a new one)"},
        TStallCase{"TimeLimitOnAStalledServer", TServerState::Stalled, TEndedBy::TimeLimit,
                   "The statement was stopped after 1 seconds, the query time limit "
                   "(QueryTimeout); the server did not answer, and the session with it was "
                   "closed (the next statement opens a new one)"},
        TStallCase{"EscapeOnAWorkingServer", TServerState::Working, TEndedBy::Escape,
                   "The statement was cancelled with Escape"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace demo::test
