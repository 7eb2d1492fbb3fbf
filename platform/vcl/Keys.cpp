// Short-cut values.
#include "vcl/Keys.h"

namespace vcl {

TShortCut ShortCut(Word Key, TShiftState Shift) {
  // The modifier bits live above the key code, so a key beyond 8 bits has no short-cut.
  if ((Key & 0xFF00) != 0) return scNone;
  TShortCut result = Key;
  if (Shift.Contains(TShiftStateFlag::ssShift)) result |= scShift;
  if (Shift.Contains(TShiftStateFlag::ssCtrl)) result |= scCtrl;
  if (Shift.Contains(TShiftStateFlag::ssAlt)) result |= scAlt;
  return result;
}

}  // namespace vcl
