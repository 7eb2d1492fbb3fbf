// Reading property texts of every kind fed arbitrary bytes: a run of (target, property,
// text) records stores texts with SetPropText into the published properties of a filter
// field, of the panel and of a small class with one property per type kind. A text that
// does not fit fails with an error and leaves a value of the property's type; the panel
// keeps its promises after every record; and the small class gives back what it was given.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzRig.h"
#include "filter/QuaerixFields.h"
#include "persistence/PropText.h"
#include "vcl/Classes.h"
#include "vcl/SysUtils.h"
#include "vcl/TypInfo.h"

namespace {

using quaerix::fuzz::TFuzzPanel;

enum class TColour { clRed, clGreen, clBlue };

// One published property of each type kind; the setters only store.
class TKinds : public vcl::TComponent {
  VCL_CLASS(TKinds)
 public:
  using vcl::TComponent::TComponent;
  int Number() const { return number_; }
  void SetNumber(int v) { number_ = v; }
  std::int64_t Big() const { return big_; }
  void SetBig(std::int64_t v) { big_ = v; }
  char Letter() const { return letter_; }
  void SetLetter(char v) { letter_ = v; }
  char16_t Wide() const { return wide_; }
  void SetWide(char16_t v) { wide_ = v; }
  TColour Colour() const { return colour_; }
  void SetColour(TColour v) { colour_ = v; }
  bool Flag() const { return flag_; }
  void SetFlag(bool v) { flag_ = v; }
  double Ratio() const { return ratio_; }
  void SetRatio(double v) { ratio_ = v; }
  std::string Short() const { return short_; }
  void SetShort(const std::string& v) { short_ = v; }
  std::string Long() const { return long_; }
  void SetLong(const std::string& v) { long_ = v; }
  std::string WideText() const { return wideText_; }
  void SetWideText(const std::string& v) { wideText_ = v; }
  vcl::Variant Value() const { return value_; }
  void SetValue(const vcl::Variant& v) { value_ = v; }
  vcl::TComponent* Link() const { return link_; }
  void SetLink(vcl::TComponent* v) { link_ = v; }
  dao::TDAOQuery* QueryLink() const { return queryLink_; }
  void SetQueryLink(dao::TDAOQuery* v) { queryLink_ = v; }

 private:
  int number_ = 0;
  std::int64_t big_ = 0;
  char letter_ = 'a';
  char16_t wide_ = u'a';
  TColour colour_ = TColour::clRed;
  bool flag_ = false;
  double ratio_ = 0;
  std::string short_;
  std::string long_;
  std::string wideText_;
  vcl::Variant value_ = vcl::Variant::Null();
  vcl::TComponent* link_ = nullptr;  // only components of the form, which outlive it
  dao::TDAOQuery* queryLink_ = nullptr;
};

const vcl::TClassInfo& TKinds::StaticClass() {
  using C = TKinds;
  namespace prop = vcl::prop;
  using vcl::TTypeKind;
  static const vcl::TClassInfo info(
      "TKinds", &vcl::TComponent::StaticClass(),
      {prop::Integer<C, int>("Number", &C::Number, &C::SetNumber),
       prop::Integer<C, std::int64_t>("Big", &C::Big, &C::SetBig),
       prop::Char<C, char>("Letter", &C::Letter, &C::SetLetter),
       prop::Char<C, char16_t>("Wide", &C::Wide, &C::SetWide),
       prop::Enum<C, TColour>("Colour", {"clRed", "clGreen", "clBlue"}, &C::Colour, &C::SetColour),
       prop::Boolean<C>("Flag", &C::Flag, &C::SetFlag),
       prop::Float<C>("Ratio", &C::Ratio, &C::SetRatio),
       prop::String<C>("Short", &C::Short, &C::SetShort, TTypeKind::tkString),
       prop::String<C>("Long", &C::Long, &C::SetLong, TTypeKind::tkLString),
       prop::String<C>("WideText", &C::WideText, &C::SetWideText, TTypeKind::tkWString),
       prop::VariantProp<C>("Value", &C::Value, &C::SetValue),
       prop::Object<C, vcl::TComponent>("Link", &C::Link, &C::SetLink),
       prop::Object<C, dao::TDAOQuery>("QueryLink", &C::QueryLink, &C::SetQueryLink),
       prop::Opaque("Options", TTypeKind::tkSet),
       prop::Opaque("OnThing", TTypeKind::tkMethod),
       prop::Opaque("Table", TTypeKind::tkArray),
       prop::Opaque("Point", TTypeKind::tkRecord),
       prop::Opaque("Service", TTypeKind::tkInterface),
       prop::Opaque("List", TTypeKind::tkDynArray),
       prop::Opaque("Mystery", TTypeKind::tkUnknown)});
  return info;
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

bool IsEnumKind(const vcl::TPropInfo& p) {
  return p.Kind == vcl::TTypeKind::tkEnumeration;
}
bool IsStringKind(const vcl::TPropInfo& p) {
  return p.Kind == vcl::TTypeKind::tkString || p.Kind == vcl::TTypeKind::tkLString ||
         p.Kind == vcl::TTypeKind::tkWString;
}

// Reads the property back: an enumeration always holds one of its values.
std::string Text(vcl::TObject& o, const vcl::TComponent* root, const vcl::TPropInfo& p) {
  const std::string text = quaerix::GetPropText(o, root, &p);
  if (IsEnumKind(p) && text.empty()) Fail("Enumeration " + p.Name + " holds no value of its type");
  return text;
}

// The small class only stores, so it must give back what it took.
void CheckKinds(TKinds& kinds, const vcl::TComponent* root, const vcl::TPropInfo& p,
                const std::string& text) {
  const std::string back = Text(kinds, root, p);
  if (IsStringKind(p) && back != text) Fail("String property " + p.Name + " changed its text");
  if (p.Kind == vcl::TTypeKind::tkVariant && back != text)
    Fail("Variant property " + p.Name + " changed its text");
  if (IsEnumKind(p) && !vcl::SameText(back, text))
    Fail("Enumeration " + p.Name + " took '" + text + "' but reads '" + back + "'");
  // Whatever was stored reads back as a text that stores the same value again.
  if (p.Kind == vcl::TTypeKind::tkInteger || p.Kind == vcl::TTypeKind::tkInt64 ||
      p.Kind == vcl::TTypeKind::tkFloat || p.Kind == vcl::TTypeKind::tkChar ||
      p.Kind == vcl::TTypeKind::tkWChar) {
    quaerix::SetPropText(kinds, &p, back);
    if (Text(kinds, root, p) != back) Fail("Property " + p.Name + " does not keep its own text");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  quaerix::fuzz::SampleDatabasePath();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TFuzzPanel rig(size % 2 == 0);
  auto* kinds = new TKinds(rig.form);
  kinds->SetName("Kinds1");
  std::size_t at = 0;
  // Records: target, property, length, then that many bytes of text.
  while (at + 3 <= size) {
    const std::uint8_t target = data[at] % 3;
    const std::uint8_t which = data[at + 1];
    const std::size_t length = std::min<std::size_t>(data[at + 2], size - at - 3);
    const std::string text(reinterpret_cast<const char*>(data + at + 3), length);
    at += 3 + length;

    quaerix::TQuaerixFields& fields = *rig.panel->QuaerixFields();
    vcl::TObject* instance = nullptr;
    if (target == 0 && fields.Count() > 0)
      instance = fields.Items(which % fields.Count());
    else if (target == 1)
      instance = rig.panel;
    else
      instance = kinds;
    if (!instance) continue;
    const std::vector<const vcl::TPropInfo*> props =
        quaerix::GetPublishedProps(instance->ClassType());
    if (props.empty()) continue;
    const vcl::TPropInfo& p = *props[(which / 3) % props.size()];
    const vcl::TComponent* root = quaerix::RootOf(*instance);
    bool stored = true;
    try {
      quaerix::SetPropText(*instance, &p, text);
    } catch (const vcl::Exception&) {
      stored = false;  // a text that does not fit, or a setter's refusal
    }
    try {
      Text(*instance, root, p);
      if (stored && instance == kinds) CheckKinds(*kinds, root, p, text);
    } catch (const vcl::Exception& e) {
      Fail("Reading " + p.Name + " back failed: " + e.what());
    }
    quaerix::fuzz::RequirePanelInvariants(rig, ("after setting " + p.Name).c_str());
  }
  return 0;
}
