// The peer registry and the current widget set.
#include "vcl/WidgetSet.h"

#include "vcl/Controls.h"
#include "vcl/Timer.h"
#include "vcl/headless/HeadlessWidgetSet.h"

namespace vcl {

// Classes are told apart by the address of their TClassInfo, so this relies on each class having
// one such object, as the function-local statics in StaticClass() give. There is one entry per
// class.
void IWidgetSet::RegisterPeer(const TClassInfo& controlClass, TPeerFactory factory) {
  for (auto& entry : factories_) {
    if (entry.first == &controlClass) {
      entry.second = std::move(factory);
      return;
    }
  }
  factories_.emplace_back(&controlClass, std::move(factory));
}

bool IWidgetSet::HasPeerFor(const TClassInfo& controlClass) const {
  for (const TClassInfo* c = &controlClass; c != nullptr; c = c->Parent())
    for (const auto& entry : factories_)
      if (entry.first == c) return true;
  return false;
}

std::unique_ptr<IControlPeer> IWidgetSet::CreatePeer(TControl& control) {
  // The walk goes from the control's own class to its ancestors, so the most specific factory wins
  // whatever the order of registration. An entry whose factory is empty is passed over and the
  // search goes on to the parent class.
  for (const TClassInfo* c = &control.ClassType(); c != nullptr; c = c->Parent())
    for (const auto& entry : factories_)
      if (entry.first == c && entry.second) return entry.second(control);
  return nullptr;
}

std::unique_ptr<ITimerPeer> IWidgetSet::CreateTimerPeer(TTimer& Timer) {
  return headless::CreateTimerPeer(Timer);
}

namespace {
IWidgetSet* currentSet = nullptr;
}

IWidgetSet& WidgetSet() {
  return currentSet != nullptr ? *currentSet : headless::DefaultWidgetSet();
}

IWidgetSet* SetWidgetSet(IWidgetSet* set) {
  // Read through WidgetSet() before the overwrite, so the result is never null, even on the first
  // call.
  IWidgetSet* previous = &WidgetSet();
  currentSet = set;
  return previous;
}

}  // namespace vcl
