/*
 * Builds stop messages from message texts, turning numeric limits into strings first;
 * SessionGivenUp wraps a message already built by another function.
 */
#include "dao/RunStops.h"

#include <charconv>

#include "vcl/Texts.h"

namespace dao::stops {

namespace {

// A figure for a person, the same in every locale.
std::string Figure(double value) {
  char buffer[32];
  // Shortest form that reads back equal: 30.0 gives "30", 2.5 gives "2.5". No terminator is
  // written, so r.ptr marks the end.
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, r.ptr);
}

}  // namespace

std::string Cancelled() {
  return vcl::Text(txt::dao::Cancelled);
}

std::string TimedOut(double seconds) {
  return vcl::FormatMessage(txt::dao::TimedOut, {Figure(seconds)});
}

std::string TooMuchMemory(double megabytes) {
  return vcl::FormatMessage(txt::dao::MemoryLimit, {Figure(megabytes)});
}

std::string SessionGivenUp(const std::string& stop) {
  return vcl::FormatMessage(txt::dao::SessionGivenUp, {stop});
}

}  // namespace dao::stops
