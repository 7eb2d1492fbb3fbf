#pragma once
// The dataset layer's error and its message texts.
#include <string>
#include <string_view>

#include "vcl/SysUtils.h"

namespace db {

class EDatabaseError : public vcl::Exception {
  using vcl::Exception::Exception;
};

namespace msg {
inline constexpr std::string_view FieldNotFound = "Field '%s' not found";
inline constexpr std::string_view ParamNotFound = "Parameter '%s' not found";
inline constexpr std::string_view DuplicateFieldName = "Duplicate field name '%s'";
inline constexpr std::string_view FieldReadOnly = "Field '%s' cannot be modified";
inline constexpr std::string_view CircularDataLink = "Circular datalinks are not allowed";
inline constexpr std::string_view DataSetClosed =
    "Cannot perform this operation on a closed dataset";
inline constexpr std::string_view DataSetOpen = "Cannot perform this operation on an open dataset";
}  // namespace msg

// Throws EDatabaseError with the pattern filled with one argument.
[[noreturn]] void DatabaseError(std::string_view pattern, std::string_view arg = {});

}  // namespace db
