// The rows model: a reader with the grid's window of rows, and a link that hears the
// dataset open and close.
#include "widgets/QuaerixRowsModel.h"

#include <exception>
#include <functional>

#include "db/DBGrid.h"
#include "db/DataSource.h"
#include "vcl/Busy.h"
#include "widgets/detail/QtValues.h"

namespace quaerix {

class QuaerixRowsModel::TLink : public db::TDataLink {
 public:
  explicit TLink(QuaerixRowsModel& model) : model_(model) {}

 protected:
  void ActiveChanged() override { model_.Reset(); }
  void DataSetChanged() override { model_.Reset(); }

 private:
  QuaerixRowsModel& model_;
};

struct QuaerixRowsModel::TParts {
  std::unique_ptr<db::TDataSource> source;
  std::unique_ptr<db::TDBGrid> reader;  // no parent, no native view: only its rows
  std::unique_ptr<TLink> link;
  int shown = 0;    // rows the views have been told of
  int columns = 0;  // columns the views have been told of
};

QuaerixRowsModel::QuaerixRowsModel(db::TDataSet* dataSet, QObject* parent)
    : QAbstractTableModel(parent), parts_(new TParts) {
  TParts& p = *parts_;
  p.source = std::make_unique<db::TDataSource>(nullptr);
  p.reader = std::make_unique<db::TDBGrid>(nullptr);
  // The reader hears of a new result before this model does, so that the model's reset
  // shows the reader's fresh state.
  p.reader->SetDataSource(p.source.get());
  p.link = std::make_unique<TLink>(*this);
  p.link->SetDataSource(p.source.get());
  setDataSet(dataSet);
}

QuaerixRowsModel::~QuaerixRowsModel() {
  parts_->link.reset();
  parts_->reader.reset();
  parts_->source.reset();
}

db::TDataSet* QuaerixRowsModel::dataSet() const {
  return parts_->source->DataSet();
}

void QuaerixRowsModel::setDataSet(db::TDataSet* dataSet) {
  if (dataSet == parts_->source->DataSet()) return;
  parts_->source->SetDataSet(dataSet);
  Reset();
}

int QuaerixRowsModel::fetchBatch() const {
  return parts_->reader->FetchBatch();
}

void QuaerixRowsModel::setFetchBatch(int rows) {
  parts_->reader->SetFetchBatch(rows);
}

int QuaerixRowsModel::windowRows() const {
  return parts_->reader->WindowRows();
}

void QuaerixRowsModel::setWindowRows(int rows) {
  parts_->reader->SetWindowRows(rows);
}

int QuaerixRowsModel::rowsHeld() const {
  return parts_->reader->RowsHeld();
}

void QuaerixRowsModel::Reset() {
  beginResetModel();
  parts_->shown = parts_->reader->RowCount();
  parts_->columns = parts_->reader->ColumnCount();
  endResetModel();
}

bool QuaerixRowsModel::Run(const std::function<void()>& read) const {
  // While long work holds the busy state nothing may re-enter the dataset.
  if (vcl::Busy()) return false;
  try {
    read();
    return true;
  } catch (const std::exception& e) {
    emit const_cast<QuaerixRowsModel*>(this)->errorOccurred(QString::fromUtf8(e.what()));
  } catch (...) {
    emit const_cast<QuaerixRowsModel*>(this)->errorOccurred(QString::fromStdString(vcl::Text(vcl::msg::UnknownError)));
  }
  return false;
}

int QuaerixRowsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : parts_->shown;
}

int QuaerixRowsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : parts_->columns;
}

QVariant QuaerixRowsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole) return {};
  const int row = index.row();
  const int column = index.column();
  db::TDBGrid& reader = *parts_->reader;
  if (row >= parts_->shown || column >= parts_->columns) return {};
  if (!reader.HoldsRow(row) && !(Run([&] { reader.LoadRows(row); }) && reader.HoldsRow(row)))
    return {};
  return widgets::ToQText(reader.Cell(row, column));
}

QVariant QuaerixRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  if (section < 0 || section >= parts_->columns) return {};
  return widgets::ToQText(parts_->reader->ColumnTitle(section));
}

bool QuaerixRowsModel::canFetchMore(const QModelIndex& parent) const {
  if (parent.isValid()) return false;
  return parts_->shown < parts_->reader->RowCount() || parts_->reader->CanFetchMore();
}

void QuaerixRowsModel::fetchMore(const QModelIndex& parent) {
  if (parent.isValid()) return;
  db::TDBGrid& reader = *parts_->reader;
  if (parts_->shown == reader.RowCount())
    Run([&] { reader.FetchMore(reader.FetchBatch()); });
  // The rows read before an error stay.
  const int have = reader.RowCount();
  if (have <= parts_->shown) return;
  beginInsertRows(QModelIndex(), parts_->shown, have - 1);
  parts_->shown = have;
  endInsertRows();
}

}  // namespace quaerix
