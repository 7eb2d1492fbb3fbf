#pragma once
// Virtual-key codes (16 bits), the shift state and short-cut values with modifier bits.
#include <cstdint>
#include <functional>

#include "vcl/Object.h"
#include "vcl/Set.h"

#include <Quaerix/VclExport.h>

namespace vcl {

using Word = std::uint16_t;
using TShortCut = std::uint16_t;

enum class TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateFlag>;

using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;

// Modifier bits of a short-cut value.
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
inline constexpr TShortCut scNone = 0;

QUAERIX_VCL_EXPORT TShortCut ShortCut(Word Key, TShiftState Shift);

inline constexpr Word VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10,
                      VK_CONTROL = 0x11, VK_MENU = 0x12, VK_ESCAPE = 0x1B, VK_SPACE = 0x20,
                      VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24,
                      VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28,
                      VK_INSERT = 0x2D, VK_DELETE = 0x2E,
                      VK_APPS = 0x5D;  // the Menu key
// '0'..'9' are 0x30..0x39 and 'A'..'Z' are 0x41..0x5A, as in the classic codes.
inline constexpr Word VK_F1 = 112, VK_F2 = 113, VK_F3 = 114, VK_F4 = 115, VK_F5 = 116,
                      VK_F6 = 117, VK_F7 = 118, VK_F8 = 119, VK_F9 = 120, VK_F10 = 121,
                      VK_F11 = 122, VK_F12 = 123;

}  // namespace vcl
