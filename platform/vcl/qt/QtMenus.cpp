#include "vcl/qt/QtMenus.h"

#include <map>
#include <set>

#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>

#include "vcl/qt/QtGraphics.h"
#include "vcl/qt/QtKeys.h"

namespace vcl::qt {

namespace {

// Hears about the destruction of every item shown, so that a choice never hands back an
// item that died while the menu was open (a timer's handler may free it).
class TItemGuard : public TComponent {
 public:
  TItemGuard() : TComponent(nullptr) {}
  // Returns the item as the component it is, the form in which it is compared later: a
  // dead item is never cast again.
  const TComponent* Watch(TMenuItem* item) {
    live_.insert(item);
    FreeNotification(item);
    return item;
  }
  bool Alive(const TComponent* item) const { return live_.count(item) != 0; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    // A dying item is only a component by now: compare it as one.
    if (Operation == TOperation::opRemove) live_.erase(AComponent);
  }

 private:
  std::set<const TComponent*> live_;
};

// The short-cut is only shown: the item runs through the menu's choice, not through Qt.
QString ShortCutText(TShortCut shortCut) {
  const int key = QtKeyOf(static_cast<Word>(shortCut & 0x1FFF));
  if (key == 0) return QString();
  int combined = key;
  if (shortCut & scShift) combined |= Qt::SHIFT;
  if (shortCut & scCtrl) combined |= Qt::CTRL;
  if (shortCut & scAlt) combined |= Qt::ALT;
  return QKeySequence(combined).toString(QKeySequence::NativeText);
}

// Each action's item, and the same item as a component.
using TActionMap = std::map<QAction*, std::pair<TMenuItem*, const TComponent*>>;

void Fill(QMenu& menu, const TMenuItem& parent, TActionMap& actions, TItemGuard& guard) {
  std::map<int, QActionGroup*> groups;
  for (TMenuItem* item : parent.VisibleItems()) {
    if (item->IsLine()) {
      menu.addSeparator();
      continue;
    }
    QString caption = ToQString(item->Caption());
    if (const QString keys = ShortCutText(item->ShortCut()); !keys.isEmpty())
      caption += QLatin1Char('\t') + keys;
    if (item->Count() > 0) {
      QMenu* sub = menu.addMenu(caption);
      sub->setEnabled(item->Enabled());
      Fill(*sub, *item, actions, guard);
      continue;
    }
    QAction* action = menu.addAction(caption);
    action->setEnabled(item->Enabled());
    action->setStatusTip(ToQString(item->Hint()));
    if (item->RadioItem()) {
      QActionGroup*& group = groups[item->GroupIndex()];
      if (group == nullptr) {
        group = new QActionGroup(&menu);
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
      }
      action->setCheckable(true);
      group->addAction(action);
      action->setChecked(item->Checked());
    } else if (item->Checked()) {
      action->setCheckable(true);
      action->setChecked(true);
    }
    actions.emplace(action, std::make_pair(item, guard.Watch(item)));
  }
}

}  // namespace

TMenuItem* ExecPopupMenu(TPopupMenu& menu, int x, int y) {
  QMenu native;
  TActionMap actions;
  TItemGuard guard;
  Fill(native, menu.Items(), actions, guard);
  if (native.isEmpty()) return nullptr;
  QAction* chosen = native.exec(QPoint(x, y));
  if (chosen == nullptr) return nullptr;
  auto it = actions.find(chosen);
  if (it == actions.end() || !guard.Alive(it->second.second)) return nullptr;
  return it->second.first;
}

}  // namespace vcl::qt
