// TPersistent: assignment between objects and its error.
#include "vcl/Classes.h"

#include "vcl/SysUtils.h"
#include "vcl/TypInfo.h"

namespace vcl {

const TClassInfo& TPersistent::StaticClass() {
  static const TClassInfo info("TPersistent", &TObject::StaticClass());
  return info;
}

void TPersistent::Assign(TPersistent* Source) {
  if (Source == nullptr) AssignError(nullptr);
  Source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* Dest) {
  // Nobody knows how to copy this object into Dest.
  if (Dest == nullptr) {
    throw EConvertError(FormatMessage(msg::AssignError, {ClassName(), "nil"}));
  }
  Dest->AssignError(this);
}

void TPersistent::AssignError(const TPersistent* Source) const {
  const std::string from = Source ? Source->ClassName() : "nil";
  throw EConvertError(FormatMessage(msg::AssignError, {from, ClassName()}));
}

}  // namespace vcl
