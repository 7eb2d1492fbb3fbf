#pragma once
// TDataSet: a cursor over records that its descendants fetch one at a time, with the
// fields that show the current record, field definitions, calculated and lookup fields,
// and data sources that tell data-aware controls what happened.
//
// Rows are fetched on demand: opening fetches the first row only, Next fetches one more,
// so memory follows what was visited, never the size of the result.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "db/ColumnReader.h"
#include "db/DBError.h"
#include "db/Field.h"
#include "db/FieldDefs.h"
#include "db/Fields.h"
#include "vcl/Classes.h"
#include "vcl/Variant.h"

#include <Quaerix/DbExport.h>

namespace db {

class TDataSet;
class TDataSource;
// Field names separated by ";" (as lookup key lists and FieldValues take them), each
// without the blanks around it.
QUAERIX_DB_EXPORT std::vector<std::string> SplitFieldNames(std::string_view Names);

using TDataSetNotifyEvent = std::function<void(TDataSet* DataSet)>;

// What data links are told.
enum class TDataEvent { deActiveChanged, deRecordMoved, deDataSetChanged };

class QUAERIX_DB_EXPORT TDataSet : public vcl::TComponent {
  VCL_CLASS(TDataSet)
 public:
  explicit TDataSet(vcl::TComponent* AOwner);
  ~TDataSet() override;

  bool Active() const { return active_; }
  void SetActive(bool Value);
  // With no persistent fields, opening makes default fields (owned by the dataset) from the
  // field definitions, and closing destroys them. Persistent fields are bound to the result
  // columns by name, letter case ignored; a data field without a column fails with
  // EDatabaseError "Field '%s' not found" and the dataset stays closed.
  void Open();
  void Close();

  void First();
  void Next();
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  bool IsEmpty() const { return active_ && !hasRecord_; }
  // 1 for the first record; 0 when there is none.
  int RecNo() const { return hasRecord_ ? recNo_ : 0; }
  bool HasRecord() const { return active_ && hasRecord_; }

  TFields& Fields() { return fields_; }
  const TFields& Fields() const { return fields_; }
  TField* FindField(std::string_view Name) const { return fields_.FindField(Name); }
  TField* FieldByName(std::string_view Name) const { return fields_.FieldByName(Name); }
  // The value of one field, or for names separated by ";" an array of the values.
  vcl::Variant FieldValues(std::string_view Names) const;
  // Where column Column of the current row is kept, for a loop over the records
  // (TFieldReader); none while closed, for a column the open did not bring, or when the
  // descendant keeps no row in memory. Valid until the dataset closes.
  TColumnReader ColumnReader(int Column) const {
    return active_ && Column >= 0 && Column < columns_ ? InternalColumnReader(Column)
                                                       : TColumnReader{};
  }
  TFieldDefs& FieldDefs() { return fieldDefs_; }
  const TFieldDefs& FieldDefs() const { return fieldDefs_; }
  // Whether the fields were made by the last open (and go with the next close).
  bool DefaultFields() const { return defaultFields_; }

  // Holds the data links still; they hear once, at the last EnableControls, if anything
  // happened meanwhile.
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return disableCount_ > 0; }

  TDataSetNotifyEvent OnCalcFields;
  TDataSetNotifyEvent BeforeOpen;
  TDataSetNotifyEvent AfterOpen;
  TDataSetNotifyEvent BeforeClose;
  TDataSetNotifyEvent AfterClose;

 protected:
  // ---- What a descendant provides --------------------------------------------------------
  // Makes the result ready, the cursor before its first row, and the field definitions
  // describe its columns (definition i is column i).
  virtual void InternalOpen() = 0;
  virtual void InternalClose() = 0;
  // Reads the next row; false past the last row, which leaves the row read before as it
  // was. The descendant keeps the row until the next fetch, rewind or close: the dataset
  // asks for a column's value only when someone reads it, so a row whose columns nobody
  // reads costs no values.
  virtual bool InternalFetch() = 0;
  // The value of column Column (0 <= Column < the number of field definitions at the
  // open) in the row the last successful fetch read.
  virtual vcl::Variant InternalGetValue(int Column) const = 0;
  // Its text, as the value's ToString gives it. A descendant that holds texts can give
  // them without making a value first.
  virtual std::string InternalGetText(int Column) const;
  // Where the descendant keeps column Column of the row the last fetch read, at one place
  // until the dataset closes, and how its value is made from it: what InternalGetValue
  // gives. None by default.
  virtual TColumnReader InternalColumnReader(int /*Column*/) const { return {}; }
  // Back before the first row.
  virtual void InternalRewind() = 0;
  // Refreshes the field definitions from the source (FieldDefs().Update()).
  virtual void InternalInitFieldDefs() = 0;

  // Tells the data links, or keeps it for EnableControls. (Inline: a loop over the records
  // with the controls disabled, or with none, moves through here for every record.)
  void DataEvent(TDataEvent Event) {
    if (disableCount_ > 0) {
      eventWhileDisabled_ = true;
    } else if (!sources_.empty()) {
      Broadcast(Event);
    }
  }
  // Descendants close themselves in their own destructor, while they still can.
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

 private:
  friend class TField;
  friend class TFieldDefs;
  friend class TDataSource;

  void AddField(TField* Field);
  void RemoveField(TField* Field);
  void FieldKindChanged(TFieldKind From, TFieldKind To);
  void UpdateFieldDefs() { InternalInitFieldDefs(); }
  bool HasColumn(int Column) const {
    return active_ && hasRecord_ && Column >= 0 && Column < columns_;
  }
  // (Inline: a field's value is read through here, for every record a loop reads.)
  vcl::Variant ColumnValue(int Column) const {
    return HasColumn(Column) ? InternalGetValue(Column) : vcl::Variant::Null();
  }
  std::string ColumnText(int Column) const;
  void BindFields();
  void DestroyDefaultFields();
  void FetchRecord();
  void CalculateFields();
  void ResetLookups();
  void Broadcast(TDataEvent Event);
  void AddDataSource(TDataSource* Source);
  void RemoveDataSource(TDataSource* Source);

  TFields fields_;
  TFieldDefs fieldDefs_;
  std::vector<TDataSource*> sources_;
  int columns_ = 0;           // the columns a record has since the open
  int calculatedFields_ = 0;  // fields of the list that are calculated
  bool active_ = false;
  bool defaultFields_ = false;
  bool eof_ = true;
  bool bof_ = true;
  bool hasRecord_ = false;
  int recNo_ = 0;
  int disableCount_ = 0;
  bool activeWhenDisabled_ = false;
  bool eventWhileDisabled_ = false;
};

}  // namespace db
