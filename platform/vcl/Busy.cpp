// The busy state of long work on the user-interface thread.
#include "vcl/Busy.h"

#include "vcl/WidgetSet.h"

namespace vcl {

namespace {
int busyDepth = 0;
}

TBusyState::TBusyState() {
  if (busyDepth++ == 0) WidgetSet().BeginBusy();
}

TBusyState::~TBusyState() {
  if (--busyDepth == 0) WidgetSet().EndBusy();
}

bool TBusyState::CancelRequested() {
  return WidgetSet().HandleBusyEvents();
}

bool Busy() {
  return busyDepth > 0;
}

}  // namespace vcl
