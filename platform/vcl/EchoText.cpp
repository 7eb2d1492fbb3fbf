/*
 * Turns arbitrary bytes into text that can stand inside a message, and checks text for valid
 * UTF-8. Both jobs walk the bytes through one strict decoder, so they agree on what is valid.
 * EchoText then asks Escape about each decoded character and copies the original bytes when it has
 * no replacement.
 */
#include "vcl/EchoText.h"

#include <cstdint>
#include <cstdio>

namespace vcl {

namespace {

// The length of the valid UTF-8 sequence at Text[i] and its code point; 0 when the bytes
// there are no valid sequence (overlong forms, surrogates and values past U+10FFFF
// included).
std::size_t DecodeAt(std::string_view text, std::size_t i, char32_t& code) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  std::size_t length = 0;
  char32_t min = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    code = lead & 0x1F;
    min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code = lead & 0x0F;
    min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    code = lead & 0x07;
    min = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is invalid; this must be known before the following
  // bytes are read.
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  // The minimum for each length catches overlong forms: C0 80 decodes to 0, which is below 0x80.
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

bool ReordersText(char32_t c) {
  return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E ||
         c == 0x200F || c == 0x061C;
}

std::string Hex(const char* format, unsigned value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

std::string Escape(char32_t c) {
  switch (c) {
    case 0:
      return "\\0";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    default:
      break;
  }
  if (c < 0x20 || c == 0x7F) return Hex("\\x%02X", static_cast<unsigned>(c));
  if (c >= 0x80 && c <= 0x9F) return Hex("\\u%04X", static_cast<unsigned>(c));  // C1 controls
  if (ReordersText(c)) return Hex("\\u%04X", static_cast<unsigned>(c));
  // Empty means that the character needs no escape.
  return {};
}

}  // namespace

bool IsValidUtf8(std::string_view Text) {
  for (std::size_t i = 0; i < Text.size();) {
    if (static_cast<unsigned char>(Text[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t code = 0;
    const std::size_t length = DecodeAt(Text, i, code);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string EchoText(std::string_view Text, int MaxChars) {
  std::string out;
  int chars = 0;
  std::size_t i = 0;
  while (i < Text.size()) {
    // Tested only while text remains, so a text of exactly MaxChars characters gets no ellipsis.
    if (chars >= MaxChars) {
      out += "…";
      break;
    }
    char32_t code = 0;
    const std::size_t length = DecodeAt(Text, i, code);
    if (length == 0) {
      out += Hex("\\x%02X", static_cast<unsigned char>(Text[i]));
      // Just one byte is skipped, so a valid character right after a broken one is still
      // recognised.
      ++i;
    } else if (std::string escaped = Escape(code); !escaped.empty()) {
      out += escaped;
      i += length;
    } else {
      out.append(Text.substr(i, length));
      i += length;
    }
    // An escape counts as one character, so the output can be longer than MaxChars.
    ++chars;
  }
  return out;
}

}  // namespace vcl
