// How the Jet text is written for SQLite: its key words, ?n and its pseudo-columns.
#include <sqlite3.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "dao/JetSql.h"

namespace dao::jet {

namespace {

bool IsSqliteKeyword(std::string_view word) {
  return !word.empty() && word.size() <= 64 &&
         sqlite3_keyword_check(word.data(), static_cast<int>(word.size())) != 0;
}

// SQLite's key words as the library lists them (sqlite3_keyword_name), in upper case, in a
// table found by a hash of a word's length and three of its letters: for a word already in
// upper case a look-up is a few loads and one comparison of bytes, where the library's
// check folds the word's letters again. The parameter discovery asks about every word of
// every new statement.
class TUpperKeywords {
 public:
  TUpperKeywords() {
    const int n = sqlite3_keyword_count();
    for (int i = 0; i < n; ++i) {
      const char* name = nullptr;
      int size = 0;
      if (sqlite3_keyword_name(i, &name, &size) != SQLITE_OK || name == nullptr || size <= 0)
        continue;
      std::string word(name, static_cast<std::size_t>(size));
      for (char& c : word)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      words_.push_back(std::move(word));
    }
    for (const std::string& word : words_) {
      std::size_t slot = Hash(word);
      while (!slots_[slot].empty()) slot = (slot + 1) % kSlots;
      slots_[slot] = word;
    }
  }

  bool Contains(std::string_view upper) const {
    if (upper.empty()) return false;
    for (std::size_t slot = Hash(upper); !slots_[slot].empty(); slot = (slot + 1) % kSlots) {
      const std::string_view k = slots_[slot];
      if (k.size() == upper.size() && std::memcmp(k.data(), upper.data(), k.size()) == 0)
        return true;
    }
    return false;
  }

 private:
  static constexpr std::size_t kSlots = 1024;  // far more than the words: short probes

  static std::size_t Hash(std::string_view w) {
    const auto c = [&w](std::size_t i) {
      return static_cast<std::size_t>(static_cast<unsigned char>(w[i]));
    };
    return (w.size() * 131 + c(0) * 31 + c(w.size() / 2) * 7 + c(w.size() - 1)) % kSlots;
  }

  std::vector<std::string> words_;
  std::array<std::string_view, kSlots> slots_{};
};

bool IsSqliteKeywordUpper(std::string_view upper) {
  static const TUpperKeywords keywords;
  return keywords.Contains(upper);
}

}  // namespace

const TDialect& SqliteDialect() {
  static const TDialect dialect{
      "SQLite", IsSqliteKeyword, '?', {"rowid", "oid", "_rowid_"}, IsSqliteKeywordUpper};
  return dialect;
}

bool IsKeyword(std::string_view word) {
  return IsSqliteKeyword(word) || IsJetKeyword(word);
}

}  // namespace dao::jet
