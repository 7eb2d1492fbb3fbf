// The check box on Qt: every change of state fires OnClick, by code or by a click; a
// click moves grayed -> checked -> unchecked -> grayed when grayed is allowed.
#include <QCheckBox>

#include "QtFixture.h"
#include "vcl/StdCtrls.h"

namespace vcl::qt::test {
namespace {

// OnClick stores the state the box holds at the moment it fires, so states_ has one entry per
// firing, in order. The tests hold that list against what State() and the native box's
// checkState() report.
class CheckBoxTest : public QtFixture {
 protected:
  void SetUp() override {
    QtFixture::SetUp();
    box_ = Make<TCheckBox>();
    box_->SetCaption("Box");
    box_->OnClick = [this](TObject*) { states_.push_back(box_->State()); };
  }
  QCheckBox* NativeBox() const { return Native<QCheckBox>(box_); }
  void ClickBox() {
    // QCheckBox takes a click only on its indicator and label, so the point lies six pixels from
    // the left edge at half height; the middle of a wide box could miss both.
    QTest::mouseClick(NativeBox(), Qt::LeftButton, {}, QPoint(6, NativeBox()->height() / 2));
  }

  TCheckBox* box_ = nullptr;
  std::vector<TCheckBoxState> states_;
};

TEST_F(CheckBoxTest, ClicksCycleGrayedCheckedUnchecked) {
  box_->SetAllowGrayed(true);
  box_->SetState(TCheckBoxState::cbGrayed);
  // Setting grayed from code fired OnClick as well; clearing leaves only the four clicks to count.
  states_.clear();
  ShowForm();
  // From grayed, the fourth click lands on checked again, which proves that the cycle closes.
  const std::vector<std::pair<TCheckBoxState, Qt::CheckState>> cycle = {
      {TCheckBoxState::cbChecked, Qt::Checked},
      {TCheckBoxState::cbUnchecked, Qt::Unchecked},
      {TCheckBoxState::cbGrayed, Qt::PartiallyChecked},
      {TCheckBoxState::cbChecked, Qt::Checked}};
  for (const auto& [state, shown] : cycle) {
    ClickBox();
    EXPECT_EQ(box_->State(), state);
    EXPECT_EQ(NativeBox()->checkState(), shown);
  }
  EXPECT_EQ(states_.size(), cycle.size());
}

TEST_F(CheckBoxTest, WithoutGrayedAClickToggles) {
  ShowForm();
  ClickBox();
  EXPECT_EQ(box_->State(), TCheckBoxState::cbChecked);
  ClickBox();
  EXPECT_EQ(box_->State(), TCheckBoxState::cbUnchecked);
  EXPECT_EQ(NativeBox()->checkState(), Qt::Unchecked);
  EXPECT_EQ(states_,
            (std::vector<TCheckBoxState>{TCheckBoxState::cbChecked, TCheckBoxState::cbUnchecked}));
}

TEST_F(CheckBoxTest, StateFromCodeFiresOnClickAndShows) {
  ShowForm();
  box_->SetChecked(true);
  // Already checked, so this fires nothing and states_ gets a single cbChecked.
  box_->SetChecked(true);
  EXPECT_EQ(NativeBox()->checkState(), Qt::Checked);
  // Code may set grayed here although the test never calls SetAllowGrayed.
  box_->SetState(TCheckBoxState::cbGrayed);
  EXPECT_EQ(NativeBox()->checkState(), Qt::PartiallyChecked);
  EXPECT_EQ(states_,
            (std::vector<TCheckBoxState>{TCheckBoxState::cbChecked, TCheckBoxState::cbGrayed}));
}

TEST_F(CheckBoxTest, SpaceBarClicksTheBox) {
  ShowForm();
  NativeBox()->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([this] { return NativeBox()->hasFocus(); }, 1000));
  QTest::keyClick(NativeBox(), Qt::Key_Space);
  EXPECT_EQ(box_->State(), TCheckBoxState::cbChecked);
  EXPECT_EQ(states_.size(), 1u);
}

}  // namespace
}  // namespace vcl::qt::test
