#include "db/Field.h"

#include "db/DBError.h"
#include "db/DataSet.h"
#include "vcl/TypInfo.h"

namespace db {

const vcl::TClassInfo& TField::StaticClass() {
  using C = TField;
  namespace prop = vcl::prop;
  static const vcl::TClassInfo info = [] {
    std::vector<vcl::TPropInfo> props = {
        prop::String<C>("FieldName", &C::FieldName, &C::SetFieldName),
        prop::Enum<C, TFieldKind>("FieldKind", FieldKindNames(), &C::FieldKind, &C::SetFieldKind),
        prop::String<C>("DisplayLabel", &C::DisplayLabel, &C::SetDisplayLabel),
        prop::Integer<C, int>("DisplayWidth", &C::DisplayWidth, &C::SetDisplayWidth),
        prop::Boolean<C>("Visible", &C::Visible, &C::SetVisible),
        prop::Boolean<C>("Calculated", &C::Calculated, &C::SetCalculated),
        prop::Boolean<C>("Lookup", &C::Lookup, &C::SetLookup),
        prop::String<C>("KeyFields", &C::KeyFields, &C::SetKeyFields),
        prop::Object<C, TDataSet>("LookupDataSet", &C::LookupDataSet, &C::SetLookupDataSet),
        prop::String<C>("LookupKeyFields", &C::LookupKeyFields, &C::SetLookupKeyFields),
        prop::String<C>("LookupResultField", &C::LookupResultField, &C::SetLookupResultField),
        prop::String<C>("Origin", &C::Origin, &C::SetOrigin),
        prop::Integer<C, int>("Size", &C::Size, &C::SetSize),
        prop::Boolean<C>("Required", &C::Required, &C::SetRequired),
    };
    // A label or width that follows the defaults is not worth storing.
    props[2].IsStoredFn = [](const vcl::TObject& o) {
      return !static_cast<const C&>(o).displayLabel_.empty();
    };
    props[3].IsStoredFn = [](const vcl::TObject& o) {
      return static_cast<const C&>(o).displayWidth_ > 0;
    };
    // The two flags are views of FieldKind, which is stored itself.
    props[5].IsStoredFn = [](const vcl::TObject&) { return false; };
    props[6].IsStoredFn = [](const vcl::TObject&) { return false; };
    return vcl::TClassInfo("TField", &vcl::TComponent::StaticClass(), std::move(props));
  }();
  return info;
}

// A field keeps a pointer to one other component only, its lookup dataset, and hears of
// that one's end through a free notification: it need not hear every sibling come and go
// (a query of n fields would otherwise tell each of them of every new one, n x n).
TField::TField(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {
  SetHearsSiblings(false);
}

TField::~TField() {
  SetLookupDataSet(nullptr);
  if (dataSet_ != nullptr) dataSet_->RemoveField(this);
}

void TField::SetDataSet(TDataSet* Value) {
  if (Value == dataSet_) return;
  if (Value != nullptr && !fieldName_.empty()) {
    const TField* other = Value->FindField(fieldName_);
    if (other != nullptr) DatabaseError(msg::DuplicateFieldName, fieldName_);
  }
  if (dataSet_ != nullptr) dataSet_->RemoveField(this);
  if (Value != nullptr) Value->AddField(this);
}

void TField::SetFieldName(const std::string& Value) {
  if (Value == fieldName_) return;
  if (dataSet_ != nullptr && !Value.empty()) {
    const TField* other = dataSet_->FindField(Value);
    if (other != nullptr && other != this) DatabaseError(msg::DuplicateFieldName, Value);
  }
  fieldName_ = Value;
  if (dataSet_ != nullptr) dataSet_->Fields().Renamed();
}

int TField::DisplayWidth() const {
  return displayWidth_ > 0 ? displayWidth_ : DefaultDisplayWidth(dataType_, size_);
}

void TField::SetFieldKind(TFieldKind Value) {
  if (Value == fieldKind_) return;
  if (dataSet_ != nullptr) dataSet_->FieldKindChanged(fieldKind_, Value);
  fieldKind_ = Value;
  fieldNo_ = -1;  // bound again on the next open
  calcValue_ = vcl::Variant::Null();
  ResetLookup();
}

void TField::SetCalculated(bool Value) {
  if (Value) {
    SetFieldKind(TFieldKind::fkCalculated);
  } else if (Calculated()) {
    SetFieldKind(TFieldKind::fkData);
  }
}

void TField::SetLookup(bool Value) {
  if (Value) {
    SetFieldKind(TFieldKind::fkLookup);
  } else if (Lookup()) {
    SetFieldKind(TFieldKind::fkData);
  }
}

void TField::SetKeyFields(const std::string& Value) {
  keyFields_ = Value;
  ResetLookup();
}

void TField::SetLookupDataSet(TDataSet* Value) {
  if (Value == lookupDataSet_) return;
  if (lookupDataSet_ != nullptr) lookupDataSet_->RemoveFreeNotification(this);
  lookupDataSet_ = Value;
  if (lookupDataSet_ != nullptr) lookupDataSet_->FreeNotification(this);
  ResetLookup();
}

void TField::SetLookupKeyFields(const std::string& Value) {
  lookupKeyFields_ = Value;
  ResetLookup();
}

void TField::SetLookupResultField(const std::string& Value) {
  lookupResultField_ = Value;
  ResetLookup();
}

void TField::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
  vcl::TComponent::Notification(AComponent, Operation);
  if (Operation == vcl::TOperation::opRemove && AComponent == lookupDataSet_) {
    lookupDataSet_ = nullptr;  // it is being destroyed: only forget it
    ResetLookup();
  }
}

vcl::Variant TField::Value() const {
  // A data field's value is read for every record a loop reads: its path stays short, with
  // the other kinds' apart.
  if (fieldKind_ == TFieldKind::fkData)
    return dataSet_ == nullptr ? vcl::Variant::Null() : dataSet_->ColumnValue(fieldNo_);
  return fieldKind_ == TFieldKind::fkLookup ? LookupValue() : CalculatedValue();
}

vcl::Variant TField::CalculatedValue() const {
  return calcValue_;
}

void TField::SetValue(const vcl::Variant& Value) {
  if (fieldKind_ == TFieldKind::fkData || fieldKind_ == TFieldKind::fkLookup)
    DatabaseError(msg::FieldReadOnly, fieldName_);
  calcValue_ = Value.IsEmpty() ? vcl::Variant::Null() : Value;
}

vcl::Variant TField::LookupValue() const {
  if (dataSet_ == nullptr || lookupDataSet_ == nullptr || !dataSet_->HasRecord())
    return vcl::Variant::Null();
  if (lookupDataSet_ == dataSet_) DatabaseError(msg::CircularDataLink);
  const vcl::Variant key = dataSet_->FieldValues(keyFields_);
  if (key.IsNullOrEmpty()) return vcl::Variant::Null();
  if (!lookupCache_.Built()) {
    // Lookup datasets that look back at this one would walk forever.
    if (buildingLookup_) return vcl::Variant::Null();
    buildingLookup_ = true;
    try {
      lookupCache_.Build(*lookupDataSet_, lookupKeyFields_, lookupResultField_);
    } catch (...) {
      buildingLookup_ = false;
      lookupCache_.Clear();
      throw;
    }
    buildingLookup_ = false;
  }
  return lookupCache_.Find(key);
}

std::string TField::AsString() const {
  // A data field asks for the text itself: a dataset that holds the row's texts gives it
  // without making a value first, and this runs for every record a lookup list or a grid
  // shows.
  if (fieldKind_ == TFieldKind::fkData)
    return dataSet_ != nullptr ? dataSet_->ColumnText(fieldNo_) : std::string();
  const vcl::Variant v = Value();
  if (v.IsArray()) return {};
  return v.ToString();
}

std::int32_t TField::AsInteger() const {
  const vcl::Variant v = Value();
  return v.IsNullOrEmpty() ? 0 : static_cast<std::int32_t>(v.ToInt64());
}

double TField::AsFloat() const {
  const vcl::Variant v = Value();
  return v.IsNullOrEmpty() ? 0.0 : v.ToDouble();
}

bool TField::AsBoolean() const {
  const vcl::Variant v = Value();
  return v.IsNullOrEmpty() ? false : v.ToBool();
}

vcl::TDateTime TField::AsDateTime() const {
  const vcl::Variant v = Value();
  if (v.IsNullOrEmpty()) return 0;
  if (v.VarType() == vcl::TVarType::varString) {
    vcl::TDateTime dt = 0;
    if (vcl::TryISOToDateTime(v.ToString(), dt)) return dt;
  }
  return v.ToDateTime();
}

}  // namespace db
