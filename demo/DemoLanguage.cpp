/*
 * Walks the arguments, applies each language option as soon as it is met, and stops at the first
 * code that is refused.
 */
#include "demo/DemoLanguage.h"

#include <string>
#include <string_view>

#include "vcl/Texts.h"

namespace demo {

namespace {

constexpr std::string_view kLanguageOption = "--language=";

}  // namespace

bool TakeLanguageOption(int argc, const char* const* argv, std::ostream& Errors) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // The substr call clamps its length, so an argument shorter than the prefix, such as a bare
    // --language, is skipped without an error.
    if (arg.substr(0, kLanguageOption.size()) != kLanguageOption) continue;
    const std::string_view code = arg.substr(kLanguageOption.size());
    if (vcl::SetLanguage(code)) continue;
    std::string known;
    for (const std::string& c : vcl::Languages()) known += (known.empty() ? "" : ", ") + c;
    Errors << "quaerix_demo: no catalogue for the language '" << code << "' (there are: " << known
           << ")\n";
    return false;
  }
  return true;
}

}  // namespace demo
