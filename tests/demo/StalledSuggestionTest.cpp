// Typing into Description while the server has stopped answering (its processes stopped):
// the list's read gives up at its own short time limit, so the keys typed meanwhile still
// reach the editor, no list and no box appear, and once the server answers again the same
// sessions search right and offer values again. Also beside a grid that holds a half-read
// result, where the list reads on the second session.
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

#include "ServerWindow.h"
#include "StoppedProcess.h"
#include "SuggestionSteps.h"
#include "panel/Quaerix.h"

namespace demo::test {
namespace {

// Whether the catalogue's answers for Description (the table, its columns, its index) were
// read on the session before it stalled, or are read first by the list typed then.
enum class TCatalogue { Read, Unread };

struct TStallCase {
  const char* Name;
  TCatalogue Catalogue;
  bool OpenCursor;   // the grid holds a half-read result
  bool NoNewSession;  // the server's main process stopped too: no session can be made
};

void PrintTo(const TStallCase& c, std::ostream* out) {
  *out << c.Name;
}

// Keys for the window system's queue, delivered when the program next looks at its events,
// as a person's keys are (QTest's keys go to the widget at once, whatever it is doing).
void PostKeys(QWidget* widget, const QString& text) {
  for (const QChar ch : text) {
    const int key = ch == QLatin1Char(' ') ? int{Qt::Key_Space} : int{ch.toUpper().unicode()};
    QCoreApplication::postEvent(widget,
                                new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(ch)));
    QCoreApplication::postEvent(
        widget, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch)));
  }
}

class StalledSuggestionTest : public TSuggestionSteps<ServerWindowTest>,
                              public ::testing::WithParamInterface<TStallCase> {};

TEST_P(StalledSuggestionTest, KeysReachTheEditorNoListNoBoxAndTheNextSearchIsRight) {
  const TStallCase& c = GetParam();
  W().Quaerix1->SetSuggestionTimeLimit(10);
  // A few rows read whole, or more than the grid's first batch: its cursor stays open.
  if (c.OpenCursor)
    SearchRange(1000, 5000);
  else
    SearchRange(1100, 1110);
  ASSERT_TRUE(services_.Boxes.empty()) << services_.Boxes[0].Text;
  if (c.Catalogue == TCatalogue::Read) {
    Retype("hex");
    ASSERT_TRUE(ListShown());
    QTest::keyClick(Description(), Qt::Key_Escape);
  }
  QLineEdit* edit = Description();
  Click(edit);
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  ASSERT_TRUE(edit->text().isEmpty());
  ASSERT_FALSE(ListShown());
  // The searches' session, and the second one the list read on beside the open cursor.
  const std::vector<int> sessions = server_->SessionPids();
  ASSERT_EQ(sessions.size(), c.OpenCursor && c.Catalogue == TCatalogue::Read ? 2u : 1u);

  // The list's own time limit, as a person has it.
  W().Quaerix1->SetSuggestionTimeLimit(0);
  {
    std::vector<std::unique_ptr<TStoppedProcess>> stopped;
    for (const int pid : sessions) stopped.push_back(std::make_unique<TStoppedProcess>(pid));
    if (c.NoNewSession)
      stopped.push_back(std::make_unique<TStoppedProcess>(server_->PostmasterPid()));
    PostKeys(edit, "hex");
    // More keys come while the list for "hex" is read (after the pause in typing).
    QTimer::singleShot(quaerix::TSuggestionEditor::kPauseMs + 30, qApp,
                       [edit] { PostKeys(edit, " b"); });
    // Long enough for both lists to be read, far shorter than the query time limit, which
    // a wait held by a search's rules would take before it gave up.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          return edit->text() == "hex b" && Suggestions() != nullptr && !Suggestions()->Pending();
        },
        5000))
        << "the editor holds \"" << edit->text().toStdString() << "\"";
    QApplication::processEvents();
    EXPECT_EQ(edit->text(), "hex b");
    EXPECT_FALSE(ListShown());
    EXPECT_TRUE(services_.Boxes.empty()) << services_.Boxes[0].Text;
    EXPECT_EQ(QApplication::focusWidget(), edit);
  }

  // The server answers again: the search over both fields is the server's, on the same
  // session, and the next list is offered.
  W().Quaerix1->SetSuggestionTimeLimit(10);
  Backspace(Editor1("PartNo"), 10);
  Backspace(Editor2("PartNo"), 10);
  PressF1(edit);
  ASSERT_TRUE(services_.Boxes.empty()) << services_.Boxes[0].Text;
  const std::vector<double> rows = Sorted(PgNumbers(
      server_->Connection(),
      "SELECT \"PartNo\" FROM parts WHERE lower(left(\"Description\", 5)) = 'hex b'"));
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(GridPartNos(GridRows()), rows);
  const std::vector<int> now = server_->SessionPids();
  for (const int pid : sessions) EXPECT_NE(std::find(now.begin(), now.end(), pid), now.end());
  Retype("hex b");
  EXPECT_TRUE(ListShown());
  EXPECT_FALSE(Offered().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, StalledSuggestionTest,
                         ::testing::Values(
                             TStallCase{"CatalogueRead", TCatalogue::Read, false, false},
                             TStallCase{"CatalogueUnread", TCatalogue::Unread, false, false},
                             TStallCase{"BesideAnOpenCursor", TCatalogue::Read, true, false},
                             // The list is the first beside the cursor: it would make the
                             // second session.
                             TStallCase{"BesideAnOpenCursorNoNewSession", TCatalogue::Unread,
                                        true, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace demo::test
