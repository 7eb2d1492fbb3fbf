// A search that would run for minutes, in the window as a person uses it: Escape pressed
// while it runs ends it, and so does the query time limit, whether the statement is slow
// at its open (the Search button), at a later step (the grid reading on as it scrolls) or
// inside one LIKE over a long text.
// The window keeps painting meanwhile, the error box says what ended the statement, and
// the next search works.
#include <QApplication>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

#include "DemoWindow.h"
#include "PaintCounter.h"
#include "dao/DAODatabase.h"
#include "db/DBGrid.h"
#include "panel/Quaerix.h"
#include "support/db/LastResort.h"
#include "vcl/ComCtrls.h"

namespace demo::test {
namespace {

// Never ends, and its memory stays the same.
// (c.x, qualified: the columns of c are no table's, and a bare x after a blank would be
// a parameter.)
constexpr const char* kEndless =
    "(WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT c.x+1 FROM c) SELECT max(x) FROM c)";

// One LIKE over one long text: a row of 20 MB of "a" that a "containing" pattern of a
// hundred letters, which it nearly matches everywhere, is compared with letter by letter.
constexpr const char* kLongText =
    "CREATE TABLE longtext(body TEXT);"
    "INSERT INTO longtext VALUES (replace(hex(zeroblob(10000000)), '0', 'a'));";
std::string LongLike() {
  return "EXISTS (SELECT 1 FROM longtext WHERE body LIKE '*" + std::string(100, 'a') + "b*')";
}

enum class TSlowAt { Open, GridStep, LongLike };
enum class TEndedBy { Escape, TimeLimit };

struct TLongCase {
  const char* Name;
  TSlowAt SlowAt;
  TEndedBy EndedBy;
};

class LongSearchTest : public DemoWindowTest, public ::testing::WithParamInterface<TLongCase> {
 protected:
  void SetUp() override {
    StartWindow();
    ASSERT_TRUE(W().Visible());
  }

  QTableView* Grid() const { return NativeAs<QTableView>(W().DBGrid1); }

  // While the statement runs: the window is asked to repaint, then Escape is pressed on
  // the widget that has the focus, as a person's key press arrives.
  void PressEscapeWhileItRuns() {
    QTimer::singleShot(100, qApp, [this] { Native(&W())->update(); });
    QTimer::singleShot(300, qApp, [] {
      QWidget* focused = QApplication::focusWidget();
      if (focused != nullptr) QTest::keyClick(focused, Qt::Key_Escape);
    });
  }
};

TEST_P(LongSearchTest, EndsWithAnErrorSayingWhyAndTheNextSearchWorks) {
  const TLongCase& c = GetParam();
  W().DAODatabase1->SetQueryTimeout(c.EndedBy == TEndedBy::TimeLimit ? 0.5 : 30);
  std::string where;
  switch (c.SlowAt) {
    case TSlowAt::Open:
      where = std::string("PartNo = ") + kEndless;
      break;
    case TSlowAt::GridStep:
      where = std::string("CASE WHEN ifnull(PartNo, 0) < 1100 THEN 1 ELSE PartNo = ") + kEndless +
              " END";
      break;
    case TSlowAt::LongLike:
      ASSERT_EQ(sqlite3_exec(W().DAODatabase1->Handle(), kLongText, nullptr, nullptr, nullptr),
                SQLITE_OK);
      where = LongLike();
      break;
  }
  W().Quaerix1->SetSQLWhere(where);

  testdb::TLastResort lastResort(W().DAODatabase1->Handle());
  if (c.SlowAt == TSlowAt::GridStep) {
    // The first rows come at once; the grid holds its first batch of them.
    Click(Native(W().tbSearch));
    ASSERT_TRUE(services_.Boxes.empty()) << services_.Boxes[0].Text;
    ASSERT_EQ(Grid()->model()->rowCount(), 64);
  }
  int paints = 0;
  {
    TPaintCounter counter;
    if (c.EndedBy == TEndedBy::Escape) PressEscapeWhileItRuns();
    if (c.SlowAt != TSlowAt::GridStep) {
      Click(Native(W().tbSearch));
    } else {
      // Ctrl+End in the grid scrolls to its last row, and the grid reads on.
      Click(Grid()->viewport());
      QTest::keyClick(Grid(), Qt::Key_End, Qt::ControlModifier);
      QApplication::processEvents();
    }
    paints = counter.Paints;
  }

  ASSERT_EQ(services_.Boxes.size(), 1u);
  EXPECT_EQ(services_.Boxes[0].Text,
            c.EndedBy == TEndedBy::Escape
                ? "The statement was cancelled with Escape"
                : "The statement was stopped after 0.5 seconds, the query time limit "
                  "(QueryTimeout)");
  EXPECT_EQ(services_.Boxes[0].Flags, vcl::MB_OK | vcl::MB_ICONERROR);
  if (c.EndedBy == TEndedBy::Escape) {
    EXPECT_GT(paints, 0) << "the window did not paint while the statement ran";
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  if (c.SlowAt == TSlowAt::GridStep) {
    EXPECT_EQ(Grid()->model()->rowCount(), 64 + 36);
  }

  W().Quaerix1->SetSQLWhere("");
  Click(Native(W().tbSearch));
  EXPECT_EQ(services_.Boxes.size(), 1u);
  EXPECT_EQ(GridRows().size(), 300u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LongSearchTest,
    ::testing::Values(TLongCase{"EscapeAtOpen", TSlowAt::Open, TEndedBy::Escape},
                      TLongCase{"TimeLimitAtOpen", TSlowAt::Open, TEndedBy::TimeLimit},
                      TLongCase{"EscapeInGridStep", TSlowAt::GridStep, TEndedBy::Escape},
                      TLongCase{"TimeLimitInGridStep", TSlowAt::GridStep, TEndedBy::TimeLimit},
                      TLongCase{"EscapeInLongLike", TSlowAt::LongLike, TEndedBy::Escape},
                      TLongCase{"TimeLimitInLongLike", TSlowAt::LongLike, TEndedBy::TimeLimit}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace demo::test
