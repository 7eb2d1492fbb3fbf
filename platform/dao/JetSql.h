#pragma once
// The Jet-style statement text that the panel writes, turned into what SQLite runs.
//
// A parameter is a bare name, written with a blank in front, that is no key word, function,
// table, alias or column of the tables in the statement, and stands neither inside a string
// literal ('...' or "..."), brackets [...], back quotes or a comment, nor after a point.
// Parameters are learned once each, in the order they first appear (letter case ignored),
// and the text is rewritten with the engine's numbered parameters (SQLite's ?1, ?2, ...,
// PostgreSQL's $1, $2, ...). Text columns compare without regard to letter case, and a
// LIKE on a column with a case-insensitive index gets a second form of the statement that
// reads that index (JetSyntax.h); both where the schema tells of such columns.
#include <string>
#include <string_view>
#include <vector>

#include <Quaerix/DaoExport.h>

namespace dao::jet {

enum class TTokenKind {
  Space,    // blanks, tabs, line ends
  Comment,  // -- to the line end, /* ... */
  Word,     // a bare name or key word
  Number,
  String,  // '...' or "..."
  Quoted,  // [...] or `...`
  Symbol   // anything else, one character
};

struct TToken {
  TTokenKind Kind;
  std::string_view Text;
};

// Splits the text; an unterminated literal or comment runs to the end of the text.
QUAERIX_DAO_EXPORT std::vector<TToken> Tokenize(std::string_view sql);

// What the rules for text need to know of a column.
struct TColumnTraits {
  bool Text = false;          // declared as text: comparing it ignores letter case
  bool TextAffinity = false;  // SQLite keeps its values as text (a number becomes text)
  bool NoCaseIndex = false;   // an index over all rows begins with it, in NOCASE order
  bool HoldsNoBlobs = false;  // its declaration refuses blobs (a TEXT column of a STRICT table)
};

// What the words of a statement are in the database.
class QUAERIX_DAO_EXPORT TSchema {
 public:
  virtual ~TSchema() = default;
  // A table or view of that name exists (letter case ignored).
  virtual bool IsTable(std::string_view name) const = 0;
  // The columns of a table or view; empty when there is no such table.
  virtual std::vector<std::string> ColumnsOf(std::string_view table) const = 0;
  // A column of a table or view (letter case ignored); nothing known by default.
  virtual TColumnTraits ColumnTraits(std::string_view /*table*/,
                                     std::string_view /*column*/) const {
    return {};
  }
};

// A LIKE whose pattern is one value (a parameter or a literal), on a column with an index
// in NOCASE order: the statement's ranged text holds, beside it, the range of texts that
// the pattern's prefix allows (LikeRange.h), between two parameters of its own.
struct TLikeSite {
  int Param = 0;        // the pattern's parameter number, or 0 for ...
  std::string Literal;  // ... a pattern written in the text
  int Low = 0;          // the range's parameter numbers in RangedText, after those of
  int High = 0;         // the statement's own parameters; and the one that is true where
  int Exact = 0;        // the range holds only texts the pattern matches
  // Where the column may hold blobs: the parameter from which its blob branch reads (the
  // empty blob, or NULL for no blob at all), and a statement whose one value is 1 when the
  // column holds any (empty for a table of another database than main). 0 and empty
  // where its declaration refuses them.
  int Blobs = 0;
  std::string BlobProbe;
};

struct TStatement {
  std::vector<std::string> Params;  // in order of first appearance
  std::string Text;                 // with the parameters rewritten
  std::vector<std::string> Tables;  // the tables and views it names, once each
  // Significant text after the first statement's ";" (another statement): not allowed.
  bool HasTrailingStatement = false;
  // Text with, beside each of Likes, its range; empty when there is no such LIKE. A range
  // can be bound so that it lets every row through, for a pattern without a prefix.
  std::string RangedText;
  std::vector<TLikeSite> Likes;
};

// What differs from engine to engine in the parameter discovery.
struct TDialect {
  std::string Name;
  // The engine's key words (letter case ignored); Jet's own are added to them.
  bool (*IsKeyword)(std::string_view word) = nullptr;
  char Placeholder = '?';  // '?' gives ?1, ?2, ...; '$' gives $1, $2, ...
  // Names every table has besides its columns (SQLite's rowid).
  std::vector<std::string_view> PseudoColumns;
  // Optional: the same as IsKeyword for a word already in upper case (ASCII letters), which
  // the discovery has at hand for the words it looks at; a cheaper look-up.
  bool (*IsKeywordUpper)(std::string_view upperWord) = nullptr;
};
// SQLite's: its key words, ?n, rowid, oid and _rowid_.
QUAERIX_DAO_EXPORT const TDialect& SqliteDialect();

// What a bare name that is no key word, function, table, alias or column stands for: a
// parameter (a query's ParamCheck on, the default), or a name the engine reads as it is
// written (ParamCheck off: the statement has no parameters).
enum class TBareNames { AreParameters, StayNames };

QUAERIX_DAO_EXPORT TStatement ParseStatement(std::string_view sql, const TSchema& schema,
                                             const TDialect& dialect = SqliteDialect(),
                                             TBareNames bareNames = TBareNames::AreParameters);

// Key words of SQLite and of Jet's dialect (letter case ignored).
QUAERIX_DAO_EXPORT bool IsKeyword(std::string_view word);
// Jet's own key words, which are no engine's: TRUE, FALSE, TOP, PERCENT, DISTINCTROW, ...
QUAERIX_DAO_EXPORT bool IsJetKeyword(std::string_view word);

}  // namespace dao::jet
