// Message formatting and the text helpers.
#include "vcl/SysUtils.h"

#include <cstring>

namespace vcl {

namespace {

// Message formatting and text helpers that work byte by byte. Letter case is changed for A to Z
// and a to z only, so results do not depend on the locale and bytes above 127 keep their value.
// The functions read views and return new strings or a result, leaving their input unchanged.
char AsciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
// The cast matters where char is signed: a byte such as 0xC3 would be negative there, count as
// blank and be cut off by Trim.
bool IsBlankOrControl(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

}  // namespace

std::string FormatMessage(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(pattern.size() + 16);
  auto next = args.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // A "%" at the very end has no kind after it and stays as text; the test also keeps pattern[i
    // + 1] in range.
    if (c != '%' || i + 1 == pattern.size()) {
      out += c;
      continue;
    }
    const char kind = pattern[i + 1];
    if (kind == '%') {
      out += '%';
      ++i;
    } else if (kind == 's' || kind == 'd') {
      // The argument is copied as it is: it is data, never a pattern of its own.
      if (next != args.end()) {
        out.append(next->data(), next->size());
        ++next;
      }
      ++i;
    } else {
      // Only the "%" is written and i stays on it, so the next character takes its own turn: "%x"
      // gives "%x".
      out += c;
    }
  }
  return out;
}

std::string FormatMessage(std::string_view pattern, std::int64_t number) {
  const std::string text = IntToStr(number);
  return FormatMessage(pattern, {text});
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Most names compared are written alike: their bytes are compared first (all at once, then
  // one by one), and letter case only where two bytes differ.
  if (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0) return true;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

int CompareText(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Compared as unsigned, so bytes above 127 sort after ASCII. Folding to upper case puts "_"
    // (95) after the letters: "a_" against "AB" compares 95 with 66 and gives 1.
    const auto ca = static_cast<unsigned char>(AsciiUpper(a[i]));
    const auto cb = static_cast<unsigned char>(AsciiUpper(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // With the common part equal, the shorter text comes first: "Tool" against "ToolBar" gives -1.
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

std::string LowerCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

std::string Trim(std::string_view s) {
  std::size_t begin = 0;
  std::size_t end = s.size();
  while (begin < end && IsBlankOrControl(s[begin])) ++begin;
  while (end > begin && IsBlankOrControl(s[end - 1])) --end;
  return std::string(s.substr(begin, end - begin));
}

std::string ReplaceChar(std::string_view s, char from, char to) {
  std::string out(s);
  for (char& c : out)
    if (c == from) c = to;
  return out;
}

}  // namespace vcl
