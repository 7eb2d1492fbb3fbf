#pragma once
// TField: one column of a dataset's records (a data field), or a value computed per record
// (calculated fields, set by the dataset's OnCalcFields) or looked up in another dataset by
// a key (lookup fields).
//
// A field is a component owned by whoever creates it; it belongs to one dataset at a time
// and sits in that dataset's Fields list in creation order. Destroying the field takes it
// out of the list; destroying the dataset destroys the fields it owns and detaches the
// others. The lookup dataset is a plain reference cleared by free notification.
#include <string>

#include "db/FieldTypes.h"
#include "db/LookupCache.h"
#include "vcl/Classes.h"
#include "vcl/Variant.h"

#include <Quaerix/DbExport.h>

namespace db {

class TDataSet;

class QUAERIX_DB_EXPORT TField : public vcl::TComponent {
  VCL_CLASS(TField)
 public:
  explicit TField(vcl::TComponent* AOwner);
  ~TField() override;

  TDataSet* DataSet() const { return dataSet_; }
  // Moves the field to another dataset's Fields list (or out of any).
  void SetDataSet(TDataSet* Value);

  std::string FieldName() const { return fieldName_; }
  void SetFieldName(const std::string& Value);
  std::string Origin() const { return origin_; }
  void SetOrigin(const std::string& Value) { origin_ = Value; }
  TFieldType DataType() const { return dataType_; }
  void SetDataType(TFieldType Value) { dataType_ = Value; }
  int Size() const { return size_; }
  void SetSize(int Value) { size_ = Value < 0 ? 0 : Value; }
  bool Required() const { return required_; }
  void SetRequired(bool Value) { required_ = Value; }

  // The field name while no label is set.
  std::string DisplayLabel() const { return displayLabel_.empty() ? fieldName_ : displayLabel_; }
  void SetDisplayLabel(const std::string& Value) { displayLabel_ = Value; }
  // The type's default (DefaultDisplayWidth) while no width is set; 0 or less clears it.
  int DisplayWidth() const;
  void SetDisplayWidth(int Value) { displayWidth_ = Value > 0 ? Value : 0; }
  bool Visible() const { return visible_; }
  void SetVisible(bool Value) { visible_ = Value; }

  TFieldKind FieldKind() const { return fieldKind_; }
  void SetFieldKind(TFieldKind Value);
  bool Calculated() const { return fieldKind_ == TFieldKind::fkCalculated; }
  void SetCalculated(bool Value);  // true: fkCalculated; false turns a calculated field into data
  bool Lookup() const { return fieldKind_ == TFieldKind::fkLookup; }
  void SetLookup(bool Value);  // likewise for fkLookup

  // Lookup settings: the record's KeyFields values ("a;b" gives an array) are matched
  // against the lookup dataset's LookupKeyFields; the field shows LookupResultField.
  std::string KeyFields() const { return keyFields_; }
  void SetKeyFields(const std::string& Value);
  TDataSet* LookupDataSet() const { return lookupDataSet_; }
  void SetLookupDataSet(TDataSet* Value);
  std::string LookupKeyFields() const { return lookupKeyFields_; }
  void SetLookupKeyFields(const std::string& Value);
  std::string LookupResultField() const { return lookupResultField_; }
  void SetLookupResultField(const std::string& Value);

  // The value in the dataset's current record; Null when there is none.
  vcl::Variant Value() const;
  // Calculated fields take their value here (from the dataset's OnCalcFields); the dataset is
  // read-only, so a data or lookup field refuses with "Field '%s' cannot be modified".
  void SetValue(const vcl::Variant& Value);
  bool IsNull() const { return Value().IsNullOrEmpty(); }

  std::string AsString() const;  // the value's text; Null gives ""
  void SetAsString(const std::string& Value) { SetValue(vcl::Variant(Value)); }
  std::int32_t AsInteger() const;  // Null gives 0
  void SetAsInteger(std::int32_t Value) { SetValue(vcl::Variant(Value)); }
  double AsFloat() const;
  void SetAsFloat(double Value) { SetValue(vcl::Variant(Value)); }
  bool AsBoolean() const;
  void SetAsBoolean(bool Value) { SetValue(vcl::Variant(Value)); }
  vcl::TDateTime AsDateTime() const;
  void SetAsDateTime(vcl::TDateTime Value) { SetValue(vcl::Variant::FromDateTime(Value)); }

  // The column of the dataset's records this data field reads, bound when the dataset
  // opens; -1 when unbound.
  int FieldNo() const { return fieldNo_; }

 protected:
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

 private:
  friend class TDataSet;
  friend class TFields;  // finds a field by its name as it is kept, uncopied
  vcl::Variant LookupValue() const;
  [[gnu::noinline]] vcl::Variant CalculatedValue() const;
  void ResetLookup() { lookupCache_.Clear(); }

  // What a panel's refresh reads of every field comes first, together.
  TDataSet* dataSet_ = nullptr;
  TFieldKind fieldKind_ = TFieldKind::fkData;
  TFieldType dataType_ = TFieldType::ftUnknown;
  int displayWidth_ = 0;
  int size_ = 0;  // the display width's default follows it
  std::string fieldName_;
  std::string displayLabel_;
  std::string origin_;
  bool required_ = false;
  bool visible_ = true;
  std::string keyFields_;
  TDataSet* lookupDataSet_ = nullptr;
  std::string lookupKeyFields_;
  std::string lookupResultField_;

  int fieldNo_ = -1;
  vcl::Variant calcValue_ = vcl::Variant::Null();
  mutable TLookupCache lookupCache_;
  mutable bool buildingLookup_ = false;
};

}  // namespace db
