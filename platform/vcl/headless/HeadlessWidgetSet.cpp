// The headless widget set: recording peers for every control.
#include "vcl/headless/HeadlessWidgetSet.h"

namespace vcl::headless {

// Records changes in a short log and in running counts, which go on counting after old log entries
// are dropped.
void THeadlessPeer::Changed(TPeerChange what) {
  if (log_.size() == LogLimit) log_.erase(log_.begin());
  log_.push_back(what);
  ++counts_[static_cast<std::size_t>(what)];
  ++total_;
}

int THeadlessPeer::ChangeCount(TPeerChange what) const {
  return counts_[static_cast<std::size_t>(what)];
}

// Focus requests are counted apart and are not reset here.
void THeadlessPeer::ClearLog() {
  log_.clear();
  counts_.fill(0);
  total_ = 0;
}

THeadlessWidgetSet::THeadlessWidgetSet() {
  // Registered for TControl, so the climb in CreatePeer finds it for any descendant without a
  // nearer factory.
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
