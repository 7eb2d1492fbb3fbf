/*
 * Keeps query parameters and their values. Setters store a value and mark the parameter bound; the
 * typed ones also set the data type. Getters convert the stored variant, giving zero or false for
 * Null. The list owns its parameters and finds them by a scan that ignores letter case; Rebuild
 * carries their state over to a new list of names.
 */
#include "db/Params.h"

#include "db/DBError.h"
#include "db/Field.h"

namespace db {

TParam::TParam(TParams* Collection, std::string Name, TFieldType DataType)
    : collection_(Collection), name_(std::move(Name)), dataType_(DataType) {}

void TParam::SetValue(const vcl::Variant& Value) {
  // Empty is stored as Null, yet the parameter still counts as bound.
  value_ = Value.IsEmpty() ? vcl::Variant::Null() : Value;
  bound_ = true;
}

std::string TParam::AsString() const {
  return value_.IsArray() ? std::string() : value_.ToString();
}

void TParam::SetAsString(const std::string& Value) {
  dataType_ = TFieldType::ftString;
  value_ = vcl::Variant(Value);
  bound_ = true;
}

std::int32_t TParam::AsInteger() const {
  return IsNull() ? 0 : static_cast<std::int32_t>(value_.ToInt64());
}

void TParam::SetAsInteger(std::int32_t Value) {
  dataType_ = TFieldType::ftInteger;
  value_ = vcl::Variant(Value);
  bound_ = true;
}

double TParam::AsFloat() const {
  return IsNull() ? 0.0 : value_.ToDouble();
}

void TParam::SetAsFloat(double Value) {
  dataType_ = TFieldType::ftFloat;
  value_ = vcl::Variant(Value);
  bound_ = true;
}

bool TParam::AsBoolean() const {
  return IsNull() ? false : value_.ToBool();
}

void TParam::SetAsBoolean(bool Value) {
  dataType_ = TFieldType::ftBoolean;
  value_ = vcl::Variant(Value);
  bound_ = true;
}

vcl::TDateTime TParam::AsDateTime() const {
  return IsNull() ? 0 : value_.ToDateTime();
}

void TParam::SetAsDateTime(vcl::TDateTime Value) {
  dataType_ = TFieldType::ftDateTime;
  value_ = vcl::Variant::FromDateTime(Value);
  bound_ = true;
}

void TParam::SetAsDate(vcl::TDateTime Value) {
  dataType_ = TFieldType::ftDate;
  value_ = vcl::Variant::FromDateTime(Value);
  bound_ = true;
}

void TParam::SetAsTime(vcl::TDateTime Value) {
  dataType_ = TFieldType::ftTime;
  value_ = vcl::Variant::FromDateTime(Value);
  bound_ = true;
}

void TParam::AssignFieldValue(const TField* Field, const vcl::Variant& Value) {
  // Without a field the parameter keeps its present data type.
  if (Field != nullptr) dataType_ = Field->DataType();
  SetValue(Value);
}

TParam* TParams::CreateParam(TFieldType DataType, const std::string& Name) {
  // Each parameter has its own allocation, so the returned pointer survives later growth of the
  // list.
  items_.push_back(std::make_unique<TParam>(this, Name, DataType));
  return items_.back().get();
}

TParam* TParams::Items(int Index) const {
  if (Index < 0 || Index >= Count())
    throw vcl::EListError(vcl::FormatMessage(vcl::msg::ListIndexError, std::int64_t{Index}));
  return items_[static_cast<std::size_t>(Index)].get();
}

TParam* TParams::FindParam(std::string_view Name) const {
  for (const auto& p : items_)
    if (vcl::SameText(p->Name(), Name)) return p.get();
  return nullptr;
}

TParam* TParams::ParamByName(std::string_view Name) const {
  TParam* p = FindParam(Name);
  // DatabaseError throws, so a returned pointer is not null.
  if (p == nullptr) DatabaseError(msg::ParamNotFound, Name);
  return p;
}

void TParams::Rebuild(const std::vector<std::string>& Names) {
  // Built aside because FindParam still searches the old items_.
  std::vector<std::unique_ptr<TParam>> next;
  next.reserve(Names.size());
  for (const std::string& name : Names) {
    auto p = std::make_unique<TParam>(this, name);
    if (const TParam* old = FindParam(name)) {
      p->SetDataType(old->DataType());
      p->SetValue(old->Value());
      // Must follow SetValue, which marks the parameter bound: one nobody set would otherwise
      // count as given.
      p->SetBound(old->Bound());
    }
    next.push_back(std::move(p));
  }
  // Destroys the old parameters, so TParam pointers taken earlier dangle, even for names that
  // remain. With A bound to 5, names a and b give a bound to 5 and b unbound, Null and ftUnknown.
  items_ = std::move(next);
}

}  // namespace db
