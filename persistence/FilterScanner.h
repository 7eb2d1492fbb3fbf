#pragma once
// The forward scanner of the filter file's mark-up: tag names, tag values and skipping.
// A position is a byte offset into the loaded text, or npos once the text has ended.
#include <string>
#include <string_view>

#include <Quaerix/Export.h>

namespace quaerix {

inline constexpr std::size_t AtEnd = std::string::npos;

// "<name>", or "</name>" with Closing set.
QUAERIX_EXPORT std::string MakeTag(std::string_view Name, bool Closing = false);

// The next opening tag's name; closing tags are skipped whole. Leaves the position on the
// name's first character. Gives "" (and may reach the end) when there is none.
QUAERIX_EXPORT std::string NextTagName(std::string_view Text, std::size_t& Position);

// The value after the tag at the position: the text from just past the next ">" up to the
// next "<", leaving the position just past the ">". Given the element's Name (for an element
// that carries a value, not one that holds other elements), a value that holds "<" runs on
// to the element's own closing tag "</Name>" (letter case ignored; the first one before any
// further "<Name>"), and the position moves to that closing tag.
QUAERIX_EXPORT std::string NextTagValue(std::string_view Text, std::size_t& Position,
                                        std::string_view Name = {});

// Moves to the next occurrence of Tag (exact letter case) and on to the ">" after it.
QUAERIX_EXPORT void SkipPastTag(std::string_view Text, std::size_t& Position, std::string_view Tag);

}  // namespace quaerix
