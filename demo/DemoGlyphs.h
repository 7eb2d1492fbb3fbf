#pragma once
// The tool bar's pictures: 0 a filter funnel with a lightning bolt (search), 1 a funnel over
// a form (reset), 2 a window with a grid of fields (alignment of the filter fields).
#include "vcl/Graphics.h"

namespace demo {

// Appends the three pictures to Images, in the order above.
void AddToolGlyphs(vcl::TImageList& Images);

}  // namespace demo
