// Tab order: changing one control's position renumbers its siblings.
#include "UiFixture.h"
#include "vcl/StdCtrls.h"

namespace vcl::test {
namespace {

// Describes one move among four edits named A to D and the order that should follow. The
// parameterised test gives one edit a new tab order, reads the form's tab list as a string of
// names, and checks that the numbers still run from 0 without gaps. Other tests cover joining,
// leaving and what the form's peer hears.
struct TabCase {
  int control;           // which of the four edits moves
  int newOrder;          // the value it is given
  std::string expected;  // names in tab order afterwards
};

class TabOrderTest : public UiTest, public ::testing::WithParamInterface<TabCase> {
 protected:
  TabOrderTest() {
    for (const char* name : {"A", "B", "C", "D"}) {
      edits.push_back(Make<TEdit>());
      edits.back()->SetName(name);
    }
  }
  std::string Order() const {
    std::string s;
    for (TWinControl* c : form->TabList()) s += c->Name();
    return s;
  }
  std::vector<TEdit*> edits;
};

TEST_F(TabOrderTest, ControlsAreNumberedInTheOrderTheyJoined) {
  for (int i = 0; i < 4; ++i) EXPECT_EQ(edits[static_cast<std::size_t>(i)]->TabOrder(), i);
}

TEST_P(TabOrderTest, MovingOneRenumbersTheOthers) {
  const TabCase& c = GetParam();
  edits[static_cast<std::size_t>(c.control)]->SetTabOrder(c.newOrder);
  EXPECT_EQ(Order(), c.expected);
  // The string shows the order; this loop checks that each control's own number agrees with its
  // place in the list.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(form->TabList()[static_cast<std::size_t>(i)]->TabOrder(), i);
}

// Values out of range mean the last place: A given 99 yields "BCDA", B given -5 yields "ACDB", and
// D given -1 stays last.
INSTANTIATE_TEST_SUITE_P(Moves, TabOrderTest,
                         ::testing::Values(TabCase{3, 0, "DABC"}, TabCase{0, 3, "BCDA"},
                                           TabCase{1, 2, "ACBD"}, TabCase{2, 2, "ABCD"},
                                           TabCase{0, 99, "BCDA"}, TabCase{3, -1, "ABCD"},
                                           TabCase{1, -5, "ACDB"}));

TEST_F(TabOrderTest, LeavingTheParentRenumbersTheRest) {
  edits[1]->SetParent(nullptr);
  // -1 marks a control without a parent; C moves up from 2 to 1 to close the gap.
  EXPECT_EQ(edits[1]->TabOrder(), -1);
  EXPECT_EQ(edits[2]->TabOrder(), 1);
  edits[1]->SetParent(form.get());  // back, at the end
  EXPECT_EQ(edits[1]->TabOrder(), 3);
}

TEST_F(TabOrderTest, ThePeerOfTheParentHearsOfTheNewOrder) {
  form->Show();
  headless::PeerOf(*form)->ClearLog();
  edits[0]->SetTabOrder(2);
  // Moving A to 2 also renumbers B and C, yet the form's peer is told once, not once per control.
  EXPECT_EQ(headless::PeerOf(*form)->ChangeCount(TPeerChange::pcTabOrder), 1);
}

}  // namespace
}  // namespace vcl::test
