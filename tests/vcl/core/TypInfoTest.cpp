/*
 * Checks the property descriptors through which a class can be read and written by property name.
 * TGadget registers one property per kind of accessor, and TBigGadget derives from it to show how
 * redeclared and added properties combine with inherited ones. Tests find a descriptor with
 * FindProp, then read or write an object through its typed getters and setters. The values seen
 * through TGadget's own methods, and its changes counter, prove that the accessors were really
 * used.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/TypInfo.h"

namespace {

using vcl::TTypeKind;

// The order matters: descriptors handle the value as its ordinal, and the name list registered for
// Mode has to follow the same order.
enum class TMode { mdOff, mdSlow, mdFast };

// A class whose setters check their input and count the changes, so a test can see that a
// write through the descriptor really went through the setter.
class TGadget : public vcl::TPersistent {
  VCL_CLASS(TGadget)
 public:
  int Count() const { return count_; }
  void SetCount(int v) {
    count_ = v < 0 ? 0 : v;  // negative counts are clamped
    ++changes;
  }
  std::int64_t Big() const { return big_; }
  void SetBig(std::int64_t v) {
    big_ = v;
    ++changes;
  }
  char Letter() const { return letter_; }
  void SetLetter(char v) {
    letter_ = v;
    ++changes;
  }
  wchar_t Wide() const { return wide_; }
  void SetWide(wchar_t v) {
    wide_ = v;
    ++changes;
  }
  TMode Mode() const { return mode_; }
  void SetMode(TMode v) {
    mode_ = v;
    ++changes;
  }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v) {
    enabled_ = v;
    ++changes;
  }
  double Ratio() const { return ratio_; }
  void SetRatio(double v) {
    ratio_ = v;
    ++changes;
  }
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& v) {
    caption_ = v;
    ++changes;
  }
  vcl::Variant Value() const { return value_; }
  void SetValue(const vcl::Variant& v) {
    value_ = v;
    ++changes;
  }
  // The gadget keeps only the pointer and does not own the component, so whoever sets the link
  // must keep its target alive while it is used.
  vcl::TComponent* Link() const { return link_; }
  void SetLink(vcl::TComponent* v) {
    link_ = v;
    ++changes;
  }
  // Has no setter, which makes its descriptor the read-only example.
  int Serial() const { return 99; }

  // Raised once by each setter, even when the new value equals the old one, so a test can count
  // writes exactly.
  int changes = 0;

 private:
  int count_ = 0;
  std::int64_t big_ = 0;
  char letter_ = 'a';
  wchar_t wide_ = L'w';
  TMode mode_ = TMode::mdOff;
  bool enabled_ = false;
  double ratio_ = 0;
  std::string caption_;
  vcl::Variant value_;
  vcl::TComponent* link_ = nullptr;
};

// Ties each property name to its getter and setter. The descriptor is created on the first call
// and the same object is returned afterwards.
const vcl::TClassInfo& TGadget::StaticClass() {
  namespace p = vcl::prop;
  // The order of this list is the order in which AllProps reports the names. Integer serves both
  // int and std::int64_t, and Char both char and wchar_t; the accessor's type decides the kind.
  // Serial passes no setter and so cannot be written, and OnChange carries only a name and a kind.
  static const vcl::TClassInfo info(
      "TGadget", &vcl::TPersistent::StaticClass(),
      {p::Integer("Count", &TGadget::Count, &TGadget::SetCount),
       p::Integer("Big", &TGadget::Big, &TGadget::SetBig),
       p::Char("Letter", &TGadget::Letter, &TGadget::SetLetter),
       p::Char("Wide", &TGadget::Wide, &TGadget::SetWide),
       p::Enum("Mode", {"mdOff", "mdSlow", "mdFast"}, &TGadget::Mode, &TGadget::SetMode),
       p::Boolean("Enabled", &TGadget::Enabled, &TGadget::SetEnabled),
       p::Float("Ratio", &TGadget::Ratio, &TGadget::SetRatio),
       p::String("Caption", &TGadget::Caption, &TGadget::SetCaption),
       p::VariantProp("Value", &TGadget::Value, &TGadget::SetValue),
       p::Object("Link", &TGadget::Link, &TGadget::SetLink),
       p::Integer<TGadget, int>("Serial", &TGadget::Serial),
       p::Opaque("OnChange", TTypeKind::tkMethod)});
  return info;
}

// Redeclares Caption (read-only here) and adds one property.
class TBigGadget : public TGadget {
  VCL_CLASS(TBigGadget)
 public:
  // Read under the name CAPTION, so its fixed "big" tells the redeclared property apart from the
  // inherited caption, which is empty at first.
  std::string Title() const { return "big"; }
  std::string Extra() const { return extra_; }
  void SetExtra(const std::string& v) { extra_ = v; }

 private:
  std::string extra_;
};

const vcl::TClassInfo& TBigGadget::StaticClass() {
  namespace p = vcl::prop;
  // "CAPTION" differs from the inherited "Caption" only in case and still counts as the same
  // property, so it replaces that one instead of adding another.
  static const vcl::TClassInfo info("TBigGadget", &TGadget::StaticClass(),
                                    {p::String("Extra", &TBigGadget::Extra, &TBigGadget::SetExtra),
                                     p::String<TBigGadget>("CAPTION", &TBigGadget::Title)});
  return info;
}

// Keeps the order of the descriptors, since the order is part of what the tests compare.
std::vector<std::string> Names(const std::vector<const vcl::TPropInfo*>& props) {
  std::vector<std::string> names;
  for (const vcl::TPropInfo* p : props) names.push_back(p->Name);
  return names;
}

TEST(TypInfo, KindsFollowTheAccessorTypes) {
  const vcl::TClassInfo& cls = TGadget::StaticClass();
  struct Case {
    const char* name;
    TTypeKind kind;
  };
  // A bool is reported as an enumeration, not as a kind of its own; its two names come from
  // BooleanNames. Count and Big show the split by width: int gives tkInteger and std::int64_t
  // gives tkInt64.
  const Case cases[] = {{"Count", TTypeKind::tkInteger},    {"Big", TTypeKind::tkInt64},
                        {"Letter", TTypeKind::tkChar},      {"Wide", TTypeKind::tkWChar},
                        {"Mode", TTypeKind::tkEnumeration}, {"Enabled", TTypeKind::tkEnumeration},
                        {"Ratio", TTypeKind::tkFloat},      {"Caption", TTypeKind::tkLString},
                        {"Value", TTypeKind::tkVariant},    {"Link", TTypeKind::tkClass},
                        {"OnChange", TTypeKind::tkMethod}};
  for (const Case& c : cases) {
    const vcl::TPropInfo* p = cls.FindProp(c.name);
    // A missing property ends the test here, before the next line would use the null pointer.
    ASSERT_NE(p, nullptr) << c.name;
    EXPECT_EQ(p->Kind, c.kind) << c.name;
  }
  EXPECT_EQ(cls.FindProp("Enabled")->EnumNames, vcl::BooleanNames());
  EXPECT_EQ(vcl::BooleanNames(), (std::vector<std::string>{"False", "True"}));
  EXPECT_EQ(cls.FindProp("Mode")->EnumNames.at(2), "mdFast");
  // Comparing addresses is enough because a class hands out one and the same descriptor object.
  EXPECT_EQ(cls.FindProp("Link")->PropClass, &vcl::TComponent::StaticClass());
}

TEST(TypInfo, WritesGoThroughTheSetters) {
  TGadget g;
  const vcl::TClassInfo& cls = g.ClassType();
  // Writing straight into the field would leave -5 here, so the 0 below proves that SetCount was
  // called.
  cls.FindProp("Count")->SetOrd(g, -5);
  EXPECT_EQ(g.Count(), 0);  // the setter's clamp ran
  cls.FindProp("Count")->SetOrd(g, 7);
  EXPECT_EQ(cls.FindProp("Count")->GetOrd(g), 7);
  // 2 to the power 40 does not fit into 32 bits, so a narrowing step anywhere on the way would
  // change the value.
  cls.FindProp("Big")->SetOrd(g, std::int64_t{1} << 40);
  EXPECT_EQ(g.Big(), std::int64_t{1} << 40);
  cls.FindProp("Letter")->SetOrd(g, 'Z');
  EXPECT_EQ(g.Letter(), 'Z');
  // Ordinals count from 0, so 2 is the third value, mdFast.
  cls.FindProp("Mode")->SetOrd(g, 2);
  EXPECT_EQ(g.Mode(), TMode::mdFast);
  cls.FindProp("Enabled")->SetOrd(g, 1);
  EXPECT_TRUE(g.Enabled());
  EXPECT_EQ(cls.FindProp("Enabled")->GetOrd(g), 1);
  cls.FindProp("Ratio")->SetFloat(g, 0.25);
  EXPECT_EQ(cls.FindProp("Ratio")->GetFloat(g), 0.25);
  cls.FindProp("Caption")->SetStr(g, "hello");
  EXPECT_EQ(cls.FindProp("Caption")->GetStr(g), "hello");
  cls.FindProp("Value")->SetVariant(g, vcl::Variant(3));
  EXPECT_TRUE(g.Value().Identical(vcl::Variant(3)));
  vcl::TComponent target(nullptr);
  cls.FindProp("Link")->SetObject(g, &target);
  EXPECT_EQ(cls.FindProp("Link")->GetObject(g), &target);
  // Count was written twice and eight other properties once each: Big, Letter, Mode, Enabled,
  // Ratio, Caption, Value and Link. Reads must not add to the ten.
  EXPECT_EQ(g.changes, 10);
}

TEST(TypInfo, CharactersReadAsTheirUnsignedCode) {
  TGadget g;
  // Where char is signed, this byte is -23. The descriptor has to give 233 (0xE9) on every
  // platform, so it must go through the unsigned type before widening.
  g.SetLetter(static_cast<char>(0xE9));
  EXPECT_EQ(TGadget::StaticClass().FindProp("Letter")->GetOrd(g), 0xE9);
}

TEST(TypInfo, HasWriteAndStoredFollowTheDescriptor) {
  const vcl::TClassInfo& cls = TGadget::StaticClass();
  for (const char* name :
       {"Count", "Big", "Letter", "Wide", "Mode", "Enabled", "Ratio", "Caption", "Value", "Link"})
    EXPECT_TRUE(cls.FindProp(name)->HasWrite()) << name;
  EXPECT_FALSE(cls.FindProp("Serial")->HasWrite());
  EXPECT_FALSE(cls.FindProp("OnChange")->HasWrite());
  TGadget g;
  // Without a function to decide it, a property counts as stored, even while Count is still 0.
  EXPECT_TRUE(cls.FindProp("Count")->IsStored(g));
  // A separate descriptor is built because the registered one is shared by the other tests and
  // must not get this rule.
  vcl::TPropInfo p = vcl::prop::Integer("Count", &TGadget::Count, &TGadget::SetCount);
  // The static cast does no check, so this descriptor may only be asked about TGadget objects.
  p.IsStoredFn = [](const vcl::TObject& o) { return static_cast<const TGadget&>(o).Count() != 0; };
  EXPECT_FALSE(p.IsStored(g));
  // The rule is evaluated at each call: the same descriptor answers no at 0 and yes once the count
  // is 1.
  g.SetCount(1);
  EXPECT_TRUE(p.IsStored(g));
}

TEST(TypInfo, AllPropsListsAncestorsFirstAndReplacesRedeclaredOnesInPlace) {
  const std::vector<std::string> base = Names(TGadget::StaticClass().AllProps());
  EXPECT_EQ(base,
            (std::vector<std::string>{"Count", "Big", "Letter", "Wide", "Mode", "Enabled", "Ratio",
                                      "Caption", "Value", "Link", "Serial", "OnChange"}));
  // CAPTION takes the eighth place, where Caption stood, and only Extra, which is new, goes to the
  // end. The total therefore rises from twelve to thirteen.
  const std::vector<std::string> derived = Names(TBigGadget::StaticClass().AllProps());
  EXPECT_EQ(derived,
            (std::vector<std::string>{"Count", "Big", "Letter", "Wide", "Mode", "Enabled", "Ratio",
                                      "CAPTION", "Value", "Link", "Serial", "OnChange", "Extra"}));
  // OwnProps leaves out the ancestors, so only the two entries declared by TBigGadget itself are
  // counted.
  EXPECT_EQ(TBigGadget::StaticClass().OwnProps().size(), 2u);
  EXPECT_TRUE(vcl::TObject::StaticClass().AllProps().empty());
}

TEST(TypInfo, FindPropIgnoresCaseAndPrefersTheDescendant) {
  TBigGadget g;
  // The lower-case name matches both the ancestor's Caption and the descendant's CAPTION. The text
  // "big" and the missing setter show that the descendant's was chosen.
  const vcl::TPropInfo* caption = TBigGadget::StaticClass().FindProp("caption");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->GetStr(g), "big");
  EXPECT_FALSE(caption->HasWrite());
  EXPECT_NE(TBigGadget::StaticClass().FindProp("RATIO"), nullptr);
  EXPECT_NE(TBigGadget::StaticClass().FindProp("extra"), nullptr);
  // The search goes from a class up to its ancestors and not down, so the base class does not see
  // what a descendant adds.
  EXPECT_EQ(TGadget::StaticClass().FindProp("Extra"), nullptr);
  EXPECT_EQ(TBigGadget::StaticClass().FindProp("Missing"), nullptr);
}

TEST(TypInfo, TypeKindNames) {
  // STREQ compares the characters; plain equality would compare the addresses of two C strings.
  EXPECT_STREQ(vcl::TypeKindName(TTypeKind::tkUnknown), "tkUnknown");
  EXPECT_STREQ(vcl::TypeKindName(TTypeKind::tkInteger), "tkInteger");
  EXPECT_STREQ(vcl::TypeKindName(TTypeKind::tkEnumeration), "tkEnumeration");
  EXPECT_STREQ(vcl::TypeKindName(TTypeKind::tkMethod), "tkMethod");
  EXPECT_STREQ(vcl::TypeKindName(TTypeKind::tkInt64), "tkInt64");
  EXPECT_STREQ(vcl::TypeKindName(TTypeKind::tkDynArray), "tkDynArray");
}

TEST(TypInfo, OpaqueDescriptorsOnlyCarryNameAndKind) {
  const vcl::TPropInfo p = vcl::prop::Opaque("Anchors", TTypeKind::tkSet);
  EXPECT_EQ(p.Name, "Anchors");
  EXPECT_EQ(p.Kind, TTypeKind::tkSet);
  EXPECT_FALSE(p.HasWrite());
  // The getter is empty, so code that walks over all properties has to test it before calling it.
  EXPECT_FALSE(static_cast<bool>(p.GetOrd));
}

}  // namespace
