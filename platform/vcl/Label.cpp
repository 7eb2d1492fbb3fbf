// TLabel: a caption whose width follows its text.
#include "vcl/Services.h"
#include "vcl/StdCtrls.h"
#include "vcl/TypInfo.h"

namespace vcl {

// Stores how a caption is laid out, tells the peer about each setting that changes, and keeps the
// width fitted to the text. The setters return early on an unchanged value, so the peer hears only
// of real changes. TextChanged and FontChanged both lead to AdjustSize, which has the services
// measure the caption. The focus control is not owned; free notifications clear the pointer when
// that control is destroyed.
const std::vector<std::string>& TextLayoutNames() {
  static const std::vector<std::string> names = {"tlTop", "tlCenter", "tlBottom"};
  return names;
}

const TClassInfo& TLabel::StaticClass() {
  using C = TLabel;
  static const TClassInfo info(
      "TLabel", &TGraphicControl::StaticClass(),
      {prop::String<C>("Caption", &C::Caption, &C::SetCaption),
       prop::Boolean<C>("AutoSize", &C::AutoSize, &C::SetAutoSize),
       prop::Enum<C, TTextLayout>("Layout", TextLayoutNames(), &C::Layout, &C::SetLayout),
       prop::Enum<C, TAlignment>("Alignment", AlignmentNames(), &C::Alignment, &C::SetAlignment),
       prop::Boolean<C>("WordWrap", &C::WordWrap, &C::SetWordWrap)});
  return info;
}

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 65, 13);
}

void TLabel::SetAutoSize(bool v) {
  if (v == autoSize_) return;
  autoSize_ = v;
  NotifyPeer(TPeerChange::pcAlignment);
  // Switching the flag on fits the width at once; switching it off makes this call do nothing, so
  // the last width stays.
  AdjustSize();
}

void TLabel::SetLayout(TTextLayout v) {
  if (v == layout_) return;
  layout_ = v;
  NotifyPeer(TPeerChange::pcAlignment);
}

void TLabel::SetAlignment(TAlignment v) {
  if (v == alignment_) return;
  alignment_ = v;
  NotifyPeer(TPeerChange::pcAlignment);
}

void TLabel::SetWordWrap(bool v) {
  if (v == wordWrap_) return;
  wordWrap_ = v;
  NotifyPeer(TPeerChange::pcAlignment);
}

void TLabel::SetTransparent(bool v) {
  if (v == transparent_) return;
  transparent_ = v;
  NotifyPeer(TPeerChange::pcColor);
}

void TLabel::SetFocusControl(TWinControl* v) {
  if (v == focusControl_) return;
  // The old control is released before the pointer moves on, so its later destruction no longer
  // concerns this label.
  if (focusControl_ != nullptr) focusControl_->RemoveFreeNotification(this);
  focusControl_ = v;
  if (focusControl_ != nullptr) focusControl_->FreeNotification(this);
  NotifyPeer(TPeerChange::pcAccessible);
}

void TLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == focusControl_) {
    focusControl_ = nullptr;
    NotifyPeer(TPeerChange::pcAccessible);
  }
}

void TLabel::TextChanged() {
  AdjustSize();
}

void TLabel::FontChanged() {
  AdjustSize();
}

void TLabel::AdjustSize() {
  if (!autoSize_ || wordWrap_) return;
  // With no measurement from the services the width stays as it was, such as the 65 set by the
  // constructor.
  if (const std::optional<int> w = Services().TextWidth(Font(), Caption())) SetWidth(*w);
}

}  // namespace vcl
