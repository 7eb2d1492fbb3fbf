#include "persistence/FilterScanner.h"

#include "vcl/SysUtils.h"

namespace quaerix {

namespace {

std::size_t FindFrom(std::string_view text, char c, std::size_t from) {
  return from >= text.size() ? AtEnd : text.find(c, from);
}

// Does the text at `at` hold "<Name>" (or "</Name>" with Closing), letter case ignored?
bool TagAt(std::string_view text, std::size_t at, std::string_view name, bool closing) {
  std::size_t i = at + 1 + (closing ? 1 : 0);
  if (closing && (at + 1 >= text.size() || text[at + 1] != '/')) return false;
  if (i + name.size() >= text.size()) return false;
  return vcl::SameText(text.substr(i, name.size()), name) && text[i + name.size()] == '>';
}

// The element's own closing tag from `from` on: the first "</Name>" that comes before any
// further "<Name>". AtEnd when another element of that name opens first, or none closes.
std::size_t OwnClosingTag(std::string_view text, std::size_t from, std::string_view name) {
  for (std::size_t at = FindFrom(text, '<', from); at != AtEnd; at = FindFrom(text, '<', at + 1)) {
    if (TagAt(text, at, name, true)) return at;
    if (TagAt(text, at, name, false)) return AtEnd;
  }
  return AtEnd;
}

}  // namespace

std::string MakeTag(std::string_view Name, bool Closing) {
  std::string tag = Closing ? "</" : "<";
  tag += Name;
  tag += '>';
  return tag;
}

std::string NextTagName(std::string_view Text, std::size_t& Position) {
  if (Position == AtEnd) return {};
  std::size_t lt = FindFrom(Text, '<', Position);
  if (lt == AtEnd) {
    Position = AtEnd;
    return {};
  }
  Position = lt + 1;
  while (Position < Text.size() && Text[Position] == '/') {
    lt = FindFrom(Text, '<', Position);
    if (lt == AtEnd) {
      Position = AtEnd;
      return {};
    }
    Position = lt + 1;
  }
  if (Position >= Text.size()) {
    Position = AtEnd;
    return {};
  }
  const std::size_t gt = FindFrom(Text, '>', Position);
  if (gt == AtEnd) {
    Position = AtEnd;
    return {};
  }
  return std::string(Text.substr(Position, gt - Position));
}

std::string NextTagValue(std::string_view Text, std::size_t& Position, std::string_view Name) {
  if (Position == AtEnd) return {};
  const std::size_t gt = FindFrom(Text, '>', Position);
  if (gt == AtEnd) {
    Position = AtEnd;
    return {};
  }
  Position = gt + 1;
  const std::size_t lt = FindFrom(Text, '<', Position);
  if (lt == AtEnd) return {};
  // A value that holds "<" (an SQLWhere such as "Qty < 5") runs to its own closing tag, and
  // the scan goes on from there, so nothing of it is read as tags. A value without "<" ends
  // at the first "<" as it always did: that is its closing tag, or, for an element left
  // unclosed, the next tag, which is then read as a tag.
  if (!Name.empty()) {
    const std::size_t close = OwnClosingTag(Text, lt, Name);
    if (close != AtEnd && close != lt) {
      std::string value(Text.substr(Position, close - Position));
      Position = close;
      return value;
    }
  }
  return std::string(Text.substr(Position, lt - Position));
}

void SkipPastTag(std::string_view Text, std::size_t& Position, std::string_view Tag) {
  if (Position == AtEnd) return;
  const std::size_t at = Position >= Text.size() ? AtEnd : Text.find(Tag, Position);
  if (at == AtEnd) {
    Position = AtEnd;
    return;
  }
  Position = FindFrom(Text, '>', at + Tag.size());
}

}  // namespace quaerix
