#include "FilterWindow.h"

#include <QAction>
#include <QDockWidget>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>

#include <Quaerix/widgets/QuaerixRowsModel.h>
#include <Quaerix/widgets/QuaerixWidget.h>

using quaerix::QuaerixWidget;

FilterWindow::FilterWindow(const QString& databaseName, const QString& tableName)
    : filter_(new QuaerixWidget), table_(new QTableView), dock_(new QDockWidget(tr("Filter"))) {
  connect(filter_, &QuaerixWidget::errorOccurred, this,
          [this](const QString& message) { statusBar()->showMessage(message); });
  connect(filter_, &QuaerixWidget::searched, this,
          [this] { statusBar()->showMessage(filter_->description()); });

  // The panel's own database and query, one filter field per column of the table.
  filter_->openDatabase(databaseName);
  filter_->setTableName(tableName);
  filter_->addFieldsFromTable();
  filter_->setActive(true);
  filter_->search();  // every row, until the person restricts them

  table_->setModel(filter_->rowsModel());
  table_->setTabKeyNavigation(false);  // Tab and Shift+Tab go from the table to the panel
  setCentralWidget(table_);
  dock_->setWidget(filter_);
  addDockWidget(Qt::LeftDockWidgetArea, dock_);

  QAction* search = addToolBar(tr("Search"))->addAction(tr("Search"));
  search->setShortcut(Qt::Key_F5);
  connect(search, &QAction::triggered, filter_, &QuaerixWidget::search);
}
