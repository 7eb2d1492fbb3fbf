// Comma-text splitting fed arbitrary text: it never fails, no item holds a NUL (the text
// ends there), and joining the items and splitting again gives the same items, so a list
// written by the project reads back whole.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/Strings.h"
#include "vcl/SysUtils.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view input) {
  std::fprintf(stderr, "%s for input of %zu bytes\n", what, input.size());
  std::abort();
}

void Check(std::string_view text) {
  const std::vector<std::string> items = vcl::SplitCommaText(text);
  for (const std::string& item : items)
    if (item.find('\0') != std::string::npos) Fail("An item holds a NUL", text);
  if (vcl::SplitCommaText(vcl::JoinCommaText(items)) != items)
    Fail("Joining and splitting again changed the items", text);
  for (const std::string& item : items)
    if (vcl::SplitCommaText(vcl::QuoteCommaItem(item)) != std::vector<std::string>{item})
      Fail("A quoted item does not read back as itself", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Check(text);
  // Key-field lists are split after every ";" became a ",".
  Check(vcl::ReplaceChar(std::string(text), ';', ','));
  return 0;
}
