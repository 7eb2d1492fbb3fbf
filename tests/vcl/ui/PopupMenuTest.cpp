// Pop-up menus: the services' seam, the chosen item's click, radio groups.
#include "UiFixture.h"
#include "vcl/Buttons.h"
#include "vcl/Menus.h"

namespace vcl::test {
namespace {

// Runs a pop-up menu through the recording services, which note the point and the items offered
// and let a test choose one through PopupChoice. Popup asks the services, then clicks the chosen
// item and returns it; Choose stops before the click. The fixture fills the menu with "One",
// "Two", a separator and "Three", each adding its caption to clicked. Later tests cover radio
// groups and what happens when items or the popup component are destroyed.
class PopupMenuTest : public UiTest {
 protected:
  PopupMenuTest() {
    menu = new TPopupMenu(form.get());
    for (const char* caption : {"One", "Two", "-", "Three"}) {
      auto* item = new TMenuItem(menu);
      item->SetCaption(caption);
      // The handler looks at services.Popups to prove the order: the click must come after the
      // services have recorded and closed the menu.
      item->OnClick = [this, item](TObject* sender) {
        clicked.push_back(item->Caption());
        EXPECT_EQ(sender, item);
        EXPECT_TRUE(services.Popups.size() == 1);  // after the seam returned
      };
      menu->Items().Add(item);
    }
  }
  TMenuItem* Item(int i) { return menu->Items().Items(i); }
  TPopupMenu* menu;
  std::vector<std::string> clicked;
};

TEST_F(PopupMenuTest, OnlyVisibleItemsAreOfferedAtThePoint) {
  Item(1)->SetVisible(false);
  menu->Popup(30, 40);
  ASSERT_EQ(services.Popups.size(), 1u);
  EXPECT_EQ(services.Popups[0].X, 30);
  EXPECT_EQ(services.Popups[0].Y, 40);
  // The hidden "Two" is left out, while the separator is still offered.
  EXPECT_EQ(services.Popups[0].Items, (std::vector<TMenuItem*>{Item(0), Item(2), Item(3)}));
}

TEST_F(PopupMenuTest, TheChosenItemIsClickedAfterTheSeamReturns) {
  // items holds the offered entries, so index 3 is "Three" only while nothing is hidden.
  services.PopupChoice = [](const std::vector<TMenuItem*>& items) { return items[3]; };
  TMenuItem* chosen = menu->Popup(0, 0);
  EXPECT_EQ(chosen, Item(3));
  EXPECT_EQ(clicked, (std::vector<std::string>{"Three"}));
}

TEST_F(PopupMenuTest, ChooseReturnsTheChoiceWithoutClickingIt) {
  services.PopupChoice = [](const std::vector<TMenuItem*>& items) { return items[1]; };
  EXPECT_EQ(menu->Choose(5, 6), Item(1));
  EXPECT_TRUE(clicked.empty());
  ASSERT_EQ(services.Popups.size(), 1u);
  EXPECT_EQ(menu->PopupPoint().X, 5);
  services.PopupChoice = [](const std::vector<TMenuItem*>& items) { return items[2]; };
  EXPECT_EQ(menu->Choose(0, 0), nullptr);  // a separator is no choice
}

TEST_F(PopupMenuTest, DismissingClicksNothing) {
  // With no PopupChoice set, nothing is chosen, just as when the user dismisses the menu.
  EXPECT_EQ(menu->Popup(0, 0), nullptr);
  EXPECT_TRUE(clicked.empty());
}

TEST_F(PopupMenuTest, OnPopupRunsBeforeTheMenuIsShown) {
  menu->OnPopup = [this](TObject*) { Item(0)->SetVisible(false); };
  menu->Popup(0, 0);
  // The handler hides one of the four items before the list is gathered, leaving three.
  EXPECT_EQ(services.Popups[0].Items.size(), 3u);
}

TEST_F(PopupMenuTest, ADisabledItemIsNotClicked) {
  Item(0)->SetEnabled(false);
  services.PopupChoice = [](const std::vector<TMenuItem*>& items) { return items[0]; };
  menu->Popup(0, 0);
  // The services may still return a disabled item; the menu itself withholds the click.
  EXPECT_TRUE(clicked.empty());
}

TEST_F(PopupMenuTest, AnItemDestroyedWhileTheMenuWasOpenIsNotClicked) {
  services.PopupChoice = [](const std::vector<TMenuItem*>& items) {
    TMenuItem* chosen = items[0];
    // Returns a pointer to an item that no longer exists, as when code running while the menu is
    // open destroys it. Popup must find out that it is gone without reading through the pointer.
    delete chosen;
    return chosen;
  };
  EXPECT_EQ(menu->Popup(0, 0), nullptr);
  EXPECT_TRUE(clicked.empty());
  EXPECT_EQ(menu->Items().Count(), 3);
}

TEST_F(PopupMenuTest, CheckingARadioItemUnchecksTheOthersOfItsGroup) {
  // Index 2 is the separator, so it is left out.
  for (int i : {0, 1, 3}) {
    Item(i)->SetRadioItem(true);
    Item(i)->SetGroupIndex(1);
  }
  // Moves "Three" to a group of its own, so checking "Two" unchecks "One" alone.
  Item(3)->SetGroupIndex(2);
  Item(0)->SetChecked(true);
  Item(3)->SetChecked(true);
  Item(1)->SetChecked(true);
  EXPECT_FALSE(Item(0)->Checked());
  EXPECT_TRUE(Item(1)->Checked());
  EXPECT_TRUE(Item(3)->Checked());  // another group
}

TEST_F(PopupMenuTest, PlainItemsAreNotARadioGroup) {
  Item(0)->SetChecked(true);
  Item(1)->SetChecked(true);
  // Without SetRadioItem, checking one item leaves the others as they are, even though they share
  // the default group.
  EXPECT_TRUE(Item(0)->Checked());
}

TEST_F(PopupMenuTest, TheDashCaptionIsASeparator) {
  EXPECT_TRUE(Item(2)->IsLine());
  EXPECT_FALSE(Item(0)->IsLine());
}

TEST_F(PopupMenuTest, ThePopupComponentIsClearedWhenItIsDestroyed) {
  auto* button = Make<TSpeedButton>();
  menu->SetPopupComponent(button);
  EXPECT_EQ(menu->PopupComponent(), button);
  delete button;
  EXPECT_EQ(menu->PopupComponent(), nullptr);
}

TEST_F(PopupMenuTest, ThePopupComponentOwnedElsewhereIsClearedToo) {
  // This component belongs to neither the form nor the menu, so the news of its destruction cannot
  // come through a common owner.
  auto* other = new TComponent(nullptr);
  menu->SetPopupComponent(other);
  delete other;
  EXPECT_EQ(menu->PopupComponent(), nullptr);
}

TEST_F(PopupMenuTest, DestroyingAnItemTakesItOutOfItsParent) {
  delete Item(1);
  ASSERT_EQ(menu->Items().Count(), 3);
  // The items after the deleted one move down, so the separator goes from index 2 to index 1.
  EXPECT_EQ(Item(1)->Caption(), "-");
}

}  // namespace
}  // namespace vcl::test
