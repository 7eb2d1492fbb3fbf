// The data-aware grid on the Qt widget set: rows with lookup and calculated columns, read
// on demand as the user scrolls, fixed row heights, following open, close and a new
// statement. Screenshots go under the build folder.
#include <filesystem>
#include <functional>
#include <vector>

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QStyle>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>

#include "DbFixture.h"
#include "db/DBGrid.h"
#include "db/qt/QtDBGrid.h"
#include "vcl/StdCtrls.h"
#include "vcl/qt/QtFixture.h"

namespace {

using db::TFieldType;

class GridTest : public vcl::qt::test::QtFixture {
 protected:
  void SetUp() override {
    QtFixture::SetUp();
    db::qt::RegisterQtDBGrid();
    form_->SetBounds(0, 0, 640, 360);
    grid = Make<db::TDBGrid>();
    grid->SetAlign(vcl::TAlign::alClient);
    source.SetDataSet(&data.parts);
    grid->SetDataSource(&source);
  }
  void TearDown() override {
    grid = nullptr;
    QtFixture::TearDown();
  }

  // The demonstration's fields and columns.
  void DemoFields() {
    dao::TDAOQuery& parts = data.parts;
    parts.FieldDefs().Update();
    for (const char* name : {"PartNo", "Description", "VendorNo", "FieldDate", "FieldTrueBool"})
      parts.FieldDefs().Find(name)->CreateField(&parts);
    db::TField* vendor =
        parts.FieldDefs().Add("Vendor", TFieldType::ftString, 20)->CreateField(&parts);
    vendor->SetLookup(true);
    vendor->SetDisplayLabel("Vendor name");
    vendor->SetLookupDataSet(&data.vendors);
    vendor->SetKeyFields("VendorNo");
    vendor->SetLookupKeyFields("VendorNo");
    vendor->SetLookupResultField("VendorName");
    db::TField* pippo =
        parts.FieldDefs().Add("Pippo", TFieldType::ftString, 10)->CreateField(&parts);
    pippo->SetCalculated(true);
    parts.OnCalcFields = [](db::TDataSet* ds) {
      ds->FieldByName("PIPPO")->SetAsString("P" + ds->FieldByName("PartNo")->AsString());
    };
    struct TCol {
      const char* name;
      int width;
    };
    for (TCol c : {TCol{"PartNo", 56}, TCol{"Description", 198}, TCol{"PIPPO", 61},
                   TCol{"FieldDate", 71}, TCol{"Vendor", 102}, TCol{"FieldTrueBool", 0}}) {
      db::TColumn* col = grid->Columns().Add();
      col->SetFieldName(c.name);
      col->SetWidth(c.width);
    }
  }

  QTableView* View() { return Native<QTableView>(grid); }
  int Rows() { return View()->model()->rowCount(); }
  QString Cell(int row, int col) { return View()->model()->index(row, col).data().toString(); }
  QString Title(int col) {
    return View()->model()->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
  }
  void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  // Scrolls to the bottom as a person dragging the bar down would, until nothing more comes.
  void ScrollToEnd() {
    int before = -1;
    while (Rows() != before) {
      before = Rows();
      QScrollBar* bar = View()->verticalScrollBar();
      bar->setValue(bar->maximum());
      Settle();
    }
  }
  void Shot(const std::string& name) {
    const std::filesystem::path dir(QUAERIX_SCREENSHOT_DIR);
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(
        vcl::qt::NativeWidget(form_)->grab().save(QString::fromStdString((dir / name).string())));
  }

  dbtest::TDemoData data;
  db::TDataSource source{nullptr};
  db::TDBGrid* grid = nullptr;
};

TEST_F(GridTest, ShowsLookupAndCalculatedColumnsAndReadsRowsAsTheUserScrolls) {
  DemoFields();
  ShowForm();
  data.parts.Open();
  Settle();
  ASSERT_NE(View(), nullptr);
  ASSERT_EQ(View()->model()->columnCount(), 6);
  EXPECT_EQ(Title(0), "PartNo");
  EXPECT_EQ(Title(2), "Pippo");  // bound to the field Pippo without regard to case
  EXPECT_EQ(Title(4), "Vendor name");
  EXPECT_EQ(View()->horizontalHeader()->sectionSize(1), 198);

  // Only the first batch is read while the top of the table is shown.
  const int first = Rows();
  EXPECT_GT(first, 0);
  EXPECT_LT(first, 300);
  EXPECT_LE(data.parts.RowsFetched(), first + 1);
  EXPECT_EQ(Cell(0, 0), "1000");
  EXPECT_EQ(Cell(0, 2), "P1000");
  EXPECT_EQ(Cell(5, 2), "P1005");
  Shot("grid-top.png");

  ScrollToEnd();
  EXPECT_EQ(Rows(), 300);
  // Each shown vendor is the one its key names; the vendors were read once for all rows.
  dao::TDAOQuery check(nullptr);
  check.SetDatabase(&data.db);
  check.SQL().SetText(
      "SELECT p.VendorNo, v.VendorName FROM parts p LEFT JOIN vendors v ON "
      "v.VendorNo = p.VendorNo ORDER BY p.rowid");
  check.Open();
  for (int row = 0; !check.Eof(); ++row, check.Next())
    ASSERT_EQ(Cell(row, 4).toStdString(), check.FieldByName("VendorName")->AsString()) << row;
  EXPECT_EQ(data.vendors.RowsFetched(), 40);
  EXPECT_TRUE(Cell(0, 5) == "True" || Cell(0, 5) == "False" || Cell(0, 5).isEmpty());
  Shot("grid-bottom.png");
}

// A width in pixels is kept, but a column of date-times shows its texts whole: the demo's
// 71 pixels cut "29/04/2001 10:15:30" short. One the user drags narrower stays so.
TEST_F(GridTest, ADateColumnIsAsWideAsItsTextUnlessTheUserNarrowsIt) {
  DemoFields();
  ShowForm();
  data.parts.Open();
  Settle();
  ASSERT_NE(View(), nullptr);
  QHeaderView* header = View()->horizontalHeader();
  EXPECT_EQ(header->sectionSize(0), 56);
  EXPECT_EQ(header->sectionSize(1), 198);
  EXPECT_EQ(grid->Columns().Items(3)->Width(), 71);  // what the form stores stays
  // The item views keep a margin on either side of a cell's text.
  const int margins = 2 * (View()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
  const QFontMetrics metrics(View()->font());
  int dated = 0;
  for (int row = 0; row < Rows(); ++row) {
    const QString text = Cell(row, 3);
    if (text.isEmpty()) continue;
    ++dated;
    EXPECT_LE(metrics.horizontalAdvance(text) + margins, header->sectionSize(3))
        << text.toStdString();
  }
  EXPECT_GT(dated, 0);
  Shot("grid-date-column.png");

  header->resizeSection(3, 50);  // as the user's drag does
  Settle();
  grid->Columns().Items(1)->SetWidth(190);  // any change lays the columns out again
  Settle();
  EXPECT_EQ(header->sectionSize(3), 50);
  EXPECT_EQ(header->sectionSize(1), 190);
}

TEST_F(GridTest, RowsHaveOneFixedHeight) {
  grid->SetDefaultRowHeight(20);
  ShowForm();
  data.parts.Open();
  Settle();
  QHeaderView* rows = View()->verticalHeader();
  EXPECT_EQ(rows->sectionResizeMode(0), QHeaderView::Fixed);
  EXPECT_EQ(View()->rowHeight(0), 20);
  EXPECT_EQ(View()->rowHeight(10), 20);
}

TEST_F(GridTest, FollowsCloseAndANewStatement) {
  ShowForm();
  data.parts.Open();
  Settle();
  EXPECT_EQ(View()->model()->columnCount(), 5);  // one per field, made by the open
  EXPECT_GT(Rows(), 0);
  data.parts.Close();
  Settle();
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(View()->model()->columnCount(), 0);
  data.parts.SQL().SetText("SELECT VendorName, VendorNo FROM vendors ORDER BY VendorNo");
  data.parts.Open();
  Settle();
  ASSERT_EQ(View()->model()->columnCount(), 2);
  EXPECT_EQ(Title(0), "VendorName");
  EXPECT_EQ(Cell(0, 0).toStdString(), sampledb::VendorName(0));
  ScrollToEnd();
  EXPECT_EQ(Rows(), 40);
}

TEST_F(GridTest, FindsItsPlaceAgainWhenSomeoneElseMovesTheCursor) {
  grid->SetFetchBatch(10);
  ShowForm();
  data.parts.Open();
  Settle();
  const int shown = Rows();
  ASSERT_GT(shown, 0);
  data.parts.First();  // code walks the dataset meanwhile
  data.parts.Next();
  ScrollToEnd();
  EXPECT_EQ(Rows(), 300);
  for (int row = 0; row < 300; row += 37)
    EXPECT_EQ(Cell(row, 0).isEmpty() ? -1 : Cell(row, 0).toInt(), row % 97 == 13 ? -1 : 1000 + row)
        << row;
}

TEST_F(GridTest, ADestroyedDataSourceLeavesAnEmptyGrid) {
  auto other = std::make_unique<db::TDataSource>(nullptr);
  other->SetDataSet(&data.vendors);
  grid->SetDataSource(other.get());
  ShowForm();
  data.vendors.Open();
  Settle();
  EXPECT_GT(Rows(), 0);
  other.reset();
  Settle();
  EXPECT_EQ(grid->DataSource(), nullptr);
  EXPECT_EQ(Rows(), 0);
}

// Ctrl+End goes to the last record in one press: it walks the rest of the rows once, to the
// last and no further, keeping the text of a window of them; Ctrl+Home goes back to the
// first, reading one window again; Page Down moves by a screen.
TEST_F(GridTest, KeysReachTheLastAndFirstRecordAndMoveByAScreen) {
  grid->SetFetchBatch(16);
  grid->SetWindowRows(40);
  ShowForm();
  data.parts.Open();
  Settle();
  ASSERT_LT(Rows(), 300);
  QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
  ASSERT_TRUE(QTest::qWaitFor([this] { return View()->hasFocus(); }, 1000));
  ASSERT_EQ(View()->currentIndex().row(), 0);

  QTest::keyClick(View(), Qt::Key_End, Qt::ControlModifier);
  Settle();
  EXPECT_EQ(Rows(), 300);
  EXPECT_EQ(View()->currentIndex().row(), 299);
  EXPECT_EQ(View()->currentIndex().column(), 0);  // the same column, as the classic grid
  EXPECT_EQ(Cell(299, 0), "1299");
  EXPECT_EQ(data.parts.RowsFetched(), 300);  // every row once, nothing past the last
  EXPECT_LE(grid->RowsHeld(), 40);
  EXPECT_TRUE(grid->HoldsRow(299));
  EXPECT_FALSE(View()->model()->canFetchMore(QModelIndex()));
  Shot("grid-ctrl-end.png");

  QTest::keyClick(View(), Qt::Key_Home, Qt::ControlModifier);
  Settle();
  EXPECT_EQ(View()->currentIndex().row(), 0);
  EXPECT_EQ(View()->currentIndex().column(), 0);
  EXPECT_EQ(Cell(0, 0), "1000");
  EXPECT_LE(data.parts.RowsFetched(), 300 + 40);  // the first window read again
  EXPECT_LE(grid->RowsHeld(), 40);

  const int screen = View()->viewport()->height() / View()->rowHeight(0);
  ASSERT_GT(screen, 2);
  QTest::keyClick(View(), Qt::Key_PageDown);
  const int paged = View()->currentIndex().row();
  EXPECT_GE(paged, screen - 1);
  EXPECT_LE(paged, screen + 1);
  EXPECT_EQ(Cell(paged, 0).toInt(), 1000 + paged);
  EXPECT_EQ(Rows(), 300);  // known rows stay known
}

// Page Down keeps going past the rows read so far: each press reads what it needs.
TEST_F(GridTest, PageDownReadsWhatTheMoveNeeds) {
  grid->SetFetchBatch(10);
  ShowForm();
  data.parts.Open();
  Settle();
  QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
  ASSERT_TRUE(QTest::qWaitFor([this] { return View()->hasFocus(); }, 1000));
  int last = 0;
  for (int i = 0; i < 5; ++i) {
    QTest::keyClick(View(), Qt::Key_PageDown);
    const int row = View()->currentIndex().row();
    EXPECT_GT(row, last);
    last = row;
  }
  EXPECT_LT(Rows(), 300);
  EXPECT_LE(data.parts.RowsFetched(), Rows() + 1);
}

// Tab into a grid that shows rows: its current cell is there to see.
TEST_F(GridTest, AFocusedGridShowsItsCurrentCell) {
  auto* edit = Make<vcl::TEdit>();
  edit->SetBounds(0, 0, 100, 21);
  edit->SetTabOrder(0);
  grid->SetAlign(vcl::TAlign::alNone);
  grid->SetBounds(0, 30, 600, 300);
  ShowForm();
  data.parts.Open();
  Settle();
  ASSERT_TRUE(QTest::qWaitFor([&] { return vcl::qt::NativeWidget(edit)->hasFocus(); }, 1000));
  EXPECT_FALSE(View()->currentIndex().isValid());
  QTest::keyClick(vcl::qt::NativeWidget(edit), Qt::Key_Tab);
  ASSERT_TRUE(QTest::qWaitFor([this] { return View()->hasFocus(); }, 1000));
  EXPECT_TRUE(grid->Focused());
  const QModelIndex current = View()->currentIndex();
  EXPECT_EQ(current.row(), 0);
  EXPECT_EQ(current.column(), 0);
  EXPECT_TRUE(View()->selectionModel()->isSelected(current));
  // Only that cell: the classic grid marks the cell, not the row.
  EXPECT_FALSE(View()->selectionModel()->isSelected(View()->model()->index(0, 1)));
  Shot("grid-focused.png");
}

// Before any rows come, a focused grid still shows where its current cell is.
TEST_F(GridTest, AFocusedEmptyGridShowsAFocusFrame) {
  auto* edit = Make<vcl::TEdit>();
  edit->SetBounds(0, 0, 100, 21);
  edit->SetTabOrder(0);
  grid->SetAlign(vcl::TAlign::alNone);
  grid->SetBounds(0, 30, 600, 300);
  ShowForm();
  ASSERT_TRUE(QTest::qWaitFor([&] { return vcl::qt::NativeWidget(edit)->hasFocus(); }, 1000));
  const QImage unfocused = View()->viewport()->grab().toImage();
  QTest::keyClick(vcl::qt::NativeWidget(edit), Qt::Key_Tab);
  ASSERT_TRUE(QTest::qWaitFor([this] { return View()->hasFocus(); }, 1000));
  EXPECT_EQ(Rows(), 0);
  const QImage focused = View()->viewport()->grab().toImage();
  ASSERT_EQ(focused.size(), unfocused.size());
  // The frame lies round the first cell, nowhere else.
  const QRect cell(0, 0, View()->viewport()->width(), grid->DefaultRowHeight());
  EXPECT_NE(focused.copy(cell), unfocused.copy(cell));
  const QRect below(0, cell.bottom() + 2, cell.width(), 50);
  EXPECT_EQ(focused.copy(below), unfocused.copy(below));
}

// The grid draws its plain cells itself, for speed: they look exactly as the style's own
// item painting draws them, for texts that fit and texts cut short, in a grid that is
// disabled, in an inactive window and from right to left.
TEST_F(GridTest, PlainCellsLookAsTheStyleDrawsThem) {
  DemoFields();
  data.parts.Open();
  ShowForm();
  Settle();
  QTableView* view = View();
  view->horizontalHeader()->resizeSection(1, 70);  // "Flexible Sensor M9" and more cut short
  const QFontMetrics metrics(view->font());
  ASSERT_GT(metrics.horizontalAdvance(Cell(0, 1)), 70) << "no text is cut short";
  QAbstractItemDelegate* own = view->itemDelegate();
  QStyledItemDelegate styles;
  auto picture = [view](QAbstractItemDelegate* delegate) {
    view->setItemDelegate(delegate);
    return view->viewport()->grab().toImage();
  };
  struct TCase {
    const char* name;
    std::function<void(bool)> set;
  };
  const std::vector<TCase> cases = {
      {"as shown", [](bool) {}},
      {"disabled", [view](bool on) { view->setEnabled(!on); }},
      {"inactive", [view](bool on) {
         QPalette p = view->palette();
         if (on) p.setColor(QPalette::Inactive, QPalette::Text, Qt::darkRed);
         view->setPalette(on ? p : QPalette());
       }},
      {"right to left", [view](bool on) {
         view->setLayoutDirection(on ? Qt::RightToLeft : Qt::LeftToRight);
       }},
  };
  for (const TCase& c : cases) {
    c.set(true);
    Settle();
    const QImage drawn = picture(own);
    const QImage styled = picture(&styles);
    EXPECT_EQ(drawn, styled) << c.name;
    EXPECT_NE(drawn, QImage()) << c.name;
    c.set(false);
  }
  view->setItemDelegate(own);
}

}  // namespace
