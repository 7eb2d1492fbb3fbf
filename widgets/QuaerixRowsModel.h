#pragma once
// QuaerixRowsModel: the rows of a dataset (the panel's query) as a QAbstractTableModel for
// any QTableView of the host.
//
// It reads the way the panel's own grid does, through the same reader (db::TDBGrid, with no
// window of its own): rows come in batches of fetchBatch() as the view asks for more
// (canFetchMore/fetchMore), the text of at most windowRows() of them is kept, and a row
// outside that window is read again when the view shows it; so memory does not grow with
// the size of the result. The header captions are the fields' display labels. Every open
// and close of the dataset (a new search) resets the model. Errors of the dataset while it
// reads are emitted as errorOccurred, never thrown into the event loop.
#include <memory>

#include <QAbstractTableModel>
#include <QString>

#include <Quaerix/WidgetsExport.h>

namespace db {
class TDataSet;
}

namespace quaerix {

class QUAERIX_WIDGETS_EXPORT QuaerixRowsModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit QuaerixRowsModel(db::TDataSet* dataSet = nullptr, QObject* parent = nullptr);
  ~QuaerixRowsModel() override;

  db::TDataSet* dataSet() const;
  // Follows another dataset (or none); the model is reset.
  void setDataSet(db::TDataSet* dataSet);

  int fetchBatch() const;
  void setFetchBatch(int rows);
  int windowRows() const;
  void setWindowRows(int rows);
  // How many rows' text the model holds now (never more than windowRows()).
  int rowsHeld() const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

 signals:
  void errorOccurred(const QString& message);

 private:
  class TLink;
  struct TParts;
  void Reset();
  bool Run(const std::function<void()>& read) const;
  std::unique_ptr<TParts> parts_;
};

}  // namespace quaerix
