#pragma once
// The Jet-style text, as the parameter discovery left it ($1, $2, ... for the parameters),
// written for PostgreSQL:
//   - LIKE is ILIKE ... ESCAPE '\': a bound pattern is translated on the client (see
//     JetPatternToIlike), a literal or a column on the server by the same replacements;
//     what it matches is compared as text, so that a number or a date matches by its text;
//   - names in brackets or back quotes become quoted names, and a name that is a table of
//     the catalogue or a column of the statement's tables is written as the catalogue spells
//     it, so that names compare without regard to case as in Jet;
//   - a comparison (=, <>, <, >, <=, >=, BETWEEN) of a plain text column with a parameter,
//     on either side, compares lower(...) of both sides, once the server has told that the
//     parameter is text (citext compares that way by itself);
//   - "IS $n" and "IS NOT $n" are IS [NOT] DISTINCT FROM, Null equal to Null as in SQLite;
//   - a LIKE of a column that takes a range (PgPrefixRange.h), its pattern one parameter or
//     one literal, gets the range of the pattern's literal prefix beside the ILIKE, where
//     the pattern has one: a literal's range is written with it, a parameter's where the
//     text is written for ranges (TPgRanges), bound with the prefix of the parameter's value.
// Only this engine's sources see this header.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dao/JetSql.h"

#include <Quaerix/DaoExport.h>

namespace dao::postgres {

// One $n of the written text: which Jet parameter it takes its value from, and whether
// the value is a Jet pattern to translate.
struct TPgSlot {
  int Param = 0;  // 0-based
  bool Pattern = false;
  bool Prefix = false;  // the literal prefix of the Jet pattern (LikePrefix), for a range
};

struct TPgText {
  std::string Sql;
  std::vector<TPgSlot> Slots;  // $1 is Slots[0]
  // The placeholders (0-based slots) compared with an operand that could be a plain text
  // column: only the server's types tell whether the comparison must fold case.
  std::vector<int> FoldCandidates;
  // The Jet parameter (0-based) that is the pattern of each LIKE that can take a range, in
  // the text's order, whether this text gives it the range or not.
  std::vector<int> RangeSites;
};

// Which LIKEs get the range of their pattern's prefix.
struct TPgRanges {
  const std::vector<std::string>* Columns = nullptr;  // lower-case names of the columns that take one
  std::uint32_t Mask = 0;  // bit i: the text gives RangeSites[i] its range
};

// The most LIKEs of one text that can take a parameter's range.
inline constexpr std::size_t kMostRangeSites = 32;

// Names is the catalogue's spelling of the names the statement may use. FoldSlots, when
// given, tells for every slot whether its comparisons fold letter case; Ranges, when
// given, which LIKEs may take a range and which take it in this text.
QUAERIX_DAO_EXPORT TPgText TranslateJet(const jet::TStatement& Parsed,
                                        const std::vector<std::string>& Names,
                                        const std::vector<bool>* FoldSlots = nullptr,
                                        const TPgRanges* Ranges = nullptr);

// A Jet pattern ("*" any run, "?" one character, every other character itself) as an
// ILIKE pattern with "\" as its escape.
QUAERIX_DAO_EXPORT std::string JetPatternToIlike(std::string_view Pattern);

// PostgreSQL's reserved words (and the type and column-name words), and the statement
// words every SQL dialect keeps; letter case ignored.
QUAERIX_DAO_EXPORT bool IsPgKeyword(std::string_view Word);

QUAERIX_DAO_EXPORT const jet::TDialect& PgDialect();

}  // namespace dao::postgres
