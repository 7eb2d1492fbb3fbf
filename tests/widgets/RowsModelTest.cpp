// The rows model over a query of a thousand rows: lazy reading in batches, a window of
// rows that does not grow with the result, rows outside it read again, headers from the
// display labels, and a reset for every open and close; a QTableView reads only what it
// shows.
#include <gtest/gtest.h>

#include <string>

#include <QApplication>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "dao/DAODatabase.h"
#include "dao/DAOQuery.h"
#include "dao/DatabaseBuilder.h"
#include "db/Field.h"
#include "support/panel/PanelRig.h"
#include "widgets/QuaerixRowsModel.h"

namespace quaerix {
namespace {

// These tests check that the rows model reads a query of a thousand rows step by step while
// holding only a limited window of them. The fixture writes the table to a temporary file,
// connects a database to it and puts the model on a query that is still closed. Opening the query
// resets the model without giving it rows; fetchMore then adds them, called either by a test or by
// a view. rowCount tells how many rows have been reached and rowsHeld how many are kept in memory,
// and the tests compare the two.
constexpr int kRows = 1000;

class RowsModelTest : public ::testing::Test {
 protected:
  RowsModelTest() {
    const std::string path = dir_.File("numbers.db");
    {
      // The inner block ends the builder before the database component connects to the same file.
      dao::TDatabaseBuilder builder(path);
      builder.Execute("CREATE TABLE numbers (N INTEGER, Word TEXT(20))");
      // The limit in the statement must agree with kRows. Model rows count from 0 and N from 1, so
      // row 63 holds 64 and 'w64'.
      builder.Execute(
          "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 1000) "
          "INSERT INTO numbers SELECT x, 'w' || x FROM c");
      builder.Commit();
    }
    database.SetDatabaseName(path);
    database.SetConnected(true);
    query.SetDatabase(&database);
    query.SQL().SetText("SELECT N, Word FROM numbers ORDER BY N");
  }
  QString Cell(int row, int column) {
    return model.data(model.index(row, column)).toString();
  }
  // Ends only when the model says there is nothing more, so rowCount is then the size of the whole
  // result.
  void FetchAll() {
    while (model.canFetchMore({})) model.fetchMore({});
  }

  // Members are destroyed in reverse order: the model goes before its query, the query before the
  // database, and the directory with the file last.
  test::TempDir dir_;
  dao::TDAODatabase database{nullptr};
  dao::TDAOQuery query{nullptr};
  QuaerixRowsModel model{&query};
};

TEST_F(RowsModelTest, ReadsInBatchesAndKeepsAWindowOfRows) {
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_FALSE(model.canFetchMore({}));
  // The spy starts before Open, so the single reset counted is the one from opening.
  QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
  query.Open();
  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(model.columnCount(), 2);
  EXPECT_TRUE(model.canFetchMore({}));
  model.fetchMore({});
  EXPECT_EQ(model.rowCount(), model.fetchBatch());
  EXPECT_EQ(Cell(0, 0), QStringLiteral("1"));
  EXPECT_EQ(Cell(63, 1), QStringLiteral("w64"));
  FetchAll();
  EXPECT_EQ(model.rowCount(), kRows);
  EXPECT_LE(model.rowsHeld(), model.windowRows());
  EXPECT_EQ(Cell(kRows - 1, 1), QStringLiteral("w1000"));
  // A row outside the window is read again when asked for.
  EXPECT_EQ(Cell(5, 1), QStringLiteral("w6"));
  EXPECT_LE(model.rowsHeld(), model.windowRows());
  // Back near the end after the jump to row 5: the window has to move forward again as well as
  // back.
  EXPECT_EQ(Cell(kRows - 2, 0), QStringLiteral("999"));
}

TEST_F(RowsModelTest, HeadersAreTheDisplayLabelsAndEveryOpenAndCloseResets) {
  query.Open();
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Word"));
  // The label changes while the query is open, and the header must show it at once, without a
  // reopening.
  query.FieldByName("Word")->SetDisplayLabel("The word");
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("The word"));
  // Row headers count from 1, unlike the model's rows.
  EXPECT_EQ(model.headerData(0, Qt::Vertical).toInt(), 1);
  model.fetchMore({});
  QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
  query.Close();
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(model.columnCount(), 0);
  query.SQL().SetText("SELECT Word FROM numbers WHERE N > 990");
  query.Open();
  // The spy was made after the first Open, so it sees the close and the second open.
  EXPECT_GE(resets.count(), 2);
  FetchAll();
  EXPECT_EQ(model.rowCount(), 10);
  EXPECT_EQ(model.columnCount(), 1);
  EXPECT_EQ(Cell(0, 0), QStringLiteral("w991"));
}

TEST_F(RowsModelTest, AViewReadsOnlyWhatItShows) {
  query.Open();
  QTableView view;
  view.setModel(&model);
  view.resize(300, 200);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  QApplication::processEvents();
  EXPECT_GT(model.rowCount(), 0);
  EXPECT_LT(model.rowCount(), kRows);
  // The query's own count is checked too, as the model could report few rows and still have read
  // them all.
  EXPECT_LT(query.RowsFetched(), kRows);
  view.scrollToBottom();
  // Each pass lets the view ask for more rows. The limit of 100 keeps a stalled fetch from looping
  // for ever; the row count below would then fail.
  for (int i = 0; i < 100 && model.canFetchMore({}); ++i) {
    view.scrollToBottom();
    QApplication::processEvents();
  }
  EXPECT_EQ(model.rowCount(), kRows);
  EXPECT_LE(model.rowsHeld(), model.windowRows());
}

TEST_F(RowsModelTest, TheDatasetGoingLeavesAnEmptyModel) {
  auto* other = new dao::TDAOQuery(nullptr);
  other->SetDatabase(&database);
  other->SQL().SetText("SELECT N FROM numbers");
  model.setDataSet(other);
  other->Open();
  model.fetchMore({});
  EXPECT_GT(model.rowCount(), 0);
  // The dataset is deleted while the model is still attached. The model must let go of it by
  // itself and does not fall back to the fixture's query.
  delete other;
  EXPECT_EQ(model.dataSet(), nullptr);
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_FALSE(model.canFetchMore({}));
}

}  // namespace
}  // namespace quaerix
