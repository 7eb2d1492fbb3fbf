#pragma once
// Outside text repeated in a message a person reads (a typed value, a table name, a
// database's reason) is shown through EchoText: never longer than a glance takes in, and
// whatever bytes it holds, the message stays whole and reads as it is meant to.
#include <string>
#include <string_view>

#include <Quaerix/VclExport.h>

namespace vcl {

// The longest echo, in characters, before it is cut.
inline constexpr int EchoMaxChars = 40;

// Text as it may appear inside a message: valid UTF-8 is kept as it is, up to MaxChars
// characters, and "…" is appended when it was longer. What would cut or garble the message
// is written out instead: a NUL, a line break or another control character as \0, \n, \r,
// \t or \xNN; a byte that is no part of valid UTF-8 as \xNN; a character that reorders the
// text around it (the bidirectional overrides and isolates) as \u followed by its code.
QUAERIX_VCL_EXPORT std::string EchoText(std::string_view Text, int MaxChars = EchoMaxChars);

// Whether Text is valid UTF-8 throughout (no overlong form, surrogate or value past
// U+10FFFF), by the same reading as EchoText's.
QUAERIX_VCL_EXPORT bool IsValidUtf8(std::string_view Text);

}  // namespace vcl
