/*
 * Passes a dataset's events on to the links attached to a source, and keeps the pointers between
 * them valid as any of them goes away. A source registers with its dataset twice: in the dataset's
 * source list, and by free notification to hear of its destruction. Links enter and leave the
 * source's list themselves. Pointers change before links are told, so a handler sees the new
 * state.
 */
#include "db/DataSource.h"

#include <algorithm>

#include "vcl/TypInfo.h"

namespace db {

const vcl::TClassInfo& TDataSource::StaticClass() {
  using C = TDataSource;
  static const vcl::TClassInfo info(
      "TDataSource", &vcl::TComponent::StaticClass(),
      {vcl::prop::Object<C, TDataSet>("DataSet", &C::DataSet, &C::SetDataSet)});
  return info;
}

TDataSource::TDataSource(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {}

TDataSource::~TDataSource() {
  if (dataSet_ != nullptr) {
    dataSet_->RemoveDataSource(this);
    RemoveFreeNotification(dataSet_);
    dataSet_ = nullptr;
  }
  // The list is emptied and each link's pointer cleared before its call, so the handler finds no
  // dataset and a link destroyed later leaves this source alone.
  const std::vector<TDataLink*> links = links_;
  links_.clear();
  for (TDataLink* l : links) {
    l->source_ = nullptr;
    l->ActiveChanged();
  }
}

void TDataSource::SetDataSet(TDataSet* Value) {
  if (Value == dataSet_) return;
  if (dataSet_ != nullptr) {
    dataSet_->RemoveDataSource(this);
    RemoveFreeNotification(dataSet_);
  }
  dataSet_ = Value;
  if (dataSet_ != nullptr) {
    dataSet_->AddDataSource(this);
    FreeNotification(dataSet_);
  }
  Broadcast(TDataEvent::deActiveChanged);
}

void TDataSource::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
  vcl::TComponent::Notification(AComponent, Operation);
  if (Operation == vcl::TOperation::opRemove && AComponent == dataSet_) DataSetGone();
}

void TDataSource::DataSetGone() {
  if (dataSet_ == nullptr) return;
  // Only the component part of the dataset is still sound here.
  RemoveFreeNotification(dataSet_);
  dataSet_ = nullptr;
  Broadcast(TDataEvent::deActiveChanged);
}

void TDataSource::Broadcast(TDataEvent Event) {
  // Handlers may attach, detach or destroy links, so the loop walks a copy and checks the live
  // list before each call. If A's handler destroys B, ~TDataLink has erased B and it is skipped; a
  // link added meanwhile waits for the next event.
  const std::vector<TDataLink*> links = links_;
  for (TDataLink* l : links) {
    if (std::find(links_.begin(), links_.end(), l) == links_.end()) continue;
    switch (Event) {
      case TDataEvent::deActiveChanged:
        l->ActiveChanged();
        break;
      case TDataEvent::deRecordMoved:
        l->RecordMoved();
        break;
      case TDataEvent::deDataSetChanged:
        l->DataSetChanged();
        break;
    }
  }
}

TDataLink::~TDataLink() {
  if (source_ != nullptr)
    source_->links_.erase(std::remove(source_->links_.begin(), source_->links_.end(), this),
                          source_->links_.end());
}

void TDataLink::SetDataSource(TDataSource* Value) {
  if (Value == source_) return;
  if (source_ != nullptr)
    source_->links_.erase(std::remove(source_->links_.begin(), source_->links_.end(), this),
                          source_->links_.end());
  source_ = Value;
  if (source_ != nullptr) source_->links_.push_back(this);
  // Only this link is told: the dataset of the others has not changed.
  ActiveChanged();
}

}  // namespace db
