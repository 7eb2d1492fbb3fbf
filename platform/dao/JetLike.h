#pragma once
// LIKE with Jet's wildcards: "*" matches any run of characters, "?" exactly one character
// (one UTF-8 code point); every other character, "%" and "_" included, stands for itself.
// Letters compare without regard to case (ASCII, Latin-1, Latin Extended-A, Greek and
// Cyrillic capitals). An escape character, when given, makes the next pattern character
// literal.
#include <string>
#include <string_view>
#include <vector>

#include <Quaerix/DaoExport.h>

namespace dao::jet {

inline constexpr char32_t kNoEscape = 0xFFFFFFFF;

QUAERIX_DAO_EXPORT bool LikeMatch(std::string_view pattern, std::string_view text,
                                  char32_t escape = kNoEscape);

// Asked now and then while one match goes on for long (a pattern over a text of many
// megabytes can take minutes): true ends the match at once, unfinished.
class TMatchGuard {
 public:
  virtual bool StopNow() = 0;

 protected:
  ~TMatchGuard() = default;
};

// A pattern read once, to match many texts with (the SQL function keeps one per statement).
class QUAERIX_DAO_EXPORT TLikePattern {
 public:
  explicit TLikePattern(std::string_view pattern, char32_t escape = kNoEscape);
  bool Matches(std::string_view text) const;
  // Whether matching the text can take long enough to need a guard: the work is at most
  // about one step per pattern element and text byte.
  bool NeedsGuard(std::string_view text) const { return text.size() >= guardFrom_; }
  // The same as Matches, asking Guard now and then; false also when the guard ended it
  // (Stopped then says so).
  bool Matches(std::string_view text, TMatchGuard& Guard, bool& Stopped) const;
  // What it was read from.
  bool Is(std::string_view pattern, char32_t escape) const {
    return escape == escape_ && pattern == source_;
  }
  char32_t Escape() const { return escape_; }

 private:
  struct TElement {
    enum Kind { Literal, Any, One } kind;
    char32_t c;  // a literal's letter-case-folded code point
  };
  template <bool Guarded>
  bool Match(std::string_view text, TMatchGuard* guard, bool& stopped) const;

  std::vector<TElement> elements_;  // a run of stars as one
  std::string source_;
  char32_t escape_;
  std::size_t guardFrom_ = 0;  // the text length from which a match needs its guard
};

// Decodes one UTF-8 code point at pos and moves past it. A byte that starts no valid
// sequence is taken alone, as a code point of its own above the Unicode range, so that it
// still matches only itself.
QUAERIX_DAO_EXPORT char32_t NextCodePoint(std::string_view s, std::size_t& pos);
// The lower-case partner of a capital letter, or the code point itself.
QUAERIX_DAO_EXPORT char32_t FoldCase(char32_t c);
// Every code point that a LIKE takes for C (those with the same FoldCase), C included, in
// ascending order.
QUAERIX_DAO_EXPORT std::vector<char32_t> CaseVariants(char32_t c);
// Appends the UTF-8 form of a code point, or for one of NextCodePoint's stand-ins for an
// invalid byte, that byte.
QUAERIX_DAO_EXPORT void AppendCodePoint(std::string& out, char32_t c);

}  // namespace dao::jet
