// Tool bars: buttons in a row, separators, the drop-down menu.
#include "UiFixture.h"
#include "vcl/ComCtrls.h"
#include "vcl/Menus.h"

namespace vcl::test {
namespace {

// Lays out tool buttons on a bar at the top of a form and sends clicks and drop-downs through the
// headless widget set. The Button helper creates buttons owned by the form and parented on the
// bar, which places them in the order they join. The drop-down tests then tell the two gestures
// apart: the arrow opens the menu, a click does not.
class ToolBarTest : public UiTest {
 protected:
  ToolBarTest() {
    form->SetBounds(0, 0, 581, 480);
    bar = Make<TToolBar>();
    bar->SetButtonWidth(25);
    bar->SetButtonHeight(25);
  }
  TToolButton* Button(TToolButtonStyle style) {
    auto* b = new TToolButton(form.get());
    b->SetStyle(style);
    b->SetParent(bar);
    return b;
  }
  TToolBar* bar;
};

TEST_F(ToolBarTest, ButtonsAndSeparatorsLieInARow) {
  TToolButton* search = Button(TToolButtonStyle::tbsButton);
  TToolButton* reset = Button(TToolButtonStyle::tbsButton);
  TToolButton* sep = Button(TToolButtonStyle::tbsSeparator);
  TToolButton* align = Button(TToolButtonStyle::tbsDropDown);
  EXPECT_EQ(search->BoundsRect(), Bounds(0, 0, 25, 25));
  EXPECT_EQ(reset->Left(), 25);
  // Two buttons of 25 put the separator at 50; it is 8 wide, so the next button starts at 58.
  EXPECT_EQ(sep->BoundsRect(), Bounds(50, 0, 8, 25));
  EXPECT_EQ(align->Left(), 58);
  EXPECT_EQ(bar->ButtonCount(), 4);
  EXPECT_EQ(bar->Buttons(2), sep);
  EXPECT_EQ(bar->Width(), 581);  // aligned to the top of the form
}

TEST_F(ToolBarTest, ASeparatorIgnoresClicks) {
  TToolButton* sep = Button(TToolButtonStyle::tbsSeparator);
  int clicks = 0;
  sep->OnClick = [&](TObject*) { ++clicks; };
  headless::Click(*sep);
  EXPECT_EQ(clicks, 0);
}

TEST_F(ToolBarTest, TheDropDownArrowPopsTheMenuUpBelowTheButton) {
  // A plain button in front moves the drop-down button to 25, so a menu opened at the bar's corner
  // would be noticed.
  Button(TToolButtonStyle::tbsButton);
  TToolButton* align = Button(TToolButtonStyle::tbsDropDown);
  auto* menu = new TPopupMenu(form.get());
  auto* item = new TMenuItem(menu);
  item->SetCaption("faReport");
  menu->Items().Add(item);
  int chosen = 0;
  item->OnClick = [&](TObject*) { ++chosen; };
  align->SetDropdownMenu(menu);
  bool downWhileOpen = false;
  services.PopupChoice = [&](const std::vector<TMenuItem*>& items) {
    // Read while the menu is open, the one moment at which the button should appear pressed; the
    // check after DropDown expects it released.
    downWhileOpen = align->Down();
    return items[0];
  };
  form->Show();
  headless::DropDown(*align);
  ASSERT_EQ(services.Popups.size(), 1u);
  // The menu opens at the button's lower left corner: 25 from the button before it, and 25 for the
  // button's height.
  EXPECT_EQ(services.Popups[0].X, 25);
  EXPECT_EQ(services.Popups[0].Y, 25);
  EXPECT_TRUE(downWhileOpen);
  EXPECT_FALSE(align->Down());
  EXPECT_EQ(chosen, 1);
}

TEST_F(ToolBarTest, ClickingADropDownButtonRunsOnlyItsClick) {
  TToolButton* align = Button(TToolButtonStyle::tbsDropDown);
  // A menu is attached so that the empty list below shows the click did not open it, rather than
  // that there was none to open.
  align->SetDropdownMenu(new TPopupMenu(form.get()));
  headless::Click(*align);
  EXPECT_TRUE(services.Popups.empty());
}

}  // namespace
}  // namespace vcl::test
