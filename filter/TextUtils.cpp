#include "filter/TextUtils.h"

namespace quaerix {

std::string ParamBaseName(std::string_view column) {
  std::string base(column);
  for (char& c : base)
    if (!IsNameChar(c)) c = '_';
  return base;
}

std::string BracketedName(std::string_view name) {
  bool plain = !name.empty();
  for (const char c : name) plain = plain && IsNameChar(c);
  if (plain || name.find(']') != std::string_view::npos) return std::string(name);
  return "[" + std::string(name) + "]";
}

std::string ColumnFieldName(std::string_view column) {
  const auto dot = column.find('.');
  return std::string(dot == std::string_view::npos ? column : column.substr(dot + 1));
}

std::string Utf8Prefix(std::string_view text, int count) {
  if (count <= 0) return {};
  std::size_t i = 0;
  for (int chars = 0; i < text.size() && chars < count; ++chars) {
    ++i;  // past the lead byte, then past its continuation bytes
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }
  return std::string(text.substr(0, i));
}

// Computed directly rather than through a format-and-parse round trip of the date, which
// breaks in locales whose short date format drops the century or reorders the fields.
vcl::TDateTime DayStart(vcl::TDateTime dt) { return vcl::DateOf(dt); }

vcl::TDateTime DayLastSecond(vcl::TDateTime dt) {
  return vcl::ComposeDateTime(vcl::DateOf(dt), vcl::EncodeTime(23, 59, 59, 0));
}

}  // namespace quaerix
