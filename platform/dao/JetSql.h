#pragma once
// The Jet-style statement text that the panel writes, turned into what SQLite runs.
//
// A parameter is a bare name, written with a blank in front, that is no key word, function,
// table, alias or column of the tables in the statement, and stands neither inside a string
// literal ('...' or "..."), brackets [...], back quotes or a comment, nor after a point.
// Parameters are learned once each, in the order they first appear (letter case ignored),
// and the text is rewritten with SQLite's numbered parameters ?1, ?2, ...
#include <string>
#include <string_view>
#include <vector>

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
std::vector<TToken> Tokenize(std::string_view sql);

// What the words of a statement are in the database.
class TSchema {
 public:
  virtual ~TSchema() = default;
  // A table or view of that name exists (letter case ignored).
  virtual bool IsTable(std::string_view name) const = 0;
  // The columns of a table or view; empty when there is no such table.
  virtual std::vector<std::string> ColumnsOf(std::string_view table) const = 0;
};

struct TStatement {
  std::vector<std::string> Params;  // in order of first appearance
  std::string Text;                 // with the parameters rewritten
  // Significant text after the first statement's ";" (another statement): not allowed.
  bool HasTrailingStatement = false;
};

TStatement ParseStatement(std::string_view sql, const TSchema& schema);

// Key words of SQLite and of Jet's dialect (letter case ignored).
bool IsKeyword(std::string_view word);

}  // namespace dao::jet
