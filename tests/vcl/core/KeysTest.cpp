/*
 * Checks how a key and its modifiers are packed into one shortcut number, and that shift states
 * behave as sets.
 */
#include <gtest/gtest.h>

#include "vcl/Keys.h"

namespace {

using vcl::TShiftStateFlag;

TEST(Keys, ShortCutCarriesTheModifiersAboveTheKey) {
  struct Case {
    vcl::Word key;
    vcl::TShiftState shift;
    vcl::TShortCut expected;
  };
  // The key fills the low 8 bits and Shift, Ctrl and Alt are or-ed in above it. Flags such as
  // ssLeft and ssDouble leave no trace, so Return with both is still plain VK_RETURN.
  const Case cases[] = {
      {vcl::VK_F1, {}, 112},
      {vcl::VK_F3, {TShiftStateFlag::ssShift}, 114 | vcl::scShift},
      {'A', {TShiftStateFlag::ssCtrl}, 0x41 | vcl::scCtrl},
      {'S', {TShiftStateFlag::ssCtrl, TShiftStateFlag::ssAlt}, 0x53 | vcl::scCtrl | vcl::scAlt},
      {vcl::VK_RETURN, {TShiftStateFlag::ssLeft, TShiftStateFlag::ssDouble}, vcl::VK_RETURN},
      {0x1FF, {TShiftStateFlag::ssCtrl}, vcl::scNone},  // no room for a key beyond 8 bits
  };
  for (const Case& c : cases) EXPECT_EQ(vcl::ShortCut(c.key, c.shift), c.expected) << c.key;
}

TEST(Keys, ShiftStatesAreSets) {
  vcl::TShiftState s{TShiftStateFlag::ssShift};
  // Include and Exclude change the set in place, which is why the last check finds Ctrl alone.
  s.Include(TShiftStateFlag::ssCtrl);
  EXPECT_TRUE(s.Contains(TShiftStateFlag::ssCtrl));
  s.Exclude(TShiftStateFlag::ssShift);
  EXPECT_FALSE(s.Contains(TShiftStateFlag::ssShift));
  EXPECT_EQ(s, vcl::TShiftState{TShiftStateFlag::ssCtrl});
}

}  // namespace
