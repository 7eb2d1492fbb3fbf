// The condition menu from the keyboard: the Menu key and Shift+F10 in any editor open the
// field's menu at its button, the arrows move, Enter chooses, Escape closes, and the focus
// is back in an editor; Qt's own menu of the edit box does not show.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <QAccessible>
#include <QContextMenuEvent>
#include <QImage>
#include <QLineEdit>

#include "panel/qt/PanelQtFixture.h"
#include "vcl/StdCtrls.h"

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

// Moves down the open menu to the item of that caption and presses Enter there.
void ChooseByKeys(QMenu& menu, const QString& caption) {
  for (int i = 0; i < menu.actions().size(); ++i) {
    QTest::keyClick(&menu, Qt::Key_Down);
    if (menu.activeAction() != nullptr && menu.activeAction()->text() == caption) {
      QTest::keyClick(&menu, Qt::Key_Return);
      return;
    }
  }
  ADD_FAILURE() << "no item " << caption.toStdString();
}

// A field set to a null test by the keys: its label, in the hidden editor's place, is the
// field's stop of the tab order and says the field and its test; the key opens the menu
// there, and a type with an editor gives the editor the focus again, ready to search.
TEST_P(PanelKeyboardTest, AFieldSetToANullTestIsStillReachedAndChangedByTheKeys) {
  TQuaerixField& part = Add("PartNo", TFieldType::ftFloat);
  TQuaerixField& description = Add("Description", TFieldType::ftString, TTypeSearch::tsStartingWith);
  TQuaerixField& vendor = Add("VendorNo", TFieldType::ftFloat);
  std::string where;
  rig.panel->OnPrepare = [&](vcl::TObject*, const std::string&, const std::string& w) { where = w; };
  OpenShown();
  QLineEdit* edit = Native<QLineEdit>(description.Editor1());
  QLineEdit* before = Native<QLineEdit>(part.Editor1());
  QLineEdit* after = Native<QLineEdit>(vendor.Editor1());
  ASSERT_TRUE(ClickInto(edit));
  ASSERT_TRUE(PressMenuKey(edit, [](QMenu& m) { ChooseByKeys(m, QStringLiteral("Non contiene valore")); }).shown);
  EXPECT_EQ(description.TypeSearch(), TTypeSearch::tsIsNull);
  EXPECT_FALSE(edit->isVisible());
  ASSERT_NE(description.NullLabel(), nullptr);
  QWidget* label = vcl::qt::NativeWidget(description.NullLabel());
  ASSERT_TRUE(QTest::qWaitFor([&] { return label->hasFocus(); }, 1000));

  // What a reader hears there: the field and its test.
  QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(label);
  ASSERT_NE(heard, nullptr);
  EXPECT_EQ(heard->text(QAccessible::Name), QStringLiteral("Description, non contiene valore"));
  EXPECT_TRUE(heard->state().focusable);
  EXPECT_TRUE(heard->state().focused);

  // Tab away and back, both ways: the label is where the editor was in the tab order. It
  // shows the focus while it has it (its focus frame).
  const QImage focused = label->grab().toImage();
  QTest::keyClick(label, Qt::Key_Tab);
  ASSERT_TRUE(QTest::qWaitFor([&] { return after->hasFocus(); }, 1000));
  EXPECT_NE(label->grab().toImage(), focused);
  QTest::keyClick(after, Qt::Key_Tab, Qt::ShiftModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return label->hasFocus(); }, 1000));
  QTest::keyClick(label, Qt::Key_Tab, Qt::ShiftModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return before->hasFocus(); }, 1000));
  QTest::keyClick(before, Qt::Key_Tab);
  ASSERT_TRUE(QTest::qWaitFor([&] { return label->hasFocus(); }, 1000));

  // "Comincia con" again from the label, typed into and searched.
  ASSERT_TRUE(PressMenuKey(label, [](QMenu& m) { ChooseByKeys(m, QStringLiteral("Comincia con")); }).shown);
  EXPECT_EQ(description.TypeSearch(), TTypeSearch::tsStartingWith);
  EXPECT_FALSE(label->isVisible());
  ASSERT_TRUE(QTest::qWaitFor([&] { return edit->isVisible() && edit->hasFocus(); }, 1000));
  QTest::keyClicks(edit, "bolt");
  QTest::keyClick(edit, Qt::Key_F1);
  EXPECT_EQ(searches, 0);  // the fixture's counter gave way to the test's handler
  EXPECT_NE(where.find("Description"), std::string::npos) << where;
  EXPECT_EQ(where.find("IS NULL"), std::string::npos) << where;
  // "Bolt" and "bolt nut", parts 1 and 2.
  const auto rows = rig.ResultRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][1], "Bolt");
  EXPECT_EQ(rows[1][1], "bolt nut");
}

// Space and Enter on the label press it as they press a button: the menu opens; Escape
// closes it and the label keeps the focus; the search key searches from the label.
TEST_F(PanelQtTest, SpaceAndEnterOnTheNullTestLabelOpenTheMenuAndEscapeLeavesTheFocusThere) {
  TQuaerixField& part = Add("PartNo", TFieldType::ftFloat, TTypeSearch::tsNotIsNull);
  OpenShown();
  QWidget* label = vcl::qt::NativeWidget(part.NullLabel());
  ASSERT_NE(label, nullptr);
  label->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return label->hasFocus(); }, 1000));
  for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
    SCOPED_TRACE(key);
    bool shown = false;
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      shown = true;
      QTest::keyClick(menu, Qt::Key_Escape);
    });
    QTest::keyClick(label, key);
    EXPECT_TRUE(shown);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(part.TypeSearch(), TTypeSearch::tsNotIsNull);
    EXPECT_TRUE(QTest::qWaitFor([&] { return label->hasFocus(); }, 1000));
  }
  QTest::keyClick(label, Qt::Key_F1);
  EXPECT_EQ(searches, 1);
  EXPECT_TRUE(services_.Boxes.empty());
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
