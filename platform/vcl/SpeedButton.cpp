// TSpeedButton: glyph, flat look and the pressed look.
#include "vcl/Buttons.h"
#include "vcl/TypInfo.h"

namespace vcl {

// Publishes the button's properties to the type information and tells the peer which aspect
// changed: glyph, style or pressed state. The button owns its glyph bitmap, and the constructor
// routes that bitmap's change event to the peer.
const TClassInfo& TSpeedButton::StaticClass() {
  using C = TSpeedButton;
  static const TClassInfo info(
      "TSpeedButton", &TGraphicControl::StaticClass(),
      {prop::String<C>("Caption", &C::Caption, &C::SetCaption),
       prop::Boolean<C>("Flat", &C::Flat, &C::SetFlat),
       prop::Boolean<C>("Down", &C::Down, &C::SetDown), prop::Opaque("Glyph", TTypeKind::tkClass)});
  return info;
}

TSpeedButton::TSpeedButton(TComponent* AOwner)
    : TGraphicControl(AOwner), glyph_(std::make_unique<TBitmap>()) {
  SetBounds(0, 0, 23, 22);
  glyph_->OnChange = [this](TObject*) { NotifyPeer(TPeerChange::pcGlyph); };
}

TSpeedButton::~TSpeedButton() {
  // The handler captures this, so it is unhooked before the members are destroyed.
  glyph_->OnChange = nullptr;
}

void TSpeedButton::SetFlat(bool v) {
  if (v == flat_) return;
  flat_ = v;
  NotifyPeer(TPeerChange::pcStyle);
}

void TSpeedButton::SetGlyph(const TBitmap& b) {
  glyph_->Assign(const_cast<TBitmap*>(&b));
}

void TSpeedButton::SetDown(bool v) {
  if (v == down_) return;
  down_ = v;
  NotifyPeer(TPeerChange::pcState);
}

}  // namespace vcl
