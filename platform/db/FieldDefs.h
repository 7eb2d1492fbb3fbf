#pragma once
// Field definitions: what the dataset's source says its columns are (name, type, size,
// required flag). Fields are made from them, on open or by code through CreateField.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/FieldTypes.h"
#include "db/NameIndex.h"

#include <Quaerix/DbExport.h>

namespace vcl {
class TComponent;
}

namespace db {

class TDataSet;
class TField;
class TFieldDefs;

class QUAERIX_DB_EXPORT TFieldDef {
 public:
  TFieldDef(TFieldDefs* Collection, std::string Name, TFieldType DataType, int Size, bool Required);

  TFieldDefs* Collection() const { return collection_; }
  const std::string& Name() const { return name_; }
  TFieldType DataType() const { return dataType_; }
  int Size() const { return size_; }
  bool Required() const { return required_; }
  int Index() const;

  // A data field of this definition's type, size and required flag, named after it, owned
  // by Owner and joined to the definitions' dataset.
  TField* CreateField(vcl::TComponent* Owner) const;

 private:
  TFieldDefs* collection_;
  std::string name_;
  TFieldType dataType_;
  int size_;
  bool required_;
};

class QUAERIX_DB_EXPORT TFieldDefs {
 public:
  explicit TFieldDefs(TDataSet* DataSet) : dataSet_(DataSet) {}
  virtual ~TFieldDefs() = default;
  TFieldDefs(const TFieldDefs&) = delete;
  TFieldDefs& operator=(const TFieldDefs&) = delete;

  TDataSet* DataSet() const { return dataSet_; }
  // Appends a definition; a name already defined (letter case ignored) fails with
  // EDatabaseError "Duplicate field name '%s'".
  TFieldDef* Add(const std::string& Name, TFieldType DataType, int Size = 0, bool Required = false);
  int IndexOf(std::string_view Name) const;      // letter case ignored; -1 when absent
  TFieldDef* Find(std::string_view Name) const;  // EDatabaseError "Field '%s' not found"
  int Count() const { return static_cast<int>(items_.size()); }
  TFieldDef* Items(int Index) const;  // EListError out of range
  TFieldDef* operator[](int Index) const { return Items(Index); }
  void Clear();
  // Removes the definitions from the given count on (the last ones added).
  void Truncate(int NewCount);
  // Refreshes the definitions from the dataset's source (a query reads its statement's
  // result columns).
  virtual void Update();

 private:
  TDataSet* dataSet_;
  std::vector<std::unique_ptr<TFieldDef>> items_;
  mutable TNameIndex<int> byName_;  // the index of each name, for long lists
  mutable bool indexed_ = false;
};

}  // namespace db
