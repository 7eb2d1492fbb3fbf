// Fonts, colours, bitmap resources and image lists.
#include <gtest/gtest.h>

#include "vcl/Graphics.h"
#include "vcl/SysUtils.h"

namespace vcl {
namespace {

// Exercises fonts, colours, XPM bitmap resources and image lists as plain objects, with no form or
// widget set. The bitmap cases share one resource id in a registry that outlives a single test.
// The fixture's destructor therefore clears that id, and the missing-resource and malformed-XPM
// cases rely on finding it empty.
TEST(FontTest, SizeAndHeightAreTheSameMeasure) {
  TFont f;
  f.SetSize(8);
  // Height is negative for a size in points and is rounded to whole pixels: at 96 dots per inch, 8
  // * 96 / 72 = 10.67 gives -11.
  EXPECT_EQ(f.Height(), -11);
  f.SetHeight(-13);
  // The way back rounds too: 13 * 72 / 96 = 9.75 gives 10.
  EXPECT_EQ(f.Size(), 10);
}

TEST(FontTest, ChangesAreReportedOnceAndSameValuesNotAtAll) {
  TFont f;
  int changes = 0;
  f.OnChange = [&](TObject*) { ++changes; };
  f.SetStyle({TFontStyle::fsBold});
  f.SetStyle({TFontStyle::fsBold});
  f.SetName("MS Sans Serif");  // the default
  EXPECT_EQ(changes, 1);
}

TEST(ColorTest, SystemColoursResolveToTheClassicScheme) {
  EXPECT_EQ(ColorToRGB(clBtnFace), 0xC0C0C0);
  EXPECT_EQ(ColorToRGB(clWindow), 0xFFFFFF);
  EXPECT_EQ(ColorToRGB(clWindowText), 0x000000);
  // A TColor keeps blue in its high byte and red in its low one, so pure blue is 0xFF0000.
  EXPECT_EQ(ColorToRGB(clBlue), 0xFF0000);
  EXPECT_EQ(GetBValue(clBlue), 0xFF);
}

class ResourceTest : public ::testing::Test {
 protected:
  ~ResourceTest() override { UnregisterBitmapResource(kId); }
  static constexpr int kId = 77001;
};

TEST_F(ResourceTest, AnXpmResourceLoadsWithMagentaTransparent) {
  // The header reads width 3, height 2, three colours, one character per pixel; three colour lines
  // and then two pixel rows follow.
  RegisterBitmapResource(kId, {"3 2 3 1", ". c None", "b c #000080", "r c #FF0000", ".b.", "rbr"});
  TBitmap b;
  b.LoadFromResourceID(kId);
  EXPECT_EQ(b.Width(), 3);
  EXPECT_EQ(b.Height(), 2);
  // A "None" pixel is stored as clFuchsia, which marks the transparent places.
  EXPECT_EQ(b.Pixel(0, 0), clFuchsia);
  EXPECT_EQ(b.Pixel(1, 0), clNavy);
  EXPECT_EQ(b.Pixel(0, 1), clRed);
  EXPECT_TRUE(b.Transparent());
  const std::vector<std::uint32_t> argb = b.ToARGB();
  EXPECT_EQ(argb[0], 0u);
  // ToARGB puts red before blue and adds the alpha byte, so opaque navy is 0xFF000080, while the
  // "None" pixel before it becomes 0.
  EXPECT_EQ(argb[1], 0xFF000080u);
}

TEST_F(ResourceTest, AMissingResourceRaisesTheClassicError) {
  TBitmap b;
  try {
    b.LoadFromResourceID(kId);
    FAIL() << "no error";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), "Resource 77001 not found");
  }
}

struct BadXpm {
  const char* why;
  std::vector<std::string> rows;
};

class MalformedXpm : public ResourceTest, public ::testing::WithParamInterface<BadXpm> {};

TEST_P(MalformedXpm, IsRefused) {
  EXPECT_THROW(RegisterBitmapResource(kId, GetParam().rows), EConvertError) << GetParam().why;
  // A refused resource must leave nothing registered under its id.
  EXPECT_FALSE(BitmapResourceExists(kId));
}

// Each case breaks one thing: for example, "2 1 1 1" promises rows two characters long but "." has
// one, and "#12" is too short for a colour.
INSTANTIATE_TEST_SUITE_P(Cases, MalformedXpm,
                         ::testing::Values(BadXpm{"empty", {}},
                                           BadXpm{"values", {"x y", ". c None", "."}},
                                           BadXpm{"row count", {"1 1 1 1", ". c None"}},
                                           BadXpm{"row length", {"2 1 1 1", ". c None", "."}},
                                           BadXpm{"unknown pixel", {"1 1 1 1", ". c None", "x"}},
                                           BadXpm{"colour", {"1 1 1 1", ". c #12", "."}}));

TEST(ImageListTest, ImagesOfTheListSizeByIndex) {
  TImageList list(nullptr);
  TBitmap b;
  b.SetSize(16, 16);
  b.SetPixel(3, 4, clRed);
  EXPECT_EQ(list.Add(b), 0);
  // Adding the same bitmap again makes a second image; equal images are not merged.
  EXPECT_EQ(list.Add(b), 1);
  EXPECT_EQ(list.Bitmap(1).Pixel(3, 4), clRed);
  TBitmap wrong;
  wrong.SetSize(8, 8);
  // The list was given no size, so its default accepts 16 by 16 and refuses 8 by 8.
  EXPECT_THROW(list.Add(wrong), EInvalidOperation);
  EXPECT_THROW(list.Bitmap(2), EListError);
}

}  // namespace
}  // namespace vcl
