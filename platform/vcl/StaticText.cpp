// TStaticText: a label with a window of its own, which can take the focus.
#include "vcl/Services.h"
#include "vcl/StdCtrls.h"
#include "vcl/TypInfo.h"

namespace vcl {

// Keeps a static text's width equal to its measured caption: changes of text, font or AutoSize all
// end in AdjustSize, while layout and alignment changes only notify the peer.
const TClassInfo& TStaticText::StaticClass() {
  using C = TStaticText;
  static const TClassInfo info(
      "TStaticText", &TWinControl::StaticClass(),
      {prop::String<C>("Caption", &C::Caption, &C::SetCaption),
       prop::Boolean<C>("AutoSize", &C::AutoSize, &C::SetAutoSize),
       prop::Enum<C, TTextLayout>("Layout", TextLayoutNames(), &C::Layout, &C::SetLayout),
       prop::Enum<C, TAlignment>("Alignment", AlignmentNames(), &C::Alignment, &C::SetAlignment)});
  return info;
}

TStaticText::TStaticText(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 65, 17);
}

void TStaticText::SetAutoSize(bool v) {
  if (v == autoSize_) return;
  // Stored before the call, since AdjustSize tests it: switching on measures at once, switching
  // off leaves the last width.
  autoSize_ = v;
  AdjustSize();
}

void TStaticText::FontChanged() {
  TWinControl::FontChanged();
  AdjustSize();
}

void TStaticText::AdjustSize() {
  if (!autoSize_) return;
  // An empty result skips SetWidth, so a failed measurement is not taken for width 0. The height
  // never follows the text.
  if (const std::optional<int> w = Services().TextWidth(Font(), Caption())) SetWidth(*w);
}

void TStaticText::SetLayout(TTextLayout v) {
  if (v == layout_) return;
  layout_ = v;
  NotifyPeer(TPeerChange::pcAlignment);
}

void TStaticText::SetAlignment(TAlignment v) {
  if (v == alignment_) return;
  alignment_ = v;
  NotifyPeer(TPeerChange::pcAlignment);
}

}  // namespace vcl
