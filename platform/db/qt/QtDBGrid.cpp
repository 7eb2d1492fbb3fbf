// The grid's view: a QTableView over a model that shows the rows the grid has read and
// asks it for more (canFetchMore/fetchMore) as the user scrolls. Row heights are fixed
// and nothing is sized to its contents, so a million rows cost what is shown.
#include "db/qt/QtDBGrid.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QTableView>

#include "db/DBGrid.h"
#include "vcl/qt/QtPeer.h"
#include "vcl/qt/QtWidgetSet.h"

namespace db::qt {

namespace {

class TQtDBGridPeer;

class TGridModel : public QAbstractTableModel {
 public:
  TGridModel(TDBGrid& grid, TQtDBGridPeer& peer, QObject* parent)
      : QAbstractTableModel(parent), grid_(&grid), peer_(&peer) {}

  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : shown_; }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() || grid_ == nullptr ? 0 : grid_->ColumnCount();
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (grid_ == nullptr || role != Qt::DisplayRole || !index.isValid()) return {};
    return QString::fromStdString(grid_->Cell(index.row(), index.column()));
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (grid_ == nullptr || role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    if (section < 0 || section >= grid_->ColumnCount()) return {};
    return QString::fromStdString(grid_->ColumnTitle(section));
  }
  bool canFetchMore(const QModelIndex& parent) const override {
    if (parent.isValid() || grid_ == nullptr) return false;
    return shown_ < grid_->RowCount() || grid_->CanFetchMore();
  }
  void fetchMore(const QModelIndex& parent) override;

  // Everything changed: show the rows the grid holds now.
  void Reset() {
    beginResetModel();
    shown_ = grid_ != nullptr ? grid_->RowCount() : 0;
    endResetModel();
  }
  // The peer is going: the model outlives it a little and must not reach the control.
  void Detach() {
    beginResetModel();
    grid_ = nullptr;
    peer_ = nullptr;
    shown_ = 0;
    endResetModel();
  }

 private:
  TDBGrid* grid_;
  TQtDBGridPeer* peer_;
  int shown_ = 0;
};

class TQtDBGridPeer : public vcl::qt::TQtControlPeer {
 public:
  explicit TQtDBGridPeer(TDBGrid& grid)
      : TQtControlPeer(grid, new QTableView),
        grid_(grid),
        view_(static_cast<QTableView*>(Widget())) {
    model_ = new TGridModel(grid, *this, view_);
    view_->setModel(model_);
    view_->setWordWrap(false);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    QHeaderView* rows = view_->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(1);
    rows->hide();
    QHeaderView* columns = view_->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setStretchLastSection(false);
    QObject::connect(columns, &QHeaderView::sectionResized, this,
                     [this](int logical, int, int size) {
                       if (Applying()) return;
                       Report([this, logical, size] { grid_.UserSetColumnWidth(logical, size); });
                     });
    WatchKeys(view_);
  }

  ~TQtDBGridPeer() override {
    if (view_ != nullptr) QObject::disconnect(view_->horizontalHeader(), nullptr, this, nullptr);
    if (model_ != nullptr) model_->Detach();
  }

  // Reads the next batch; false when the handler raised or the peer went meanwhile.
  bool Fetch() {
    return Report([this] { grid_.FetchMore(grid_.FetchBatch()); });
  }

 protected:
  void Apply(vcl::TPeerChange what) override {
    using vcl::TPeerChange;
    if (what == TPeerChange::pcAll || what == TPeerChange::pcStyle)
      view_->verticalHeader()->setDefaultSectionSize(grid_.DefaultRowHeight());
    if (what == TPeerChange::pcAll || what == TPeerChange::pcItems) {
      ApplyingScope scope(*this);
      model_->Reset();
      for (int c = 0; c < grid_.ColumnCount(); ++c)
        view_->horizontalHeader()->resizeSection(c, grid_.ColumnWidth(c));
    }
    if (what == TPeerChange::pcRepaint) view_->viewport()->update();
  }

 private:
  TDBGrid& grid_;
  QPointer<QTableView> view_;
  QPointer<TGridModel> model_;
};

void TGridModel::fetchMore(const QModelIndex& parent) {
  if (parent.isValid() || grid_ == nullptr) return;
  if (shown_ == grid_->RowCount() && (peer_ == nullptr || !peer_->Fetch())) return;
  if (grid_ == nullptr) return;  // the grid went during the fetch
  const int have = grid_->RowCount();
  if (have <= shown_) return;
  beginInsertRows(QModelIndex(), shown_, have - 1);
  shown_ = have;
  endInsertRows();
}

}  // namespace

void RegisterQtDBGrid() {
  vcl::qt::RegisterQtPeer(TDBGrid::StaticClass(), [](vcl::TControl& control) {
    return std::make_unique<TQtDBGridPeer>(static_cast<TDBGrid&>(control));
  });
}

}  // namespace db::qt
