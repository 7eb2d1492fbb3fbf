#pragma once
// QuaerixWidget: one filter panel (TQuaerix) as a plain QWidget, for any layout, dock,
// splitter or scroll area of a Qt Widgets program, with Qt signals and slots.
//
// The widget needs the Qt widget set (vcl::qt::StartQtWidgetSet); it starts it on the
// program's own QApplication when nobody has. The panel sits on a form that is part of
// this widget (vcl::TCustomForm::ParentWindow): it fills the widget and is laid out again on
// every resize, Tab and Shift+Tab pass into and out of it in the window's focus chain, and
// the window's palette and the application's font and style are followed at run time.
//
// Errors never leave as exceptions: every slot and every call below that can fail returns
// false and emits errorOccurred with the message, and so does a search started by the
// panel's search key. Whether a message box shows them too is the host's choice
// (showsErrorBox, off by default).
//
// The widget uses the panel's OnPrepare and OnAfterSearch events for its signals; a host
// connects to statementPrepared and searched instead of setting those two.
#include <memory>

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

#include <Quaerix/WidgetsExport.h>

namespace dao {
class TDAODatabase;
class TDAOQuery;
}  // namespace dao

namespace quaerix {

class TQuaerix;
class QuaerixRowsModel;

class QUAERIX_WIDGETS_EXPORT QuaerixWidget : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString tableName READ tableName WRITE setTableName)
  Q_PROPERTY(bool active READ isActive WRITE setActive)
  Q_PROPERTY(bool showsErrorBox READ showsErrorBox WRITE setShowsErrorBox)
  Q_PROPERTY(QString description READ description NOTIFY descriptionChanged)

 public:
  explicit QuaerixWidget(QWidget* parent = nullptr);
  ~QuaerixWidget() override;

  // The panel itself, with all its properties and events (but see OnPrepare and
  // OnAfterSearch above). The widget owns it.
  TQuaerix* panel() const;

  // Gives the widget a database and a query of its own on DatabaseName (a SQLite file's
  // path or a PostgreSQL connection string), connects it and binds the panel's query to it.
  // Called again, it connects the same components to the new name.
  bool openDatabase(const QString& databaseName);
  // The panel's query and its database (the widget's own, or the host's).
  dao::TDAOQuery* query() const;
  dao::TDAODatabase* database() const;

  QString tableName() const;
  bool setTableName(const QString& name);
  // One filter field for each column of the table (TQuaerix::AddFieldsFromTable).
  bool addFieldsFromTable();
  bool isActive() const;
  // Opens (true) or closes the panel.
  bool setActive(bool active);

  bool showsErrorBox() const;
  void setShowsErrorBox(bool show);
  // The message of the last error reported (empty before the first).
  QString lastError() const;

  // The panel's restrictions in words, one line per restricted field.
  QString description() const;
  // For a host that runs its own queries: the condition of the panel's last statement (the
  // text after WHERE, empty when it has none), the statement, and the values of its
  // parameters as bound by the last search, in the order they appear in the statement.
  QString whereClause() const;
  QString statement() const;
  QList<QPair<QString, QVariant>> parameters() const;
  QVariantMap parameterMap() const;

  // A model of the rows of the panel's query, owned by the widget (made on the first call).
  QuaerixRowsModel* rowsModel();

  // From the panel's layout: the whole of its rows, and at least its first row as wide as
  // the rows with room for the vertical scroll bar.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 public slots:
  // TQuaerix::Search, Reset (every editor emptied) and Clear (every filter field removed).
  bool search();
  bool reset();
  bool clear();

 signals:
  // After every search that opened the query; statementReused when it only bound new values
  // to the statement the query held.
  void searched(bool statementReused);
  // A new statement went into the query: the whole text and the condition after WHERE.
  void statementPrepared(const QString& sql, const QString& whereClause);
  // A call, a slot or something the person did failed with this message.
  void errorOccurred(const QString& message);
  void descriptionChanged(const QString& description);

 protected:
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TParts;
  template <class F>
  bool Guard(F&& action);
  void ReportError(const QString& message, const std::exception* error);
  void NoteDescription();
  void NoteLayout();
  void FollowQuery();
  std::unique_ptr<TParts> parts_;
};

}  // namespace quaerix
