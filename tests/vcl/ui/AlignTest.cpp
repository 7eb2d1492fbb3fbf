// Alignment of children, panels' bevels and splitters.
#include "UiFixture.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace vcl::test {
namespace {

// These tests place panels and splitters on a 400 x 300 form and check the exact rectangles that
// the alignment yields. Edge-aligned controls cut strips off the free area and an alClient control
// gets what is left, so the expected numbers are all sums over 400 and 300. SplitterTest builds on
// the same form with a top panel, a splitter and a client panel, then moves the boundary between
// them.
class AlignTest : public UiTest {
 protected:
  AlignTest() { form->SetBounds(0, 0, 400, 300); }
  // The size is set before the alignment, which then overrides part of it. A top panel made with
  // 10 x 30 keeps its height of 30 and is stretched to the width of 400. With no parent given, the
  // panel lands on the form.
  TPanel* Aligned(TAlign a, int w, int h, TWinControl* parent = nullptr) {
    auto* p = Make<TPanel>(parent);
    p->SetBounds(0, 0, w, h);
    p->SetAlign(a);
    return p;
  }
};

// Top and bottom take the full width first, leaving 300 - 30 - 40 = 230 for the height of the
// sides. The client gets the width between them, 400 - 50 - 60 = 290.
TEST_F(AlignTest, TopBottomLeftRightAndClientShareTheArea) {
  TPanel* top = Aligned(TAlign::alTop, 10, 30);
  TPanel* bottom = Aligned(TAlign::alBottom, 10, 40);
  TPanel* left = Aligned(TAlign::alLeft, 50, 10);
  TPanel* right = Aligned(TAlign::alRight, 60, 10);
  TPanel* client = Aligned(TAlign::alClient, 1, 1);
  EXPECT_EQ(top->BoundsRect(), Bounds(0, 0, 400, 30));
  EXPECT_EQ(bottom->BoundsRect(), Bounds(0, 260, 400, 40));
  EXPECT_EQ(left->BoundsRect(), Bounds(0, 30, 50, 230));
  EXPECT_EQ(right->BoundsRect(), Bounds(340, 30, 60, 230));
  EXPECT_EQ(client->BoundsRect(), Bounds(50, 30, 290, 230));
}

// The control that joined first lies nearest its edge, and later ones stack inwards. At the
// bottom, the first starts at 300 - 10 = 290 and the next at 290 - 15 = 275.
TEST_F(AlignTest, ControlsOfOneAlignmentStackInTheOrderTheyJoined) {
  TPanel* first = Aligned(TAlign::alTop, 10, 20);
  TPanel* second = Aligned(TAlign::alTop, 10, 25);
  TPanel* lowest = Aligned(TAlign::alBottom, 10, 10);
  TPanel* above = Aligned(TAlign::alBottom, 10, 15);
  EXPECT_EQ(first->Top(), 0);
  EXPECT_EQ(second->Top(), 20);
  EXPECT_EQ(lowest->Top(), 290);
  EXPECT_EQ(above->Top(), 275);
}

TEST_F(AlignTest, HiddenControlsTakeNoSpaceAndShowingOneRealigns) {
  TPanel* top = Aligned(TAlign::alTop, 10, 30);
  TPanel* client = Aligned(TAlign::alClient, 1, 1);
  top->SetVisible(false);
  EXPECT_EQ(client->BoundsRect(), Bounds(0, 0, 400, 300));
  top->SetVisible(true);
  EXPECT_EQ(client->BoundsRect(), Bounds(0, 30, 400, 270));
}

// The client joined before the bottom panel yet still gets only the rest, 100 - 50 = 50, so
// alClient is laid out last whatever the order of creation.
TEST_F(AlignTest, ResizingTheParentRealigns) {
  TPanel* client = Aligned(TAlign::alClient, 1, 1);
  TPanel* bottom = Aligned(TAlign::alBottom, 10, 50);
  form->SetBounds(0, 0, 200, 100);
  EXPECT_EQ(bottom->BoundsRect(), Bounds(0, 50, 200, 50));
  EXPECT_EQ(client->BoundsRect(), Bounds(0, 0, 200, 50));
}

// Each visible bevel takes one pixel on every side. Two bevels leave 400 - 4 by 300 - 4 starting
// at (2, 2); with one removed, the existing child must grow to 398 x 298.
TEST_F(AlignTest, PanelBevelsNarrowTheAreaOfItsChildren) {
  TPanel* outer = Aligned(TAlign::alClient, 1, 1);
  outer->SetBevelOuter(TPanelBevel::bvLowered);
  outer->SetBevelInner(TPanelBevel::bvRaised);
  TPanel* inner = Aligned(TAlign::alClient, 1, 1, outer);
  EXPECT_EQ(inner->BoundsRect(), Bounds(2, 2, 396, 296));
  outer->SetBevelInner(TPanelBevel::bvNone);
  EXPECT_EQ(inner->BoundsRect(), Bounds(1, 1, 398, 298));
}

// The disable calls are counted. The first EnableAlign leaves one still open, so the client stays
// at 30; the second brings the count to zero and carries out the pending layout.
TEST_F(AlignTest, DisabledAlignmentWaitsForTheLastEnable) {
  TPanel* top = Aligned(TAlign::alTop, 10, 30);
  TPanel* client = Aligned(TAlign::alClient, 1, 1);
  form->DisableAlign();
  form->DisableAlign();
  top->SetHeight(50);
  form->EnableAlign();
  EXPECT_EQ(client->Top(), 30);
  form->EnableAlign();
  EXPECT_EQ(client->Top(), 50);
}

// The creation order sets the layout: the top panel covers 0 to 100, the splitter 100 to 103, and
// the client the rest from 103. Were the splitter made before the panel, it would sit above it
// with nothing to resize there.
class SplitterTest : public AlignTest {
 protected:
  SplitterTest() {
    top = Aligned(TAlign::alTop, 10, 100);
    splitter = Make<TSplitter>();
    splitter->SetAlign(TAlign::alTop);
    splitter->SetHeight(3);
    splitter->OnMoved = [this](TObject*) { ++moved; };
    client = Aligned(TAlign::alClient, 1, 1);
  }
  TPanel* top;
  TSplitter* splitter;
  TPanel* client;
  int moved = 0;
};

TEST_F(SplitterTest, FindsTheControlItIsAlignedAgainst) {
  EXPECT_EQ(splitter->FindControl(), top);
}

// The panel grows from 100 to 140, the splitter follows to 140, and the client starts 3 pixels
// lower at 143. A whole drag counts as one OnMoved.
TEST_F(SplitterTest, DraggingMovesTheBoundary) {
  headless::DragSplitter(*splitter, 40);
  EXPECT_EQ(top->Height(), 140);
  EXPECT_EQ(splitter->Top(), 140);
  EXPECT_EQ(client->Top(), 143);
  EXPECT_EQ(moved, 1);
}

TEST_F(SplitterTest, TheControlKeepsItsMinimumSize) {
  splitter->SetMinSize(30);
  // UserMoveBy returns the distance really moved, not the one asked for: from 100 down to the
  // minimum of 30 is -70.
  EXPECT_EQ(splitter->UserMoveBy(-500), -70);
  EXPECT_EQ(top->Height(), 30);
}

TEST_F(SplitterTest, TheRestKeepsItsMinimumSizeToo) {
  splitter->SetMinSize(30);
  splitter->UserMoveBy(1000);
  // The minimum also holds for the space beyond the splitter, so growth stops once 30 pixels
  // remain for the client: 300 - 3 - 30 = 267.
  EXPECT_EQ(top->Height(), 300 - 3 - 30);
  EXPECT_EQ(client->Height(), 30);
}

TEST_F(SplitterTest, ABottomSplitterGrowsItsControlWhenDraggedUp) {
  TPanel* bottom = Aligned(TAlign::alBottom, 10, 60);
  auto* lower = Make<TSplitter>();
  lower->SetAlign(TAlign::alBottom);
  lower->SetHeight(3);
  // Aligned after the panel, so it sits right above it.
  ASSERT_EQ(lower->FindControl(), bottom);
  // For a bottom splitter the sign is reversed: moving up by 20 makes the panel below it higher,
  // 60 + 20 = 80.
  lower->UserMoveBy(-20);
  EXPECT_EQ(bottom->Height(), 80);
}

}  // namespace
}  // namespace vcl::test
