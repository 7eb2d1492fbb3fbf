// The window as a person uses it: the focus in a scrolled panel, typing a date, the grid's
// keys, what a focused grid or memo shows, the window's icon, the layout menu after a file
// was loaded. Screenshots of each go under the build folder.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include "DemoWindow.h"
#include "db/DBGrid.h"
#include "filter/QuaerixField.h"
#include "panel/Quaerix.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace demo::test {
namespace {

using quaerix::TFieldAlignment;

class DemoWindowUseTest : public DemoWindowTest {
 protected:
  std::vector<bool> Checks() const {
    return {W().faLeft1->Checked(), W().faRight1->Checked(), W().faReport1->Checked()};
  }
  // The captions of the layout menu's checked items, as the open menu shows them.
  std::vector<std::string> CheckedInMenu() {
    std::vector<std::string> checked;
    auto* native = NativeAs<QToolButton>(W().tbAlignment);
    WithMenu([&] { ClickAt(native, QPoint(native->width() - 3, native->height() / 2)); },
             [&](QMenu& menu) {
               for (QAction* a : menu.actions())
                 if (a->isChecked()) checked.push_back(a->text().toStdString());
               menu.close();
             });
    return checked;
  }
};

TEST_F(DemoWindowUseTest, TheWindowShowsItsOwnIcon) {
  StartWindow();
  Save(Grab(), "use-start");
  const QIcon icon = Native(&W())->windowIcon();
  ASSERT_FALSE(icon.isNull());
  const QImage picture = icon.pixmap(32, 32).toImage();
  ASSERT_EQ(picture.size(), QSize(32, 32));
  // Our picture: the funnel's dark outline at its top-left, nothing in the far corner.
  EXPECT_EQ(qAlpha(picture.pixel(31, 0)), 0);
  EXPECT_EQ(QColor(picture.pixel(1, 1)), QColor(Qt::black));
  EXPECT_EQ(QColor(picture.pixel(12, 3)), QColor(0x50, 0x88, 0xD0));
  picture.scaled(128, 128).save(QStringLiteral(QUAERIX_DEMO_SCREENSHOT_DIR "/use-icon.png"));
}

// Button2 loads a file saved in another layout: the panel takes it, and the layout menu
// checks it.
TEST_F(DemoWindowUseTest, TheLayoutMenuChecksTheLayoutAFileBrings) {
  StartWindow();
  ChooseFromDropDown(W().tbAlignment, "faReport");
  Click(Native(W().Button1));
  ChooseFromDropDown(W().tbAlignment, "faRight");
  ASSERT_EQ(Checks(), (std::vector<bool>{false, true, false}));

  Click(Native(W().Button2));
  ASSERT_TRUE(services_.Boxes.empty()) << services_.Boxes[0].Text;
  EXPECT_EQ(W().Quaerix1->FieldAlignment(), TFieldAlignment::faReport);
  EXPECT_EQ(Checks(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(CheckedInMenu(), (std::vector<std::string>{"faReport"}));
}

// With the fonts here, the date pickers show their whole date beside the arrow button, and
// the instructions memo shows its four lines whole.
TEST_F(DemoWindowUseTest, DatesAndTheInstructionsShowWhole) {
  StartWindow();
  for (QWidget* picker : {Editor1("FieldDate"), Editor2("FieldDate")}) {
    ASSERT_NE(picker, nullptr);
    auto* line = picker->findChild<QDateEdit*>()->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text().size(), 10);  // dd/mm/yyyy
    // A line edit keeps 2 pixels free either side of its text.
    EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()) + 4, line->width())
        << line->text().toStdString();
  }
  auto* memo = NativeAs<QPlainTextEdit>(W().Memo2);
  ASSERT_NE(memo, nullptr);
  const QFontMetrics metrics(memo->font());
  const int margin = static_cast<int>(memo->document()->documentMargin());
  const QStringList lines = memo->toPlainText().split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 4);
  for (const QString& line : lines)
    EXPECT_LE(metrics.horizontalAdvance(line.trimmed()) + 2 * margin, memo->viewport()->width())
        << line.toStdString();
  EXPECT_LE(lines.size() * metrics.lineSpacing() + 2 * margin, memo->viewport()->height());
  Save(Grab(), "use-whole-texts");
}

// The splitter under the panel moved up: Tab walks down the editors, each one comes into
// view as it takes the focus, and Space ticks the check box one sees.
TEST_F(DemoWindowUseTest, TabInAScrolledPanelShowsTheFocusedEditor) {
  StartWindow();
  QWidget* bar = Native(W().Splitter1);
  ASSERT_NE(bar, nullptr);
  QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(50, 1));
  QTest::mouseMove(bar, QPoint(50, -77));
  QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(50, -77));
  QApplication::processEvents();
  ASSERT_EQ(W().Quaerix1->Height(), 137 - 78);

  const auto inView = [&](QWidget* w) { return w->parentWidget()->rect().contains(w->geometry()); };
  QWidget* check = Editor1("FieldTrueBool");
  ASSERT_FALSE(inView(check));
  Click(Editor1("PartNo"));
  for (int i = 0; i < 8 && !Field("FieldTrueBool").Editor1()->Focused(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    const vcl::TControl* control = W().ActiveControl();
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(inView(Native(control))) << control->Name();
  }
  ASSERT_TRUE(Field("FieldTrueBool").Editor1()->Focused());
  EXPECT_GT(W().Quaerix1->VertScrollBar().Position(), 0);
  QTest::keyClick(check, Qt::Key_Space);
  EXPECT_TRUE(Field("FieldTrueBool").GetValue1().Identical(vcl::Variant(true)));
  EXPECT_TRUE(inView(check));
  Save(Grab(), "use-scrolled-panel");
}

// A date typed into the pickers (a click into the day, then digits), a search, and the
// grid walked with its keys.
TEST_F(DemoWindowUseTest, ADateTypedSearchesAndTheGridKeysWalkTheRows) {
  StartWindow();
  TickAndTypeDate(Editor1("FieldDate"), 2000, 1, 1);
  TickAndTypeDate(Editor2("FieldDate"), 2030, 12, 31);
  EXPECT_EQ(Editor1("FieldDate")->findChild<QDateEdit*>()->date(), QDate(2000, 1, 1));
  EXPECT_EQ(Editor2("FieldDate")->findChild<QDateEdit*>()->date(), QDate(2030, 12, 31));
  Save(Grab(), "use-date-typed");

  PressF1(QApplication::focusWidget());
  ASSERT_TRUE(services_.Boxes.empty()) << services_.Boxes[0].Text;
  auto* grid = NativeAs<QTableView>(W().DBGrid1);
  ASSERT_NE(grid, nullptr);
  ASSERT_GT(grid->model()->rowCount(), 0);
  Save(Grab(), "use-after-search");

  // The grid takes the focus and shows its current cell; Ctrl+End reaches the last row
  // found in one press, Ctrl+Home the first.
  Click(grid->viewport());
  ASSERT_TRUE(grid->hasFocus());
  ASSERT_TRUE(grid->currentIndex().isValid());
  QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
  QApplication::processEvents();
  const int rows = grid->model()->rowCount();
  EXPECT_FALSE(grid->model()->canFetchMore(QModelIndex()));
  EXPECT_EQ(grid->currentIndex().row(), rows - 1);
  Save(Grab(), "use-grid-end");
  QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(grid->currentIndex().row(), 0);
  EXPECT_EQ(GridRows().size(), static_cast<std::size_t>(rows));
}

// The grid and both read-only memos show that they have the focus when Tab reaches them.
TEST_F(DemoWindowUseTest, TabReachesTheGridAndTheMemosAndEachShowsTheFocus) {
  StartWindow();
  Click(Native(W().tbSearch));
  Click(Editor1("FieldTrueBool"));  // the last editor; the grid comes next
  Click(Editor1("FieldTrueBool"));
  Click(Editor1("FieldTrueBool"));  // grayed again
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  auto* grid = NativeAs<QTableView>(W().DBGrid1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return grid->hasFocus(); }, 1000));
  EXPECT_TRUE(grid->currentIndex().isValid());
  EXPECT_TRUE(grid->selectionModel()->isSelected(grid->currentIndex()));
  Save(Grab(), "use-grid-focused");
  for (const vcl::TMemo* memo : {W().MemoFilter, W().MemoSQL}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    auto* native = NativeAs<QPlainTextEdit>(memo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return native->hasFocus(); }, 1000)) << memo->Name();
    EXPECT_TRUE(native->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard));
    EXPECT_TRUE(native->viewport()->rect().contains(native->cursorRect()));
  }
}

}  // namespace
}  // namespace demo::test
