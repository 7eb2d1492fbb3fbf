// TButton: a push button.
#include "vcl/StdCtrls.h"
#include "vcl/TypInfo.h"

namespace vcl {

// Publishes a push button's caption and its default and cancel flags as named properties, starts
// it at 75 by 25 with a tab stop, and tells the native peer when the default flag changes.
const TClassInfo& TButton::StaticClass() {
  using C = TButton;
  static const TClassInfo info("TButton", &TWinControl::StaticClass(),
                               {prop::String<C>("Caption", &C::Caption, &C::SetCaption),
                                prop::Boolean<C>("Default", &C::Default, &C::SetDefault),
                                prop::Boolean<C>("Cancel", &C::Cancel, &C::SetCancel)});
  return info;
}

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
}

void TButton::SetDefault(bool v) {
  if (v == default_) return;
  default_ = v;
  NotifyPeer(TPeerChange::pcStyle);
}

}  // namespace vcl
