#pragma once
// Small text and date helpers of the statement building.
#include <string>
#include <string_view>

#include "vcl/SysUtils.h"

namespace quaerix {

// The parameter base name of a column: every "." replaced by "_".
inline std::string ParamBaseName(std::string_view column) { return vcl::ReplaceChar(column, '.', '_'); }
// The query field a column names: the column without everything up to its first ".".
std::string ColumnFieldName(std::string_view column);
// The first Count characters (not bytes) of a UTF-8 text; empty when Count <= 0.
std::string Utf8Prefix(std::string_view text, int count);
// The start of the day of a date-time, and its last whole second (23:59:59).
vcl::TDateTime DayStart(vcl::TDateTime dt);
vcl::TDateTime DayLastSecond(vcl::TDateTime dt);

}  // namespace quaerix
