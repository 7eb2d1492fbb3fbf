// The peer of the suggestion list: a list view laid over the form, which takes no focus,
// so the edit box keeps it while the person moves in the list and clicks a value. Its
// values are list items that the accessibility bus reads (a list, each value an item).
//
// A screen reader follows the highlighted value as the focus: on every move Qt tells the
// accessibility bus that the list's current item is focused and selected (while the
// keyboard focus stays in the edit box), and a reader announces a focus change as nothing
// else. So once no value is highlighted, or the list closes, the bus is told that the focus
// is in the edit box again, where it always was: the reader would stay on an item that is
// gone, and miss what is typed next.
#include <utility>

#include <QAccessible>
#include <QApplication>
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
        GiveFocusBackToTheReader();
      } else {
        const QModelIndex index = model_->index(row);
        Native()->setCurrentIndex(index);  // the item's focus and selection, for a reader
        Native()->scrollTo(index);
        readerOnItem_ = true;
      }
    }
  }
  void ApplyVisible() override {
    TQtControlPeer::ApplyVisible();
    // Over the form's other controls, which came before it.
    if (list_.Visible())
      Widget()->raise();
    else
      GiveFocusBackToTheReader();
  }

 private:
  QListView* Native() const { return static_cast<QListView*>(Widget()); }
  // Tells the accessibility bus that the focus is where the keyboard's is (the edit box),
  // once a reader was sent to an item of the list.
  void GiveFocusBackToTheReader() {
    if (!std::exchange(readerOnItem_, false) || !QAccessible::isActive()) return;
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || focus == Widget()) return;
    QAccessibleEvent event(focus, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
  }

  TSuggestionList& list_;
  QStringListModel* model_ = nullptr;
  bool readerOnItem_ = false;  // the bus was told an item of the list has the focus
};

}  // namespace

void RegisterSuggestionListPeer(IWidgetSet& set) {
  set.RegisterPeer(TSuggestionList::StaticClass(), [](TControl& c) {
    return std::make_unique<TQtSuggestionListPeer>(static_cast<TSuggestionList&>(c));
  });
}

}  // namespace vcl::qt
