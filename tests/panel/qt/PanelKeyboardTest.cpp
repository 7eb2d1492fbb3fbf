// The condition menu from the keyboard: the Menu key and Shift+F10 in any editor open the
// field's menu at its button, the arrows move, Enter chooses, Escape closes, and the focus
// is back in an editor; Qt's own menu of the edit box does not show.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <QContextMenuEvent>
#include <QLineEdit>

#include "panel/qt/PanelQtFixture.h"

namespace quaerix {
namespace {

using db::TFieldType;

struct TMenuKey {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};

const TMenuKey kMenuKeys[] = {
    {"MenuKey", Qt::Key_Menu, Qt::NoModifier},
    {"ShiftF10", Qt::Key_F10, Qt::ShiftModifier},
};

class PanelKeyboardTest : public PanelQtTest, public ::testing::WithParamInterface<TMenuKey> {
 protected:
  // Presses the menu key in the widget; when the condition menu shows, notes where, runs
  // the keys of the choice and says which action was active when they were done.
  struct TSeen {
    bool shown = false;
    QPoint at;
    std::string active;
  };
  TSeen PressMenuKey(QWidget* editor, const std::function<void(QMenu&)>& keys) {
    TSeen seen;
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      seen.shown = true;
      seen.at = menu->geometry().topLeft();
      keys(*menu);
      if (menu->activeAction()) seen.active = menu->activeAction()->text().toStdString();
      // Whatever the keys did, the menu must not stay open past the test.
      if (QApplication::activePopupWidget() == menu) menu->close();
    });
    QTest::keyClick(editor, GetParam().key, GetParam().modifiers);
    return seen;
  }
  static void Press(QMenu& menu, Qt::Key key, int times = 1) {
    for (int i = 0; i < times; ++i) QTest::keyClick(&menu, key);
  }
};

TEST_P(PanelKeyboardTest, OpensTheMenuAtTheButtonAndTheArrowsAndEnterChoose) {
  TQuaerixField& part = Add("PartNo", TFieldType::ftFloat);
  TQuaerixField& description = Add("Description", TFieldType::ftString, TTypeSearch::tsStartingWith);
  OpenShown();
  QLineEdit* edit = Native<QLineEdit>(description.Editor1());
  ASSERT_TRUE(ClickInto(edit));
  QWidget* button = vcl::qt::NativeWidget(description.ConditionButton());
  ASSERT_NE(button, nullptr);
  // Down from no active item reaches the first, "Uguale a"; three more reach "Compreso".
  const TSeen seen = PressMenuKey(edit, [](QMenu& menu) {
    Press(menu, Qt::Key_Down, 4);
    Press(menu, Qt::Key_Up);
    Press(menu, Qt::Key_Down);
  });
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(seen.at, button->mapToGlobal(QPoint(0, button->height())));
  EXPECT_EQ(description.TypeSearch(), TTypeSearch::tsStartingWith);  // nothing chosen yet
  EXPECT_EQ(part.TypeSearch(), TTypeSearch::tsEgualTo);

  const TSeen chosen = PressMenuKey(edit, [](QMenu& menu) {
    Press(menu, Qt::Key_Down, 4);
    Press(menu, Qt::Key_Return);
  });
  ASSERT_TRUE(chosen.shown);
  EXPECT_EQ(description.TypeSearch(), TTypeSearch::tsBetween);
  EXPECT_EQ(part.TypeSearch(), TTypeSearch::tsEgualTo);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }, 1000));
  EXPECT_TRUE(description.Editor1()->Focused());
}

TEST_P(PanelKeyboardTest, EscapeClosesTheMenuAndTheEditorKeepsTheFocusAndItsText) {
  TQuaerixField& description = Add("Description", TFieldType::ftString, TTypeSearch::tsBetween);
  OpenShown();
  // From the second editor of the range: the same field's menu.
  QLineEdit* second = Native<QLineEdit>(description.Editor2());
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(ClickInto(second));
  QTest::keyClicks(second, "bo");
  const TSeen seen = PressMenuKey(second, [](QMenu& menu) {
    Press(menu, Qt::Key_Down, 2);
    Press(menu, Qt::Key_Escape);
  });
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(description.TypeSearch(), TTypeSearch::tsBetween);
  EXPECT_FALSE(description.ConditionButton()->Down());
  EXPECT_TRUE(QTest::qWaitFor([&] { return second->hasFocus(); }, 1000));
  EXPECT_EQ(second->text(), QStringLiteral("bo"));  // the key typed nothing
  EXPECT_EQ(searches, 0);
}

// The window system follows the Menu key with a request for the focused widget's own
// menu: the condition menu has taken its place, so the edit box's menu does not show,
// neither while the condition menu is open nor once it is closed. A click of the right
// mouse button still shows it.
TEST_P(PanelKeyboardTest, TheEditBoxsOwnMenuDoesNotFollowTheKey) {
  TQuaerixField& description = Add("Description", TFieldType::ftString);
  OpenShown();
  QLineEdit* edit = Native<QLineEdit>(description.Editor1());
  ASSERT_TRUE(ClickInto(edit));
  const auto request = [edit](QContextMenuEvent::Reason reason) {
    QContextMenuEvent event(reason, QPoint(2, 2), edit->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(edit, &event);
    QWidget* shown = QApplication::activePopupWidget();
    return shown;
  };
  bool conditionMenuOnTop = false;
  const TSeen seen = PressMenuKey(edit, [&](QMenu& menu) {
    conditionMenuOnTop = request(QContextMenuEvent::Keyboard) == &menu;
    Press(menu, Qt::Key_Escape);
  });
  ASSERT_TRUE(seen.shown);
  EXPECT_TRUE(conditionMenuOnTop);
  QWidget* late = request(QContextMenuEvent::Keyboard);
  EXPECT_EQ(late, nullptr);
  if (late) late->close();
  QWidget* own = request(QContextMenuEvent::Mouse);
  EXPECT_NE(own, nullptr);
  if (own) own->close();
}

// On X11 the request for the widget's menu comes before the Menu key itself: the request
// opens the condition menu, and the key that follows opens nothing more.
TEST_F(PanelQtTest, TheMenuRequestBeforeItsKeyOpensTheConditionMenuOnce) {
  TQuaerixField& description = Add("Description", TFieldType::ftString);
  OpenShown();
  QLineEdit* edit = Native<QLineEdit>(description.Editor1());
  ASSERT_TRUE(ClickInto(edit));
  int opened = 0;
  std::string top;
  const auto watch = [&] {
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      ++opened;
      top = menu->actions().front()->text().toStdString();
      QTest::keyClick(menu, Qt::Key_Escape);
    });
  };
  watch();
  QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(2, 2), edit->mapToGlobal(QPoint(2, 2)));
  QCoreApplication::sendEvent(edit, &request);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(top, "Uguale a");  // the condition menu, not the edit box's
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  watch();
  QTest::keyClick(edit, Qt::Key_Menu);
  QCoreApplication::processEvents();
  EXPECT_EQ(opened, 1);
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  // The next press of the key is a key of its own again.
  watch();
  QTest::keyClick(edit, Qt::Key_Menu);
  EXPECT_EQ(opened, 2);
  EXPECT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }, 1000));
}

INSTANTIATE_TEST_SUITE_P(Keys, PanelKeyboardTest, ::testing::ValuesIn(kMenuKeys),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quaerix
