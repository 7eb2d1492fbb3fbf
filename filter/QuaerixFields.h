#pragma once
// The panel's owned collection of filter fields.
#include <cstdint>
#include <string>

#include "db/Field.h"
#include "filter/QuaerixField.h"
#include "vcl/Classes.h"
#include "vcl/Streams.h"

#include <Quaerix/Export.h>

namespace quaerix {

class TQuaerix;

class QUAERIX_EXPORT TQuaerixFields : public vcl::TCollection {
  VCL_CLASS(TQuaerixFields)
 public:
  explicit TQuaerixFields(TQuaerix* Panel);

  TQuaerixField* Items(int Index) const;
  TQuaerix* Panel() const { return panel_; }

  TQuaerixField* AddDataField(db::TField* Field);
  TQuaerixField* AddField(db::TFieldKind FieldKind, const std::string& Name,
                          db::TFieldType DataType, std::uint16_t Size, bool Required);

  vcl::TPersistent* GetOwner() const override;
  void Assign(vcl::TPersistent* Source) override;
  virtual void SaveToStream(vcl::TStream& Stream) const;
  // Reads item elements from Position on (a byte offset into Text, npos at end).
  void LoadFromText(const std::string& Text, std::size_t Position);
  // Refreshes every item's controls as a change of its settings does (for items that were
  // set while the collection held its notifications back).
  void RefreshItems();

 protected:
  void Update(vcl::TCollectionItem* Item) override;

 private:
  TQuaerix* panel_;
};

}  // namespace quaerix
