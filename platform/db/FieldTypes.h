#pragma once
// Data types and field kinds, with their names in ordinal order (filter files store them).
#include <string>
#include <vector>

#include <Quaerix/DbExport.h>

namespace db {

enum class TFieldType {
  ftUnknown,
  ftString,
  ftSmallint,
  ftInteger,
  ftWord,
  ftBoolean,
  ftFloat,
  ftCurrency,
  ftBCD,
  ftDate,
  ftTime,
  ftDateTime,
  ftBytes,
  ftVarBytes,
  ftAutoInc,
  ftBlob,
  ftMemo,
  ftGraphic,
  ftFmtMemo,
  ftParadoxOle,
  ftDBaseOle,
  ftTypedBinary,
  ftCursor,
  ftFixedChar,
  ftWideString,
  ftLargeint,
  ftADT,
  ftArray,
  ftReference,
  ftDataSet,
  ftOraBlob,
  ftOraClob,
  ftVariant,
  ftInterface,
  ftIDispatch,
  ftGuid
};
// "ftUnknown" ... "ftGuid", index = ordinal.
QUAERIX_DB_EXPORT const std::vector<std::string>& FieldTypeNames();

enum class TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };
QUAERIX_DB_EXPORT const std::vector<std::string>& FieldKindNames();

// Families of types, as binding and display need them.
QUAERIX_DB_EXPORT bool IsStringType(TFieldType t);  // ftString, ftFixedChar, ftWideString, ftGuid
// (Inline: a row's values are made with these, for every column read.)
inline bool IsIntegerType(TFieldType t) {  // ftSmallint, ftInteger, ftWord, ftAutoInc, ftLargeint
  return t == TFieldType::ftSmallint || t == TFieldType::ftInteger || t == TFieldType::ftWord ||
         t == TFieldType::ftAutoInc || t == TFieldType::ftLargeint;
}
inline bool IsFloatType(TFieldType t) {  // ftFloat, ftCurrency, ftBCD
  return t == TFieldType::ftFloat || t == TFieldType::ftCurrency || t == TFieldType::ftBCD;
}
inline bool IsDateTimeType(TFieldType t) {  // ftDate, ftTime, ftDateTime
  return t == TFieldType::ftDate || t == TFieldType::ftTime || t == TFieldType::ftDateTime;
}
// ftBlob, ftMemo, ftGraphic, ftFmtMemo, ... ftOraClob.
QUAERIX_DB_EXPORT bool IsBlobType(TFieldType t);

// Width in characters that a field shows when nobody set one: strings their size (20
// without one), numbers 10, dates and times 10, date-times 18, Booleans 5, memos and
// other large values 10, GUIDs 38.
QUAERIX_DB_EXPORT int DefaultDisplayWidth(TFieldType t, int size);

}  // namespace db
