/*
 * Keeps four small pictures as rows of text, one letter per pixel, and hands them out as toolbar
 * glyphs and as a window icon. Xpm puts a header and the shared palette before the rows, which
 * gives a complete XPM image. RegisterOnce files the four images in the resource table under their
 * numbers. Both public functions call it before they refer to a number, so either may come first
 * and callers have no set-up step. The picture constants are built during static initialization,
 * so neither function may be called from another file's static initializer, which could run while
 * they are still empty.
 */
#include "demo/DemoGlyphs.h"

#include <string>
#include <vector>

namespace demo {

namespace {

// Numbers of our own, clear of the panel's condition glyphs (9000 and up).
constexpr int kSearchGlyph = 9100;
constexpr int kResetGlyph = 9101;
constexpr int kAlignmentGlyph = 9102;
// Loaded by LoadWindowIcon alone and not added to the image list: this picture is 32 pixels
// square, the tool glyphs are 16.
constexpr int kWindowPicture = 9103;

// The colours the three pictures share; "." is transparent.
const std::vector<std::string> kPalette = {
    ". c None",    "k c #000000", "f c #5088D0", "l c #A8C8F0", "y c #FFD800",
    "w c #FFFFFF", "g c #808080", "t c #0A246A", "s c #C0C0C0", "b c #000080"};

// Builds the XPM lines in their fixed order: the header, one line per colour, then the pixel rows.
// A picture of 16 rows gives 1 + 10 + 16 = 27 lines, the icon 1 + 10 + 32 = 43.
std::vector<std::string> Xpm(const std::vector<std::string>& rows) {
  std::vector<std::string> xpm;
  // The number of rows serves as both height and width, so a picture must be square: a row added
  // to one needs a further letter in each of its rows as well.
  const std::string size = std::to_string(rows.size());
  // Width, height, number of colours and letters per pixel: "16 16 10 1" for a tool glyph. The
  // colour count follows the palette by itself, but the final 1 means that a palette key must stay
  // a single character.
  xpm.push_back(size + " " + size + " " + std::to_string(kPalette.size()) + " 1");
  // The whole palette goes into each picture, used or not; a letter in the rows that has no entry
  // there would have no colour.
  xpm.insert(xpm.end(), kPalette.begin(), kPalette.end());
  xpm.insert(xpm.end(), rows.begin(), rows.end());
  return xpm;
}

// The empty comments at the row ends keep a formatter from joining the strings, so the picture can
// be read and edited in place.
const std::vector<std::string> kSearch = {"................",  //
                                          "kkkkkkkkkkkk....",  //
                                          "kllllllllllk....",  //
                                          "kffffffffffk....",  //
                                          ".kffffffffk.....",  //
                                          "..kffffffk.kkkk.",  //
                                          "...kffffk.kyyk..",  //
                                          "....kffk..kyk...",  //
                                          "....kffk.kyykkk.",  //
                                          "....kffk.kyyyyk.",  //
                                          "....kffk.kkkyk..",  //
                                          "....kffk...kyk..",  //
                                          "....kffk..kyk...",  //
                                          "....kkkk..kk....",  //
                                          "..........k.....",  //
                                          "................"};

// The funnel covers the form: down to the tenth row its black outline stands in for the form's
// left edge, and only below that does the grey edge appear.
const std::vector<std::string> kReset = {"kkkkkkkkkk......",  //
                                         "kllllllllk......",  //
                                         "kffffffffk......",  //
                                         ".kffffffk.......",  //
                                         "..kffffkgggggggg",  //
                                         "...kffkwwwwwwwwg",  //
                                         "...kffkwkkkkwwwg",  //
                                         "...kffkwwwwwwwwg",  //
                                         "...kffkwkkkkkkwg",  //
                                         "...kkkkwwwwwwwwg",  //
                                         "......gwkkkwwwwg",  //
                                         "......gwwwwwwwwg",  //
                                         "......gwkkkkkwwg",  //
                                         "......gwwwwwwwwg",  //
                                         "......gwwwwwwwwg",  //
                                         "......gggggggggg"};

// The first and last rows are wholly transparent, so the drawn window is 16 wide but 14 high. The
// grid is four pairs of a "b" label and a bordered white field.
const std::vector<std::string> kAlignment = {"................",  //
                                             "kkkkkkkkkkkkkkkk",  //
                                             "kttttttttttwtwtk",  //
                                             "kttttttttttttttk",  //
                                             "kssssssssssssssk",  //
                                             "ksbbssgggggggssk",  //
                                             "kssssswwwwwwwgsk",  //
                                             "ksbbssgggggggssk",  //
                                             "kssssswwwwwwwgsk",  //
                                             "ksbbssgggggggssk",  //
                                             "kssssswwwwwwwgsk",  //
                                             "ksbbssgggggggssk",  //
                                             "kssssswwwwwwwgsk",  //
                                             "kssssssssssssssk",  //
                                             "kkkkkkkkkkkkkkkk",  //
                                             "................"};

// The window's icon, 32 x 32: a filter funnel in front of a table of records.
const std::vector<std::string> kWindowIcon = {"................................",  //
                                              ".kkkkkkkkkkkkkkkkkkkkk..........",  //
                                              "..klllllllllllllllllk...........",  //
                                              "...kfffffffffffffffk............",  //
                                              "....kfffffffffffffk.............",  //
                                              ".....kfffffffffffk..............",  //
                                              "......kfffffffffk...............",  //
                                              ".......kfffffffk................",  //
                                              "........kfffffk.................",  //
                                              ".........kfffk..................",  //
                                              ".........kfffk..................",  //
                                              ".........kfffk..................",  //
                                              ".........kfffkkkkkkkkkkkkkkkkkk.",  //
                                              ".........kfffkttttttttttttttttk.",  //
                                              ".........kfffkttttttttttttttttk.",  //
                                              ".........kfffkttttttttttttttttk.",  //
                                              ".........kfffkwwwswwwwwwswwwwwk.",  //
                                              ".........kfffkwwwswwwwwwswwwwwk.",  //
                                              ".........kfffkwwwswwwwwwswwwwwk.",  //
                                              ".........kfffkwwwswwwwwwswwwwwk.",  //
                                              ".........kfffkssssssssssssssssk.",  //
                                              ".........kkkkkwwwswwwwwwswwwwwk.",  //
                                              "..........kwwwwwwswwwwwwswwwwwk.",  //
                                              "..........kwwwwwwswwwwwwswwwwwk.",  //
                                              "..........kwwwwwwswwwwwwswwwwwk.",  //
                                              "..........ksssssssssssssssssssk.",  //
                                              "..........kwwwwwwswwwwwwswwwwwk.",  //
                                              "..........kwwwwwwswwwwwwswwwwwk.",  //
                                              "..........kwwwwwwswwwwwwswwwwwk.",  //
                                              "..........kwwwwwwswwwwwwswwwwwk.",  //
                                              "..........kkkkkkkkkkkkkkkkkkkkk.",  //
                                              "................................"};

void RegisterOnce() {
  // A local static is initialized on the first call only, even when threads arrive together.
  // Should a registration throw, it stays uninitialized and the next call starts again from the
  // first picture.
  static const bool registered = [] {
    vcl::RegisterBitmapResource(kSearchGlyph, Xpm(kSearch));
    vcl::RegisterBitmapResource(kResetGlyph, Xpm(kReset));
    vcl::RegisterBitmapResource(kAlignmentGlyph, Xpm(kAlignment));
    vcl::RegisterBitmapResource(kWindowPicture, Xpm(kWindowIcon));
    return true;
  }();
  (void)registered;
}

}  // namespace

// Only the registration happens once; the adding is repeated on each call. The pictures get the
// indexes 0, 1 and 2 only in a list that was empty before.
void AddToolGlyphs(vcl::TImageList& Images) {
  RegisterOnce();
  // The order of these three calls decides the indexes by which the tool buttons find their
  // pictures, so a new glyph belongs after them.
  Images.AddResource(kSearchGlyph);
  Images.AddResource(kResetGlyph);
  Images.AddResource(kAlignmentGlyph);
}

void LoadWindowIcon(vcl::TBitmap& Icon) {
  RegisterOnce();
  Icon.LoadFromResourceID(kWindowPicture);
}

}  // namespace demo
