// The peer of the suggestion list: a list view laid over the form, which takes no focus,
// so the edit box keeps it while the person moves in the list and clicks a value. Its
// values are list items that the accessibility bus reads (a list, each value an item).
#include <QListView>
#include <QStringListModel>

#include "vcl/SuggestionList.h"
#include "vcl/qt/QtGraphics.h"
#include "vcl/qt/QtPeer.h"
#include "vcl/qt/QtRegistration.h"

namespace vcl::qt {

namespace {

class TQtSuggestionListPeer : public TQtControlPeer {
 public:
  explicit TQtSuggestionListPeer(TSuggestionList& list)
      : TQtControlPeer(list, new QListView), list_(list) {
    model_ = new QStringListModel(Native());
    Native()->setModel(model_);
    Native()->setFocusPolicy(Qt::NoFocus);
    Native()->viewport()->setFocusPolicy(Qt::NoFocus);
    Native()->setUniformItemSizes(true);
    Native()->setSelectionMode(QAbstractItemView::SingleSelection);
    Native()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Native()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Native()->setTextElideMode(Qt::ElideRight);
    QObject::connect(Native(), &QListView::clicked, this, [this](const QModelIndex& index) {
      if (Applying() || !index.isValid()) return;
      const int row = index.row();
      Report([this, row] { list_.UserChoose(row); });
    });
  }

 protected:
  void Apply(TPeerChange what) override {
    const bool all = what == TPeerChange::pcAll;
    if (all || what == TPeerChange::pcItems) {
      QStringList items;
      items.reserve(static_cast<qsizetype>(list_.Items().size()));
      for (const std::string& item : list_.Items()) items.append(ToQString(item));
      model_->setStringList(items);
    }
    // Its caption is what the accessibility bus calls it (the owner names it after the
    // edit box's field).
    if (all || what == TPeerChange::pcText) Native()->setAccessibleName(ToQString(list_.Caption()));
    if (all || what == TPeerChange::pcStyle) {
      Native()->setStyleSheet(
          QStringLiteral("QListView::item { height: %1px; }").arg(list_.ItemHeight()));
    }
    if (all || what == TPeerChange::pcItems || what == TPeerChange::pcItemIndex) {
      const int row = list_.ItemIndex();
      if (row < 0) {
        Native()->selectionModel()->clearSelection();
        Native()->setCurrentIndex(QModelIndex());
      } else {
        const QModelIndex index = model_->index(row);
        Native()->setCurrentIndex(index);
        Native()->scrollTo(index);
      }
    }
  }
  void ApplyVisible() override {
    TQtControlPeer::ApplyVisible();
    // Over the form's other controls, which came before it.
    if (list_.Visible()) Widget()->raise();
  }

 private:
  QListView* Native() const { return static_cast<QListView*>(Widget()); }
  TSuggestionList& list_;
  QStringListModel* model_ = nullptr;
};

}  // namespace

void RegisterSuggestionListPeer(IWidgetSet& set) {
  set.RegisterPeer(TSuggestionList::StaticClass(), [](TControl& c) {
    return std::make_unique<TQtSuggestionListPeer>(static_cast<TSuggestionList&>(c));
  });
}

}  // namespace vcl::qt
