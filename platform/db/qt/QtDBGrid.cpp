// The grid's view: a QTableView over a model that shows the rows the grid has read and
// asks it for more (canFetchMore/fetchMore) as the user scrolls. Row heights are fixed
// and nothing is sized to its contents, so a million rows cost what is shown. A row the
// grid no longer holds is read again when the view paints it. Ctrl+End reads to the last
// record, Page Down and Down read what the move needs; a focused grid shows its current
// cell.
#include "db/qt/QtDBGrid.h"

#include <algorithm>
#include <limits>

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>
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
    if (!grid_->HoldsRow(index.row()) && !Load(index.row())) return {};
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
  // Shows the rows the grid has read since.
  void Sync();
  bool Load(int row) const;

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

// A plain cell (neither selected, current nor under the mouse) is its text alone, drawn as
// the style draws an item view's text: in the item's text colour, inside the style's text
// margins, aligned and elided as the view says. That is most of a screen, and the style's
// full item painting (every data role asked for, a text layout made per cell) is most of
// the cost of showing one. Every other cell, a text of several lines and a grid laid out
// from right to left (whose texts the style lays out as right-to-left paragraphs) are
// painted by the style.
class TGridCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    constexpr QStyle::State kStyled =
        QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver;
    if ((option.state & kStyled) != 0 || option.features != QStyleOptionViewItem::None ||
        option.direction != Qt::LeftToRight) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty()) return;
    if (text.contains(QLatin1Char('\n'))) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    const QStyle* style = option.widget != nullptr ? option.widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
    const QRect area = option.rect.adjusted(margin, 0, -margin, 0);
    const QPalette::ColorGroup group = (option.state & QStyle::State_Enabled) == 0
                                           ? QPalette::Disabled
                                           : (option.state & QStyle::State_Active) != 0
                                                 ? QPalette::Normal
                                                 : QPalette::Inactive;
    painter->setPen(option.palette.color(group, QPalette::Text));
    painter->setFont(option.font);
    painter->drawText(area,
                      static_cast<int>(option.displayAlignment) | Qt::TextSingleLine,
                      option.fontMetrics.elidedText(text, option.textElideMode, area.width()));
  }
};

// A focused grid without rows still shows where its current cell would be: a focus frame
// round the first cell.
class TGridView : public QTableView {
 protected:
  void paintEvent(QPaintEvent* event) override {
    QTableView::paintEvent(event);
    if (!hasFocus() || model() == nullptr || model()->rowCount() > 0) return;
    QPainter painter(viewport());
    QStyleOptionFocusRect option;
    option.initFrom(this);
    const int width = model()->columnCount() > 0 ? columnWidth(0) : viewport()->width();
    option.rect = QRect(0, 0, width, verticalHeader()->defaultSectionSize());
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
  }
  void focusInEvent(QFocusEvent* event) override {
    QTableView::focusInEvent(event);
    viewport()->update();
  }
  void focusOutEvent(QFocusEvent* event) override {
    QTableView::focusOutEvent(event);
    viewport()->update();
  }
};

class TQtDBGridPeer : public vcl::qt::TQtControlPeer {
 public:
  explicit TQtDBGridPeer(TDBGrid& grid)
      : TQtControlPeer(grid, new TGridView),
        grid_(grid),
        view_(static_cast<QTableView*>(Widget())) {
    model_ = new TGridModel(grid, *this, view_);
    view_->setModel(model_);
    view_->setItemDelegate(new TGridCellDelegate(view_));
    view_->setWordWrap(false);
    // The current cell shows, as in the classic grid.
    view_->setSelectionBehavior(QAbstractItemView::SelectItems);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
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
    view_->installEventFilter(this);
  }

  ~TQtDBGridPeer() override {
    if (view_ != nullptr) QObject::disconnect(view_->horizontalHeader(), nullptr, this, nullptr);
    if (model_ != nullptr) model_->Detach();
  }

  // Reads Count more rows (the next batch by default); false when the handler raised or
  // the peer went meanwhile.
  bool Fetch(int count = 0, bool* alive = nullptr) {
    return Report([this, count] { grid_.FetchMore(count > 0 ? count : grid_.FetchBatch()); },
                  alive);
  }
  bool Load(int row) {
    return Report([this, row] { grid_.LoadRows(row); });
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

  // Reads the rows a move by keys needs before the view makes it: all of them for
  // Ctrl+End, a screen for Page Down, one for Down on the last row read.
  bool HandleKey(QKeyEvent* event, vcl::Word key) override {
    (void)key;
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    const int current = std::max(0, view_->currentIndex().row());
    int needed = 0;
    if (event->key() == Qt::Key_End && ctrl) {
      needed = std::numeric_limits<int>::max();
    } else if (event->key() == Qt::Key_PageDown) {
      needed = current + VisibleRows() + 1 - grid_.RowCount();
    } else if (event->key() == Qt::Key_Down) {
      needed = current + 2 - grid_.RowCount();
    }
    if (needed > 0 && grid_.CanFetchMore()) {
      bool alive = true;
      const bool read = Fetch(
          needed == std::numeric_limits<int>::max() ? needed : std::max(needed, grid_.FetchBatch()),
          &alive);
      if (!alive) return true;
      model_->Sync();  // the rows read before an error stay
      if (!read) return true;
    }
    // Ctrl+Home and Ctrl+End go to the first and the last record in the same column, as
    // in the classic grid (the view would go to a corner).
    if (ctrl && (event->key() == Qt::Key_Home || event->key() == Qt::Key_End)) {
      const int rows = model_->rowCount(QModelIndex());
      if (rows == 0) return true;
      const int column = std::max(0, view_->currentIndex().column());
      view_->setCurrentIndex(model_->index(event->key() == Qt::Key_Home ? 0 : rows - 1, column));
      return true;
    }
    return false;  // the view moves
  }

  // A grid that takes the focus shows its current cell: the first one when none is.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == view_ && event->type() == QEvent::FocusIn && model_ != nullptr &&
        !view_->currentIndex().isValid() && model_->rowCount(QModelIndex()) > 0 &&
        model_->columnCount(QModelIndex()) > 0)
      view_->setCurrentIndex(model_->index(0, 0));
    return TQtControlPeer::eventFilter(watched, event);
  }

 private:
  int VisibleRows() const {
    return std::max(1, view_->viewport()->height() / std::max(1, grid_.DefaultRowHeight()));
  }

  TDBGrid& grid_;
  QPointer<QTableView> view_;
  QPointer<TGridModel> model_;
};

void TGridModel::fetchMore(const QModelIndex& parent) {
  if (parent.isValid() || grid_ == nullptr) return;
  if (shown_ == grid_->RowCount() && (peer_ == nullptr || !peer_->Fetch())) return;
  Sync();
}

void TGridModel::Sync() {
  if (grid_ == nullptr) return;  // the grid went during the fetch
  const int have = grid_->RowCount();
  if (have <= shown_) return;
  beginInsertRows(QModelIndex(), shown_, have - 1);
  shown_ = have;
  endInsertRows();
}

bool TGridModel::Load(int row) const {
  // Reading moves the window, not what the model shows: nothing to tell the view.
  return peer_ != nullptr && peer_->Load(row) && grid_ != nullptr && grid_->HoldsRow(row);
}

}  // namespace

void RegisterQtDBGrid() {
  vcl::qt::RegisterQtPeer(TDBGrid::StaticClass(), [](vcl::TControl& control) {
    return std::make_unique<TQtDBGridPeer>(static_cast<TDBGrid&>(control));
  });
}

}  // namespace db::qt
