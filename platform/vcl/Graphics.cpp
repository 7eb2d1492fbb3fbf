// Colours, fonts and bitmaps.
#include "vcl/Graphics.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "vcl/SysUtils.h"
#include "vcl/TypInfo.h"

namespace vcl {

namespace {

// The classic default colour scheme, by system colour index.
constexpr std::array<TColor, 25> kSystemColors = {
    RGB(0xC0, 0xC0, 0xC0),  // clScrollBar
    RGB(0x00, 0x80, 0x80),  // clBackground
    RGB(0x00, 0x00, 0x80),  // clActiveCaption
    RGB(0x80, 0x80, 0x80),  // clInactiveCaption
    RGB(0xC0, 0xC0, 0xC0),  // clMenu
    RGB(0xFF, 0xFF, 0xFF),  // clWindow
    RGB(0x00, 0x00, 0x00),  // clWindowFrame
    RGB(0x00, 0x00, 0x00),  // clMenuText
    RGB(0x00, 0x00, 0x00),  // clWindowText
    RGB(0xFF, 0xFF, 0xFF),  // clCaptionText
    RGB(0xC0, 0xC0, 0xC0),  // clActiveBorder
    RGB(0xC0, 0xC0, 0xC0),  // clInactiveBorder
    RGB(0x80, 0x80, 0x80),  // clAppWorkSpace
    RGB(0x00, 0x00, 0x80),  // clHighlight
    RGB(0xFF, 0xFF, 0xFF),  // clHighlightText
    RGB(0xC0, 0xC0, 0xC0),  // clBtnFace
    RGB(0x80, 0x80, 0x80),  // clBtnShadow
    RGB(0x80, 0x80, 0x80),  // clGrayText
    RGB(0x00, 0x00, 0x00),  // clBtnText
    RGB(0xC0, 0xC0, 0xC0),  // clInactiveCaptionText
    RGB(0xFF, 0xFF, 0xFF),  // clBtnHighlight
    RGB(0x00, 0x00, 0x00),  // cl3DDkShadow
    RGB(0xDF, 0xDF, 0xDF),  // cl3DLight
    RGB(0x00, 0x00, 0x00),  // clInfoText
    RGB(0xFF, 0xFF, 0xE1),  // clInfoBk
};

// a * b / c rounded half away from zero, as the classic MulDiv.
int MulDiv(int a, int b, int c) {
  // The product is formed in double, so it cannot overflow int. MulDiv(10, 96, 72) is 13.33 and
  // gives 13; c must not be 0.
  return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

}  // namespace

TColor ColorToRGB(TColor c) {
  // These two stand for no particular colour, so black is the fixed answer for callers that need
  // an RGB value.
  if (c == clNone || c == clDefault) return clBlack;
  if (IsSystemColor(c)) {
    // The low byte is the index into the table above: 5 gives the white of clWindow, while an
    // index of 25 or more falls back to black.
    const auto index = static_cast<std::uint32_t>(c) & 0xFFu;
    return index < kSystemColors.size() ? kSystemColors[index] : clBlack;
  }
  return c & 0x00FFFFFF;
}

// ---- TFont ------------------------------------------------------------------------------

const TClassInfo& TFont::StaticClass() {
  using C = TFont;
  // Size and Height are two views of the one stored height_, so setting either changes what the
  // other reads.
  static const TClassInfo info("TFont", &TPersistent::StaticClass(),
                               {prop::String<C>("Name", &C::Name, &C::SetName),
                                prop::Integer<C, int>("Size", &C::Size, &C::SetSize),
                                prop::Integer<C, int>("Height", &C::Height, &C::SetHeight),
                                prop::Integer<C, TColor>("Color", &C::Color, &C::SetColor),
                                prop::Opaque("Style", TTypeKind::tkSet)});
  return info;
}

void TFont::SetName(const std::string& v) {
  if (v == name_) return;
  name_ = v;
  Changed();
}

int TFont::Size() const {
  // A point size is stored as a negative pixel height, hence the sign. At 96 pixels per inch a
  // height of -13 is 9.75 points, read as 10.
  return -MulDiv(height_, 72, PixelsPerInch);
}

void TFont::SetSize(int points) {
  // At 96 pixels per inch 8 points become 10.67 pixels, stored as -11, which Size reads back as 8.
  // SetHeight does the comparing and notifying.
  SetHeight(-MulDiv(points, PixelsPerInch, 72));
}

void TFont::SetHeight(int pixels) {
  if (pixels == height_) return;
  height_ = pixels;
  Changed();
}

void TFont::SetColor(TColor v) {
  if (v == color_) return;
  color_ = v;
  Changed();
}

void TFont::SetStyle(TFontStyles v) {
  if (v == style_) return;
  style_ = v;
  Changed();
}

bool TFont::SameAs(const TFont& other) const {
  return name_ == other.name_ && height_ == other.height_ && color_ == other.color_ &&
         style_ == other.style_;
}

void TFont::Assign(TPersistent* Source) {
  auto* f = dynamic_cast<TFont*>(Source);
  // A null source also lands here, unlike in TBitmap::Assign, where it clears the bitmap.
  if (f == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  // This covers assigning a font to itself and spares listeners a change that is none. OnChange is
  // not copied: the target keeps its own listener and hears once, after all four fields are set.
  if (SameAs(*f)) return;
  name_ = f->name_;
  height_ = f->height_;
  color_ = f->color_;
  style_ = f->style_;
  Changed();
}

void TFont::Changed() {
  if (OnChange) OnChange(this);
}

// ---- TBitmap ----------------------------------------------------------------------------

const TClassInfo& TBitmap::StaticClass() {
  using C = TBitmap;
  // Width and Height are given no setter here; the size changes through SetSize, SetPixels, Assign
  // or Clear, which keep it in step with the pixels.
  static const TClassInfo info(
      "TBitmap", &TPersistent::StaticClass(),
      {prop::Integer<C, int>("Width", &C::Width), prop::Integer<C, int>("Height", &C::Height),
       prop::Boolean<C>("Transparent", &C::Transparent, &C::SetTransparent)});
  return info;
}

void TBitmap::SetSize(int AWidth, int AHeight) {
  if (AWidth < 0 || AHeight < 0) throw EInvalidOperation(Text(msg::InvalidBitmapSize));
  if (AWidth == width_ && AHeight == height_) return;
  // The new pixels are built aside, so a failed allocation leaves the bitmap as it was. Growth is
  // filled with white.
  std::vector<TColor> pixels(static_cast<std::size_t>(AWidth) * static_cast<std::size_t>(AHeight),
                             clWhite);
  // Only the common top-left part is kept, pixel by pixel because the row lengths differ. From 2 x
  // 2 to 3 x 1, row 0 keeps its two pixels, gets a white third, and row 1 is dropped.
  for (int y = 0; y < std::min(AHeight, height_); ++y)
    for (int x = 0; x < std::min(AWidth, width_); ++x)
      pixels[static_cast<std::size_t>(y) * AWidth + x] =
          pixels_[static_cast<std::size_t>(y) * width_ + x];
  width_ = AWidth;
  height_ = AHeight;
  pixels_ = std::move(pixels);
  Changed();
}

TColor TBitmap::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    throw EInvalidOperation(Text(msg::PixelOutside));
  // Pixels lie row by row from the top: in a bitmap 4 wide, (1, 2) is element 2 * 4 + 1 = 9.
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void TBitmap::SetPixel(int x, int y, TColor c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    throw EInvalidOperation(Text(msg::PixelOutside));
  TColor& p = pixels_[static_cast<std::size_t>(y) * width_ + x];
  // Stored values are compared, not resolved ones, so replacing a system colour by its equal RGB
  // value counts as a change. Each changed pixel notifies; SetPixels notifies once for a whole
  // picture.
  if (p == c) return;
  p = c;
  Changed();
}

void TBitmap::SetPixels(int AWidth, int AHeight, std::vector<TColor> pixels) {
  // Negative sizes are ruled out before the casts, which would turn them into huge unsigned
  // numbers. 0 x 0 with an empty vector is accepted.
  if (AWidth < 0 || AHeight < 0 ||
      pixels.size() != static_cast<std::size_t>(AWidth) * static_cast<std::size_t>(AHeight))
    throw EInvalidOperation(Text(msg::BitmapPixels));
  width_ = AWidth;
  height_ = AHeight;
  pixels_ = std::move(pixels);
  Changed();
}

void TBitmap::SetTransparent(bool v) {
  if (v == transparent_) return;
  transparent_ = v;
  Changed();
}

void TBitmap::SetTransparentColor(TColor v) {
  if (v == transparentColor_) return;
  transparentColor_ = v;
  Changed();
}

std::vector<std::uint32_t> TBitmap::ToARGB() const {
  std::vector<std::uint32_t> out;
  out.reserve(pixels_.size());
  // Both sides are resolved before comparing, so a pixel stored as clWindow matches a transparent
  // colour of RGB(255, 255, 255).
  const TColor clear = ColorToRGB(transparentColor_);
  for (TColor c : pixels_) {
    const TColor rgb = ColorToRGB(c);
    if (transparent_ && rgb == clear) {
      // A transparent pixel becomes 0 as a whole, with its colour dropped along with its alpha.
      out.push_back(0);
      continue;
    }
    // The channels are reordered, since TColor keeps red in its lowest byte and ARGB keeps blue
    // there: RGB(0x12, 0x34, 0x56) becomes 0xFF123456.
    out.push_back(0xFF000000u | (static_cast<std::uint32_t>(GetRValue(rgb)) << 16) |
                  (static_cast<std::uint32_t>(GetGValue(rgb)) << 8) |
                  static_cast<std::uint32_t>(GetBValue(rgb)));
  }
  return out;
}

void TBitmap::Assign(TPersistent* Source) {
  if (Source == nullptr) {
    Clear();
    return;
  }
  auto* b = dynamic_cast<TBitmap*>(Source);
  if (b == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  // Only self-assignment is silent; another bitmap with equal contents still notifies, as the
  // pixels are not compared.
  if (b == this) return;
  width_ = b->width_;
  height_ = b->height_;
  pixels_ = b->pixels_;
  transparent_ = b->transparent_;
  transparentColor_ = b->transparentColor_;
  Changed();
}

void TBitmap::Clear() {
  if (Empty() && pixels_.empty()) return;
  // The transparency flag and colour survive clearing and apply to the next picture put in.
  width_ = 0;
  height_ = 0;
  pixels_.clear();
  Changed();
}

void TBitmap::Changed() {
  // The mutators call this last, so a listener reads the finished state, such as the form that
  // passes its icon's change to the native window.
  if (OnChange) OnChange(this);
}

}  // namespace vcl
