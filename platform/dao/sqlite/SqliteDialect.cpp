// How the Jet text is written for SQLite: its key words, ?n and its pseudo-columns.
#include <sqlite3.h>

#include "dao/JetSql.h"

namespace dao::jet {

namespace {

bool IsSqliteKeyword(std::string_view word) {
  return !word.empty() && word.size() <= 64 &&
         sqlite3_keyword_check(word.data(), static_cast<int>(word.size())) != 0;
}

}  // namespace

const TDialect& SqliteDialect() {
  static const TDialect dialect{"SQLite", IsSqliteKeyword, '?', {"rowid", "oid", "_rowid_"}};
  return dialect;
}

bool IsKeyword(std::string_view word) {
  return IsSqliteKeyword(word) || IsJetKeyword(word);
}

}  // namespace dao::jet
