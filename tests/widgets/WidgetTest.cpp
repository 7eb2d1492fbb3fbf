// The example's QMainWindow with the widget in a dock beside a QTableView on its rows model:
// the Tab key into and out of the panel, a dock resize, a search from the search key that
// fills the model, a bad value that arrives as the error signal, and a dark palette
// switched after the window was made.
#include <gtest/gtest.h>

#include <memory>
#include <vector>
#include <string>

#include <QApplication>
#include <QDockWidget>
#include <QFontInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

#include "FilterWindow.h"
#include "dao/DatabaseBuilder.h"
#include "db/Field.h"
#include "filter/QuaerixFields.h"
#include "panel/Quaerix.h"
#include "support/panel/PanelRig.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/qt/QtFixture.h"
#include "vcl/qt/QtWidgetSet.h"
#include "widgets/QuaerixRowsModel.h"
#include "widgets/QuaerixWidget.h"

namespace quaerix {
namespace {

void WriteCustomers(const std::string& path) {
  dao::TDatabaseBuilder builder(path);
  builder.Execute("CREATE TABLE customers (CustNo INTEGER, city VARCHAR(20), Joined DATE)");
  builder.Execute(
      "INSERT INTO customers VALUES (1, 'Rome', '2020-01-02'), (2, 'Milan', '2021-03-04'), "
      "(3, 'Rome', '2022-05-06')");
  builder.Commit();
}

class WidgetTest : public ::testing::Test {
 protected:
  // The example program's window (examples/FilterWindow.*) on the file.
  WidgetTest() : scope_(services_), window(Customers(dir_), QStringLiteral("customers")) {
    table = window.table();
    dock = window.dock();
    widget = window.filter();
    EXPECT_TRUE(widget->isActive()) << widget->lastError().toStdString();
    widget->panel()->SetSearchKey(vcl::VK_F1);
    window.resize(900, 500);
    window.show();
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  static QString Customers(const test::TempDir& dir) {
    WriteCustomers(dir.File("customers.db"));
    return QString::fromStdString(dir.File("customers.db"));
  }
  ~WidgetTest() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  TQuaerixField& Field(int i) { return *widget->panel()->QuaerixFields()->Items(i); }
  // The native widget that takes the focus for a filter field's first editor.
  static QWidget* FocusOf(const TQuaerixField& f) {
    f.Editor1()->SetFocus();
    return QApplication::focusWidget();
  }
  static void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
  }
  static void Type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
  bool InsideWidget(QWidget* w) const { return w != nullptr && widget->isAncestorOf(w); }

  vcl::qt::test::RecordingQtServices services_;
  vcl::TServicesScope scope_;
  test::TempDir dir_;
  FilterWindow window;
  QTableView* table = nullptr;
  QDockWidget* dock = nullptr;
  QuaerixWidget* widget = nullptr;
};

TEST_F(WidgetTest, TabFromTheLastEditorReachesTheTableAndShiftTabComesBack) {
  QWidget* first = FocusOf(Field(0));
  QWidget* last = FocusOf(Field(2));
  ASSERT_TRUE(InsideWidget(first));
  ASSERT_TRUE(InsideWidget(last));
  Press(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), table);
  // The panel's control was left.
  EXPECT_FALSE(Field(2).Editor1()->Focused());
  // Back by Shift+Tab: the last control in the panel's order, not Qt's.
  Press(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), last);
  EXPECT_TRUE(Field(2).Editor1()->Focused());
  // Through the panel in its order and out again: 3 editors, then the table.
  FocusOf(Field(0));
  Press(Qt::Key_Tab);
  EXPECT_TRUE(Field(1).Editor1()->Focused());
  Press(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), last);
  Press(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), table);
  // Shift+Tab from the first editor leaves the panel the other way.
  FocusOf(Field(0));
  Press(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_FALSE(InsideWidget(QApplication::focusWidget()));
  EXPECT_FALSE(Field(0).Editor1()->Focused());
  (void)first;
}

TEST_F(WidgetTest, TabFromOutsideEntersAtTheFirstEditor) {
  // Qt's chain puts the table after the dock here or before it; either way Tab from it,
  // once round the window's other widgets, comes into the panel at its first editor.
  table->setFocus(Qt::OtherFocusReason);
  QWidget* first = FocusOf(Field(0));
  table->setFocus(Qt::OtherFocusReason);
  for (int i = 0; i < 5 && !InsideWidget(QApplication::focusWidget()); ++i) Press(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), first);
}

TEST_F(WidgetTest, ADockResizeLaysThePanelOut) {
  widget->panel()->SetFieldAlignment(TFieldAlignment::faRight);
  std::vector<int> widths;
  std::vector<int> gaps;  // from the editor's right edge to the panel's
  for (int width : {420, 300, 380}) {
    window.resizeDocks({dock}, {width}, Qt::Horizontal);
    QApplication::processEvents();
    SCOPED_TRACE(width);
    EXPECT_EQ(widget->panel()->Width(), widget->width());
    EXPECT_EQ(widget->panel()->Height(), widget->height());
    widths.push_back(widget->width());
    const vcl::TControl& editor = *Field(1).Editor1();
    gaps.push_back(widget->panel()->Width() - (editor.Left() + editor.Width()));
  }
  // The dock took the widths asked for (the hints do not hold it wider), and faRight kept
  // the editors against the right edge at each.
  EXPECT_GT(widths[0], widths[1]);
  EXPECT_LT(widths[1], widths[2]);
  EXPECT_EQ(gaps[0], gaps[1]);
  EXPECT_EQ(gaps[1], gaps[2]);
}

TEST_F(WidgetTest, TheHintsComeFromTheRows) {
  const QSize hint = widget->sizeHint();
  const QSize least = widget->minimumSizeHint();
  const vcl::TControl& lastEditor = *Field(2).Editor1();
  EXPECT_GE(hint.height(), lastEditor.Top() + lastEditor.Height());
  EXPECT_GE(hint.width(), lastEditor.Left() + lastEditor.Width());
  EXPECT_GT(least.height(), 0);
  EXPECT_LT(least.height(), hint.height());
  EXPECT_GE(dock->height(), least.height());
  // One field less, a smaller hint.
  EXPECT_TRUE(widget->setActive(false));
  Field(2).SetSearcheable(false);
  EXPECT_TRUE(widget->setActive(true));
  EXPECT_LT(widget->sizeHint().height(), hint.height());
}

TEST_F(WidgetTest, ASearchByTheKeyFillsTheModelAndTellsWhatItBound) {
  QSignalSpy searched(widget, &QuaerixWidget::searched);
  QSignalSpy described(widget, &QuaerixWidget::descriptionChanged);
  FocusOf(Field(1));
  Type(QStringLiteral("Rome"));
  EXPECT_GE(described.count(), 1);
  EXPECT_TRUE(widget->description().contains(QStringLiteral("ROME"), Qt::CaseInsensitive));
  Press(Qt::Key_F1);
  ASSERT_EQ(searched.count(), 1);
  EXPECT_FALSE(searched.at(0).at(0).toBool());
  QuaerixRowsModel& model = *widget->rowsModel();
  QApplication::processEvents();
  if (model.canFetchMore({})) model.fetchMore({});
  ASSERT_EQ(model.rowCount(), 2);
  EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Cust No"));
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("City"));
  EXPECT_EQ(model.data(model.index(0, 1)).toString().toUpper(), QStringLiteral("ROME"));
  EXPECT_EQ(table->model()->rowCount(), 2);
  EXPECT_TRUE(widget->whereClause().contains(QStringLiteral("city")));
  ASSERT_EQ(widget->parameters().size(), 1);
  EXPECT_EQ(widget->parameters().at(0).second.toString().toUpper(), QStringLiteral("ROME"));
  EXPECT_EQ(widget->parameterMap().size(), 1);
  // Another value: the statement is reused, the model follows.
  FocusOf(Field(1));
  Press(Qt::Key_A, Qt::ControlModifier);
  Type(QStringLiteral("Milan"));
  Press(Qt::Key_F1);
  ASSERT_EQ(searched.count(), 2);
  EXPECT_TRUE(searched.at(1).at(0).toBool());
  if (model.canFetchMore({})) model.fetchMore({});
  EXPECT_EQ(model.rowCount(), 1);
  // The slots: reset empties the editors, and the description with them.
  EXPECT_TRUE(widget->reset());
  EXPECT_TRUE(widget->description().isEmpty());
  EXPECT_TRUE(widget->search());
  if (model.canFetchMore({})) model.fetchMore({});
  EXPECT_EQ(model.rowCount(), 3);
  EXPECT_TRUE(services_.Boxes.empty());
}

TEST_F(WidgetTest, ABadValueArrivesAsTheErrorSignalWithNoExceptionAndNoBox) {
  QSignalSpy errors(widget, &QuaerixWidget::errorOccurred);
  QSignalSpy searched(widget, &QuaerixWidget::searched);
  FocusOf(Field(0));
  Type(QStringLiteral("abc"));
  Press(Qt::Key_F1);
  ASSERT_EQ(errors.count(), 1);
  const QString message = errors.at(0).at(0).toString();
  EXPECT_TRUE(message.contains(QStringLiteral("abc"))) << message.toStdString();
  EXPECT_EQ(widget->lastError(), message);
  EXPECT_EQ(searched.count(), 0);
  EXPECT_TRUE(services_.Boxes.empty());
  // The slot says so too; a box only when the host asks for one.
  EXPECT_FALSE(widget->search());
  EXPECT_EQ(errors.count(), 2);
  EXPECT_TRUE(services_.Boxes.empty());
  widget->setShowsErrorBox(true);
  Press(Qt::Key_F1);
  EXPECT_EQ(errors.count(), 3);
  ASSERT_EQ(services_.Boxes.size(), 1u);
  EXPECT_EQ(QString::fromStdString(services_.Boxes[0].Text), message);
}

TEST_F(WidgetTest, TheToolBarsSearchKeySearchesAndErrorsEndInTheStatusBar) {
  QSignalSpy searched(widget, &QuaerixWidget::searched);
  FocusOf(Field(1));
  Type(QStringLiteral("Rome"));
  Press(Qt::Key_F5);
  ASSERT_EQ(searched.count(), 1);
  EXPECT_TRUE(window.statusBar()->currentMessage().contains(QStringLiteral("ROME"),
                                                             Qt::CaseInsensitive));
  FocusOf(Field(0));
  Type(QStringLiteral("abc"));
  Press(Qt::Key_F5);
  EXPECT_EQ(searched.count(), 1);
  EXPECT_EQ(window.statusBar()->currentMessage(), widget->lastError());
  EXPECT_TRUE(window.statusBar()->currentMessage().contains(QStringLiteral("abc")));
}

TEST_F(WidgetTest, ADarkPaletteSwitchedLaterReachesThePanelsControls) {
  QWidget* label = vcl::qt::NativeWidget(Field(1).CaptionLabel());
  QWidget* edit = FocusOf(Field(1));
  ASSERT_NE(label, nullptr);
  QPalette dark;
  dark.setColor(QPalette::Window, QColor(30, 30, 30));
  dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
  dark.setColor(QPalette::Base, QColor(20, 20, 20));
  dark.setColor(QPalette::Text, QColor(240, 240, 240));
  dark.setColor(QPalette::Button, QColor(45, 45, 45));
  dark.setColor(QPalette::ButtonText, QColor(220, 220, 220));
  ASSERT_NE(label->palette().color(QPalette::WindowText), QColor(240, 240, 240));
  window.setPalette(dark);
  QApplication::processEvents();
  // The caption's text and the panel's face follow the window's palette.
  EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(240, 240, 240));
  EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(240, 240, 240));
  EXPECT_EQ(vcl::qt::NativeWidget(widget->panel())->palette().color(QPalette::Window),
            QColor(45, 45, 45));
}

TEST_F(WidgetTest, AChangeOfTheApplicationsFontMeasuresTheEditorsAgain) {
  const int before = Field(1).Editor1()->Width();
  const int hintBefore = widget->sizeHint().width();
  const QFont old = QApplication::font();
  QFont big = old;
  big.setPointSizeF(old.pointSizeF() * 2);
  QApplication::setFont(big);
  QApplication::processEvents();
  // The editors are sized by the letters of the window system's font (their text keeps the
  // panel's own font): measured again, and the hint follows.
  const int after = Field(1).Editor1()->Width();
  const int hintAfter = widget->sizeHint().width();
  QApplication::setFont(old);
  QApplication::processEvents();
  EXPECT_GT(after, before);
  EXPECT_GT(hintAfter, hintBefore);
  EXPECT_EQ(Field(1).Editor1()->Width(), before);
}

}  // namespace
}  // namespace quaerix
