#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/SysUtils.h"

namespace {

using vcl::TComponent;
using vcl::TOperation;

// What every test component saw, in order.
struct Journal {
  std::vector<std::string> lines;
};

std::string Describe(const TComponent* c) {
  return c->Name().empty() ? "?" : c->Name();
}

// A component that writes its notifications, Loaded calls and destruction into a journal,
// and keeps one reference to another component that it clears on removal.
class TProbe : public TComponent {
 public:
  TProbe(TComponent* owner, const std::string& name, Journal* journal)
      : TComponent(owner), journal_(journal) {
    SetName(name);
  }
  ~TProbe() override {
    if (journal_)
      journal_->lines.push_back("destroy " + Name() + (Ref ? " ref=" + Describe(Ref) : ""));
  }

  TComponent* Ref = nullptr;
  // Filled on opRemove: was the component still listed by its owner, and how many
  // components did it still own?
  int RemovedIndexInOwner = -2;
  int RemovedChildCount = -1;
  bool RemovedWasDestroying = false;

  void Watch(TComponent* c) {
    Ref = c;
    FreeNotification(c);
  }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (AComponent == this) return;
    const bool insert = Operation == TOperation::opInsert;
    if (journal_)
      journal_->lines.push_back(Name() + (insert ? " insert " : " remove ") + Describe(AComponent));
    if (!insert) {
      RemovedIndexInOwner = -1;
      if (TComponent* owner = AComponent->Owner()) {
        for (int i = 0; i < owner->ComponentCount(); ++i)
          if (owner->Components(i) == AComponent) RemovedIndexInOwner = i;
      }
      RemovedChildCount = AComponent->ComponentCount();
      RemovedWasDestroying = AComponent->IsDestroying();
      if (Ref == AComponent) Ref = nullptr;
    }
  }
  void Loaded() override {
    TComponent::Loaded();
    if (journal_) journal_->lines.push_back("loaded " + Name());
  }

 private:
  Journal* journal_;
};

TEST(Component, TheOwnerDestroysWhatItOwnsLastCreatedFirst) {
  Journal j;
  auto* root = new TProbe(nullptr, "Root", nullptr);
  new TProbe(root, "A", &j);
  new TProbe(root, "B", &j);
  auto* c = new TProbe(root, "C", &j);
  new TProbe(c, "C1", &j);
  ASSERT_EQ(root->ComponentCount(), 3);
  j.lines.clear();
  delete root;
  std::vector<std::string> destroyed;
  for (const auto& line : j.lines)
    if (line.rfind("destroy ", 0) == 0) destroyed.push_back(line);
  EXPECT_EQ(destroyed,
            (std::vector<std::string>{"destroy C", "destroy C1", "destroy B", "destroy A"}));
}

TEST(Component, NamesAreUniqueAmongSiblingsWithoutRegardToCase) {
  TComponent root(nullptr);
  auto* a = new TComponent(&root);
  auto* b = new TComponent(&root);
  a->SetName("Edit1");
  try {
    b->SetName("EDIT1");
    FAIL() << "duplicate accepted";
  } catch (const vcl::EComponentError& e) {
    EXPECT_EQ(e.Message(), "A component named EDIT1 already exists");
  }
  EXPECT_EQ(b->Name(), "");
  new TComponent(&root);  // a second nameless one is fine
  a->SetName("EDIT1");    // renaming itself in other letter case is fine
  EXPECT_EQ(a->Name(), "EDIT1");
  EXPECT_EQ(root.FindComponent("edit1"), a);
  EXPECT_EQ(root.FindComponent(""), nullptr);
  EXPECT_EQ(root.FindComponent("Nothing"), nullptr);
  EXPECT_THROW(b->SetName("1abc"), vcl::EComponentError);
  EXPECT_THROW(b->SetName("a b"), vcl::EComponentError);
  TComponent other(nullptr);
  other.SetName("EDIT1");  // no owner, no siblings
}

TEST(Component, ComponentsOutOfRangeIsAListError) {
  TComponent root(nullptr);
  new TComponent(&root);
  try {
    root.Components(5);
    FAIL() << "no error";
  } catch (const vcl::EListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (5)");
  }
}

// A component that was never named, owns nothing and has no subscription keeps none of
// the lists; every question about them still has its answer, and giving it a name, a
// component or a subscription later works as on any other.
TEST(Component, AComponentWithoutNameOrListsAnswersAsAnEmptyOne) {
  Journal j;
  TComponent bare(nullptr);
  TProbe stranger(nullptr, "Stranger", &j);
  EXPECT_EQ(bare.Name(), "");
  EXPECT_EQ(bare.ComponentCount(), 0);
  EXPECT_EQ(bare.FindComponent("Stranger"), nullptr);
  EXPECT_THROW(bare.Components(0), vcl::EListError);
  bare.RemoveFreeNotification(&stranger);  // never subscribed: nothing to drop
  stranger.RemoveFreeNotification(&bare);
  bare.SetName("");
  EXPECT_EQ(bare.Name(), "");

  bare.SetName("Bare");
  auto* child = new TProbe(&bare, "Child", &j);
  EXPECT_EQ(bare.FindComponent("child"), child);
  stranger.Watch(&bare);
  j.lines.clear();
  delete child;
  EXPECT_EQ(bare.ComponentCount(), 0);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"destroy Child"}));
}

TEST(Component, InsertionAndRemovalReachTheOwnerAndEverySibling) {
  Journal j;
  TProbe root(nullptr, "Root", &j);
  auto* a = new TProbe(&root, "A", &j);
  new TProbe(&root, "B", &j);
  j.lines.clear();

  auto* c = new TComponent(&root);
  c->SetName("C");
  // Inserted while nameless: the journal shows "?".
  EXPECT_EQ(j.lines, (std::vector<std::string>{"B insert ?", "A insert ?", "Root insert ?"}));

  j.lines.clear();
  delete c;
  EXPECT_EQ(j.lines, (std::vector<std::string>{"B remove C", "A remove C", "Root remove C"}));
  // The pointer was still listed by the owner when the siblings heard of it.
  EXPECT_EQ(a->RemovedIndexInOwner, 2);
  EXPECT_TRUE(a->RemovedWasDestroying);
  EXPECT_EQ(root.ComponentCount(), 2);
}

TEST(Component, ASiblingThatHearsNothingIsSkippedYetAnnouncedToTheOthers) {
  Journal j;
  TProbe root(nullptr, "Root", &j);
  auto* a = new TProbe(&root, "A", &j);
  auto* b = new TProbe(&root, "B", &j);
  new TProbe(&root, "C", &j);
  b->SetHearsSiblings(false);
  j.lines.clear();
  delete new TComponent(&root);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"C insert ?", "A insert ?", "Root insert ?",
                                               "C remove ?", "A remove ?", "Root remove ?"}));

  // Hearing again, it is told in its own place among the siblings.
  b->SetHearsSiblings(true);
  j.lines.clear();
  delete new TComponent(&root);
  EXPECT_EQ(j.lines,
            (std::vector<std::string>{"C insert ?", "B insert ?", "A insert ?", "Root insert ?",
                                      "C remove ?", "B remove ?", "A remove ?", "Root remove ?"}));

  // A component that comes to own another hears again, to pass notifications on to it.
  a->SetHearsSiblings(false);
  new TProbe(a, "A1", &j);
  EXPECT_TRUE(a->HearsSiblings());
  a->SetHearsSiblings(false);  // refused while it owns something
  EXPECT_TRUE(a->HearsSiblings());
  b->SetHearsSiblings(false);
  j.lines.clear();
  delete b;
  EXPECT_EQ(j.lines, (std::vector<std::string>{"destroy B", "C remove B", "A1 remove B",
                                               "A remove B", "Root remove B"}));
}

TEST(Component, RemoveAndInsertMoveAComponentBetweenOwners) {
  Journal j;
  TProbe first(nullptr, "First", &j);
  TProbe second(nullptr, "Second", &j);
  auto* moved = new TComponent(&first);
  moved->SetName("Moved");
  j.lines.clear();
  second.InsertComponent(moved);
  EXPECT_EQ(moved->Owner(), &second);
  EXPECT_EQ(first.ComponentCount(), 0);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"First remove Moved", "Second insert Moved"}));
  EXPECT_FALSE(first.RemovedWasDestroying);

  second.RemoveComponent(moved);
  EXPECT_EQ(moved->Owner(), nullptr);
  std::unique_ptr<TComponent> keep(moved);  // nobody owns it now

  auto* clash = new TComponent(&first);
  clash->SetName("Moved");
  auto* twin = new TComponent(&second);
  twin->SetName("moved");
  EXPECT_THROW(first.InsertComponent(twin), vcl::EComponentError);
  EXPECT_EQ(twin->Owner(), &second);
}

TEST(Component, FreeNotificationClearsAReferenceBeforeTheTargetDies) {
  Journal j;
  TProbe watcher(nullptr, "Watcher", &j);
  auto* targetOwner = new TComponent(nullptr);
  auto* target = new TProbe(targetOwner, "Target", nullptr);
  new TComponent(target);  // the target owns something
  watcher.Watch(target);
  delete targetOwner;
  EXPECT_EQ(watcher.Ref, nullptr);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"Watcher remove Target"}));
  // Heard at the start of the target's destruction: it still owned its child.
  EXPECT_EQ(watcher.RemovedChildCount, 1);
  EXPECT_TRUE(watcher.RemovedWasDestroying);
}

TEST(Component, SubscriptionsAreDroppedWhenTheSubscriberDiesFirst) {
  Journal j;
  auto* target = new TProbe(nullptr, "Target", &j);
  auto* watcher = new TProbe(nullptr, "Watcher", &j);
  watcher->Watch(target);
  delete watcher;  // the target must forget it; the sanitizer build catches a stale pointer
  j.lines.clear();
  auto* other = new TProbe(nullptr, "Other", &j);
  other->Watch(target);
  other->RemoveFreeNotification(target);
  other->Ref = nullptr;
  delete other;   // unsubscribed: the target hears nothing
  delete target;  // and nobody hears of the target
  EXPECT_EQ(j.lines, (std::vector<std::string>{"destroy Other", "destroy Target"}));
}

TEST(Component, EachSideOfASubscriptionHearsTheOthersDeath) {
  Journal j;
  auto* a = new TProbe(nullptr, "A", &j);
  auto* b = new TProbe(nullptr, "B", &j);
  a->Watch(b);
  a->Watch(b);  // twice is once
  delete a;
  EXPECT_EQ(j.lines, (std::vector<std::string>{"destroy A ref=B", "B remove A"}));
  j.lines.clear();
  delete b;
  EXPECT_EQ(j.lines, (std::vector<std::string>{"destroy B"}));
}

TEST(Component, SiblingReferencesAreClearedDuringTheOwnersDestruction) {
  // A refers to its later sibling B, which the owner destroys first. A's destructor reads
  // its reference, so a stale one would show (under the sanitizer build, as an error).
  Journal j;
  auto* root = new TComponent(nullptr);
  auto* a = new TProbe(root, "A", &j);
  auto* b = new TProbe(root, "B", &j);
  a->Ref = b;  // no subscription: siblings hear of each other through the owner
  j.lines.clear();
  delete root;
  EXPECT_EQ(j.lines, (std::vector<std::string>{"A remove B", "destroy B", "destroy A"}));
}

TEST(Component, LoadingStartsWithTheOwnerAndEndsWithLoadedInCreationOrder) {
  Journal j;
  TProbe root(nullptr, "Root", &j);
  root.BeginLoading();
  auto* first = new TProbe(&root, "First", &j);
  auto* inner = new TProbe(first, "Inner", &j);
  auto* second = new TProbe(&root, "Second", &j);
  EXPECT_TRUE(root.IsLoading());
  EXPECT_TRUE(first->IsLoading());
  EXPECT_TRUE(inner->IsLoading());
  EXPECT_TRUE(second->ComponentState().Contains(vcl::TComponentStateFlag::csLoading));
  j.lines.clear();
  root.EndLoading();
  EXPECT_EQ(j.lines, (std::vector<std::string>{"loaded Inner", "loaded First", "loaded Second",
                                               "loaded Root"}));
  EXPECT_FALSE(root.IsLoading());
  EXPECT_FALSE(first->IsLoading());
  EXPECT_FALSE(inner->IsLoading());
  auto* late = new TComponent(&root);
  EXPECT_FALSE(late->IsLoading());
}

TEST(Component, DesigningReachesEverythingOwned) {
  TComponent root(nullptr);
  auto* child = new TComponent(&root);
  auto* grandchild = new TComponent(child);
  root.SetDesigning(true);
  EXPECT_TRUE(grandchild->IsDesigning());
  auto* added = new TComponent(&root);
  EXPECT_TRUE(added->IsDesigning());
  root.SetDesigning(false);
  EXPECT_FALSE(child->IsDesigning());
  EXPECT_FALSE(added->IsDesigning());
}

TEST(Component, TagIsFreeForTheApplication) {
  TComponent c(nullptr);
  EXPECT_EQ(c.Tag(), 0);
  c.SetTag(-12);
  EXPECT_EQ(c.Tag(), -12);
}

}  // namespace
