// Focus on Qt: OnEnter and OnExit follow the focus moved by Tab, by a click or by code,
// and the form's and the screen's active control follow it too.
#include <QLineEdit>
#include <QPushButton>

#include "QtFixture.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace vcl::qt::test {
namespace {

// Three focusable controls write "enter" and "exit" with their names into log_, so a test can
// check the whole order of events. The handlers are attached before the form is shown, which puts
// its first focus into the log too; tests that look only at later moves clear it.
class FocusTest : public QtFixture {
 protected:
  void SetUp() override {
    QtFixture::SetUp();
    first_ = Make<TEdit>();
    first_->SetName("First");
    panel_ = Make<TPanel>();
    panel_->SetBounds(0, 30, 300, 60);
    inner_ = Make<TEdit>(panel_);
    inner_->SetName("Inner");
    inner_->SetBounds(5, 5, 100, 21);
    button_ = Make<TButton>();
    button_->SetName("Button");
    button_->SetTop(100);
    // Tab order: Button, First, then the panel's editor.
    button_->SetTabOrder(0);
    for (TWinControl* c : std::vector<TWinControl*>{first_, inner_, button_}) {
      c->OnEnter = [this](TObject* s) {
        log_.push_back("enter " + static_cast<TComponent*>(s)->Name());
      };
      c->OnExit = [this](TObject* s) {
        log_.push_back("exit " + static_cast<TComponent*>(s)->Name());
      };
    }
  }
  QWidget* W(TControl* c) const { return NativeWidget(c); }
  // Focus may come only after the event loop has run, so this polls for up to a second instead of
  // testing once.
  bool WaitForFocus(TControl* c) const {
    QWidget* w = W(c);
    return QTest::qWaitFor([w] { return w->hasFocus(); }, 1000);
  }

  TEdit* first_ = nullptr;
  TPanel* panel_ = nullptr;
  TEdit* inner_ = nullptr;
  TButton* button_ = nullptr;
  std::vector<std::string> log_;
};

TEST_F(FocusTest, ShowingTheFormFocusesTheFirstControlInTabOrder) {
  ShowForm();
  ASSERT_TRUE(WaitForFocus(button_));
  EXPECT_EQ(form_->ActiveControl(), button_);
  // Nothing held the focus before, so no exit comes first.
  EXPECT_EQ(log_, (std::vector<std::string>{"enter Button"}));
}

TEST_F(FocusTest, TabAndShiftTabFollowTheTabOrderIntoContainers) {
  ShowForm();
  ASSERT_TRUE(WaitForFocus(button_));
  log_.clear();
  QTest::keyClick(W(button_), Qt::Key_Tab);
  ASSERT_TRUE(WaitForFocus(first_));
  // The panel takes no stop of its own: Tab goes from First straight to the editor inside it.
  QTest::keyClick(W(first_), Qt::Key_Tab);
  ASSERT_TRUE(WaitForFocus(inner_));
  EXPECT_EQ(form_->ActiveControl(), inner_);
  EXPECT_EQ(Screen().ActiveControl(), inner_);
  EXPECT_TRUE(inner_->Focused());
  QTest::keyClick(W(inner_), Qt::Key_Tab);  // wraps round
  ASSERT_TRUE(WaitForFocus(button_));
  // Qt reports Shift+Tab as Key_Backtab, so the test sends that key. It goes back over the wrap,
  // from Button to Inner.
  QTest::keyClick(W(button_), Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_TRUE(WaitForFocus(inner_));
  EXPECT_EQ(log_,
            (std::vector<std::string>{"exit Button", "enter First", "exit First", "enter Inner",
                                      "exit Inner", "enter Button", "exit Button", "enter Inner"}));
}

TEST_F(FocusTest, TabSkipsControlsThatCannotTakeTheFocus) {
  first_->SetEnabled(false);
  // One control is disabled and the other has its tab stop off; either must be passed over, so a
  // single Tab goes from Button to Last.
  inner_->SetTabStop(false);
  auto* last = Make<TEdit>();
  last->SetName("Last");
  last->SetTop(140);
  ShowForm();
  ASSERT_TRUE(WaitForFocus(button_));
  QTest::keyClick(W(button_), Qt::Key_Tab);
  ASSERT_TRUE(WaitForFocus(last));
  EXPECT_EQ(form_->ActiveControl(), last);
}

TEST_F(FocusTest, AClickIntoAControlEntersIt) {
  ShowForm();
  ASSERT_TRUE(WaitForFocus(button_));
  log_.clear();
  ASSERT_TRUE(ClickInto(W(first_)));
  EXPECT_EQ(form_->ActiveControl(), first_);
  EXPECT_EQ(log_, (std::vector<std::string>{"exit Button", "enter First"}));
}

TEST_F(FocusTest, SetFocusFromCodeFocusesTheWidgetOnce) {
  ShowForm();
  ASSERT_TRUE(WaitForFocus(button_));
  log_.clear();
  inner_->SetFocus();
  ASSERT_TRUE(WaitForFocus(inner_));
  // Runs any late focus events, which would show up as a second pair in the log.
  QCoreApplication::processEvents();
  EXPECT_EQ(log_, (std::vector<std::string>{"exit Button", "enter Inner"}));
}

TEST_F(FocusTest, HidingTheFocusedControlFromCodeMovesTheFocusNowhere) {
  ShowForm();
  first_->SetFocus();
  ASSERT_TRUE(WaitForFocus(first_));
  log_.clear();
  first_->Hide();
  QCoreApplication::processEvents();
  // Hiding fires no exit. First stays the active control, and its exit comes only once Tab moves
  // on to Inner.
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(form_->ActiveControl(), first_);
  // Tab goes on from the form's active control.
  QTest::keyClick(W(form_), Qt::Key_Tab);
  ASSERT_TRUE(WaitForFocus(inner_));
  EXPECT_EQ(log_, (std::vector<std::string>{"exit First", "enter Inner"}));
}

TEST_F(FocusTest, DestroyingTheFocusedControlLeavesNoActiveControlBehind) {
  ShowForm();
  inner_->SetFocus();
  ASSERT_TRUE(WaitForFocus(inner_));
  // The focused editor is a child of the panel and goes with it, so inner_ must not be used after
  // this line. Both active controls have to be cleared rather than keep pointing at it.
  delete panel_;
  QCoreApplication::processEvents();
  EXPECT_EQ(form_->ActiveControl(), nullptr);
  EXPECT_EQ(Screen().ActiveControl(), nullptr);
  ASSERT_TRUE(ClickInto(W(first_)));
  EXPECT_EQ(form_->ActiveControl(), first_);
}

}  // namespace
}  // namespace vcl::qt::test
