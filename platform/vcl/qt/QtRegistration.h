#pragma once
// The built-in peers of the Qt widget set, one registration per control file.
#include "vcl/WidgetSet.h"

namespace vcl::qt {

void RegisterControlsPeers(IWidgetSet& set);
void RegisterFormsPeers(IWidgetSet& set);
void RegisterStdCtrlsPeers(IWidgetSet& set);
void RegisterButtonsPeers(IWidgetSet& set);
void RegisterComCtrlsPeers(IWidgetSet& set);
void RegisterExtCtrlsPeers(IWidgetSet& set);

}  // namespace vcl::qt
