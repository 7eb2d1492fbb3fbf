// TDateTimePicker: a check box and a date or time editor over one date-time value.
#include <cmath>

#include "vcl/ComCtrls.h"
#include "vcl/TypInfo.h"

namespace vcl {

const std::vector<std::string>& DateTimeKindNames() {
  static const std::vector<std::string> names = {"dtkDate", "dtkTime"};
  return names;
}

// Takes the day from one value and the time from the other, keeping the sign rule for days before
// 0: -2 and 0.25 give -2.25.
TDateTime CombineDateTime(TDateTime datePart, TDateTime timePart) {
  const double day = std::trunc(datePart);
  const double time = std::fabs(timePart - std::trunc(timePart));
  return day >= 0 ? day + time : day - time;
}

const TClassInfo& TDateTimePicker::StaticClass() {
  using C = TDateTimePicker;
  static const TClassInfo info(
      "TDateTimePicker", &TWinControl::StaticClass(),
      {prop::Enum<C, TDateTimeKind>("Kind", DateTimeKindNames(), &C::Kind, &C::SetKind),
       prop::Boolean<C>("ShowCheckbox", &C::ShowCheckbox, &C::SetShowCheckbox),
       prop::Boolean<C>("Checked", &C::Checked, &C::SetChecked),
       prop::Float<C>("DateTime", &C::DateTime, &C::SetDateTime),
       prop::Opaque("OnChange", TTypeKind::tkMethod)});
  return info;
}

TDateTimePicker::TDateTimePicker(TComponent* AOwner) : TWinControl(AOwner), dateTime_(Now()) {
  SetBounds(0, 0, 186, 21);
  SetTabStop(true);
  SetColor(clWindow);
}

void TDateTimePicker::SetKind(TDateTimeKind v) {
  if (v == kind_) return;
  kind_ = v;
  NotifyPeer(TPeerChange::pcStyle);
}

void TDateTimePicker::SetShowCheckbox(bool v) {
  if (v == showCheckbox_) return;
  showCheckbox_ = v;
  NotifyPeer(TPeerChange::pcStyle);
}

void TDateTimePicker::SetChecked(bool v) {
  if (v == checked_) return;
  checked_ = v;
  NotifyPeer(TPeerChange::pcDateTime);
}

// The setter for code: it tells the peer but does not fire OnChange. A value that is not finite
// throws before anything is stored.
void TDateTimePicker::SetDateTime(TDateTime v) {
  if (!std::isfinite(v)) throw EConvertError(vcl::Text(msg::InvalidDateTimeValue));
  if (v == dateTime_) return;
  dateTime_ = v;
  NotifyPeer(TPeerChange::pcDateTime);
}

void TDateTimePicker::SetDate(TDateTime v) {
  // The time of day is kept. A NaN or infinite argument stays not finite through the combination,
  // so SetDateTime rejects it.
  SetDateTime(CombineDateTime(v, dateTime_));
}

void TDateTimePicker::SetTime(TDateTime v) {
  SetDateTime(CombineDateTime(dateTime_, v));
}

// The path for the user's input: unlike SetDateTime it fires OnChange, and it answers a non-finite
// value with false instead of throwing.
bool TDateTimePicker::UserSetDateTime(TDateTime Value) {
  if (!std::isfinite(Value)) return false;
  // Only the part that Kind shows is taken from Value. With dtkDate, a stored 45000.75 and a Value
  // of 45001.5 give 45001.75.
  const TDateTime v = kind_ == TDateTimeKind::dtkDate ? CombineDateTime(Value, dateTime_)
                                                      : CombineDateTime(dateTime_, Value);
  if (v == dateTime_) return false;
  dateTime_ = v;
  NotifyPeer(TPeerChange::pcDateTime);
  // The handler runs after the value is stored and the peer told, so it sees the new state; no
  // member is touched after it.
  if (OnChange) OnChange(this);
  return true;
}

bool TDateTimePicker::UserSetChecked(bool Value) {
  if (Value == checked_) return false;
  checked_ = Value;
  NotifyPeer(TPeerChange::pcDateTime);
  // The check box shares OnChange with the value, so a handler must look at both to learn what
  // changed.
  if (OnChange) OnChange(this);
  return true;
}

}  // namespace vcl
