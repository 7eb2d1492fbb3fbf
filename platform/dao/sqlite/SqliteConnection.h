#pragma once
// A connection to a SQLite database file behind the engine seam: opened the safe way
// (SqliteEngine.h), watched over while its statements run (StatementWatch.h), checked
// against the file under its name before each run, with the answers the parameter
// discovery asks of the schema kept while the file's data version stays the same.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dao/DAOOptions.h"
#include "dao/DatabaseEngine.h"
#include "dao/sqlite/FileWatch.h"
#include "dao/sqlite/SqliteEngine.h"
#include "dao/sqlite/StatementWatch.h"
#include "vcl/SysUtils.h"

namespace dao::sqlite {

class TValueLists;   // the statements of ListValues, by column (SqliteValueList.cpp)
struct TValueLister;  // those of one column
struct TValueListsDeleter {
  void operator()(TValueLists* lists) const;
};

class TSqliteConnection final : public engine::TEngineConnection {
 public:
  // Opens an existing file (engine::OpenConnection); EDatabaseError naming it otherwise.
  TSqliteConnection(const std::string& Path, int BusyTimeoutMs, TJournalMode JournalMode);
  ~TSqliteConnection() override;
  TSqliteConnection(const TSqliteConnection&) = delete;
  TSqliteConnection& operator=(const TSqliteConnection&) = delete;

  const engine::TDialect& Dialect() const override { return jet::SqliteDialect(); }
  std::vector<std::string> TableNames() override;
  bool IsTable(const std::string& Name) override;
  std::vector<std::string> ColumnsOf(const std::string& Table) override;
  std::uint64_t SchemaVersion() override;
  jet::TColumnTraits ColumnTraits(const std::string& Table, const std::string& Column) override;
  std::unique_ptr<engine::TEngineStatement> Prepare(
      const jet::TStatement& Parsed, const std::vector<db::TFieldType>& ParamTypes) override;
  void Execute(const std::string& Sql) override { engine::Execute(db_, Sql); }
  void SetQueryTimeout(double Seconds) override;
  void SetStatementMemory(std::int64_t Bytes) override;
  void SetLimits(const engine::TRunLimits& Limits);
  bool RefusesTrailingStatements() const override { return true; }
  bool StillConnectedToSame() override;
  std::optional<std::vector<std::string>> ListValues(const TValueListRequest& Request) override;

  sqlite3* Handle() const { return db_; }
  engine::TStatementWatch& Watch() { return *watch_; }

  // What a result column taken straight from a table's column is, kept like the answers
  // above by "database", "table" and "column" as SQLite names the column's origin. Null:
  // not known yet. The caller checks the kept answers first (CheckSchema), once for all the
  // columns of a statement.
  const engine::TResultColumn* FindOriginColumn(const std::string& Key) const;
  void KeepOriginColumn(const std::string& Key, const engine::TResultColumn& Column);

  // Forgets the kept answers when the file's data version (SQLite's counter of changes to
  // the file, by this connection or any other) moved. A change made elsewhere shows in
  // the counter once this connection has begun its next transaction.
  void CheckSchema();
  // That counter as it stands: it moves when a change made elsewhere is first seen by a
  // transaction of this connection, and at every commit of its own.
  unsigned int DataVersion() const;

 private:
  // The statements that list the values of Table's Column (its name in any letter case),
  // made when the schema at Version has none yet; none when that is no text column.
  TValueLister* ValueLister(const std::string& Table, const std::string& Column, bool Escaped,
                            std::uint64_t Version);

  sqlite3* db_;
  int busyTimeoutMs_;
  std::unique_ptr<engine::TStatementWatch> watch_;
  engine::TRunLimits limits_;
  std::unique_ptr<engine::TFileWatch> file_;  // the file as it was when connected
  unsigned int dataVersion_ = 0;
  // Names hashed and compared without regard to letter case: a look-up needs no lower-case
  // copy of the name.
  struct TNameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const {
      std::size_t h = 14695981039346656037u;
      for (const char c : s)
        h = (h ^ static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 32 : c)) * 1099511628211u;
      return h;
    }
  };
  struct TNameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
      return a.size() == b.size() && vcl::SameText(a, b);
    }
  };
  template <class V>
  using TByName = std::unordered_map<std::string, V, TNameHash, TNameEqual>;
  TByName<bool> tables_;
  TByName<std::vector<std::string>> columns_;
  // What statements' columns read once.
  std::unordered_map<std::string, engine::TResultColumn> origins_;
  // By table name, then column name.
  TByName<TByName<jet::TColumnTraits>> traits_;
  std::unique_ptr<TValueLists, TValueListsDeleter> valueLists_;
};

}  // namespace dao::sqlite
