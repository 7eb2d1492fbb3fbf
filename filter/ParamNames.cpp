#include "filter/ParamNames.h"

#include <utility>

#include "vcl/SysUtils.h"

namespace quaerix {

TParamNames::TParamNames(std::function<bool(const std::string&)> Taken)
    : taken_(std::move(Taken)) {}

bool TParamNames::IsFree(const std::string& Base, std::string_view Digits) const {
  for (const char digit : Digits) {
    const std::string name = Base + digit;
    for (const std::string& used : used_)
      if (vcl::SameText(used, name)) return false;
    if (taken_(name)) return false;
  }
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
