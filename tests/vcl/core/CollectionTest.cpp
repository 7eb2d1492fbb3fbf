/*
 * Checks how vcl::TCollection owns, numbers and copies its items and when it reports changes. A
 * change in an item or in the list ends in the collection's Update, which the recording subclass
 * turns into a log entry, while the item's destructor writes its label to a second log reached
 * through a global pointer. Comparing the two logs shows the order of destruction and how many
 * reports an operation made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Strings.h"
#include "vcl/SysUtils.h"
#include "vcl/TypInfo.h"

namespace {

// Null outside a test; the fixture points it at its own log, and item destructors write only while
// it is set.
std::vector<std::string>* g_destroyed = nullptr;

class TTestItem : public vcl::TCollectionItem {
  VCL_CLASS(TTestItem)
 public:
  explicit TTestItem(vcl::TCollection* c) : vcl::TCollectionItem(c) {}
  ~TTestItem() override {
    if (g_destroyed) g_destroyed->push_back(label_);
  }
  const std::string& Label() const { return label_; }
  // Setting the same label again reports nothing. Otherwise Changed(false) reports this one item,
  // whereas TouchAll's Changed(true) reports the whole collection.
  void SetLabel(const std::string& v) {
    if (v == label_) return;
    label_ = v;
    Changed(false);
  }
  void TouchAll() { Changed(true); }

 protected:
  void AssignTo(vcl::TPersistent* Dest) override {
    if (auto* d = dynamic_cast<TTestItem*>(Dest)) {
      d->SetLabel(label_);
      return;
    }
    vcl::TCollectionItem::AssignTo(Dest);
  }

 private:
  std::string label_;
};

// The static is built on the first call, so the parent's class info is ready whichever class is
// asked for first.
const vcl::TClassInfo& TTestItem::StaticClass() {
  static const vcl::TClassInfo info("TTestItem", &vcl::TCollectionItem::StaticClass());
  return info;
}

// Records every Update: "all" for the whole collection, else the item's label.
class TRecordingCollection : public vcl::TCollection {
  VCL_CLASS(TRecordingCollection)
 public:
  // Add makes its items with this function, so they are TTestItem objects and the static casts
  // below hold.
  TRecordingCollection()
      : vcl::TCollection(TTestItem::StaticClass(),
                         [](vcl::TCollection* c) { return new TTestItem(c); }) {}
  TTestItem* Item(int i) const { return static_cast<TTestItem*>(Items(i)); }
  // Leaves two entries in updates for a non-empty label: "all" from Add, then the label. Tests
  // clear the log after their setup for this reason.
  TTestItem* AddLabel(const std::string& label) {
    auto* item = static_cast<TTestItem*>(Add());
    item->SetLabel(label);
    return item;
  }
  std::vector<std::string> updates;

 protected:
  void Update(vcl::TCollectionItem* Item) override {
    updates.push_back(Item ? static_cast<TTestItem*>(Item)->Label() : "all");
  }
};

const vcl::TClassInfo& TRecordingCollection::StaticClass() {
  static const vcl::TClassInfo info("TRecordingCollection", &vcl::TCollection::StaticClass());
  return info;
}

using Log = std::vector<std::string>;

class Collection : public ::testing::Test {
 protected:
  void SetUp() override { g_destroyed = &destroyed; }
  // Reset before the fixture's log is destroyed, so that no later item destructor writes to a dead
  // vector.
  void TearDown() override { g_destroyed = nullptr; }
  Log destroyed;
};

TEST_F(Collection, AddAndItemChangesNotifyOutsideAnUpdate) {
  TRecordingCollection c;
  auto* item = static_cast<TTestItem*>(c.Add());
  EXPECT_EQ(c.updates, Log{"all"});
  item->SetLabel("x");
  EXPECT_EQ(c.updates, (Log{"all", "x"}));
  item->TouchAll();
  EXPECT_EQ(c.updates, (Log{"all", "x", "all"}));
  EXPECT_EQ(c.Count(), 1);
  EXPECT_EQ(item->Collection(), &c);
  EXPECT_EQ(item->GetOwner(), &c);
}

TEST_F(Collection, NothingIsReportedBetweenBeginAndEndUpdateThenOneUpdate) {
  TRecordingCollection c;
  c.BeginUpdate();
  c.BeginUpdate();
  auto* a = static_cast<TTestItem*>(c.Add());
  c.Add();
  a->SetLabel("a");
  a->TouchAll();
  c.Delete(1);
  // The count goes from 2 to 1, so the five changes above stay unreported; only the outer
  // EndUpdate, reaching 0, reports them, as a single "all".
  c.EndUpdate();
  EXPECT_TRUE(c.updates.empty());
  EXPECT_EQ(c.UpdateCount(), 1);
  c.EndUpdate();
  EXPECT_EQ(c.updates, Log{"all"});
  EXPECT_EQ(c.UpdateCount(), 0);
}

TEST_F(Collection, ClearDestroysLastFirstAndUpdatesOnce) {
  TRecordingCollection c;
  c.AddLabel("a");
  c.AddLabel("b");
  c.AddLabel("c");
  c.updates.clear();
  c.Clear();
  EXPECT_EQ(destroyed, (Log{"c", "b", "a"}));
  EXPECT_EQ(c.updates, Log{"all"});
  EXPECT_EQ(c.Count(), 0);
  c.Clear();  // nothing to clear, nothing to report
  EXPECT_EQ(c.updates, Log{"all"});
}

TEST_F(Collection, DeleteAndDestroyingAnItemRemoveItAndNotify) {
  TRecordingCollection c;
  c.AddLabel("a");
  c.AddLabel("b");
  auto* last = c.AddLabel("c");
  c.updates.clear();
  c.Delete(1);
  EXPECT_EQ(destroyed, Log{"b"});
  EXPECT_EQ(c.updates, Log{"all"});
  // With "b" gone, "c" has moved from index 2 to 1.
  EXPECT_EQ(last->Index(), 1);
  // A directly deleted item takes itself out of its collection, so the collection does not destroy
  // it a second time.
  delete last;
  EXPECT_EQ(c.Count(), 1);
  EXPECT_EQ(c.updates, (Log{"all", "all"}));
  EXPECT_EQ(c.Item(0)->Label(), "a");
}

TEST_F(Collection, AnIndexOutOfRangeIsAListErrorWithTheIndex) {
  TRecordingCollection c;
  c.AddLabel("a");
  // With one item, 1 is the first index past the end.
  for (int bad : {1, 5, -1}) {
    try {
      c.Items(bad);
      ADD_FAILURE() << bad;
    } catch (const vcl::EListError& e) {
      EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(bad) + ")");
    }
  }
  EXPECT_THROW(c.Delete(3), vcl::EListError);
  EXPECT_EQ(c.Count(), 1);
}

TEST_F(Collection, IdsKeepGrowingAndIndexesFollowThePosition) {
  TRecordingCollection c;
  auto* a = c.AddLabel("a");
  auto* b = c.AddLabel("b");
  EXPECT_EQ(a->ID(), 0);
  EXPECT_EQ(b->ID(), 1);
  c.Delete(0);
  auto* d = c.AddLabel("d");
  // The ID 0 freed by "a" is not given out again: "d" gets 2, though its index is 1.
  EXPECT_EQ(d->ID(), 2);
  EXPECT_EQ(b->Index(), 0);
  EXPECT_EQ(d->Index(), 1);
  EXPECT_EQ(d->DisplayName(), "TTestItem");
  EXPECT_EQ(c.ItemClass().Name(), "TTestItem");
}

TEST_F(Collection, AnItemBuiltDirectlyIsAnnouncedOnceItIsComplete) {
  TRecordingCollection c;
  auto* item = new TTestItem(&c);
  EXPECT_EQ(c.Count(), 1);
  // The constructor already puts the item in the list but stays silent, because the base part runs
  // before the TTestItem part exists and Update casts to that type. Added makes the report
  // afterwards.
  EXPECT_TRUE(c.updates.empty());
  c.Added(item);
  EXPECT_EQ(c.updates, Log{"all"});
}

TEST_F(Collection, AssignCopiesItemByItemInsideOneUpdate) {
  TRecordingCollection source;
  source.AddLabel("p");
  source.AddLabel("q");
  TRecordingCollection dest;
  dest.AddLabel("old");
  dest.updates.clear();
  dest.Assign(&source);
  ASSERT_EQ(dest.Count(), 2);
  EXPECT_EQ(dest.Item(0)->Label(), "p");
  EXPECT_EQ(dest.Item(1)->Label(), "q");
  // Dropping "old", adding two items and setting their labels together give one report.
  EXPECT_EQ(dest.updates, Log{"all"});
  EXPECT_EQ(destroyed, Log{"old"});
  // Clearing the destination first would empty the source as well here.
  dest.Assign(&dest);  // onto itself: nothing is lost
  EXPECT_EQ(dest.Count(), 2);
}

TEST_F(Collection, AssignFromAnotherKindOfObjectFails) {
  TRecordingCollection c;
  vcl::TStringList list;
  try {
    c.Assign(&list);
    FAIL() << "no error";
  } catch (const vcl::EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TStringList to a TRecordingCollection");
  }
}

TEST_F(Collection, TheCollectionDestroysItsItems) {
  {
    TRecordingCollection c;
    c.AddLabel("a");
    c.AddLabel("b");
  }
  // Last first, the same order as Clear.
  EXPECT_EQ(destroyed, (Log{"b", "a"}));
}

}  // namespace
