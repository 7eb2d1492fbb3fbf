/*
 * Picks a field's read path: without a dataset or fkData kind, column_ stays empty.
 */
#include "db/FieldReader.h"

namespace db {

TFieldReader::TFieldReader(const TField& Field) : field_(&Field) {
  if (Field.FieldKind() != TFieldKind::fkData || Field.DataSet() == nullptr) return;
  dataSet_ = Field.DataSet();
  column_ = dataSet_->ColumnReader(Field.FieldNo());
}

}  // namespace db
