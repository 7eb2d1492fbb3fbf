// The run-time class description and the root class.
#include "vcl/Object.h"

#include "vcl/SysUtils.h"
#include "vcl/TypInfo.h"

namespace vcl {

// Links class descriptions into a chain that type checks and property lookups climb, from a class
// up to the root, whose parent is null. Each description owns only its own property table and
// merely points to its parent's description.
TClassInfo::TClassInfo(std::string name, const TClassInfo* parent, std::vector<TPropInfo> props)
    : name_(std::move(name)),
      parent_(parent),
      props_(new std::vector<TPropInfo>(std::move(props))) {}

TClassInfo::TClassInfo(std::string name, const TClassInfo* parent)
    : TClassInfo(std::move(name), parent, std::vector<TPropInfo>{}) {}

TClassInfo::~TClassInfo() {
  delete props_;
}

bool TClassInfo::InheritsFrom(const TClassInfo& other) const {
  // Identity is the object's address, not the name, so a class must have exactly one description.
  for (const TClassInfo* c = this; c != nullptr; c = c->parent_)
    if (c == &other) return true;
  return false;
}

std::vector<const TPropInfo*> TClassInfo::AllProps() const {
  std::vector<const TPropInfo*> all =
      parent_ ? parent_->AllProps() : std::vector<const TPropInfo*>{};
  for (const TPropInfo& own : *props_) {
    bool replaced = false;
    for (const TPropInfo*& inherited : all) {
      // With inherited A and B and own b and C, the result is A, b, C: b takes B's slot.
      if (SameText(inherited->Name, own.Name)) {
        inherited = &own;
        replaced = true;
        break;
      }
    }
    if (!replaced) all.push_back(&own);
  }
  return all;
}

const TPropInfo* TClassInfo::FindProp(std::string_view name) const {
  // The most derived declaration wins, as in AllProps.
  for (const TClassInfo* c = this; c != nullptr; c = c->parent_)
    for (const TPropInfo& p : *c->props_)
      if (SameText(p.Name, name)) return &p;
  return nullptr;
}

const TClassInfo& TObject::StaticClass() {
  // Built on the first call, so descendants can take its address whatever the initialisation
  // order.
  static const TClassInfo info("TObject", nullptr);
  return info;
}

}  // namespace vcl
