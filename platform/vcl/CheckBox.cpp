// TCheckBox: two or three states, reporting every change.
#include "vcl/StdCtrls.h"
#include "vcl/TypInfo.h"

namespace vcl {

// Keeps a check box's state and passes changes on to its native peer. Toggle picks the next state
// and leaves the change to SetState, which also fires Click, so a state set by code clicks just as
// a toggled one does. Setting a value that is already there does nothing.
const std::vector<std::string>& CheckBoxStateNames() {
  static const std::vector<std::string> names = {"cbUnchecked", "cbChecked", "cbGrayed"};
  return names;
}

const TClassInfo& TCheckBox::StaticClass() {
  using C = TCheckBox;
  static const TClassInfo info(
      "TCheckBox", &TWinControl::StaticClass(),
      {prop::String<C>("Caption", &C::Caption, &C::SetCaption),
       prop::Boolean<C>("AllowGrayed", &C::AllowGrayed, &C::SetAllowGrayed),
       prop::Enum<C, TCheckBoxState>("State", CheckBoxStateNames(), &C::State, &C::SetState),
       prop::Boolean<C>("Checked", &C::Checked, &C::SetChecked)});
  return info;
}

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 97, 17);
  SetTabStop(true);
}

void TCheckBox::SetAllowGrayed(bool v) {
  if (v == allowGrayed_) return;
  // The current state is left alone: a grayed box stays grayed after this is turned off, until its
  // state is next changed.
  allowGrayed_ = v;
  NotifyPeer(TPeerChange::pcState);
}

void TCheckBox::SetState(TCheckBoxState v) {
  if (v == state_) return;
  state_ = v;
  NotifyPeer(TPeerChange::pcState);
  // Click comes last, so its handlers find the new state stored and the peer told.
  Click();
}

void TCheckBox::SetAlignment(TAlignment v) {
  if (v == alignment_) return;
  alignment_ = v;
  NotifyPeer(TPeerChange::pcAlignment);
}

void TCheckBox::Toggle() {
  switch (state_) {
    case TCheckBoxState::cbGrayed:
      SetState(TCheckBoxState::cbChecked);
      break;
    case TCheckBoxState::cbChecked:
      SetState(TCheckBoxState::cbUnchecked);
      break;
    case TCheckBoxState::cbUnchecked:
      // With AllowGrayed the cycle is unchecked, grayed, checked, unchecked; without it the grayed
      // step is left out.
      SetState(allowGrayed_ ? TCheckBoxState::cbGrayed : TCheckBoxState::cbChecked);
      break;
  }
}

}  // namespace vcl
