#pragma once
// The pop-up seam of the Qt services: a QMenu made from a pop-up menu's visible items.
#include "vcl/Menus.h"

namespace vcl::qt {

// Shows the visible items (separators, check marks, radio groups, enabled state, sub-menus)
// at the screen point and waits for a choice. Returns the chosen item, or nullptr when the
// menu was dismissed or the chosen item was destroyed while the menu was open. Runs no
// click handler.
TMenuItem* ExecPopupMenu(TPopupMenu& menu, int x, int y);

}  // namespace vcl::qt
