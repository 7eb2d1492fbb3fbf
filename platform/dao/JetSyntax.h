#pragma once
// What the passes over a Jet-style statement share: its significant tokens with what has
// been learned about each, the tables it names, and the edits that turn its text into the
// text SQLite runs. For JetSql.cpp and JetTextRules.cpp only.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dao/JetSql.h"

namespace dao::jet::syntax {

inline bool IsSymbol(const TToken& t, char c) {
  return t.Kind == TTokenKind::Symbol && t.Text.size() == 1 && t.Text[0] == c;
}

// The words the parser looks for, told apart once per word: a word's upper-case form is
// compared with these instead of every word with every one of them.
enum class TRole : unsigned char {
  Other,
  As,
  From,
  Introduces,  // JOIN, INTO, UPDATE, TABLE: a table name follows
  EndsFrom     // a word after which no FROM list goes on
};

// The key words the passes look for, told apart once per word (letter case ignored): a
// word's kind is compared with these instead of its text with each of them.
enum class TKeyWord : unsigned char {
  None,
  Alter,
  And,
  As,
  Between,
  Create,
  Drop,
  Else,
  End,
  Except,
  From,
  Group,
  Having,
  Intersect,
  Into,
  Join,
  Like,
  Limit,
  Not,
  On,
  Or,
  Order,
  Returning,
  Select,
  Set,
  Table,
  Then,
  Union,
  Update,
  Using,
  Values,
  When,
  Where,
  Window,
  With
};

// A significant token (no blank, no comment) and what the passes learn about it.
struct TSignificant {
  TToken Token;
  bool AfterBlank;       // the token before it is a blank
  bool Keyword = false;  // words only
  TRole Role = TRole::Other;
  TKeyWord KeyWord = TKeyWord::None;
  bool Name = false;  // a table or alias by its position
  int Param = 0;      // the parameter's number, 0 for none
};

// The tables the statement names, its aliases with the table each stands for (empty for an
// alias of anything else), and the columns of each table as the schema lists them (each
// table once, letter case ignored).
struct TNames {
  std::vector<std::string_view> Tables;
  std::vector<std::pair<std::string_view, std::string_view>> Aliases;
  std::vector<std::pair<std::string_view, std::vector<std::string>>> Columns;
};

// Length bytes of the text from At replaced by Text (nothing replaced: an insertion).
struct TEdit {
  std::size_t At = 0;
  std::size_t Length = 0;
  std::string Text;
};

// The text with the edits made; the edits are sorted by At and do not overlap.
std::string ApplyEdits(std::string_view sql, const std::vector<TEdit>& edits);

// Comparisons of text columns ignore letter case: such a column, as an operand of =, <>,
// <, >, <=, >= or BETWEEN, gets COLLATE NOCASE (into Edits). A LIKE of such a column that
// has an index in NOCASE order, with one value for its pattern, gets the range of the
// pattern's prefix beside it (into Ranged, and the site into Likes), with the range's
// parameters numbered from after the statement's own ParamCount.
void AddTextRules(std::string_view sql, const std::vector<TSignificant>& sig, const TNames& names,
                  const TSchema& schema, int paramCount, std::vector<TEdit>& edits,
                  std::vector<TEdit>& ranged, std::vector<TLikeSite>& likes);

}  // namespace dao::jet::syntax
