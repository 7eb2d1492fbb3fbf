#include "persistence/FilterScanner.h"

#include "vcl/SysUtils.h"

namespace quaerix {

namespace {

std::size_t FindFrom(std::string_view text, char c, std::size_t from) {
  return from >= text.size() ? AtEnd : text.find(c, from);
}

// Case-insensitive search of an ASCII tag.
std::size_t FindNoCase(std::string_view text, std::string_view what, std::size_t from) {
  if (what.empty() || from >= text.size()) return AtEnd;
  for (std::size_t i = from; i + what.size() <= text.size(); ++i) {
    i = text.find('<', i);
    if (i == AtEnd || i + what.size() > text.size()) return AtEnd;
    if (vcl::SameText(text.substr(i, what.size()), what)) return i;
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
  // A value that holds "<" (an SQLWhere such as "Qty < 5") runs to its own closing tag,
  // and the scan goes on from there, so nothing of it is read as tags. An element whose
  // content holds closing tags of its own is a container and is scanned into as before.
  if (!Name.empty()) {
    const std::string closing = MakeTag(Name, true);
    const bool closesHere = lt + closing.size() <= Text.size() &&
                            vcl::SameText(Text.substr(lt, closing.size()), closing);
    if (!closesHere) {
      const std::size_t close = FindNoCase(Text, closing, lt);
      if (close != AtEnd && Text.substr(lt, close - lt).find("</") == std::string_view::npos) {
        std::string value(Text.substr(Position, close - Position));
        Position = close;
        return value;
      }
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
