// Destroying controls and forms leaves no pointer to them behind: parents, the form's active
// control, the screen, menus and tool bars forget them.
#include "UiFixture.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace vcl::test {
namespace {

// Destroys or moves controls, forms, menus and image lists in different orders, then checks that
// whatever referred to them has let go. Two relations are in play: the owner, given to the
// constructor, and the parent, set with SetParent. Either one destroys the control when it goes
// itself, so each must forget a control that the other has already destroyed. Most tests use raw
// delete for that reason, standing in for the owner.
class LifetimeTest : public UiTest {};

// Counts the destruction of the components it watches.
class TWatcher : public TComponent {
 public:
  TWatcher() : TComponent(nullptr) {}
  // FreeNotification makes c report its own destruction to this watcher even though neither owns
  // the other.
  void Watch(TComponent* c) { c->FreeNotification(this); }
  int destroyed = 0;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    // opRemove arrives when a watched component is being destroyed, so the count rises once for
    // each.
    if (Operation == TOperation::opRemove) ++destroyed;
  }
};

TEST_F(LifetimeTest, ADestroyedControlLeavesItsParent) {
  auto* a = Make<TEdit>();
  auto* b = Make<TEdit>();
  delete a;
  ASSERT_EQ(form->ControlCount(), 1);
  EXPECT_EQ(form->Controls(0), b);
  // b joined second with tab order 1 and moves up to 0 once a is gone.
  EXPECT_EQ(b->TabOrder(), 0);
}

TEST_F(LifetimeTest, DestroyingTheFocusedControlClearsTheActiveControl) {
  auto* a = Make<TEdit>();
  Make<TEdit>();
  form->Show();
  // Showing the form focuses the first edit; without this the check after the delete would prove
  // nothing.
  ASSERT_EQ(form->ActiveControl(), a);
  delete a;
  EXPECT_EQ(form->ActiveControl(), nullptr);
  EXPECT_EQ(Screen().ActiveControl(), nullptr);
}

TEST_F(LifetimeTest, DestroyingAContainerOfTheFocusedControlClearsTheActiveControl) {
  auto* panel = Make<TPanel>();
  auto* inner = Make<TEdit>(panel);
  form->Show();
  ASSERT_EQ(form->ActiveControl(), inner);
  // The focused edit is a grandchild of the form, so the form has to notice the loss through the
  // panel's destruction.
  delete panel;
  EXPECT_EQ(form->ActiveControl(), nullptr);
  EXPECT_EQ(form->ControlCount(), 0);
}

TEST_F(LifetimeTest, MovingTheFocusedControlToAnotherFormClearsTheActiveControl) {
  auto* a = Make<TEdit>();
  form->Show();
  // This form is destroyed at the end of the test, before the fixture's form, and takes the edit
  // with it as its child although the other form owns it.
  TForm other(nullptr);
  a->SetParent(&other);
  EXPECT_EQ(form->ActiveControl(), nullptr);
  EXPECT_FALSE(a->HasPeer());  // the other form has no window yet
}

TEST_F(LifetimeTest, AParentDestroysItsChildrenWhoeverOwnsThem) {
  auto* panel = Make<TPanel>();
  auto* owner = new TComponent(nullptr);
  // Owner and parent are unrelated here, so the edit can be destroyed from either side; the parent
  // goes first.
  auto* child = new TEdit(owner);
  child->SetParent(panel);
  EXPECT_EQ(owner->ComponentCount(), 1);
  delete panel;
  EXPECT_EQ(owner->ComponentCount(), 0);  // the child left its owner as it went
  delete owner;
}

TEST_F(LifetimeTest, DestroyingAFormTakesItOutOfTheScreen) {
  const int forms = Screen().FormCount();
  auto* other = new TForm(nullptr);
  auto* edit = new TEdit(other);
  edit->SetParent(other);
  // Showing the second form makes it and its first edit active, which gives the screen two
  // pointers to drop.
  other->Show();
  EXPECT_EQ(Screen().ActiveForm(), other);
  EXPECT_EQ(Screen().ActiveControl(), edit);
  delete other;
  EXPECT_EQ(Screen().FormCount(), forms);
  EXPECT_NE(Screen().ActiveForm(), other);
  EXPECT_EQ(Screen().ActiveControl(), nullptr);
}

TEST_F(LifetimeTest, ControlsOwnedByTheFormAndParentedOnAPanelGoWithTheForm) {
  TWatcher watcher;
  auto* panel = Make<TPanel>();
  watcher.Watch(panel);
  // The edits are owned by the form but parented on the panel, so the form can reach them by both
  // routes.
  for (int i = 0; i < 5; ++i) watcher.Watch(Make<TEdit>(panel));
  form->Show();
  form.reset();  // the sanitizer build also reports any double destruction or leak
  // One panel and five edits, each reported once, make 6.
  EXPECT_EQ(watcher.destroyed, 6);
}

TEST_F(LifetimeTest, AToolButtonForgetsADestroyedMenuAndABarADestroyedImageList) {
  auto* bar = Make<TToolBar>();
  auto* button = new TToolButton(form.get());
  button->SetParent(bar);
  // The menu and the image list have no owner, so the test deletes them itself while the button
  // and the bar still refer to them.
  auto* menu = new TPopupMenu(nullptr);
  auto* images = new TImageList(nullptr);
  button->SetDropdownMenu(menu);
  bar->SetImages(images);
  delete menu;
  delete images;
  EXPECT_EQ(button->DropdownMenu(), nullptr);
  EXPECT_EQ(bar->Images(), nullptr);
  headless::DropDown(*button);  // no menu: nothing happens
  EXPECT_TRUE(services.Popups.empty());
}

TEST_F(LifetimeTest, DestroyingTheMenuOfAPopupComponentIsSafe) {
  auto* edit = Make<TEdit>();
  auto* menu = new TPopupMenu(nullptr);
  menu->SetPopupComponent(edit);
  delete menu;
  delete edit;  // must not tell the destroyed menu
  EXPECT_EQ(form->ControlCount(), 0);
}

TEST_F(LifetimeTest, AControlCannotBecomeItsOwnParent) {
  auto* panel = Make<TPanel>();
  auto* inner = Make<TPanel>(panel);
  // inner already lies on panel, so accepting this would close the parent chain into a loop.
  EXPECT_THROW(panel->SetParent(inner), EInvalidOperation);
  // The refused call leaves the former parent in place.
  EXPECT_EQ(panel->Parent(), form.get());
}

}  // namespace
}  // namespace vcl::test
