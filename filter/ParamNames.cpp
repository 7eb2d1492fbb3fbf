#include "filter/ParamNames.h"

#include <utility>

#include "vcl/SysUtils.h"

namespace quaerix {

TParamNames::TParamNames(std::function<bool(const std::string&)> Taken)
    : taken_(std::move(Taken)) {}

bool TParamNames::IsFree(const std::string& Base, std::string_view Digits) const {
  for (const char digit : Digits) {
    const std::string name = Base + digit;
    if (used_.count(vcl::UpperCase(name)) != 0 || taken_(name)) return false;
  }
  return true;
}

std::string TParamNames::Name(const std::string& Base, std::string_view Digits) {
  std::string name = Base;
  for (int suffix = 2; !IsFree(name, Digits); ++suffix)
    name = Base + "_" + std::to_string(suffix) + "_";
  for (const char digit : Digits) used_.insert(vcl::UpperCase(name + digit));
  return name;
}

}  // namespace quaerix
