// Focus: who can take it, the enter and exit events, and the form's active control.
#include "UiFixture.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace vcl::test {
namespace {

// These tests follow the focus through a form with two edits and compare the logged enter and exit
// events with the expected order. Focus may be moved by code through SetFocus or from the native
// side through headless::Focus, and both keep the active control up to date. Nothing can be
// focused until the form is shown, so most tests call Show first and then clear the events it
// caused.
class FocusTest : public UiTest {
 protected:
  FocusTest() {
    a = Named<TEdit>("A");
    b = Named<TEdit>("B");
  }
  // The name matters because the log writes it after the event, as in "enter:A". T must be a
  // control that has OnEnter and OnExit.
  template <class T>
  T* Named(const char* name, TWinControl* parent = nullptr) {
    T* c = Make<T>(parent);
    c->SetName(name);
    c->OnEnter = Record("enter");
    c->OnExit = Record("exit");
    return c;
  }
  TEdit* a;
  TEdit* b;
};

TEST_F(FocusTest, NothingCanTakeTheFocusBeforeTheFormIsShown) {
  EXPECT_FALSE(a->CanFocus());
  EXPECT_THROW(a->SetFocus(), EInvalidOperation);
}

TEST_F(FocusTest, ShowingTheFormFocusesTheFirstControlInTabOrder) {
  // The constructor made A first, so without this line A would get the focus on showing.
  b->SetTabOrder(0);
  form->Show();
  EXPECT_EQ(form->ActiveControl(), b);
  EXPECT_TRUE(b->Focused());
  EXPECT_EQ(events, (std::vector<std::string>{"enter:B"}));
}

// A form that is part of another window (the native window is a stand-in here: the headless
// set makes nothing of it) takes no focus when shown; the focus leaving it for a widget of
// that window leaves its control, which the next entry enters again.
TEST_F(FocusTest, APartOfAnotherWindowWaitsForTheFocusAndIsLeftWhenItGoes) {
  int hostWindow = 0;
  form->SetParentWindow(&hostWindow);
  form->Show();
  EXPECT_EQ(form->ActiveControl(), a);
  EXPECT_FALSE(a->Focused());
  EXPECT_TRUE(events.empty());
  a->UserFocus();
  EXPECT_TRUE(a->Focused());
  form->UserLeave();
  EXPECT_FALSE(a->Focused());
  EXPECT_EQ(form->ActiveControl(), a);
  a->UserFocus();
  EXPECT_EQ(events, (std::vector<std::string>{"enter:A", "exit:A", "enter:A"}));
  form->UserLeave();
  form->UserLeave();  // nothing entered: nothing to leave
  EXPECT_EQ(events.size(), 4u);
}

TEST_F(FocusTest, MovingTheFocusFiresExitThenEnter) {
  form->Show();
  // Show has already focused A and logged it, so the log is emptied to leave only the two moves.
  events.clear();
  b->SetFocus();
  headless::Focus(*a);
  EXPECT_EQ(events, (std::vector<std::string>{"exit:A", "enter:B", "exit:B", "enter:A"}));
  EXPECT_EQ(Screen().ActiveControl(), a);
}

TEST_F(FocusTest, FocusingTheFocusedControlFiresNothing) {
  form->Show();
  events.clear();
  a->SetFocus();
  EXPECT_TRUE(events.empty());
}

TEST_F(FocusTest, HiddenOrDisabledControlsCannotTakeTheFocus) {
  form->Show();
  b->SetVisible(false);
  EXPECT_FALSE(b->CanFocus());
  try {
    b->SetFocus();
    // FAIL leaves the test at once, so a SetFocus that throws nothing is reported here.
    FAIL() << "no error";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "Cannot focus a disabled or invisible window");
  }
  // The control is made visible again so that being disabled is the only thing left to refuse the
  // focus.
  b->SetVisible(true);
  b->SetEnabled(false);
  EXPECT_FALSE(b->CanFocus());
}

// The inner edit's own visible flag is never touched; hiding the panel alone makes it neither
// showing nor focusable.
TEST_F(FocusTest, AHiddenParentKeepsItsChildrenFromTheFocus) {
  auto* panel = Make<TPanel>();
  TEdit* inner = Named<TEdit>("Inner", panel);
  form->Show();
  EXPECT_TRUE(inner->CanFocus());
  panel->SetVisible(false);
  EXPECT_FALSE(inner->CanFocus());
  EXPECT_FALSE(inner->Showing());
}

TEST_F(FocusTest, AnActiveControlSetBeforeShowingIsFocusedWhenShown) {
  // Before the form is shown this only notes the choice and fires nothing. Show then focuses B,
  // although A comes first in tab order.
  form->SetActiveControl(b);
  EXPECT_TRUE(events.empty());
  form->Show();
  EXPECT_TRUE(b->Focused());
  EXPECT_EQ(events, (std::vector<std::string>{"enter:B"}));
}

TEST_F(FocusTest, TheNativeWidgetIsAskedForTheFocus) {
  form->Show();
  // The count is compared with its earlier value, so requests made while the form was being shown
  // do not matter.
  const int before = headless::PeerOf(*b)->FocusRequests();
  b->SetFocus();
  EXPECT_EQ(headless::PeerOf(*b)->FocusRequests(), before + 1);
  headless::Focus(*a);                                  // came from the native side: not sent back
  EXPECT_EQ(headless::PeerOf(*a)->FocusRequests(), 1);  // only the one from Show
}

}  // namespace
}  // namespace vcl::test
