#pragma once
// Translation of Qt's key events into the classic 16-bit virtual-key codes and shift state.
#include <optional>

#include <QKeyEvent>

#include "vcl/Keys.h"

#include <Quaerix/VclQtExport.h>

namespace vcl::qt {

// The classic code of the key, or nothing for a key that has none (a dead key, a letter
// outside the US layout, a media key): such keys reach the widget without OnKeyDown.
QUAERIX_VCL_QT_EXPORT std::optional<Word> VirtualKeyOf(const QKeyEvent& event);
QUAERIX_VCL_QT_EXPORT TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers);
// The other way: the Qt key of a classic code (0 when Qt has none), and the text that the
// key types with that shift state (empty for keys that type nothing).
QUAERIX_VCL_QT_EXPORT int QtKeyOf(Word key);
QUAERIX_VCL_QT_EXPORT QString TextOfKey(Word key, TShiftState shift);

}  // namespace vcl::qt
