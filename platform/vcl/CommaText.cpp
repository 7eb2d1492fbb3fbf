// Splitting and joining comma text.
#include "vcl/Strings.h"

namespace vcl {

namespace {

// Codes 1 to 32: blanks and control characters. NUL is not one of them; it ends the text.
bool IsSeparatorBlank(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 1 && u <= 32;
}

void SkipBlanks(std::string_view s, std::size_t& i) {
  while (i < s.size() && IsSeparatorBlank(s[i])) ++i;
}

}  // namespace

std::vector<std::string> SplitCommaText(std::string_view text) {
  const std::size_t nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);

  std::vector<std::string> items;
  std::size_t i = 0;
  SkipBlanks(text, i);
  while (i < text.size()) {
    std::string item;
    if (text[i] == '"') {
      // Up to the closing quote; a doubled quote inside stands for one.
      for (++i; i < text.size(); ++i) {
        if (text[i] != '"') {
          item += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '"') {
          item += '"';
          ++i;
        } else {
          ++i;
          break;
        }
      }
    } else {
      while (i < text.size() && text[i] != ',' && static_cast<unsigned char>(text[i]) > 32)
        item += text[i++];
    }
    items.push_back(std::move(item));
    SkipBlanks(text, i);
    if (i < text.size() && text[i] == ',') {
      ++i;
      SkipBlanks(text, i);
    }
  }
  return items;
}

std::string QuoteCommaItem(std::string_view item) {
  bool needsQuotes = item.empty();
  for (char c : item)
    if (static_cast<unsigned char>(c) <= 32 || c == ',' || c == '"') needsQuotes = true;
  if (!needsQuotes) return std::string(item);
  std::string out = "\"";
  for (char c : item) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

std::string JoinCommaText(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ',';
    out += QuoteCommaItem(items[i]);
  }
  return out;
}

}  // namespace vcl
