#pragma once
// The built-in peers of the Qt widget set, one registration per control file.
#include <memory>

#include "vcl/WidgetSet.h"

namespace vcl::qt {

void RegisterControlsPeers(IWidgetSet& set);
void RegisterFormsPeers(IWidgetSet& set);
void RegisterStdCtrlsPeers(IWidgetSet& set);
void RegisterButtonsPeers(IWidgetSet& set);
void RegisterComCtrlsPeers(IWidgetSet& set);
void RegisterExtCtrlsPeers(IWidgetSet& set);
void RegisterSuggestionListPeer(IWidgetSet& set);

// The native timer of a TTimer (Timer.h).
std::unique_ptr<ITimerPeer> CreateQtTimerPeer(TTimer& timer);

}  // namespace vcl::qt
