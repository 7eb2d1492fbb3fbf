#include "panel/Glyphs.h"

#include <array>
#include <string>
#include <vector>

#include "vcl/Graphics.h"

namespace quaerix {

namespace {

// "." is the transparent magenta, "b" dark blue, "r" the red dot standing for the value.
using TGlyphRows = std::array<const char*, 16>;

const std::array<TGlyphRows, 9>& GlyphPictures() {
  static const std::array<TGlyphRows, 9> pictures = {{
      // 9000 equal to: an equals sign and the dot
      {{"................", "................", "................", "................",
        "..bbbbbbb.......", "..bbbbbbb.......", "................", "................",
        "..bbbbbbb...rr..", "..bbbbbbb..rrrr.", "...........rrrr.", "............rr..",
        "................", "................", "................", "................"}},
      // 9001 greater than: a chevron pointing right and the dot
      {{"................", "................", "..bb............", "...bb...........",
        "....bb..........", ".....bb.........", "......bb........", ".......bb.......",
        "......bb....rr..", ".....bb....rrrr.", "....bb.....rrrr.", "...bb.......rr..",
        "..bb............", "................", "................", "................"}},
      // 9002 less than: a chevron pointing left and the dot
      {{"................", "................", "........bb......", ".......bb.......",
        "......bb........", ".....bb.........", "....bb..........", "...bb...........",
        "....bb......rr..", ".....bb....rrrr.", "......bb...rrrr.", ".......bb...rr..",
        "........bb......", "................", "................", "................"}},
      // 9003 between: the dot between two chevrons pointing at it
      {{"................", "................", ".bb..........bb.", "..bb........bb..",
        "...bb......bb...", "....bb....bb....", ".....bb..bb.....", "......b..b......",
        ".....bbrrbb.....", "....bb.rr.bb....", "...bb......bb...", "..bb........bb..",
        ".bb..........bb.", "................", "................", "................"}},
      // 9004 starting with: a solid triangle pointing right and the dot
      {{"................", "................", "..b.............", "..bb............",
        "..bbb...........", "..bbbb..........", "..bbbbb.........", "..bbbbbb........",
        "..bbbbb.....rr..", "..bbbb.....rrrr.", "..bbb......rrrr.", "..bb........rr..",
        "..b.............", "................", "................", "................"}},
      // 9005 containing: the dot between two solid triangles pointing at it
      {{"................", "................", ".b............b.", ".bb..........bb.",
        ".bbb........bbb.", ".bbbb......bbbb.", ".bbbbb....bbbbb.", ".bbbbb.rr.bbbbb.",
        ".bbbbb.rr.bbbbb.", ".bbbbb....bbbbb.", ".bbbb......bbbb.", ".bbb........bbb.",
        ".bb..........bb.", ".b............b.", "................", "................"}},
      // 9006 different: a diamond of two chevrons pointing outwards and the dot
      {{"................", "................", "......b..b......", ".....bb..bb.....",
        "....bb....bb....", "...bb......bb...", "..bb...rr...bb..", ".bb...rrrr...bb.",
        ".bb...rrrr...bb.", "..bb...rr...bb..", "...bb......bb...", "....bb....bb....",
        ".....bb..bb.....", "......b..b......", "................", "................"}},
      // 9007 holds no value: four triangles pointing at an empty centre
      {{"................", ".....bbbbbb.....", "......bbbb......", ".......bb.......",
        ".b............b.", ".bb..........bb.", ".bbb........bbb.", ".bbb........bbb.",
        ".bb..........bb.", ".b............b.", "................", ".......bb.......",
        "......bbbb......", ".....bbbbbb.....", "................", "................"}},
      // 9008 holds a value: four triangles pointing at the dot
      {{"................", ".....bbbbbb.....", "......bbbb......", ".......bb.......",
        ".b............b.", ".bb....rr....bb.", ".bbb..rrrr..bbb.", ".bbb..rrrr..bbb.",
        ".bb....rr....bb.", ".b............b.", "................", ".......bb.......",
        "......bbbb......", ".....bbbbbb.....", "................", "................"}},
  }};
  return pictures;
}

}  // namespace

void RegisterConditionGlyphs() {
  static const bool registered = [] {
    for (std::size_t i = 0; i < GlyphPictures().size(); ++i) {
      std::vector<std::string> xpm = {"16 16 3 1", ". c None", "b c #000080", "r c #FF0000"};
      xpm.insert(xpm.end(), GlyphPictures()[i].begin(), GlyphPictures()[i].end());
      vcl::RegisterBitmapResource(GlyphResourceBase + static_cast<int>(i), xpm);
    }
    return true;
  }();
  (void)registered;
}

}  // namespace quaerix
