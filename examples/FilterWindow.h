#pragma once
// A program's own main window with the filter panel in a dock beside a table of the rows
// it finds: a search button in the tool bar (F5), errors in the status bar.
#include <QMainWindow>

class QDockWidget;
class QTableView;
namespace quaerix {
class QuaerixWidget;
}

class FilterWindow : public QMainWindow {
 public:
  FilterWindow(const QString& databaseName, const QString& tableName);

  quaerix::QuaerixWidget* filter() const { return filter_; }
  QTableView* table() const { return table_; }
  QDockWidget* dock() const { return dock_; }

 private:
  quaerix::QuaerixWidget* filter_;
  QTableView* table_;
  QDockWidget* dock_;
};
