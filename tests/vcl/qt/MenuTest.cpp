// Pop-up menus on Qt: the services' pop-up seam shows a real QMenu with the visible items
// only, their check marks, radio groups and enabled state; the chosen item's Click runs
// after the menu has closed. The choices here are made with the keyboard, from a timer
// that runs inside the menu's own event loop.
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include "QtFixture.h"
#include "vcl/ComCtrls.h"
#include "vcl/Menus.h"

namespace vcl::qt::test {
namespace {

// Opens real pop-up menus through TPopupMenu::Popup or the arrow of a tool button and compares
// what Qt shows with what was set. A test that opens a menu fills menu_ through Add, shows the
// form and queues an action with WhenMenuOpens first, because Popup hands back its result only
// after the menu has closed. The queued action copies the open menu into shown_ and then sends the
// keys that close it. The checks that follow therefore read plain ShownAction values and clicks_,
// not QActions that may be gone by then.
struct ShownAction {
  QString text;
  bool separator;
  bool enabled;
  bool checkable;
  bool checked;
  bool exclusive;
};

class MenuTest : public QtFixture {
 protected:
  TMenuItem* Add(const std::string& caption) {
    auto* item = new TMenuItem(form_);
    item->SetCaption(caption);
    // The caption is captured by value because the handler runs after the caller's string is gone.
    item->OnClick = [this, caption](TObject*) { clicks_.push_back(caption); };
    menu_->Items().Add(item);
    return item;
  }
  void SetUp() override {
    QtFixture::SetUp();
    menu_ = new TPopupMenu(form_);
  }
  // When the menu opens: records what it shows, then acts on it.
  void WhenMenuOpens(std::function<void(QMenu&)> act) {
    // Has to be queued before the menu opens; act is copied into the timer's function, so the
    // caller's temporary may end.
    QTimer::singleShot(0, [this, act] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      // With no menu up, act never runs and shown_ stays empty, so the caller's checks on it fail
      // instead of a null menu being used.
      if (menu == nullptr) return;
      menuPos_ = menu->pos();
      for (QAction* a : menu->actions())
        shown_.push_back(ShownAction{
            a->text(), a->isSeparator(), a->isEnabled(), a->isCheckable(), a->isChecked(),
            a->actionGroup() != nullptr && a->actionGroup()->isExclusive()});
      // Comes after the snapshot, since act may close the menu or destroy an item.
      act(*menu);
    });
  }
  static void ChooseByKeyboard(QMenu& menu, const QString& text) {
    // If two actions share the text, the last one becomes active.
    for (QAction* a : menu.actions())
      if (a->text() == text) menu.setActiveAction(a);
    QTest::keyClick(&menu, Qt::Key_Return);
  }

  TPopupMenu* menu_ = nullptr;
  std::vector<std::string> clicks_;
  std::vector<ShownAction> shown_;
  QPoint menuPos_;
};

TEST_F(MenuTest, ShowsOnlyVisibleItemsWithTheirMarksAndRunsTheChoice) {
  Add("One");
  Add("Hidden")->SetVisible(false);
  // A caption of a single dash makes a separator, which is checked as shown_[1].
  Add("-");
  TMenuItem* radioA = Add("Radio A");
  TMenuItem* radioB = Add("Radio B");
  // Radio style together with the same group index is what should put both actions in one
  // exclusive QActionGroup.
  for (TMenuItem* r : {radioA, radioB}) {
    r->SetRadioItem(true);
    r->SetGroupIndex(1);
  }
  radioA->SetChecked(true);
  Add("Disabled")->SetEnabled(false);
  Add("Checked")->SetChecked(true);
  ShowForm();
  WhenMenuOpens([](QMenu& m) { ChooseByKeyboard(m, QStringLiteral("Radio B")); });

  TMenuItem* chosen = menu_->Popup(120, 90);

  EXPECT_EQ(chosen, radioB);
  EXPECT_EQ(clicks_, (std::vector<std::string>{"Radio B"}));
  // Seven items were added and Hidden is left out, which leaves six: One, the separator, Radio A,
  // Radio B, Disabled, Checked. The assertion stops the test before the indexes below could run
  // past the end.
  ASSERT_EQ(shown_.size(), 6u);
  EXPECT_EQ(shown_[0].text, QStringLiteral("One"));
  EXPECT_FALSE(shown_[0].checkable);
  EXPECT_TRUE(shown_[1].separator);
  EXPECT_EQ(shown_[2].text, QStringLiteral("Radio A"));
  EXPECT_TRUE(shown_[2].checked);
  EXPECT_TRUE(shown_[2].exclusive);
  // The snapshot predates the choice, so Radio B is still unmarked here although it is the item
  // chosen.
  EXPECT_FALSE(shown_[3].checked);
  EXPECT_TRUE(shown_[3].exclusive);
  EXPECT_EQ(shown_[4].text, QStringLiteral("Disabled"));
  EXPECT_FALSE(shown_[4].enabled);
  EXPECT_TRUE(shown_[5].checked);
  EXPECT_EQ(menuPos_, QPoint(120, 90));
}

TEST_F(MenuTest, EscapeDismissesTheMenuAndNothingRuns) {
  Add("One");
  ShowForm();
  WhenMenuOpens([](QMenu& m) { QTest::keyClick(&m, Qt::Key_Escape); });
  EXPECT_EQ(menu_->Popup(50, 50), nullptr);
  EXPECT_TRUE(clicks_.empty());
  EXPECT_EQ(shown_.size(), 1u);
}

TEST_F(MenuTest, AnItemDestroyedWhileTheMenuIsOpenIsNotChosen) {
  TMenuItem* doomed = Add("Doomed");
  ShowForm();
  WhenMenuOpens([&doomed](QMenu& m) {
    delete doomed;
    doomed = nullptr;
    // value(0) gives null for an empty list, so this line works whether or not the action went
    // away with its item.
    m.setActiveAction(m.actions().value(0));
    QTest::keyClick(&m, Qt::Key_Return);
  });
  EXPECT_EQ(menu_->Popup(50, 50), nullptr);
  EXPECT_TRUE(clicks_.empty());
}

TEST_F(MenuTest, DropDownToolButtonOpensItsMenuBelowItself) {
  auto* bar = Make<TToolBar>();
  bar->SetButtonWidth(40);
  auto* button = new TToolButton(form_);
  button->SetParent(bar);
  button->SetStyle(TToolButtonStyle::tbsDropDown);
  button->SetCaption("Alignment");
  button->SetDropdownMenu(menu_);
  int buttonClicks = 0;
  button->OnClick = [&](TObject*) { ++buttonClicks; };
  Add("faLeft");
  Add("faReport");
  ShowForm();
  auto* native = Native<QToolButton>(button);
  ASSERT_NE(native, nullptr);
  WhenMenuOpens([](QMenu& m) { ChooseByKeyboard(m, QStringLiteral("faReport")); });

  // The arrow is at the right edge, so a point four pixels in from it hits the arrow and not the
  // button part.
  QTest::mousePress(native, Qt::LeftButton, {}, QPoint(native->width() - 4, native->height() / 2));
  QTest::mouseRelease(native, Qt::LeftButton, {},
                      QPoint(native->width() - 4, native->height() / 2));

  EXPECT_EQ(clicks_, (std::vector<std::string>{"faReport"}));
  // A press and release on the arrow opens the menu but must not count as a click on the button
  // itself.
  EXPECT_EQ(buttonClicks, 0);
  EXPECT_EQ(menuPos_, native->mapToGlobal(QPoint(0, native->height())));
}

TEST_F(MenuTest, ClickOnTheButtonPartOfADropDownButtonOnlyClicks) {
  auto* bar = Make<TToolBar>();
  auto* button = new TToolButton(form_);
  button->SetParent(bar);
  button->SetStyle(TToolButtonStyle::tbsDropDown);
  button->SetDropdownMenu(menu_);
  int buttonClicks = 0;
  button->OnClick = [&](TObject*) { ++buttonClicks; };
  Add("faLeft");
  ShowForm();
  auto* native = Native<QToolButton>(button);
  // Three pixels from the left edge is the button part, well away from the arrow.
  QTest::mouseClick(native, Qt::LeftButton, {}, QPoint(3, native->height() / 2));
  EXPECT_EQ(buttonClicks, 1);
  EXPECT_TRUE(shown_.empty());
}

}  // namespace
}  // namespace vcl::qt::test
