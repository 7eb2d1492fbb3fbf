#pragma once
// TPersistent, TComponent (ownership, names, state, notifications) and TCollection.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/Object.h"
#include "vcl/Set.h"

#include <Quaerix/VclExport.h>

namespace vcl {

using NativeInt = std::intptr_t;
using TNotifyEvent = std::function<void(TObject* Sender)>;

// Takes Item out of a list that holds it at most once, looking from the end: the newest
// entries (owned components, children, collection items) are as a rule the first to go.
template <class T, class U>
void EraseLast(std::vector<T*>& List, const U* Item) {
  const auto it = std::find(List.rbegin(), List.rend(), Item);
  if (it != List.rend()) List.erase(std::next(it).base());
}

class QUAERIX_VCL_EXPORT TPersistent : public TObject {
  VCL_CLASS(TPersistent)
 public:
  // Copies Source into this object. The base asks Source->AssignTo(this); with no source,
  // or a source that cannot do it, it throws EConvertError "Cannot assign a %s to a %s"
  // (the source's class name, or "nil", and this object's class name).
  virtual void Assign(TPersistent* Source);
  virtual TPersistent* GetOwner() const { return nullptr; }

 protected:
  virtual void AssignTo(TPersistent* Dest);
  [[noreturn]] void AssignError(const TPersistent* Source) const;
};

enum class TOperation { opInsert, opRemove };
enum class TComponentStateFlag {
  csLoading,
  csReading,
  csWriting,
  csDestroying,
  csDesigning,
  csUpdating
};
using TComponentState = TSet<TComponentStateFlag>;

// A component belongs to its owner, which destroys it; it has a name unique among its
// owner's components (letter case ignored; the empty name may repeat).
//
// A pointer to a component that one does not own must be cleared by the removal
// notification before the component dies: the owner's components hear about every
// insertion and removal among their siblings (Notification), and any component can ask to
// hear about the destruction of any other with FreeNotification. Receivers of opRemove
// must identify the component by pointer: it is being destroyed.
//
// A component that keeps no pointer to a sibling has nothing to learn from those
// notifications; its creator can say so (SetHearsSiblings(false)) and the owner then skips
// it, so that an owner of thousands of such components (rows of plain controls) does not
// call every one of them whenever another comes or goes.
//
// The name and the lists (owned components, those that hear, free-notification partners)
// are kept apart, made when first needed: a control of a row has none of them, and without
// them its own members (bounds, visibility, text) start in the object's first cache line.
class QUAERIX_VCL_EXPORT TComponent : public TPersistent {
  VCL_CLASS(TComponent)
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const;
  // Throws EComponentError when a sibling already has the name.
  void SetName(const std::string& name);

  int ComponentCount() const {
    return links_ ? static_cast<int>(links_->components.size()) : 0;
  }
  TComponent* Components(int index) const;  // throws EListError out of range
  // The owned component of that name (letter case ignored), or nullptr; "" finds nothing.
  TComponent* FindComponent(std::string_view name) const;

  TComponentState ComponentState() const { return state_; }
  bool IsLoading() const { return state_.Contains(TComponentStateFlag::csLoading); }
  bool IsDesigning() const { return state_.Contains(TComponentStateFlag::csDesigning); }
  bool IsDestroying() const { return state_.Contains(TComponentStateFlag::csDestroying); }
  void SetDesigning(bool designing);  // this component and those it owns

  // Whether the owner passes on to this component the notifications about its siblings
  // (true unless set otherwise). Only for a component whose class adds nothing to
  // Notification: one that comes to own components hears again, to pass them on.
  bool HearsSiblings() const { return hearsSiblings_; }
  void SetHearsSiblings(bool hears);

  // Streaming a stored form: BeginLoading marks this component (the root) as loading;
  // components created with a loading owner start in the loading state too. EndLoading
  // calls Loaded on every loading owned component, in creation order, then on the root.
  void BeginLoading();
  void EndLoading();
  // Ends the loading state; descendants override it to apply stored values.
  virtual void Loaded();

  void InsertComponent(TComponent* AComponent);  // takes ownership; fires opInsert
  void RemoveComponent(TComponent* AComponent);  // gives it up; fires opRemove
  void DestroyComponents();                      // last owned first

  // Ask to be told (Notification opRemove) when AComponent is destroyed, whoever owns it.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  NativeInt Tag() const { return tag_; }
  void SetTag(NativeInt tag) { tag_ = tag; }

 protected:
  // Called on the owner and on every component it owns when a component is inserted into
  // or removed from it, and on free-notification subscribers when a component dies.
  // The base forwards to the owned components.
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  void SetLoadingState(bool loading);
  // For a descendant whose destructor tears down parts that others point into (a dataset
  // its fields): marks this component and those it owns destroying and tells its
  // free-notification partners now, while those parts are still whole, so that a partner
  // can let go of all of them at once. The base destructor does both again for what
  // comes later.
  void Destroying();

 private:
  // Passes a notification on to every owned component that hears its siblings, last first,
  // coping with handlers that add or remove components meanwhile.
  void DispatchNotification(TComponent* AComponent, TOperation Operation);
  void MarkDestroying();         // this component and those it owns
  void SendFreeNotifications();  // tells and unsubscribes every free-notification partner

  // What most components never get: made by Links() when first needed, kept until the
  // component dies (lists being walked never move to another place).
  struct TLinks {
    std::string name;
    std::vector<TComponent*> components;
    std::vector<TComponent*> hearers;  // the owned components that hear, in the same order
    std::vector<TComponent*> freeNotifies;
  };
  TLinks& Links();
  const std::vector<TComponent*>& OwnedList() const;
  const std::vector<TComponent*>& FreeNotifyList() const;

  TComponent* owner_ = nullptr;
  std::unique_ptr<TLinks> links_;
  TComponentState state_;
  NativeInt tag_ = 0;
  bool hearsSiblings_ = true;
};

class TCollection;

class QUAERIX_VCL_EXPORT TCollectionItem : public TPersistent {
  VCL_CLASS(TCollectionItem)
 public:
  // Appends the item to Collection (when given) without telling it yet: whoever creates an
  // item (TCollection::Add, or code that constructs a derived item directly) calls
  // Collection->Added(item) once the item is fully built, which runs the change
  // notification.
  explicit TCollectionItem(TCollection* Collection);
  ~TCollectionItem() override;  // removes the item from its collection (notifying it)

  TCollection* Collection() const { return collection_; }
  int Index() const;
  int ID() const { return id_; }
  std::string DisplayName() const { return GetDisplayName(); }
  TPersistent* GetOwner() const override;  // the collection

 protected:
  // Tells the collection that this item (AllItems false) or everything changed, unless the
  // collection is between BeginUpdate and EndUpdate.
  void Changed(bool AllItems);
  virtual std::string GetDisplayName() const { return ClassName(); }

 private:
  friend class TCollection;
  TCollection* collection_ = nullptr;
  int id_ = 0;
};

class QUAERIX_VCL_EXPORT TCollection : public TPersistent {
  VCL_CLASS(TCollection)
 public:
  using TItemFactory = std::function<TCollectionItem*(TCollection*)>;
  // ItemClass describes the items; Factory makes one (the item class's constructor).
  TCollection(const TClassInfo& ItemClass, TItemFactory Factory);
  ~TCollection() override;  // destroys every item

  TCollectionItem* Add();             // Factory, then Added
  void Added(TCollectionItem* Item);  // see TCollectionItem's constructor
  void Delete(int Index);             // destroys the item; EListError out of range
  void Clear();                       // destroys every item, last first, inside Begin/EndUpdate
  // Gives this collection the other one's items and the other one this one's, each item in
  // its order and no item made, copied or destroyed (both of the same item class).
  // Nothing is notified.
  void ExchangeItems(TCollection& Other);
  int Count() const { return static_cast<int>(items_.size()); }
  TCollectionItem* Items(int Index) const;  // EListError "List index out of bounds (%d)"
  const TClassInfo& ItemClass() const { return itemClass_; }

  void BeginUpdate();
  void EndUpdate();  // the last EndUpdate runs Changed()
  int UpdateCount() const { return updateCount_; }

  // Base assignment from another collection: Clear, then Add and Assign item by item
  // (inside Begin/EndUpdate). Any other source: TPersistent's error.
  void Assign(TPersistent* Source) override;

 protected:
  // Runs Update(nullptr) unless inside BeginUpdate/EndUpdate.
  void Changed();
  // Item changed (Item given) or the whole collection did (nullptr). The base does nothing.
  virtual void Update(TCollectionItem* Item);

 private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* Item);
  void RemoveItem(TCollectionItem* Item);

  const TClassInfo& itemClass_;
  TItemFactory factory_;
  std::vector<TCollectionItem*> items_;
  int updateCount_ = 0;
  int nextId_ = 0;
};

}  // namespace vcl
