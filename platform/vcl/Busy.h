#pragma once
// Work on the user-interface thread that may take long (a statement over a large table, or
// one that would never end) keeps the program alive through a TBusyState, which it asks
// now and then while it runs. While one exists the windows keep repainting; the person's
// input is dropped, except Escape, which asks the work to stop; and the dispatch point runs
// none of the program's handlers (Forms.h), so that nothing re-enters the work meanwhile.
#include <Quaerix/VclExport.h>
namespace vcl {

class QUAERIX_VCL_EXPORT TBusyState {
 public:
  TBusyState();
  ~TBusyState();
  TBusyState(const TBusyState&) = delete;
  TBusyState& operator=(const TBusyState&) = delete;

  // Handles the events that wait (painting); true once Escape has been pressed since the
  // outermost busy state began.
  bool CancelRequested();
};

// Whether a TBusyState exists.
QUAERIX_VCL_EXPORT bool Busy();

}  // namespace vcl
