#pragma once
// Colours, fonts, bitmaps, the bitmap resources registered by number, image lists, and the
// point and rectangle types that controls and the widget set share.
#include <cstdint>
#include <string>
#include <vector>

#include "vcl/Classes.h"

#include <Quaerix/VclExport.h>

namespace vcl {

// ---- Points and rectangles ------------------------------------------------------------
struct TPoint {
  int X = 0;
  int Y = 0;
  bool operator==(const TPoint&) const = default;
};

// Right and Bottom are exclusive, as in the classic library.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const TRect&) const = default;
};
inline TRect Rect(int ALeft, int ATop, int ARight, int ABottom) {
  return TRect{ALeft, ATop, ARight, ABottom};
}
inline TRect Bounds(int ALeft, int ATop, int AWidth, int AHeight) {
  return TRect{ALeft, ATop, ALeft + AWidth, ATop + AHeight};
}

// ---- Colours --------------------------------------------------------------------------
// 0x00BBGGRR for plain colours; a set top bit marks a system colour (its low byte is the
// system colour's index), resolved by ColorToRGB.
using TColor = std::int32_t;

inline constexpr TColor SystemColor(std::uint32_t index) {
  return static_cast<TColor>(0x80000000u | index);
}

inline constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000,
                        clOlive = 0x008080, clNavy = 0x800000, clPurple = 0x800080,
                        clTeal = 0x808000, clGray = 0x808080, clSilver = 0xC0C0C0, clRed = 0x0000FF,
                        clLime = 0x00FF00, clYellow = 0x00FFFF, clBlue = 0xFF0000,
                        clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF,
                        clLtGray = 0xC0C0C0, clDkGray = 0x808080;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

inline constexpr TColor clScrollBar = SystemColor(0), clBackground = SystemColor(1),
                        clActiveCaption = SystemColor(2), clInactiveCaption = SystemColor(3),
                        clMenu = SystemColor(4), clWindow = SystemColor(5),
                        clWindowFrame = SystemColor(6), clMenuText = SystemColor(7),
                        clWindowText = SystemColor(8), clCaptionText = SystemColor(9),
                        clActiveBorder = SystemColor(10), clInactiveBorder = SystemColor(11),
                        clAppWorkSpace = SystemColor(12), clHighlight = SystemColor(13),
                        clHighlightText = SystemColor(14), clBtnFace = SystemColor(15),
                        clBtnShadow = SystemColor(16), clGrayText = SystemColor(17),
                        clBtnText = SystemColor(18), clInactiveCaptionText = SystemColor(19),
                        clBtnHighlight = SystemColor(20), cl3DDkShadow = SystemColor(21),
                        cl3DLight = SystemColor(22), clInfoText = SystemColor(23),
                        clInfoBk = SystemColor(24);

inline constexpr bool IsSystemColor(TColor c) {
  return (static_cast<std::uint32_t>(c) & 0x80000000u) != 0;
}
// The plain 0x00BBGGRR value: system colours resolve to the classic default scheme
// (clBtnFace is 0xC0C0C0, clWindow white, clWindowText black, ...); clNone and clDefault
// resolve to black.
QUAERIX_VCL_EXPORT TColor ColorToRGB(TColor c);
inline constexpr int GetRValue(TColor c) {
  return c & 0xFF;
}
inline constexpr int GetGValue(TColor c) {
  return (c >> 8) & 0xFF;
}
inline constexpr int GetBValue(TColor c) {
  return (c >> 16) & 0xFF;
}
inline constexpr TColor RGB(int r, int g, int b) {
  return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}

// ---- Fonts ----------------------------------------------------------------------------
enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

// The name of the window system's own default font: what a window's drawing context holds
// before anyone selects a font into it. Measuring with it ignores the font's height.
inline constexpr const char* SystemFontName = "System";

// A font description. Height is kept in pixels at 96 pixels per inch; a negative height is
// the character height (without the internal leading), as the classic library keeps it,
// and Size is the same in points: Size 8 is Height -11.
class QUAERIX_VCL_EXPORT TFont : public TPersistent {
  VCL_CLASS(TFont)
 public:
  static constexpr int PixelsPerInch = 96;
  TFont() = default;

  std::string Name() const { return name_; }
  void SetName(const std::string& v);
  int Size() const;  // points, rounded
  void SetSize(int points);
  int Height() const { return height_; }
  void SetHeight(int pixels);
  TColor Color() const { return color_; }
  void SetColor(TColor v);
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles v);

  void Assign(TPersistent* Source) override;  // from another TFont
  bool SameAs(const TFont& other) const;      // name, height, colour and style

  TNotifyEvent OnChange;  // after every change of a value

 private:
  void Changed();
  std::string name_ = "MS Sans Serif";
  int height_ = -11;
  TColor color_ = clWindowText;
  // Last: a panel's refresh reads the style of every caption, and a control holds its font
  // at its own end, next to what a descendant adds.
  TFontStyles style_;
};

// ---- Bitmaps --------------------------------------------------------------------------
// A picture of Width x Height pixels held as TColor values, row by row. When Transparent is
// set, pixels of TransparentColor are not drawn (bitmap resources use magenta for that).
class QUAERIX_VCL_EXPORT TBitmap : public TPersistent {
  VCL_CLASS(TBitmap)
 public:
  TBitmap() = default;

  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetSize(int AWidth, int AHeight);  // new pixels are white
  bool Empty() const { return width_ == 0 || height_ == 0; }
  TColor Pixel(int x, int y) const;  // EInvalidOperation outside the picture
  void SetPixel(int x, int y, TColor c);
  const std::vector<TColor>& Pixels() const { return pixels_; }
  void SetPixels(int AWidth, int AHeight, std::vector<TColor> pixels);  // size must match

  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v);
  TColor TransparentColor() const { return transparentColor_; }
  void SetTransparentColor(TColor v);
  // 0xAARRGGBB per pixel, transparent pixels with alpha 0: what a native image wants.
  std::vector<std::uint32_t> ToARGB() const;

  // Replaces the picture with the bitmap resource of that number (EResNotFound
  // "Resource %s not found" with the number when none is registered).
  void LoadFromResourceID(int id);
  void Assign(TPersistent* Source) override;  // from another TBitmap; nullptr clears
  void Clear();

  TNotifyEvent OnChange;

 private:
  void Changed();
  int width_ = 0;
  int height_ = 0;
  std::vector<TColor> pixels_;
  bool transparent_ = false;
  TColor transparentColor_ = clFuchsia;
};

// Bitmap resources by number. The XPM form is the usual array of text rows: the values row
// ("16 16 3 1": width, height, colour count, one character per pixel), one row per colour
// ("X c #RRGGBB" or "X c None"; None is magenta, the transparent colour), then one row per
// pixel row. Registered bitmaps are transparent with magenta as the transparent colour.
// Registering a number again replaces the picture. Malformed XPM raises EConvertError.
QUAERIX_VCL_EXPORT void RegisterBitmapResource(int id, const std::vector<std::string>& xpm);
QUAERIX_VCL_EXPORT void RegisterBitmapResource(int id, int width, int height,
                                               std::vector<TColor> pixels);
QUAERIX_VCL_EXPORT bool BitmapResourceExists(int id);
QUAERIX_VCL_EXPORT void UnregisterBitmapResource(int id);

// ---- Image lists ----------------------------------------------------------------------
// Images of one size (16 x 16 unless set before the first Add), by index.
class QUAERIX_VCL_EXPORT TImageList : public TComponent {
  VCL_CLASS(TImageList)
 public:
  explicit TImageList(TComponent* AOwner);
  ~TImageList() override;

  int Width() const { return width_; }
  void SetWidth(int v);  // only while empty (EInvalidOperation otherwise)
  int Height() const { return height_; }
  void SetHeight(int v);
  int Count() const { return static_cast<int>(images_.size()); }
  // Adds a copy; the bitmap must have the list's size (EInvalidOperation otherwise).
  int Add(const TBitmap& image);
  int AddResource(int id);                 // Add of a registered bitmap resource
  const TBitmap& Bitmap(int index) const;  // EListError out of range
  void GetBitmap(int index, TBitmap& dest) const;
  void Delete(int index);
  void Clear();

  TNotifyEvent OnChange;

 private:
  void Changed();
  int width_ = 16;
  int height_ = 16;
  std::vector<TBitmap*> images_;  // owned; TBitmap is not copyable
};

}  // namespace vcl
