// Type kind names and the descriptor helpers that are not templates.
#include "vcl/TypInfo.h"

namespace vcl {

// Names type kinds and answers questions about property descriptors without needing the property's
// class. TypeKindName indexes its table by the kind's number, so the table must follow the order
// of TTypeKind.
const char* TypeKindName(TTypeKind kind) {
  static constexpr const char* kNames[] = {
      "tkUnknown", "tkInteger", "tkChar",   "tkEnumeration", "tkFloat",   "tkString",
      "tkSet",     "tkClass",   "tkMethod", "tkWChar",       "tkLString", "tkWString",
      "tkVariant", "tkArray",   "tkRecord", "tkInterface",   "tkInt64",   "tkDynArray"};
  // A negative value becomes a huge unsigned one, so the single upper bound test catches both
  // ends.
  const auto i = static_cast<std::size_t>(kind);
  return i < std::size(kNames) ? kNames[i] : "tkUnknown";
}

const std::vector<std::string>& BooleanNames() {
  static const std::vector<std::string> kNames = {"False", "True"};
  return kNames;
}

// Checks only the setter that belongs to Kind; an empty std::function converts to false, which
// marks the property read-only.
bool TPropInfo::HasWrite() const {
  switch (Kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkChar:
    case TTypeKind::tkWChar:
    case TTypeKind::tkEnumeration:
    case TTypeKind::tkInt64:
    case TTypeKind::tkSet:
      return static_cast<bool>(SetOrd);
    case TTypeKind::tkFloat:
      return static_cast<bool>(SetFloat);
    case TTypeKind::tkString:
    case TTypeKind::tkLString:
    case TTypeKind::tkWString:
      return static_cast<bool>(SetStr);
    case TTypeKind::tkVariant:
      return static_cast<bool>(SetVariant);
    case TTypeKind::tkClass:
      return static_cast<bool>(SetObject);
    default:
      return false;  // no accessors exist for the other kinds
  }
}

namespace prop {

// No accessor is set, so HasWrite returns false whatever kind is given.
TPropInfo Opaque(std::string name, TTypeKind kind) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Kind = kind;
  return p;
}

}  // namespace prop
}  // namespace vcl
