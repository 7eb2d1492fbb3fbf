/*
 * Tries a base name with each digit against the reserved names, columns and tables, then reserves
 * the result, so call order decides which condition gets a suffix.
 */
#include "filter/ParamNames.h"

#include <utility>

#include "vcl/SysUtils.h"

namespace quaerix {

TParamNames::TParamNames(std::vector<std::string> Columns,
                         std::function<bool(const std::string&)> IsTable)
    : columns_(std::move(Columns)), isTable_(std::move(IsTable)) {
  used_.reserve(8);  // a statement has a few
}

bool TParamNames::IsFree(const std::string& Base, std::string_view Digits) const {
  std::string name = Base;
  for (const char digit : Digits) {
    // Cuts off the previous digit, so PartNo1 is followed by PartNo2, not PartNo12.
    name.resize(Base.size());
    name += digit;
    for (const std::string& used : used_)
      if (vcl::SameText(used, name)) return false;
    for (const std::string& column : columns_)
      if (vcl::SameText(column, name)) return false;
    if (isTable_(name)) return false;
  }
  // Without digits, as for a null test, nothing can clash and the base is free.
  return true;
}

std::string TParamNames::Name(const std::string& Base, std::string_view Digits) {
  std::string name = Base;
  for (int suffix = 2; !IsFree(name, Digits); ++suffix)
    name = Base + "_" + std::to_string(suffix) + "_";
  for (const char digit : Digits) used_.push_back(name + digit);
  return name;
}

}  // namespace quaerix
