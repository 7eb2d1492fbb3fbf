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

const std::vector<TComponent*> NoComponents;
const std::string NoName;

}  // namespace

TComponent::TLinks& TComponent::Links() {
  if (!links_) links_ = std::make_unique<TLinks>();
  return *links_;
}

const std::vector<TComponent*>& TComponent::OwnedList() const {
  return links_ ? links_->components : NoComponents;
}

const std::vector<TComponent*>& TComponent::FreeNotifyList() const {
  return links_ ? links_->freeNotifies : NoComponents;
}

const std::string& TComponent::Name() const {
  return links_ ? links_->name : NoName;
}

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

void TComponent::Destroying() {
  MarkDestroying();
  SendFreeNotifications();
}

void TComponent::MarkDestroying() {
  state_.Include(TComponentStateFlag::csDestroying);
  for (TComponent* c : OwnedList()) c->MarkDestroying();
}

void TComponent::SendFreeNotifications() {
  // The partner holds this component in its list as long as this one holds it: both
  // have their lists.
  while (!FreeNotifyList().empty()) {
    TComponent* partner = links_->freeNotifies.back();
    links_->freeNotifies.pop_back();
    EraseLast(partner->links_->freeNotifies, this);
    partner->Notification(this, TOperation::opRemove);
  }
}

void TComponent::SetName(const std::string& name) {
  if (name == Name()) return;
  if (!name.empty() && !IsValidIdent(name))
    throw EComponentError(FormatMessage(msg::InvalidName, {name}));
  if (owner_ != nullptr && !name.empty()) {
    const TComponent* other = owner_->FindComponent(name);
    if (other != nullptr && other != this)
      throw EComponentError(FormatMessage(msg::DuplicateName, {name}));
  }
  Links().name = name;
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount())
    throw EListError(FormatMessage(msg::ListIndexError, std::int64_t{index}));
  return links_->components[static_cast<std::size_t>(index)];
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : OwnedList())
    if (SameText(c->Name(), name)) return c;
  return nullptr;
}

void TComponent::SetDesigning(bool designing) {
  if (designing) {
    state_.Include(TComponentStateFlag::csDesigning);
  } else {
    state_.Exclude(TComponentStateFlag::csDesigning);
  }
  for (TComponent* c : OwnedList()) c->SetDesigning(designing);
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
  for (std::size_t i = 0; i < OwnedList().size(); ++i) {
    TComponent* c = links_->components[i];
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
  const std::string& name = AComponent->Name();
  if (!name.empty() && FindComponent(name) != nullptr)
    throw EComponentError(FormatMessage(msg::DuplicateName, {name}));
  if (AComponent->owner_ != nullptr) AComponent->owner_->RemoveComponent(AComponent);
  // A component that owns others passes notifications on to them.
  if (!hearsSiblings_) SetHearsSiblings(true);
  TLinks& links = Links();
  links.components.push_back(AComponent);
  if (AComponent->hearsSiblings_) links.hearers.push_back(AComponent);
  AComponent->owner_ = this;
  if (IsDesigning()) AComponent->SetDesigning(true);
  Notification(AComponent, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (AComponent == nullptr || AComponent->owner_ != this) return;
  // Everyone hears first, while the component is still in the list.
  Notification(AComponent, TOperation::opRemove);
  EraseLast(links_->components, AComponent);
  if (AComponent->hearsSiblings_) EraseLast(links_->hearers, AComponent);
  AComponent->owner_ = nullptr;
}

void TComponent::SetHearsSiblings(bool hears) {
  if (hears == hearsSiblings_) return;
  if (!hears && !OwnedList().empty()) return;  // it has components to pass notifications on to
  hearsSiblings_ = hears;
  if (owner_ == nullptr) return;
  std::vector<TComponent*>& list = owner_->links_->hearers;
  if (!hears) {
    EraseLast(list, this);
    return;
  }
  // Back in its place among the others, in the owner's order.
  list.clear();
  for (TComponent* c : owner_->links_->components)
    if (c->hearsSiblings_) list.push_back(c);
}

void TComponent::DestroyComponents() {
  while (!OwnedList().empty()) {
    TComponent* c = links_->components.back();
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
  auto& mine = Links().freeNotifies;
  auto& theirs = AComponent->Links().freeNotifies;
  const bool known =
      mine.size() <= theirs.size()
          ? std::find(mine.rbegin(), mine.rend(), AComponent) != mine.rend()
          : std::find(theirs.rbegin(), theirs.rend(), this) != theirs.rend();
  if (known) return;
  mine.push_back(AComponent);
  theirs.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (AComponent == nullptr || !links_ || !AComponent->links_) return;
  EraseLast(links_->freeNotifies, AComponent);
  EraseLast(AComponent->links_->freeNotifies, this);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  DispatchNotification(AComponent, Operation);
}

void TComponent::DispatchNotification(TComponent* AComponent, TOperation Operation) {
  if (!links_) return;  // it owns nothing
  const std::vector<TComponent*>& hearers = links_->hearers;
  auto i = static_cast<std::ptrdiff_t>(hearers.size()) - 1;
  while (i >= 0) {
    hearers[static_cast<std::size_t>(i)]->Notification(AComponent, Operation);
    --i;
    const auto count = static_cast<std::ptrdiff_t>(hearers.size());
    if (i >= count) i = count - 1;
  }
}

}  // namespace vcl
