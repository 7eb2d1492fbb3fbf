// A person types the first letters of a description and presses F1: the search reads the
// description's index, finds what SQLite finds for the same prefix, and a value that
// starts with a wildcard, typed next, scans without building the statement again.
#include <algorithm>

#include <QApplication>
#include <QTest>

#include "DemoWindow.h"
#include "SqliteDirect.h"
#include "dao/DAOQuery.h"
#include "vcl/StdCtrls.h"

namespace demo::test {
namespace {

class DemoPrefixSearchTest : public DemoWindowTest {};

TEST_F(DemoPrefixSearchTest, TheFirstLettersReadTheIndexAndALeadingStarScans) {
  StartWindow();
  dao::TDAOQuery& query = *W().DAOQuery1;
  TypeInto(Editor1("Description"), "steel b");
  PressF1(Editor1("Description"));
  ASSERT_TRUE(services_.Boxes.empty()) << services_.Boxes[0].Text;
  ASSERT_EQ(services_.Beeps, 1);
  const std::string statement = MemoText(W().MemoSQL);
  EXPECT_NE(statement.find(" Description LIKE  Description1"), std::string::npos) << statement;
  const std::vector<double> prefixRows =
      Sorted(SqliteNumbers(DbPath(), "SELECT PartNo FROM parts WHERE Description LIKE 'steel b%'"));
  EXPECT_FALSE(prefixRows.empty());
  EXPECT_EQ(GridPartNos(GridRows()), prefixRows);
  EXPECT_NE(query.QueryPlan().find("INDEX parts_Description"), std::string::npos)
      << query.QueryPlan();
  EXPECT_EQ(query.FullScanSteps(), 0);

  // "*" typed in front of the letters: the pattern now begins with a wildcard.
  QWidget* description = Editor1("Description");
  Click(description);
  QTest::keyClick(description, Qt::Key_Home);
  QTest::keyClicks(description, "*");
  QApplication::processEvents();
  PressF1(Editor1("Description"));
  EXPECT_TRUE(services_.Boxes.empty());
  EXPECT_EQ(services_.Beeps, 1);  // the statement stayed
  EXPECT_EQ(MemoText(W().MemoSQL), statement);
  EXPECT_EQ(GridPartNos(GridRows()),
            Sorted(SqliteNumbers(DbPath(),
                                 "SELECT PartNo FROM parts WHERE Description LIKE '%steel b%'")));
  EXPECT_GT(query.FullScanSteps(), 0);
  EXPECT_NE(query.QueryPlan().find("SCAN parts"), std::string::npos) << query.QueryPlan();
}

}  // namespace
}  // namespace demo::test
