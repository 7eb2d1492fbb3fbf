/*
 * Turns the type text of a column declaration into a field type and size, first by exact name,
 * then by the substrings SQLite looks for. MapDeclaredType normalises the text, reads a size from
 * it, looks its first word up in a table and falls back on the substring tests. HasTextAffinity
 * applies SQLite's own test and ignores the table, so the two can differ: STRING maps to ftString
 * yet has no text affinity. IsTextType looks at the field type alone.
 */
#include "dao/ColumnTypes.h"

#include <cctype>
#include <string>

#include "vcl/SysUtils.h"

namespace dao {

namespace {

using db::TFieldType;

struct TName {
  std::string_view name;
  TFieldType type;
};

// Entries must be upper case and a single word of letters, digits or underscores, because they are
// compared exactly with such a word. An entry wins over the substring tests: without its own,
// BIGINT would become ftInteger and LONGTEXT ftString.
constexpr TName kNames[] = {
    {"TEXT", TFieldType::ftString},
    {"VARCHAR", TFieldType::ftString},
    {"CHAR", TFieldType::ftString},
    {"CHARACTER", TFieldType::ftString},
    {"NVARCHAR", TFieldType::ftString},
    {"NCHAR", TFieldType::ftString},
    {"STRING", TFieldType::ftString},
    {"INTEGER", TFieldType::ftInteger},
    {"INT", TFieldType::ftInteger},
    {"LONG", TFieldType::ftInteger},
    {"SMALLINT", TFieldType::ftSmallint},
    {"SHORT", TFieldType::ftSmallint},
    {"BYTE", TFieldType::ftWord},
    {"TINYINT", TFieldType::ftWord},
    {"BIGINT", TFieldType::ftLargeint},
    {"COUNTER", TFieldType::ftAutoInc},
    {"AUTOINCREMENT", TFieldType::ftAutoInc},
    {"REAL", TFieldType::ftFloat},
    {"FLOAT", TFieldType::ftFloat},
    {"DOUBLE", TFieldType::ftFloat},
    {"SINGLE", TFieldType::ftFloat},
    {"NUMERIC", TFieldType::ftFloat},
    {"DECIMAL", TFieldType::ftFloat},
    {"NUMBER", TFieldType::ftFloat},
    {"CURRENCY", TFieldType::ftCurrency},
    {"MONEY", TFieldType::ftCurrency},
    {"BOOLEAN", TFieldType::ftBoolean},
    {"BOOL", TFieldType::ftBoolean},
    {"BIT", TFieldType::ftBoolean},
    {"YESNO", TFieldType::ftBoolean},
    {"LOGICAL", TFieldType::ftBoolean},
    {"DATE", TFieldType::ftDate},
    {"TIME", TFieldType::ftTime},
    {"DATETIME", TFieldType::ftDateTime},
    {"TIMESTAMP", TFieldType::ftDateTime},
    {"MEMO", TFieldType::ftMemo},
    {"LONGTEXT", TFieldType::ftMemo},
    {"NOTE", TFieldType::ftMemo},
    {"CLOB", TFieldType::ftMemo},
    {"BLOB", TFieldType::ftBlob},
    {"LONGBINARY", TFieldType::ftBlob},
    {"BINARY", TFieldType::ftBlob},
    {"IMAGE", TFieldType::ftBlob},
    {"OLEOBJECT", TFieldType::ftBlob},
    {"GUID", TFieldType::ftGuid},
    {"UUID", TFieldType::ftGuid},
    {"UNIQUEIDENTIFIER", TFieldType::ftGuid},
};

}  // namespace

TColumnType MapDeclaredType(std::string_view declared) {
  const std::string decl = vcl::UpperCase(vcl::Trim(declared));
  if (decl.empty()) return {};
  // The base name is the first word (DOUBLE PRECISION is a DOUBLE); a size may follow in
  // parentheses.
  std::size_t nameEnd = 0;
  while (nameEnd < decl.size() &&
         (std::isalnum(static_cast<unsigned char>(decl[nameEnd])) || decl[nameEnd] == '_'))
    ++nameEnd;
  const std::string base = decl.substr(0, nameEnd);
  int size = 0;
  bool hasSize = false;
  // The search covers the whole text, so CHARACTER VARYING(30) gives 30. Reading stops at a comma:
  // DECIMAL(10,2) yields 10, which is then dropped because only ftString results use it.
  // VARCHAR(MAX), TEXT(0) or a missing closing parenthesis leave hasSize false.
  if (const std::size_t open = decl.find('('); open != std::string::npos) {
    const std::size_t close = decl.find_first_of(",)", open + 1);
    std::int32_t n = 0;
    if (close != std::string::npos &&
        vcl::TryStrToInt(decl.substr(open + 1, close - open - 1), n) && n > 0) {
      size = n;
      hasSize = true;
    }
  }
  for (const TName& n : kNames) {
    if (base != n.name) continue;
    if (n.type == TFieldType::ftString) return {n.type, hasSize ? size : kDefaultTextSize};
    // The size is fixed, whatever the declaration gives in parentheses.
    if (n.type == TFieldType::ftGuid) return {n.type, 38};
    return {n.type, 0};
  }
  // SQLite's own affinity rules for names it does not know.
  if (decl.find("INT") != std::string::npos) return {TFieldType::ftInteger, 0};
  // These tests look at the whole declaration, not just the base name: NVARCHAR2(20) is not in the
  // table but contains CHAR, so it becomes ftString of size 20.
  if (decl.find("CHAR") != std::string::npos || decl.find("TEXT") != std::string::npos)
    return {TFieldType::ftString, hasSize ? size : kDefaultTextSize};
  if (decl.find("CLOB") != std::string::npos) return {TFieldType::ftMemo, 0};
  if (decl.find("BLOB") != std::string::npos) return {TFieldType::ftBlob, 0};
  return {TFieldType::ftFloat, 0};  // REAL and NUMERIC affinity
}

bool HasTextAffinity(std::string_view declared) {
  const std::string decl = vcl::UpperCase(declared);
  // INT has to be tested first because it wins in SQLite: CHARINT has integer affinity although it
  // contains CHAR.
  if (decl.find("INT") != std::string::npos) return false;
  return decl.find("CHAR") != std::string::npos || decl.find("CLOB") != std::string::npos ||
         decl.find("TEXT") != std::string::npos;
}

bool IsTextType(db::TFieldType type) {
  return type == TFieldType::ftString || type == TFieldType::ftFixedChar ||
         type == TFieldType::ftWideString || type == TFieldType::ftMemo ||
         type == TFieldType::ftFmtMemo;
}

}  // namespace dao
