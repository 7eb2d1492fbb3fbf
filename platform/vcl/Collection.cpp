// TCollection and TCollectionItem: an owned, ordered list of items with change
// notifications that can be held back between BeginUpdate and EndUpdate.
#include <algorithm>

#include "vcl/Classes.h"
#include "vcl/SysUtils.h"
#include "vcl/TypInfo.h"

namespace vcl {

// ---- TCollectionItem ------------------------------------------------------------------

const TClassInfo& TCollectionItem::StaticClass() {
  static const TClassInfo info("TCollectionItem", &TPersistent::StaticClass());
  return info;
}

TCollectionItem::TCollectionItem(TCollection* Collection) {
  if (Collection != nullptr) Collection->InsertItem(this);
}

TCollectionItem::~TCollectionItem() {
  if (collection_ != nullptr) collection_->RemoveItem(this);
}

int TCollectionItem::Index() const {
  if (collection_ == nullptr) return -1;
  const auto& items = collection_->items_;
  // A linear search on each call, so asking every item of a long collection for its index takes
  // quadratic time.
  const auto it = std::find(items.begin(), items.end(), this);
  return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

TPersistent* TCollectionItem::GetOwner() const {
  return collection_;
}

void TCollectionItem::Changed(bool AllItems) {
  // A change made while updates are held back is not recorded per item; the last EndUpdate reports
  // the whole collection instead.
  if (collection_ == nullptr || collection_->updateCount_ > 0) return;
  collection_->Update(AllItems ? nullptr : this);
}

// ---- TCollection ----------------------------------------------------------------------

const TClassInfo& TCollection::StaticClass() {
  static const TClassInfo info("TCollection", &TPersistent::StaticClass());
  return info;
}

TCollection::TCollection(const TClassInfo& ItemClass, TItemFactory Factory)
    : itemClass_(ItemClass), factory_(std::move(Factory)) {}

TCollection::~TCollection() {
  // The derived collection is gone already; nobody is left to hear about the removals.
  ++updateCount_;
  while (!items_.empty()) delete items_.back();
}

TCollectionItem* TCollection::Add() {
  TCollectionItem* item = factory_(this);
  Added(item);
  return item;
}

void TCollection::Added(TCollectionItem* Item) {
  if (Item == nullptr) return;
  // An item built with this collection is already in the list. Inserting it again would move it to
  // the end and give it a new ID.
  if (Item->collection_ != this) InsertItem(Item);
  Changed();
}

void TCollection::Delete(int Index) {
  // The item's destructor takes it out of the list through RemoveItem, which also runs the
  // notification.
  delete Items(Index);
}

void TCollection::Clear() {
  if (items_.empty()) return;
  BeginUpdate();
  try {
    while (!items_.empty()) delete items_.back();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TCollection::ExchangeItems(TCollection& Other) {
  if (&Other == this) return;
  // Class descriptions are compared by address, so a derived item class does not match its base.
  if (&Other.itemClass_ != &itemClass_)
    throw EConvertError(FormatMessage(msg::CollectionsDiffer,
                                      {Other.itemClass_.Name(), itemClass_.Name()}));
  items_.swap(Other.items_);
  // The ID counter travels with the items, so that the next item added cannot get an ID already in
  // use among them.
  std::swap(nextId_, Other.nextId_);
  // An item's destructor removes it from the collection it points to, so the pointers must follow
  // the swap.
  for (TCollectionItem* item : items_) item->collection_ = this;
  for (TCollectionItem* item : Other.items_) item->collection_ = &Other;
}

TCollectionItem* TCollection::Items(int Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError(FormatMessage(msg::ListIndexError, std::int64_t{Index}));
  return items_[static_cast<std::size_t>(Index)];
}

void TCollection::BeginUpdate() {
  ++updateCount_;
}

void TCollection::EndUpdate() {
  // An EndUpdate without a BeginUpdate is ignored and notifies nobody.
  if (updateCount_ == 0) return;
  --updateCount_;
  // Changed stays silent while an outer update is open: going from 2 to 1 does nothing, from 1 to
  // 0 runs Update(nullptr), even if nothing was changed in between.
  Changed();
}

void TCollection::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TCollection*>(Source);
  if (source == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  // Clearing first would destroy the very items to be copied.
  if (source == this) return;
  // Clear and Add nest inside this update, so the whole copy causes one notification. If an item's
  // Assign throws, the old items are gone and those added so far stay.
  BeginUpdate();
  try {
    Clear();
    for (int i = 0; i < source->Count(); ++i) Add()->Assign(source->Items(i));
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TCollection::Changed() {
  if (updateCount_ == 0) Update(nullptr);
}

void TCollection::Update(TCollectionItem* /*Item*/) {}

void TCollection::InsertItem(TCollectionItem* Item) {
  if (Item->collection_ != nullptr) Item->collection_->RemoveItem(Item);
  items_.push_back(Item);
  Item->collection_ = this;
  // IDs are not reused after a removal: with items 0, 1 and 2, deleting 2 and adding one gives 3.
  // An item that comes from another collection gets a new ID here.
  Item->id_ = nextId_++;
}

void TCollection::RemoveItem(TCollectionItem* Item) {
  EraseLast(items_, Item);  // Clear takes the last item first
  Item->collection_ = nullptr;
  // Reports the whole collection and not the item, which may be halfway through its destructor.
  Changed();
}

}  // namespace vcl
