#pragma once
// Published property values as text and back, whatever the property's type, and finding a
// component from a dotted path such as "Form1.DAOQuery1".
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/TypInfo.h"

#include <Quaerix/Export.h>

namespace quaerix {

// Every published property of the class and its ancestors except events, sorted by name
// (letters without regard to case; a name that is the start of another comes first).
QUAERIX_EXPORT std::vector<const vcl::TPropInfo*> GetPublishedProps(const vcl::TClassInfo& Class);

// The text of Property's value on Instance; object references relative to Root.
QUAERIX_EXPORT std::string GetPropText(const vcl::TObject& Instance, const vcl::TComponent* Root,
                                       const vcl::TPropInfo* Property);

// Stores the value Text denotes into Property of Instance (nothing when Property is null).
// Object references are looked up among the components owned by the root of Instance: the
// owner of the panel it belongs to.
QUAERIX_EXPORT void SetPropText(vcl::TObject& Instance, const vcl::TPropInfo* Property,
                                const std::string& Text);

// The component that "form.component" (or "form") names among the screen's forms, then its
// data modules; nullptr when none.
QUAERIX_EXPORT vcl::TComponent* FindComponentByPath(std::string_view Path);

// The root that object references of Instance are read against.
QUAERIX_EXPORT vcl::TComponent* RootOf(const vcl::TObject& Instance);

}  // namespace quaerix
