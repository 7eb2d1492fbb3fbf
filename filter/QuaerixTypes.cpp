/*
 * Supplies the enums' names as lists built on first call and returned by reference.
 */
#include "filter/QuaerixTypes.h"

namespace quaerix {

const std::vector<std::string>& TypeSearchNames() {
  // In enum order: tsBetween, ordinal 3, is at index 3.
  static const std::vector<std::string> names = {
      "tsEgualTo",      "tsGreaterThen", "tsLessThen", "tsBetween",  "tsStartingWith",
      "tsContaining",   "tsDifferent",   "tsIsNull",   "tsNotIsNull"};
  return names;
}

const std::vector<std::string>& FieldAlignmentNames() {
  static const std::vector<std::string> names = {"faLeft", "faRight", "faReport"};
  return names;
}

}  // namespace quaerix
