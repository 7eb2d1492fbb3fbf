#pragma once
// Declared column types of SQLite tables as field types.
#include <string_view>

#include "db/FieldTypes.h"

namespace dao {

struct TColumnType {
  db::TFieldType DataType = db::TFieldType::ftUnknown;
  int Size = 0;
};

// TEXT(n)/VARCHAR(n)/CHAR(n) -> ftString of size n (TEXT without a size: 255), INTEGER ->
// ftInteger, REAL/FLOAT/DOUBLE -> ftFloat, BOOLEAN/BIT/YESNO -> ftBoolean, DATE/TIME/DATETIME
// -> ftDate/ftTime/ftDateTime, MEMO/LONGTEXT -> ftMemo, BLOB -> ftBlob, GUID/UUID -> ftGuid,
// and a few more of Jet's names. Other names follow SQLite's affinity rules. An empty declaration gives
// ftUnknown: the value decides.
TColumnType MapDeclaredType(std::string_view declared);

// SQLite keeps the column's values as text (its TEXT affinity: the declaration names
// CHAR, CLOB or TEXT and not INT), so that a number stored there becomes a text.
bool HasTextAffinity(std::string_view declared);
// A column of this field type holds text that comparisons take without regard to case.
bool IsTextType(db::TFieldType type);

// Size of a text column whose declaration gives none.
inline constexpr int kDefaultTextSize = 255;

}  // namespace dao
