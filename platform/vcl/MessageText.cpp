// Keeping a message's quoted values and tags on one line of a message box.
#include "vcl/MessageText.h"

namespace vcl {

namespace {

constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
constexpr std::string_view kWordJoiner = "\xE2\x81\xA0";

// A letter or digit of any script: ASCII ones and every byte of a UTF-8 sequence.
bool IsWordByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || u >= 0x80;
}

bool IsQuote(char c) {
  return c == '\'' || c == '"';
}

// An ASCII character beside which a line may break: none of a letter or digit, a blank
// (which becomes a no-break space), a quote (no line breaks beside one) or a byte of a
// UTF-8 sequence.
bool IsSign(char c) {
  return !IsWordByte(c) && !IsQuote(c) && c != ' ' && static_cast<unsigned char>(c) > 0x20;
}

bool Opens(std::string_view s, std::size_t at) {
  const char c = s[at];
  if (c == '<') return at + 1 < s.size() && s[at + 1] != ' ' && s[at + 1] != '\n';
  return IsQuote(c) && (at == 0 || !IsWordByte(s[at - 1]));
}

// The index of the character that closes the piece opening at `at`, or npos.
std::size_t CloseOf(std::string_view s, std::size_t at, std::size_t maxChars) {
  const char open = s[at];
  const char close = open == '<' ? '>' : open;
  std::size_t chars = 1;
  for (std::size_t i = at + 1; i < s.size(); ++i) {
    const auto u = static_cast<unsigned char>(s[i]);
    if ((u & 0xC0) != 0x80 && ++chars > maxChars) return std::string_view::npos;
    if (s[i] == '\n' || s[i] == '\r') return std::string_view::npos;
    if (s[i] != close) continue;
    if (IsQuote(close) && i + 1 < s.size() && IsWordByte(s[i + 1])) continue;  // "l'elenco"
    return i;
  }
  return std::string_view::npos;
}

}  // namespace

std::string KeepQuotedTogether(std::string_view Message, std::size_t MaxChars) {
  std::string out;
  out.reserve(Message.size() + 8);
  std::size_t i = 0;
  while (i < Message.size()) {
    const std::size_t end =
        Opens(Message, i) ? CloseOf(Message, i, MaxChars) : std::string_view::npos;
    if (end == std::string_view::npos) {
      out += Message[i++];
      continue;
    }
    // The piece from its opening to its closing character: a joiner between every two
    // of its characters one of which is a sign.
    for (const std::size_t start = i; i <= end; ++i) {
      const char c = Message[i];
      if (i > start && (IsSign(c) || IsSign(Message[i - 1]))) out += kWordJoiner;
      if (c == ' ')
        out += kNoBreakSpace;
      else
        out += c;
    }
  }
  return out;
}

}  // namespace vcl
