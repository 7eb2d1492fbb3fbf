#pragma once
// A search by a text's first letters on PostgreSQL, read from a B-tree.
//
// The server's ILIKE compares lower() of the text with lower() of the pattern, character by
// character, in the text's collation. Every text that a pattern with the literal prefix P
// matches therefore has a lowered form that begins with lower(P), and those texts are one
// range in byte order (COLLATE "C"): from lower(P) up to lower(P) with its last character
// one higher. The server lowers the bound itself, in the same collation as its ILIKE, so
// the range never holds fewer texts than the ILIKE matches, whatever the database's
// locale (a Turkish one lowers "I" to a dotless i) or the letters (beyond ASCII too).
//
// The index that serves the range, for a column "C" of table "T":
//   CREATE INDEX "T_C_prefix" ON "T" ((lower("C") COLLATE "C"));
// (PrefixIndexExpression gives the parenthesized expression.)
//
// Only a column of the database's own collation takes the range: lower(P) is lowered in
// that collation, and a column with a collation of its own may lower letters otherwise.
#include <optional>
#include <string>
#include <string_view>

#include <Quaerix/DaoExport.h>

namespace dao::postgres {

// The part of a Jet pattern ("*" any run of characters, "?" one character, every other
// character itself) before its first wildcard, which the range is bound with. None when
// the pattern begins with a wildcard or is empty. The prefix also ends before a byte that
// starts no UTF-8 character, a NUL, and the code points U+D7FF and U+10FFFF (the range's
// upper bound is the next code point, which for those two is none).
QUAERIX_DAO_EXPORT std::optional<std::string> LikePrefix(std::string_view JetPattern);

// The condition that the lowered text of Operand (a column, or any expression the server
// can cast to text) begins with lower(Prefix), written so that an index on
// PrefixIndexExpression(Operand) reads it as a range. Prefix is an SQL expression of the
// prefix: a parameter ("$2") bound with LikePrefix's text, or a quoted literal.
QUAERIX_DAO_EXPORT std::string PrefixRangeCondition(std::string_view Operand,
                                                    std::string_view Prefix);

// The range's key on Operand and its two bounds, which PrefixRangeCondition compares: for a
// statement that uses the bounds more than once and has them worked out once.
QUAERIX_DAO_EXPORT std::string PrefixRangeKey(std::string_view Operand);
QUAERIX_DAO_EXPORT std::string PrefixLowBound(std::string_view Prefix);
QUAERIX_DAO_EXPORT std::string PrefixHighBound(std::string_view Prefix);

// The indexed expression (in its parentheses) that serves PrefixRangeCondition on Column.
QUAERIX_DAO_EXPORT std::string PrefixIndexExpression(std::string_view Column);

// A text as an SQL string literal (standard_conforming_strings on: quotes doubled).
QUAERIX_DAO_EXPORT std::string QuoteLiteral(std::string_view Text);

}  // namespace dao::postgres
