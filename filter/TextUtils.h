#pragma once
// Small text and date helpers of the statement building.
#include <string>
#include <string_view>

#include "vcl/SysUtils.h"

namespace quaerix {

// Letters (any beyond ASCII too), digits and "_": what a name is made of that the statement
// may write as it stands.
inline bool IsNameChar(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_' ||
         b >= 0x80;
}
// The parameter base name of a column: every character that is no name's ("." of a
// qualified column, a blank or a quote in the column's own name) replaced by "_".
std::string ParamBaseName(std::string_view column);
// A name of the table's, the table's own or one of its columns', as the statement writes
// it: as it stands when it is made of name characters, in brackets when it is not ("my
// col", "it's"), so that it stays one name. A name that holds "]" cannot be bracketed and
// stays as it is.
std::string BracketedName(std::string_view name);
// The query field a column names: the column without everything up to its first ".".
std::string ColumnFieldName(std::string_view column);
// The first Count characters (not bytes) of a UTF-8 text; empty when Count <= 0.
std::string Utf8Prefix(std::string_view text, int count);
// The start of the day of a date-time, and its last whole second (23:59:59).
vcl::TDateTime DayStart(vcl::TDateTime dt);
vcl::TDateTime DayLastSecond(vcl::TDateTime dt);

}  // namespace quaerix
