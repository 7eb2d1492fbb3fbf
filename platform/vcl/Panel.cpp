// TPanel: a container with a caption and bevels.
#include "vcl/ExtCtrls.h"
#include "vcl/TypInfo.h"

namespace vcl {

// Publishes the panel's properties and keeps its caption, bevel, border and alignment settings in
// step with the peer. The setters return early on an unchanged value and store a new one before
// notifying the peer. Those that can change the frame's thickness also realign, since AlignRect
// works out the room inside the frame from the same fields.
const std::vector<std::string>& PanelBevelNames() {
  static const std::vector<std::string> names = {"bvNone", "bvLowered", "bvRaised", "bvSpace"};
  return names;
}

const TClassInfo& TPanel::StaticClass() {
  using C = TPanel;
  static const TClassInfo info(
      "TPanel", &TWinControl::StaticClass(),
      {prop::String<C>("Caption", &C::Caption, &C::SetCaption),
       prop::Enum<C, TPanelBevel>("BevelOuter", PanelBevelNames(), &C::BevelOuter,
                                  &C::SetBevelOuter),
       prop::Enum<C, TPanelBevel>("BevelInner", PanelBevelNames(), &C::BevelInner,
                                  &C::SetBevelInner),
       prop::Integer<C, int>("BevelWidth", &C::BevelWidth, &C::SetBevelWidth),
       prop::Enum<C, TBorderStyle>("BorderStyle", BorderStyleNames(), &C::BorderStyle,
                                   &C::SetBorderStyle),
       prop::Enum<C, TAlignment>("Alignment", AlignmentNames(), &C::Alignment, &C::SetAlignment)});
  return info;
}

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 185, 41);
}

void TPanel::SetBevelOuter(TPanelBevel v) {
  if (v == bevelOuter_) return;
  bevelOuter_ = v;
  NotifyPeer(TPeerChange::pcStyle);
  Realign();
}

void TPanel::SetBevelInner(TPanelBevel v) {
  if (v == bevelInner_) return;
  bevelInner_ = v;
  NotifyPeer(TPeerChange::pcStyle);
  Realign();
}

void TPanel::SetBevelWidth(int v) {
  // Raised before the comparison, so setting 0 when the width is already 1 sends no notice.
  if (v < 1) v = 1;
  if (v == bevelWidth_) return;
  bevelWidth_ = v;
  NotifyPeer(TPeerChange::pcStyle);
  Realign();
}

void TPanel::SetBorderStyle(TBorderStyle v) {
  if (v == borderStyle_) return;
  borderStyle_ = v;
  NotifyPeer(TPeerChange::pcStyle);
  Realign();
}

void TPanel::SetAlignment(TAlignment v) {
  if (v == alignment_) return;
  alignment_ = v;
  // Alignment plays no part in AlignRect, so nothing is realigned.
  NotifyPeer(TPeerChange::pcAlignment);
}

TRect TPanel::AlignRect() const {
  int inset = borderStyle_ == TBorderStyle::bsSingle ? 1 : 0;
  // Any bevel but bvNone takes room, bvSpace included. A single border and two bevels of width 2
  // give 1 + 2 + 2 = 5 on each side.
  if (bevelOuter_ != TPanelBevel::bvNone) inset += bevelWidth_;
  if (bevelInner_ != TPanelBevel::bvNone) inset += bevelWidth_;
  TRect r = ClientRect();
  r.Left += inset;
  r.Top += inset;
  r.Right -= inset;
  r.Bottom -= inset;
  // Keeps a small panel from giving an inverted rectangle: a client width of 6 with inset 5 makes
  // Left 5 and Right 1, so Right becomes 5.
  if (r.Right < r.Left) r.Right = r.Left;
  if (r.Bottom < r.Top) r.Bottom = r.Top;
  return r;
}

}  // namespace vcl
