#pragma once
// The speed button: a flat-able button with a glyph and a pressed look, no focus of its own.
#include <memory>
#include <string>

#include "vcl/Controls.h"
#include "vcl/Graphics.h"

#include <Quaerix/VclExport.h>

namespace vcl {

class QUAERIX_VCL_EXPORT TSpeedButton : public TGraphicControl {
  VCL_CLASS(TSpeedButton)
 public:
  explicit TSpeedButton(TComponent* AOwner);
  ~TSpeedButton() override;

  bool Flat() const { return flat_; }
  void SetFlat(bool v);
  // The glyph, changed in place (Glyph().LoadFromResourceID(...)) or assigned; either way
  // the native button shows the new picture.
  TBitmap& Glyph() { return *glyph_; }
  const TBitmap& Glyph() const { return *glyph_; }
  void SetGlyph(const TBitmap& b);
  // The pressed look.
  bool Down() const { return down_; }
  void SetDown(bool v);

 private:
  std::unique_ptr<TBitmap> glyph_;
  bool flat_ = false;
  bool down_ = false;
};

}  // namespace vcl
