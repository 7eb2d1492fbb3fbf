#include "dao/RunStops.h"

#include <charconv>
#include <string_view>

#include "vcl/SysUtils.h"

namespace dao::stops {

namespace {

constexpr std::string_view kCancelled = "The statement was cancelled with Escape";
constexpr std::string_view kTimedOut =
    "The statement was stopped after %s seconds, the query time limit (QueryTimeout)";
constexpr std::string_view kTooMuchMemory =
    "The statement was stopped: it needed more than %s MB of memory, the limit of one "
    "statement (MaxStatementMemory)";
constexpr std::string_view kGivenUp =
    "%s; the server did not answer, and the session with it was closed (the next statement "
    "opens a new one)";

// A figure for a person, the same in every locale.
std::string Figure(double value) {
  char buffer[32];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, r.ptr);
}

}  // namespace

std::string Cancelled() {
  return std::string(kCancelled);
}

std::string TimedOut(double seconds) {
  return vcl::FormatMessage(kTimedOut, {Figure(seconds)});
}

std::string TooMuchMemory(double megabytes) {
  return vcl::FormatMessage(kTooMuchMemory, {Figure(megabytes)});
}

std::string SessionGivenUp(const std::string& stop) {
  return vcl::FormatMessage(kGivenUp, {stop});
}

}  // namespace dao::stops
