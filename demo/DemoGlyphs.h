#pragma once
// The demonstration's own pictures. The tool bar's: 0 a filter funnel with a lightning bolt
// (search), 1 a funnel over a form (reset), 2 a window with a grid of fields (alignment of
// the filter fields). The window's icon: a funnel in front of a table of records.
#include "vcl/Graphics.h"

namespace demo {

// Appends the three pictures to Images, in the order above.
void AddToolGlyphs(vcl::TImageList& Images);
// Replaces Icon with the window's icon.
void LoadWindowIcon(vcl::TBitmap& Icon);

}  // namespace demo
