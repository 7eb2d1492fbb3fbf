/*
 * Turns property values into text and back through the run-time property records, and lists a
 * class's properties in a fixed order. GetPropText and SetPropText both switch on the property's
 * kind, so a kind handled in one normally needs its counterpart in the other. Object references
 * travel as component names: reading builds a name relative to a root component, while writing
 * looks a plain name up under the instance's root and a dotted one through the screen's forms,
 * then its data modules. Text that fits no enumeration name, integer range or component raises
 * EConvertError, whereas an unsupported kind shows a message and leaves the property alone.
 */
#include "persistence/PropText.h"

#include <algorithm>

#include "filter/QuaerixField.h"
#include "panel/ResourceStrings.h"
#include "panel/Quaerix.h"
#include "vcl/EchoText.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"

namespace quaerix {

namespace {

using vcl::TTypeKind;

void ReportUnsupported() {
  vcl::ShowMessage(vcl::Text(vcl::msg::TypeNotSupported));
}

// Names compared over the shorter one's length without regard to case; then the shorter
// first.
bool NameLess(const std::string& a, const std::string& b) {
  // With "Font" and "FontSize" the first 4 characters tie, so the length decides and "Font" comes
  // first.
  const std::size_t n = std::min(a.size(), b.size());
  const int c =
      vcl::CompareText(std::string_view(a).substr(0, n), std::string_view(b).substr(0, n));
  if (c != 0) return c < 0;
  return a.size() < b.size();
}

// The order of the tests matters. With a null root, a component without an owner already matches
// the first one and gives its bare name, so the ".Owner" form is reached only when there is a
// root. A component "Table1" owned by another form "Form2" gives "Form2.Table1"; an object that is
// no component gives the empty text.
std::string ReferenceText(const vcl::TObject* obj, const vcl::TComponent* root) {
  if (!obj) return "nil";
  auto* comp = dynamic_cast<const vcl::TComponent*>(obj);
  if (!comp) return {};
  if (comp->Owner() == root) return comp->Name();
  if (comp == root) return "Owner";
  if (!comp->Owner()) return comp->Name() + ".Owner";
  if (!comp->Name().empty()) return comp->Owner()->Name() + "." + comp->Name();
  return {};
}

vcl::TComponent* FindOwned(const vcl::TComponent* owner, std::string_view name) {
  return owner && !name.empty() ? owner->FindComponent(name) : nullptr;
}

// The component found in the screen's list (forms or data modules) for the path's head and
// tail; `matched` tells whether some entry matched and so ended the search.
template <class GetCount, class GetItem>
vcl::TComponent* SearchList(std::string_view path, std::string_view head, std::string_view tail,
                            GetCount count, GetItem item, bool& matched) {
  for (int i = 0; i < count(); ++i) {
    vcl::TComponent* c = item(i);
    if (vcl::SameText(c->Name(), path)) {
      matched = true;
      return c;
    }
    // A match on the head settles the search even if that entry owns nothing called tail: the
    // result is then null with `matched` set, and later entries are not tried.
    if (vcl::SameText(c->Name(), head)) {
      matched = true;
      return FindOwned(c, tail);
    }
  }
  return nullptr;
}

// Returns a reference, so the text for an ordinal outside the names has to be a static string that
// outlives the call.
const std::string& EnumName(const vcl::TPropInfo& p, std::int64_t ord) {
  static const std::string empty;
  if (ord < 0 || ord >= static_cast<std::int64_t>(p.EnumNames.size())) return empty;
  return p.EnumNames[static_cast<std::size_t>(ord)];
}

vcl::EConvertError NoValueOf(const vcl::TPropInfo& p, const std::string& text) {
  return vcl::EConvertError(
      vcl::FormatMessage(res::BadPropertyValue, {vcl::EchoText(text), p.Name}));
}

}  // namespace

std::vector<const vcl::TPropInfo*> GetPublishedProps(const vcl::TClassInfo& Class) {
  std::vector<const vcl::TPropInfo*> props;
  for (const vcl::TPropInfo* p : Class.AllProps())
    if (p->Kind != TTypeKind::tkMethod) props.push_back(p);
  // The order is part of the contract: TLoadRollback saves and restores in it and needs Query to
  // come before TableName. Stable sorting keeps names that differ only in case in the order
  // AllProps gave them.
  std::stable_sort(
      props.begin(), props.end(),
      [](const vcl::TPropInfo* a, const vcl::TPropInfo* b) { return NameLess(a->Name, b->Name); });
  return props;
}

std::string GetPropText(const vcl::TObject& Instance, const vcl::TComponent* Root,
                        const vcl::TPropInfo* Property) {
  if (!Property) return {};
  const vcl::TPropInfo& p = *Property;
  switch (p.Kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64:
      return vcl::IntToStr(p.GetOrd(Instance));
    case TTypeKind::tkChar:
    case TTypeKind::tkWChar:
      return std::string(1, static_cast<char>(p.GetOrd(Instance) & 0xFF));
    case TTypeKind::tkEnumeration:
      return EnumName(p, p.GetOrd(Instance));
    case TTypeKind::tkFloat:
      return vcl::FloatToStr(p.GetFloat(Instance));
    case TTypeKind::tkString:
    case TTypeKind::tkLString:
    case TTypeKind::tkWString:
      return p.GetStr(Instance);
    case TTypeKind::tkVariant:
      return p.GetVariant(Instance).ToString();
    case TTypeKind::tkClass:
      return ReferenceText(p.GetObject(Instance), Root);
    default:
      ReportUnsupported();
      return {};
  }
}

// A filter field is resolved through its panel's owner, so plain names in its properties mean
// components beside the panel. Null means that no plain name can be found.
vcl::TComponent* RootOf(const vcl::TObject& Instance) {
  if (auto* field = dynamic_cast<const TQuaerixField*>(&Instance))
    return field->Panel() ? field->Panel()->Owner() : nullptr;
  if (auto* comp = dynamic_cast<const vcl::TComponent*>(&Instance)) return comp->Owner();
  return nullptr;
}

void SetPropText(vcl::TObject& Instance, const vcl::TPropInfo* Property, const std::string& Text) {
  if (!Property) return;
  const vcl::TPropInfo& p = *Property;
  switch (p.Kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64: {
      const std::int64_t v =
          p.Kind == TTypeKind::tkInteger ? vcl::StrToInt(Text) : vcl::StrToInt64(Text);
      // A number the property's type cannot hold (a key code of 16 bits given 70000) is as
      // bad a value as one that is no number.
      if (v < p.MinOrd || v > p.MaxOrd) throw NoValueOf(p, Text);
      if (p.SetOrd) p.SetOrd(Instance, v);
      return;
    }
    case TTypeKind::tkChar:
    case TTypeKind::tkWChar:
      // The empty text has no first character: the property keeps its value.
      if (p.SetOrd && !Text.empty()) p.SetOrd(Instance, static_cast<unsigned char>(Text[0]));
      return;
    case TTypeKind::tkEnumeration: {
      // The ordinal stored is the index of the matching name, so the third name in the list sets
      // 2.
      for (std::size_t i = 0; i < p.EnumNames.size(); ++i) {
        if (vcl::SameText(p.EnumNames[i], Text)) {
          if (p.SetOrd) p.SetOrd(Instance, static_cast<std::int64_t>(i));
          return;
        }
      }
      throw NoValueOf(p, Text);
    }
    // Without a setter the text is not even parsed, so malformed numbers go unreported here.
    case TTypeKind::tkFloat:
      if (p.SetFloat) p.SetFloat(Instance, vcl::StrToFloat(Text));
      return;
    case TTypeKind::tkString:
    case TTypeKind::tkLString:
    case TTypeKind::tkWString:
      if (p.SetStr) p.SetStr(Instance, Text);
      return;
    // Empty text is stored as Null, not as an empty string.
    case TTypeKind::tkVariant:
      if (p.SetVariant)
        p.SetVariant(Instance, Text.empty() ? vcl::Variant::Null() : vcl::Variant(Text));
      return;
    case TTypeKind::tkClass: {
      if (!p.SetObject) return;
      vcl::TComponent* found = Text.find('.') != std::string::npos
                                   ? FindComponentByPath(Text)
                                   : FindOwned(RootOf(Instance), Text);
      // The empty text and "nil" (when no component has that name) are no component; any
      // other name must name one: a reference that named nothing would leave the property
      // empty without a word.
      if (!found && !Text.empty() && !vcl::SameText(Text, "nil"))
        throw vcl::EConvertError(
            vcl::FormatMessage(res::NoSuchComponent, {vcl::EchoText(Text), p.Name}));
      // The class is checked before the setter receives the object; a null reference skips the
      // check and clears the property.
      if (found && p.PropClass && !found->InheritsFrom(*p.PropClass))
        throw vcl::EConvertError(
            vcl::FormatMessage(res::WrongComponentClass,
                               {vcl::EchoText(Text), found->ClassName(), p.PropClass->Name(),
                                p.Name}));
      p.SetObject(Instance, found);
      return;
    }
    default:
      ReportUnsupported();
      return;
  }
}

vcl::TComponent* FindComponentByPath(std::string_view Path) {
  // Split at the last dot: "A.B.C" gives head "A.B" and tail "C". Without a dot the head is the
  // whole path and the tail is empty.
  const auto dot = Path.rfind('.');
  const std::string_view head = dot == std::string_view::npos ? Path : Path.substr(0, dot);
  const std::string_view tail =
      dot == std::string_view::npos ? std::string_view{} : Path.substr(dot + 1);
  vcl::TScreen& screen = vcl::Screen();
  bool matched = false;
  vcl::TComponent* found = SearchList(
      Path, head, tail, [&] { return screen.FormCount(); },
      [&](int i) -> vcl::TComponent* { return screen.Forms(i); }, matched);
  // Tests `matched`, not `found`: a form that matched the head but lacks the tail must end the
  // lookup, or a data module of the same name could answer instead.
  if (matched) return found;
  return SearchList(
      Path, head, tail, [&] { return screen.DataModuleCount(); },
      [&](int i) -> vcl::TComponent* { return screen.DataModules(i); }, matched);
}

}  // namespace quaerix
