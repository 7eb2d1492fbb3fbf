// Check boxes: every change of state is reported; the click cycle.
#include "UiFixture.h"
#include "vcl/StdCtrls.h"

namespace vcl::test {
namespace {

using S = TCheckBoxState;

// These tests record the state of a check box each time OnClick fires and compare the recorded
// sequence with the expected one. The event reports changes of state, whether they come from the
// user or from code, and setting the present state again is silent. CheckBoxCycle runs the user's
// click order over a table of cases.
class CheckBoxTest : public UiTest {
 protected:
  CheckBoxTest() {
    box = Make<TCheckBox>();
    box->OnClick = [this](TObject*) { states.push_back(box->State()); };
    form->Show();
  }
  TCheckBox* box;
  std::vector<S> states;
};

// The length of afterClicks also decides how many clicks the test makes.
struct CycleCase {
  bool allowGrayed;
  S start;
  std::vector<S> afterClicks;
};

class CheckBoxCycle : public CheckBoxTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(CheckBoxCycle, ClicksMoveThroughTheStates) {
  const CycleCase& c = GetParam();
  box->SetAllowGrayed(c.allowGrayed);
  box->SetState(c.start);
  // Setting the start state may fire OnClick itself, so the record is emptied before the clicks
  // are counted.
  states.clear();
  for (std::size_t i = 0; i < c.afterClicks.size(); ++i) headless::Click(*box);
  EXPECT_EQ(states, c.afterClicks);
}

// With grayed allowed, the order is unchecked, grayed, checked and back to unchecked; without it,
// clicks just toggle between unchecked and checked.
INSTANTIATE_TEST_SUITE_P(
    Cycles, CheckBoxCycle,
    ::testing::Values(CycleCase{true, S::cbGrayed, {S::cbChecked, S::cbUnchecked, S::cbGrayed}},
                      CycleCase{true, S::cbUnchecked, {S::cbGrayed, S::cbChecked}},
                      CycleCase{false, S::cbUnchecked, {S::cbChecked, S::cbUnchecked}},
                      CycleCase{false, S::cbChecked, {S::cbUnchecked, S::cbChecked}}));

TEST_F(CheckBoxTest, ChangesFromCodeAreReported) {
  box->SetChecked(true);
  box->SetState(S::cbGrayed);
  EXPECT_EQ(states, (std::vector<S>{S::cbChecked, S::cbGrayed}));
}

TEST_F(CheckBoxTest, SettingTheSameStateFiresNothing) {
  box->SetChecked(false);
  box->SetState(S::cbUnchecked);
  EXPECT_TRUE(states.empty());
}

TEST_F(CheckBoxTest, TheSpaceKeyClicksIt) {
  headless::PressKey(*box, VK_SPACE);
  EXPECT_TRUE(box->Checked());
}

// Click from code fires OnClick without moving to the next state, unlike a user's click, so the
// one recorded entry is the unchanged state.
TEST_F(CheckBoxTest, ClickFromCodeOnlyFiresTheEvent) {
  box->Click();
  EXPECT_EQ(box->State(), S::cbUnchecked);
  EXPECT_EQ(states.size(), 1u);
}

}  // namespace
}  // namespace vcl::test
