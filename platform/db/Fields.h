#pragma once
// A dataset's list of fields, in the order they joined it. The list does not own them.
#include <string_view>
#include <vector>

#include "db/NameIndex.h"

#include <Quaerix/DbExport.h>

namespace db {

class TField;
class TDataSet;

class QUAERIX_DB_EXPORT TFields {
 public:
  int Count() const { return static_cast<int>(list_.size()); }
  TField* operator[](int Index) const { return Items(Index); }
  TField* Items(int Index) const;  // EListError "List index out of bounds (%d)"
  // The field of that name, letter case ignored, or nullptr.
  TField* FindField(std::string_view Name) const;
  // The same, failing with EDatabaseError "Field '%s' not found".
  TField* FieldByName(std::string_view Name) const;
  int IndexOf(const TField* Field) const;

 private:
  friend class TDataSet;
  friend class TField;
  void Add(TField* Field);
  void Remove(TField* Field);
  void Renamed() { indexed_ = false; }  // a field of the list took another name

  std::vector<TField*> list_;
  mutable TNameIndex<TField*> byName_;  // built on demand for long lists
  mutable bool indexed_ = false;
};

}  // namespace db
