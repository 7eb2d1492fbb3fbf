#pragma once
// TObject and the run-time class description: class name, ancestry and the table of
// published property descriptors (TypInfo.h). Every class with published properties
// declares VCL_CLASS in its body and defines StaticClass() in its source file.
#include <string>
#include <string_view>
#include <vector>

#include <Quaerix/VclExport.h>

namespace vcl {

struct TPropInfo;
class TObject;

// The run-time description of one class.
class QUAERIX_VCL_EXPORT TClassInfo {
 public:
  // Two constructors rather than a default argument, so that including this header never
  // needs TPropInfo complete (Clang builds a defaulted argument where it is declared).
  TClassInfo(std::string name, const TClassInfo* parent);
  TClassInfo(std::string name, const TClassInfo* parent, std::vector<TPropInfo> props);
  ~TClassInfo();
  TClassInfo(const TClassInfo&) = delete;
  TClassInfo& operator=(const TClassInfo&) = delete;

  const std::string& Name() const { return name_; }
  const TClassInfo* Parent() const { return parent_; }
  bool InheritsFrom(const TClassInfo& other) const;  // true for the class itself too

  // The class's own published properties, in declaration order.
  const std::vector<TPropInfo>& OwnProps() const { return *props_; }
  // Every published property, the ancestors' first, each class in declaration order.
  // A property redeclared by a descendant replaces the ancestor's entry in place.
  std::vector<const TPropInfo*> AllProps() const;
  // The published property of that name (letter case ignored), or nullptr.
  const TPropInfo* FindProp(std::string_view name) const;

 private:
  std::string name_;
  const TClassInfo* parent_;
  std::vector<TPropInfo>* props_;  // owned; pointer so that TPropInfo may stay incomplete here
};

class QUAERIX_VCL_EXPORT TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  static const TClassInfo& StaticClass();
  virtual const TClassInfo& ClassType() const { return StaticClass(); }
  std::string ClassName() const { return ClassType().Name(); }
  bool InheritsFrom(const TClassInfo& cls) const { return ClassType().InheritsFrom(cls); }
  template <class T>
  bool Is() const { return InheritsFrom(T::StaticClass()); }
};

}  // namespace vcl

// Declares the class's run-time description. Put it at the top of the class body; define
// `const vcl::TClassInfo& Cls::StaticClass()` in the source file.
#define VCL_CLASS(Cls)                                                              \
 public:                                                                            \
  static const ::vcl::TClassInfo& StaticClass();                                    \
  const ::vcl::TClassInfo& ClassType() const override { return Cls::StaticClass(); } \
                                                                                    \
 private:
