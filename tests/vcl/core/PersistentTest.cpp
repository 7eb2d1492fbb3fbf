/*
 * Checks how persistent objects copy themselves and how class descriptors report name, parent and
 * ancestry. Assign on the destination hands the work to the source's AssignTo, which either copies
 * the fields or passes the call up to TPersistent, where it ends in an EConvertError naming both
 * classes. The names in that error are the same class names that the descriptor tests check.
 */
#include <gtest/gtest.h>

#include "vcl/Classes.h"
#include "vcl/Strings.h"
#include "vcl/SysUtils.h"
#include "vcl/TypInfo.h"

namespace {

// A value that knows how to copy itself into another of its kind only.
class TPair : public vcl::TPersistent {
  VCL_CLASS(TPair)
 public:
  int A = 0;
  int B = 0;

 protected:
  // Runs on the source object, with the destination as argument. A destination of another class
  // fails the cast and goes to the inherited method, which raises the error; returning without
  // that call would make a failed assignment look like a success.
  void AssignTo(vcl::TPersistent* Dest) override {
    if (auto* p = dynamic_cast<TPair*>(Dest)) {
      p->A = A;
      p->B = B;
      return;
    }
    vcl::TPersistent::AssignTo(Dest);
  }
};

const vcl::TClassInfo& TPair::StaticClass() {
  // Built on the first call and kept for the whole run, so its address can serve as the identity
  // of the class. Asking the parent for its descriptor here means the parent's is built first.
  static const vcl::TClassInfo info("TPair", &vcl::TPersistent::StaticClass());
  return info;
}

// Turns the outcome into text so that one EXPECT_EQ covers both the raise and its wording. An
// assignment that succeeds gives "no error", which matches none of the expected messages.
std::string AssignFailure(vcl::TPersistent& dest, vcl::TPersistent* source) {
  try {
    dest.Assign(source);
  } catch (const vcl::EConvertError& e) {
    return e.Message();
  }
  return "no error";
}

TEST(Persistent, AssignAsksTheSourceToCopyItself) {
  TPair from;
  from.A = 3;
  from.B = 4;
  TPair to;
  to.Assign(&from);
  EXPECT_EQ(to.A, 3);
  EXPECT_EQ(to.B, 4);
}

TEST(Persistent, AssignErrorNamesSourceAndDestination) {
  TPair pair;
  vcl::TStringList list;
  vcl::TComponent component(nullptr);
  EXPECT_EQ(AssignFailure(pair, nullptr), "Cannot assign a nil to a TPair");
  EXPECT_EQ(AssignFailure(list, &pair), "Cannot assign a TPair to a TStringList");
  EXPECT_EQ(AssignFailure(pair, &list), "Cannot assign a TStringList to a TPair");
  // Assigning an object to itself is no special case: the source still has to know how to copy,
  // and a plain TComponent does not.
  EXPECT_EQ(AssignFailure(component, &component), "Cannot assign a TComponent to a TComponent");
}

TEST(ClassInfo, EveryLibraryClassDescribesItself) {
  struct Case {
    const vcl::TClassInfo& cls;
    const char* name;
    const char* parent;
  };
  // A null parent marks the root. The other rows name the direct parent, so TStringList must give
  // TStrings and not TPersistent.
  const Case cases[] = {{vcl::TObject::StaticClass(), "TObject", nullptr},
                        {vcl::TPersistent::StaticClass(), "TPersistent", "TObject"},
                        {vcl::TComponent::StaticClass(), "TComponent", "TPersistent"},
                        {vcl::TCollection::StaticClass(), "TCollection", "TPersistent"},
                        {vcl::TCollectionItem::StaticClass(), "TCollectionItem", "TPersistent"},
                        {vcl::TStrings::StaticClass(), "TStrings", "TPersistent"},
                        {vcl::TStringList::StaticClass(), "TStringList", "TStrings"}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.cls.Name(), c.name);
    if (c.parent == nullptr) {
      EXPECT_EQ(c.cls.Parent(), nullptr);
    } else {
      // ASSERT leaves the test here, because the next line would otherwise go through a null
      // pointer.
      ASSERT_NE(c.cls.Parent(), nullptr) << c.name;
      EXPECT_EQ(c.cls.Parent()->Name(), c.parent);
    }
    // The first row asks TObject about itself, so a class has to count as inheriting from itself.
    EXPECT_TRUE(c.cls.InheritsFrom(vcl::TObject::StaticClass()));
  }
}

TEST(ClassInfo, InstancesKnowTheirClass) {
  vcl::TStringList list;
  // Going through a TObject reference shows that the answers come from the object's real class and
  // not from the declared type.
  vcl::TObject& obj = list;
  EXPECT_EQ(obj.ClassName(), "TStringList");
  EXPECT_TRUE(obj.Is<vcl::TStrings>());
  EXPECT_TRUE(obj.Is<vcl::TPersistent>());
  EXPECT_FALSE(obj.Is<vcl::TComponent>());
  EXPECT_FALSE(vcl::TPersistent::StaticClass().InheritsFrom(vcl::TStringList::StaticClass()));
}

}  // namespace
