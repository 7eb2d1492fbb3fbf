#pragma once
// A person at the panel, played from fuzzer bytes: each record picks a filter field and
// does one thing to it as a person would (types a text, presses a key, chooses an item,
// clicks the check box, sets or ticks a picker, opens the condition menu, changes the type
// of search) or as a host program would (writes a value from code), and now and then
// searches. Every action ends with the panel's promises checked.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzRig.h"

namespace quaerix::fuzz {

// Bytes read from the front, then nothing (zeros) once they run out.
class TFuzzBytes {
 public:
  TFuzzBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool AtEnd() const { return at_ >= size_; }
  std::uint8_t Byte() { return AtEnd() ? 0 : data_[at_++]; }
  std::uint16_t Word() { return static_cast<std::uint16_t>(Byte() | (Byte() << 8)); }
  double Double();
  // A length byte, then up to that many bytes of text.
  std::string Text();

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Plays records until the bytes run out or MaxActions have been played; searches whenever
// a record asks for it and once at the end. Errors of the panel and of the database are
// the results a person sees in a message box; they end nothing.
void PlayEditorScript(TFuzzPanel& Rig, TFuzzBytes& Bytes, int MaxActions = 64);

// The searchable panel's search, tolerating the errors a person may meet (a value that is
// no number, a date the database cannot store, the database's own refusals).
void SearchOnce(TFuzzPanel& Rig, const char* When);

}  // namespace quaerix::fuzz
