#pragma once
// The texts that a Jet LIKE pattern can match, as a range in SQLite's NOCASE order: a
// search on a column with such an index reads the rows of that range only, and the LIKE
// itself still decides on each of them.
//
// The range is taken from the pattern's literal prefix (up to its first "*" or "?"). NOCASE
// folds ASCII letters only, where the LIKE also takes other letters for their capitals, so
// a character whose case partners are written with other bytes ends the prefix there,
// after the bytes that all its partners begin with: the range may hold texts that the
// pattern does not match, never the other way round.
#include <optional>
#include <string>
#include <string_view>

#include <Quaerix/DaoExport.h>

namespace dao::jet {

struct TLikeRange {
  std::string Low;                  // every text the pattern matches is >= Low ...
  std::optional<std::string> High;  // ... and < High; none: no upper bound among texts
  // The pattern matches every text of the range too, and so needs no match of its own
  // there: a prefix of ASCII characters followed by stars only ("Hex Bolt*"). NOCASE folds
  // ASCII letters as the LIKE does, and no other character folds to an ASCII one.
  bool Exact = false;
};

// None when the pattern begins with a wildcard, or when its first character already has
// partners that share no byte with it.
QUAERIX_DAO_EXPORT std::optional<TLikeRange> PrefixRange(std::string_view pattern);

}  // namespace dao::jet
