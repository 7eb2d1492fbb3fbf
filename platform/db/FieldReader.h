#pragma once
// Reads one field's value at every record of a loop over its dataset. A data field whose
// dataset keeps its row in memory is read straight from where the column is kept (asked
// for once, when the reader is made); any other field through its Value. Made while the
// dataset is open, used only during that open (a close or a new open may move the column).
#include <optional>
#include <string_view>

#include "db/ColumnReader.h"
#include "db/DataSet.h"
#include "db/Field.h"
#include "vcl/Variant.h"

#include <Quaerix/DbExport.h>

namespace db {

class QUAERIX_DB_EXPORT TFieldReader {
 public:
  explicit TFieldReader(const TField& Field);

  const TField& Field() const { return *field_; }
  // The same value as Field().Value(): Null while the dataset has no current record.
  vcl::Variant Value() const {
    if (!column_) return field_->Value();
    return dataSet_->HasRecord() ? column_() : vcl::Variant::Null();
  }
  // Where Value() would be a text, its bytes as the dataset keeps them, good until the
  // dataset moves or closes; nothing for any other value, for a field read through its
  // Value, and while the dataset has no current record (then Value() gives the value).
  std::optional<std::string_view> TextValue() const {
    std::string_view text;
    if (column_.ReadText != nullptr && dataSet_->HasRecord() &&
        column_.ReadText(column_.Cell, column_.Type, text))
      return text;
    return std::nullopt;
  }

 private:
  const TField* field_;
  const TDataSet* dataSet_ = nullptr;
  TColumnReader column_;
};

}  // namespace db
