// TComponent: ownership, names, state flags and notifications.
#include <algorithm>

#include "vcl/Classes.h"
#include "vcl/SysUtils.h"
#include "vcl/TypInfo.h"

namespace vcl {

namespace {

bool IsValidIdent(std::string_view name) {
  auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  if (name.empty() || !alpha(name[0])) return false;
  return std::all_of(name.begin() + 1, name.end(),
                     [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

}  // namespace

const TClassInfo& TComponent::StaticClass() {
  static const TClassInfo info("TComponent", &TPersistent::StaticClass());
  return info;
}

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner != nullptr) {
    if (AOwner->IsLoading()) state_.Include(TComponentStateFlag::csLoading);
    AOwner->InsertComponent(this);
  }
}

TComponent::~TComponent() {
  // Whoever keeps a pointer to this component hears about it before anything is torn
  // down, while the pointer is still in every list; receivers only compare it.
  MarkDestroying();
  if (owner_ != nullptr) owner_->RemoveComponent(this);
  SendFreeNotifications();
  DestroyComponents();
  // A partner that subscribed while the owned components were going needs telling too.
  SendFreeNotifications();
}

void TComponent::MarkDestroying() {
  state_.Include(TComponentStateFlag::csDestroying);
  for (TComponent* c : components_) c->MarkDestroying();
}

void TComponent::SendFreeNotifications() {
  while (!freeNotifies_.empty()) {
    TComponent* partner = freeNotifies_.back();
    freeNotifies_.pop_back();
    EraseLast(partner->freeNotifies_, this);
    partner->Notification(this, TOperation::opRemove);
  }
}

void TComponent::SetName(const std::string& name) {
  if (name == name_) return;
  if (!name.empty() && !IsValidIdent(name))
    throw EComponentError(FormatMessage(msg::InvalidName, {name}));
  if (owner_ != nullptr && !name.empty()) {
    const TComponent* other = owner_->FindComponent(name);
    if (other != nullptr && other != this)
      throw EComponentError(FormatMessage(msg::DuplicateName, {name}));
  }
  name_ = name;
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount())
    throw EListError(FormatMessage(msg::ListIndexError, std::int64_t{index}));
  return components_[static_cast<std::size_t>(index)];
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : components_)
    if (SameText(c->name_, name)) return c;
  return nullptr;
}

void TComponent::SetDesigning(bool designing) {
  if (designing) {
    state_.Include(TComponentStateFlag::csDesigning);
  } else {
    state_.Exclude(TComponentStateFlag::csDesigning);
  }
  for (TComponent* c : components_) c->SetDesigning(designing);
}

void TComponent::SetLoadingState(bool loading) {
  if (loading) {
    state_.Include(TComponentStateFlag::csLoading);
  } else {
    state_.Exclude(TComponentStateFlag::csLoading);
  }
}

void TComponent::BeginLoading() {
  SetLoadingState(true);
}

void TComponent::EndLoading() {
  // By index: a Loaded handler may create or destroy components.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    TComponent* c = components_[i];
    if (c->IsLoading()) c->EndLoading();
  }
  Loaded();
  SetLoadingState(false);  // also when an override forgot to call the base
}

void TComponent::Loaded() {
  SetLoadingState(false);
}

void TComponent::InsertComponent(TComponent* AComponent) {
  if (AComponent == nullptr || AComponent == this || AComponent->owner_ == this) return;
  if (!AComponent->name_.empty() && FindComponent(AComponent->name_) != nullptr)
    throw EComponentError(FormatMessage(msg::DuplicateName, {AComponent->name_}));
  if (AComponent->owner_ != nullptr) AComponent->owner_->RemoveComponent(AComponent);
  // A component that owns others passes notifications on to them.
  if (!hearsSiblings_) SetHearsSiblings(true);
  components_.push_back(AComponent);
  if (AComponent->hearsSiblings_) hearers_.push_back(AComponent);
  AComponent->owner_ = this;
  if (IsDesigning()) AComponent->SetDesigning(true);
  Notification(AComponent, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (AComponent == nullptr || AComponent->owner_ != this) return;
  // Everyone hears first, while the component is still in the list.
  Notification(AComponent, TOperation::opRemove);
  EraseLast(components_, AComponent);
  if (AComponent->hearsSiblings_) EraseLast(hearers_, AComponent);
  AComponent->owner_ = nullptr;
}

void TComponent::SetHearsSiblings(bool hears) {
  if (hears == hearsSiblings_) return;
  if (!hears && !components_.empty()) return;  // it has components to pass notifications on to
  hearsSiblings_ = hears;
  if (owner_ == nullptr) return;
  std::vector<TComponent*>& list = owner_->hearers_;
  if (!hears) {
    EraseLast(list, this);
    return;
  }
  // Back in its place among the others, in the owner's order.
  list.clear();
  for (TComponent* c : owner_->components_)
    if (c->hearsSiblings_) list.push_back(c);
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    TComponent* c = components_.back();
    RemoveComponent(c);
    // A handler that took the component elsewhere already gave it a new owner.
    if (c->owner_ == nullptr) delete c;
  }
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (AComponent == nullptr || AComponent == this) return;
  // The two lists hold each other always (added, removed and sent together), so the
  // shorter one tells whether the pair is known: a panel that many fields notify is not
  // searched through once per field.
  auto& theirs = AComponent->freeNotifies_;
  const bool known = freeNotifies_.size() <= theirs.size()
                         ? std::find(freeNotifies_.rbegin(), freeNotifies_.rend(), AComponent) !=
                               freeNotifies_.rend()
                         : std::find(theirs.rbegin(), theirs.rend(), this) != theirs.rend();
  if (known) return;
  freeNotifies_.push_back(AComponent);
  theirs.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (AComponent == nullptr) return;
  EraseLast(freeNotifies_, AComponent);
  EraseLast(AComponent->freeNotifies_, this);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  DispatchNotification(AComponent, Operation);
}

void TComponent::DispatchNotification(TComponent* AComponent, TOperation Operation) {
  auto i = static_cast<std::ptrdiff_t>(hearers_.size()) - 1;
  while (i >= 0) {
    hearers_[static_cast<std::size_t>(i)]->Notification(AComponent, Operation);
    --i;
    const auto count = static_cast<std::ptrdiff_t>(hearers_.size());
    if (i >= count) i = count - 1;
  }
}

}  // namespace vcl
