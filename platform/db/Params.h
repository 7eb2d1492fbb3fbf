#pragma once
// Query parameters: a name, a data type and a value that travels to the engine when the
// query runs.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/FieldTypes.h"
#include "vcl/Variant.h"

#include <Quaerix/DbExport.h>

namespace db {

class TField;
class TParams;

class QUAERIX_DB_EXPORT TParam {
 public:
  TParam(TParams* Collection, std::string Name, TFieldType DataType = TFieldType::ftUnknown);

  TParams* Collection() const { return collection_; }
  const std::string& Name() const { return name_; }
  void SetName(const std::string& Value) { name_ = Value; }
  TFieldType DataType() const { return dataType_; }
  void SetDataType(TFieldType Value) { dataType_ = Value; }

  // Null until something is assigned. The data type stays as it is; a value of another
  // variant type is kept and converted when the query binds it.
  const vcl::Variant& Value() const { return value_; }
  void SetValue(const vcl::Variant& Value);
  // A value has been given (any setter, Null and Clear included): a query runs only with
  // every parameter of its statement given one, since a parameter nobody set would compare
  // as NULL and find no row without a word.
  bool Bound() const { return bound_; }
  void SetBound(bool Value) { bound_ = Value; }

  // Each typed setter sets the data type with the value.
  std::string AsString() const;
  void SetAsString(const std::string& Value);
  std::int32_t AsInteger() const;
  void SetAsInteger(std::int32_t Value);
  double AsFloat() const;
  void SetAsFloat(double Value);
  bool AsBoolean() const;
  void SetAsBoolean(bool Value);
  vcl::TDateTime AsDateTime() const;
  void SetAsDateTime(vcl::TDateTime Value);
  void SetAsDate(vcl::TDateTime Value);
  void SetAsTime(vcl::TDateTime Value);

  // The parameter takes the field's data type together with the value.
  void AssignFieldValue(const TField* Field, const vcl::Variant& Value);

  void Clear() {
    value_ = vcl::Variant::Null();
    bound_ = true;
  }
  bool IsNull() const { return value_.IsNullOrEmpty(); }

 private:
  TParams* collection_;
  std::string name_;
  TFieldType dataType_;
  vcl::Variant value_ = vcl::Variant::Null();
  bool bound_ = false;
};

class QUAERIX_DB_EXPORT TParams {
 public:
  TParams() = default;
  TParams(const TParams&) = delete;
  TParams& operator=(const TParams&) = delete;

  TParam* CreateParam(TFieldType DataType, const std::string& Name);
  int Count() const { return static_cast<int>(items_.size()); }
  TParam* Items(int Index) const;  // EListError out of range
  TParam* operator[](int Index) const { return Items(Index); }
  // Letter case ignored; nullptr when absent.
  TParam* FindParam(std::string_view Name) const;
  // EDatabaseError "Parameter '%s' not found" when absent.
  TParam* ParamByName(std::string_view Name) const;
  void Clear() { items_.clear(); }
  // Replaces the list with one parameter per name, in order; a name that was there before
  // keeps its data type and value (and whether it was given one).
  void Rebuild(const std::vector<std::string>& Names);

 private:
  std::vector<std::unique_ptr<TParam>> items_;
};

}  // namespace db
