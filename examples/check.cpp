// quaerix_filter_window_check <scratch database file>: the example's window on a small
// table of customers, on the offscreen platform, driven by keys: Tab from the last editor
// reaches the table, a search by the tool bar's key fills the model, a bad value ends in
// the status bar. Prints what it saw; exit code 0 when all of it held.
#include <QApplication>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <cstdio>

#include "FilterWindow.h"
#include <Quaerix/dao/DatabaseBuilder.h>
#include <Quaerix/panel/Quaerix.h>
#include <Quaerix/widgets/QuaerixRowsModel.h>
#include <Quaerix/widgets/QuaerixWidget.h>

namespace {

int failures = 0;

void Check(bool held, const char* what) {
  std::printf("%s: %s\n", held ? "ok" : "FAILED", what);
  if (!held) ++failures;
}

void Press(Qt::Key key) {
  QTest::keyClick(QApplication::focusWidget(), key);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  {
    dao::TDatabaseBuilder builder(argv[1]);
    builder.Execute("CREATE TABLE customers (CustNo INTEGER, city VARCHAR(20))");
    builder.Execute("INSERT INTO customers VALUES (1, 'Rome'), (2, 'Milan'), (3, 'Rome')");
    builder.Commit();
  }
  FilterWindow window(QString::fromLocal8Bit(argv[1]), QStringLiteral("customers"));
  window.show();
  QApplication::setActiveWindow(&window);
  Check(QTest::qWaitForWindowActive(&window), "the window is active");

  // From the panel's first editor: Tab once to the city, once more out of the panel.
  window.filter()->panel()->FirstEditor()->SetFocus();
  Press(Qt::Key_Tab);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Rome"));
  Press(Qt::Key_F5);
  quaerix::QuaerixRowsModel& model = *window.filter()->rowsModel();
  while (model.canFetchMore({})) model.fetchMore({});
  Check(model.rowCount() == 2, "a search by F5 fills the model with two rows");
  Press(Qt::Key_Tab);
  Check(QApplication::focusWidget() == window.table(), "Tab from the last editor reaches the table");

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
  Press(Qt::Key_F5);
  const QString shown = window.statusBar()->currentMessage();
  std::printf("status bar: %s\n", shown.toUtf8().constData());
  Check(shown.contains(QStringLiteral("abc")), "a bad value ends in the status bar");
  return failures == 0 ? 0 : 1;
}
