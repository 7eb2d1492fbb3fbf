// The headless widget set: recording peers for every control.
#include "vcl/headless/HeadlessWidgetSet.h"

namespace vcl::headless {

void THeadlessPeer::Changed(TPeerChange what) {
  log_.push_back(what);
  ++counts_[what];
}

int THeadlessPeer::ChangeCount(TPeerChange what) const {
  auto it = counts_.find(what);
  return it == counts_.end() ? 0 : it->second;
}

void THeadlessPeer::ClearLog() {
  log_.clear();
  counts_.clear();
}

THeadlessWidgetSet::THeadlessWidgetSet() {
  RegisterPeer(TControl::StaticClass(),
               [](TControl& control) { return std::make_unique<THeadlessPeer>(control); });
}

THeadlessWidgetSet& DefaultWidgetSet() {
  static THeadlessWidgetSet set;
  return set;
}

THeadlessPeer* PeerOf(const TControl& control) {
  return dynamic_cast<THeadlessPeer*>(control.Peer());
}

}  // namespace vcl::headless
