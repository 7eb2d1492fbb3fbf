#pragma once
// What a person reads when a statement was stopped before its end, the same words on every
// engine: Escape pressed while it ran, the query time limit, the memory limit, and a
// server that did not answer even the request to stop.
#include <string>

namespace dao::stops {

// "The statement was cancelled with Escape"
std::string Cancelled();
// "The statement was stopped after <Seconds> seconds, the query time limit (QueryTimeout)"
std::string TimedOut(double Seconds);
// "The statement was stopped: it needed more than <Megabytes> MB of memory, ..."
std::string TooMuchMemory(double Megabytes);
// Stop (one of the above), then that the server did not answer the request to stop either
// and its session was closed; the next statement opens a new one.
std::string SessionGivenUp(const std::string& Stop);

}  // namespace dao::stops
