/*
 * Each function here answers from its arguments or from a fixed table, so calls need no order and
 * share no changing state. The name tables run parallel to the enums in the header, and the type
 * families feed the default widths.
 */
#include "db/FieldTypes.h"

#include "db/DBError.h"
#include "vcl/EchoText.h"

namespace db {

// Always leaves by an exception, so code after a call to it does not run.
void DatabaseError(vcl::TTextKey pattern, std::string_view arg) {
  // The argument is a name that may come from outside (a filter file, a lookup setting).
  throw EDatabaseError(vcl::FormatMessage(pattern, {vcl::EchoText(arg)}));
}

const std::vector<std::string>& FieldTypeNames() {
  // Built on the first call, then shared. Position must equal the enum's ordinal (ftBoolean is 5,
  // as is its name here); the compiler does not check this.
  static const std::vector<std::string> names = {
      "ftUnknown",    "ftString",     "ftSmallint", "ftInteger",     "ftWord",      "ftBoolean",
      "ftFloat",      "ftCurrency",   "ftBCD",      "ftDate",        "ftTime",      "ftDateTime",
      "ftBytes",      "ftVarBytes",   "ftAutoInc",  "ftBlob",        "ftMemo",      "ftGraphic",
      "ftFmtMemo",    "ftParadoxOle", "ftDBaseOle", "ftTypedBinary", "ftCursor",    "ftFixedChar",
      "ftWideString", "ftLargeint",   "ftADT",      "ftArray",       "ftReference", "ftDataSet",
      "ftOraBlob",    "ftOraClob",    "ftVariant",  "ftInterface",   "ftIDispatch", "ftGuid"};
  return names;
}

const std::vector<std::string>& FieldKindNames() {
  static const std::vector<std::string> names = {"fkData", "fkCalculated", "fkLookup",
                                                 "fkInternalCalc", "fkAggregate"};
  return names;
}

bool IsStringType(TFieldType t) {
  return t == TFieldType::ftString || t == TFieldType::ftFixedChar ||
         t == TFieldType::ftWideString || t == TFieldType::ftGuid;
}

bool IsBlobType(TFieldType t) {
  // A type not listed, ftBytes for one, counts as no blob.
  switch (t) {
    case TFieldType::ftBlob:
    case TFieldType::ftMemo:
    case TFieldType::ftGraphic:
    case TFieldType::ftFmtMemo:
    case TFieldType::ftParadoxOle:
    case TFieldType::ftDBaseOle:
    case TFieldType::ftTypedBinary:
    case TFieldType::ftOraBlob:
    case TFieldType::ftOraClob:
      return true;
    default:
      return false;
  }
}

int DefaultDisplayWidth(TFieldType t, int size) {
  // GUIDs are a string type too; without the exclusion, one of size 16 would get 16, not 38.
  if (IsStringType(t) && t != TFieldType::ftGuid) return size > 0 ? size : 20;
  if (t == TFieldType::ftGuid) return 38;
  if (t == TFieldType::ftBoolean) return 5;
  if (t == TFieldType::ftDateTime) return 18;
  return 10;  // numbers, dates, times, memos and the rest
}

}  // namespace db
