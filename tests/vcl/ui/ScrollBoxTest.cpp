// Scroll boxes: the automatic range, its suspension, and scrolling.
#include "UiFixture.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace vcl::test {
namespace {

class ScrollBoxTest : public UiTest {
 protected:
  ScrollBoxTest() {
    box = Make<TScrollBox>();
    box->SetBorderStyle(TBorderStyle::bsNone);
    box->SetBounds(0, 0, 200, 100);
    child = Make<TEdit>(box);
  }
  TScrollBox* box;
  TEdit* child;
};

TEST_F(ScrollBoxTest, TheRangeFollowsTheChildren) {
  child->SetBounds(10, 250, 300, 21);
  EXPECT_EQ(box->VertScrollBar().Range(), 271);
  EXPECT_EQ(box->HorzScrollBar().Range(), 310);
  EXPECT_TRUE(box->VertScrollBar().IsScrollBarVisible());
}

// A child taken to another scroll box is measured there from nothing, whatever the box it
// left knew of it: it reaches as far in the new box as its bounds say, and moving it back
// in gives the new box the range of its own children again.
TEST_F(ScrollBoxTest, AChildMovedToAnotherBoxCountsThereFromNothing) {
  auto* other = Make<TScrollBox>();
  other->SetBorderStyle(TBorderStyle::bsNone);
  other->SetBounds(0, 120, 200, 100);
  auto* stays = Make<TEdit>(other);
  stays->SetBounds(0, 200, 50, 20);
  ASSERT_EQ(other->VertScrollBar().Range(), 220);
  child->SetBounds(0, 500, 50, 20);
  ASSERT_EQ(box->VertScrollBar().Range(), 520);
  child->SetParent(other);
  EXPECT_EQ(box->VertScrollBar().Range(), 0);
  EXPECT_EQ(other->VertScrollBar().Range(), 520);
  child->SetTop(0);
  EXPECT_EQ(other->VertScrollBar().Range(), 220);
}

TEST_F(ScrollBoxTest, SuspendedRecalculationRunsOnceOnTheLastResume) {
  const int before = box->AutoRangeRecalcCount();
  box->DisableAutoRange();
  box->DisableAutoRange();
  for (int i = 0; i < 10; ++i) child->SetTop(i * 30);
  box->EnableAutoRange();
  EXPECT_EQ(box->AutoRangeRecalcCount(), before);
  box->EnableAutoRange();
  EXPECT_EQ(box->AutoRangeRecalcCount(), before + 1);
  EXPECT_EQ(box->VertScrollBar().Range(), 270 + 21);
}

TEST_F(ScrollBoxTest, ResumingWithoutAChangeRecalculatesNothing) {
  child->SetBounds(10, 250, 300, 21);
  const int before = box->AutoRangeRecalcCount();
  box->DisableAutoRange();
  child->SetTop(250);  // where it is already
  box->EnableAutoRange();
  EXPECT_EQ(box->AutoRangeRecalcCount(), before);
  box->DisableAutoRange();
  child->SetVisible(false);
  box->EnableAutoRange();
  EXPECT_EQ(box->AutoRangeRecalcCount(), before + 1);
  EXPECT_EQ(box->VertScrollBar().Range(), 0);
}

TEST_F(ScrollBoxTest, EveryMoveRecalculatesWhenNotSuspended) {
  const int before = box->AutoRangeRecalcCount();
  child->SetTop(10);
  child->SetTop(20);
  EXPECT_EQ(box->AutoRangeRecalcCount(), before + 2);
}

TEST_F(ScrollBoxTest, AnUnbalancedResumeIsIgnored) {
  const int before = box->AutoRangeRecalcCount();
  box->EnableAutoRange();
  EXPECT_FALSE(box->AutoRangeDisabled());
  EXPECT_EQ(box->AutoRangeRecalcCount(), before);
}

TEST_F(ScrollBoxTest, ScrollingMovesTheChildrenAndIsClamped) {
  child->SetBounds(0, 250, 50, 50);
  box->VertScrollBar().SetPosition(100);
  EXPECT_EQ(child->Top(), 150);
  box->VertScrollBar().SetPosition(1000);
  EXPECT_EQ(box->VertScrollBar().Position(), 200);  // range 300 - client 100
  EXPECT_EQ(child->Top(), 50);
  box->VertScrollBar().SetPosition(0);
  EXPECT_EQ(child->Top(), 250);
}

TEST_F(ScrollBoxTest, ABorderNarrowsTheClientArea) {
  box->SetBorderStyle(TBorderStyle::bsSingle);
  EXPECT_EQ(box->ClientWidth(), 196);
  EXPECT_EQ(box->ClientHeight(), 96);
}

TEST_F(ScrollBoxTest, ARangeSetByHandSwitchesAutoScrollOff) {
  box->VertScrollBar().SetRange(500);
  EXPECT_FALSE(box->AutoScroll());
  child->SetTop(900);
  EXPECT_EQ(box->VertScrollBar().Range(), 500);
}

// A control that receives the focus is scrolled into view, a child's child too; one taller
// than the client area shows its top.
TEST_F(ScrollBoxTest, ScrollInViewBringsAChildOrAChildsChildIntoView) {
  auto* inner = Make<TPanel>(box);
  inner->SetBounds(0, 200, 150, 120);
  auto* deep = Make<TEdit>(inner);
  deep->SetBounds(10, 60, 50, 21);
  child->SetBounds(0, 0, 50, 21);
  box->ScrollInView(deep);
  EXPECT_EQ(box->VertScrollBar().Position(), 200 + 60 + 21 - 100);
  EXPECT_EQ(inner->Top() + deep->Top() + deep->Height(), 100);
  box->ScrollInView(child);
  EXPECT_EQ(box->VertScrollBar().Position(), 0);
  box->ScrollInView(inner);  // 120 high in a client area of 100
  EXPECT_EQ(box->VertScrollBar().Position(), 200);
  EXPECT_EQ(inner->Top(), 0);
}

TEST_F(ScrollBoxTest, FocusingAControlScrollsItIntoView) {
  auto* below = Make<TEdit>(box);
  below->SetBounds(0, 300, 50, 21);
  form->Show();
  below->SetFocus();
  EXPECT_EQ(box->VertScrollBar().Position(), 221);
  EXPECT_EQ(below->Top(), 79);
  headless::Focus(*child);  // a click or the Tab key, reported by the widget set
  EXPECT_EQ(box->VertScrollBar().Position(), 0);
}

}  // namespace
}  // namespace vcl::test
