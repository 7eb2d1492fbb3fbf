#pragma once
// Published property descriptors: name, type kind, enumeration value names, read and write
// access through the class's getter and setter, stored flag. Reads and writes always go
// through the accessors, so the setters' checks and side effects run.
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "vcl/Object.h"
#include "vcl/Variant.h"

#include <Quaerix/VclExport.h>

namespace vcl {

enum class TTypeKind {
  tkUnknown, tkInteger, tkChar, tkEnumeration, tkFloat, tkString, tkSet, tkClass, tkMethod,
  tkWChar, tkLString, tkWString, tkVariant, tkArray, tkRecord, tkInterface, tkInt64, tkDynArray
};
// Names as the type kinds are known ("tkInteger", ...).
QUAERIX_VCL_EXPORT const char* TypeKindName(TTypeKind kind);

// The enumeration Boolean: "False", "True".
QUAERIX_VCL_EXPORT const std::vector<std::string>& BooleanNames();

struct QUAERIX_VCL_EXPORT TPropInfo {
  std::string Name;
  TTypeKind Kind = TTypeKind::tkUnknown;
  std::vector<std::string> EnumNames;     // tkEnumeration: value names, ordinal 0 first
  const TClassInfo* PropClass = nullptr;  // tkClass: the declared class of the reference
  // tkInteger, tkInt64: the values the property's type holds (a text read into it outside
  // them is refused, never wrapped round into another value).
  std::int64_t MinOrd = std::numeric_limits<std::int64_t>::min();
  std::int64_t MaxOrd = std::numeric_limits<std::int64_t>::max();

  // Accessors by kind; an empty setter means a read-only property.
  // Ordinal kinds (integer, char, wide char, enumeration, Boolean, int64, set as bits):
  std::function<std::int64_t(const TObject&)> GetOrd;
  std::function<void(TObject&, std::int64_t)> SetOrd;
  std::function<double(const TObject&)> GetFloat;  // tkFloat
  std::function<void(TObject&, double)> SetFloat;
  std::function<std::string(const TObject&)> GetStr;  // string kinds
  std::function<void(TObject&, const std::string&)> SetStr;
  std::function<Variant(const TObject&)> GetVariant;  // tkVariant
  std::function<void(TObject&, const Variant&)> SetVariant;
  std::function<TObject*(const TObject&)> GetObject;  // tkClass
  std::function<void(TObject&, TObject*)> SetObject;
  // Stored flag: empty means always stored.
  std::function<bool(const TObject&)> IsStoredFn;

  bool HasWrite() const;  // the setter for the property's kind exists
  bool IsStored(const TObject& instance) const { return !IsStoredFn || IsStoredFn(instance); }
};

// Builders used in the StaticClass() tables. C is the class, getters are const members.
namespace prop {

template <class C, class T>
TPropInfo Integer(std::string name, T (C::*get)() const, void (C::*set)(T) = nullptr) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Kind = sizeof(T) > 4 ? TTypeKind::tkInt64 : TTypeKind::tkInteger;
  static_assert(sizeof(T) < 8 || std::is_signed_v<T>, "an ordinal property fits in 64 signed bits");
  p.MinOrd = static_cast<std::int64_t>(std::numeric_limits<T>::min());
  p.MaxOrd = static_cast<std::int64_t>(std::numeric_limits<T>::max());
  p.GetOrd = [get](const TObject& o) { return static_cast<std::int64_t>((static_cast<const C&>(o).*get)()); };
  if (set) p.SetOrd = [set](TObject& o, std::int64_t v) { (static_cast<C&>(o).*set)(static_cast<T>(v)); };
  return p;
}

template <class C>
TPropInfo Boolean(std::string name, bool (C::*get)() const, void (C::*set)(bool) = nullptr) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Kind = TTypeKind::tkEnumeration;
  p.EnumNames = BooleanNames();
  p.GetOrd = [get](const TObject& o) { return std::int64_t{(static_cast<const C&>(o).*get)() ? 1 : 0}; };
  if (set) p.SetOrd = [set](TObject& o, std::int64_t v) { (static_cast<C&>(o).*set)(v != 0); };
  return p;
}

template <class C, class E>
TPropInfo Enum(std::string name, std::vector<std::string> names, E (C::*get)() const,
               void (C::*set)(E) = nullptr) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Kind = TTypeKind::tkEnumeration;
  p.EnumNames = std::move(names);
  p.GetOrd = [get](const TObject& o) { return static_cast<std::int64_t>((static_cast<const C&>(o).*get)()); };
  if (set) p.SetOrd = [set](TObject& o, std::int64_t v) { (static_cast<C&>(o).*set)(static_cast<E>(v)); };
  return p;
}

template <class C, class Ch>
TPropInfo Char(std::string name, Ch (C::*get)() const, void (C::*set)(Ch) = nullptr) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Kind = sizeof(Ch) > 1 ? TTypeKind::tkWChar : TTypeKind::tkChar;
  p.GetOrd = [get](const TObject& o) {
    return static_cast<std::int64_t>(static_cast<std::make_unsigned_t<Ch>>((static_cast<const C&>(o).*get)()));
  };
  if (set) p.SetOrd = [set](TObject& o, std::int64_t v) { (static_cast<C&>(o).*set)(static_cast<Ch>(v)); };
  return p;
}

template <class C>
TPropInfo Float(std::string name, double (C::*get)() const, void (C::*set)(double) = nullptr) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Kind = TTypeKind::tkFloat;
  p.GetFloat = [get](const TObject& o) { return (static_cast<const C&>(o).*get)(); };
  if (set) p.SetFloat = [set](TObject& o, double v) { (static_cast<C&>(o).*set)(v); };
  return p;
}

template <class C>
TPropInfo String(std::string name, std::string (C::*get)() const,
                 void (C::*set)(const std::string&) = nullptr,
                 TTypeKind kind = TTypeKind::tkLString) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Kind = kind;
  p.GetStr = [get](const TObject& o) { return (static_cast<const C&>(o).*get)(); };
  if (set) p.SetStr = [set](TObject& o, const std::string& v) { (static_cast<C&>(o).*set)(v); };
  return p;
}

template <class C>
TPropInfo VariantProp(std::string name, Variant (C::*get)() const,
                      void (C::*set)(const Variant&) = nullptr) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Kind = TTypeKind::tkVariant;
  p.GetVariant = [get](const TObject& o) { return (static_cast<const C&>(o).*get)(); };
  if (set) p.SetVariant = [set](TObject& o, const Variant& v) { (static_cast<C&>(o).*set)(v); };
  return p;
}

// An object reference of declared class T.
template <class C, class T>
TPropInfo Object(std::string name, T* (C::*get)() const, void (C::*set)(T*) = nullptr) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Kind = TTypeKind::tkClass;
  p.PropClass = &T::StaticClass();
  p.GetObject = [get](const TObject& o) -> TObject* { return (static_cast<const C&>(o).*get)(); };
  if (set)
    p.SetObject = [set](TObject& o, TObject* v) {
      (static_cast<C&>(o).*set)(static_cast<T*>(v));  // callers check the class first
    };
  return p;
}

// A property of a kind that carries no accessors here (events are tkMethod; sets,
// records and the like exist only to be listed).
QUAERIX_VCL_EXPORT TPropInfo Opaque(std::string name, TTypeKind kind);

}  // namespace prop
}  // namespace vcl
