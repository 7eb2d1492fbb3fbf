#pragma once
// The demonstration's language option: --language=CODE picks a catalogue's language for
// every text of the program; without it each component speaks its own.
#include <ostream>

namespace demo {

// Takes --language=CODE from the command line (the last one counts). False, with the reason
// written to Errors, when it names a language no catalogue has.
bool TakeLanguageOption(int argc, const char* const* argv, std::ostream& Errors);

}  // namespace demo
