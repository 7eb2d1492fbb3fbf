#pragma once
// Writes a new database from scratch (sample databases, test fixtures, benchmark data),
// into a SQLite file or a PostgreSQL server, as the name says (see IsServerName).
//
// A file appears only when Commit succeeds: everything is written to a file beside it in
// one transaction with the journal off, then renamed into place; without Commit the
// partial file is removed and an existing file under the name is left as it was. On a
// server everything happens in one transaction into the first schema of the search path:
// the tables made replace tables of those names only when Commit succeeds.
//
// Tables, indexes and rows described with CreateTable, CreateIndex and Insert are written
// in each engine's own terms, so one description fills either engine.
#include <memory>
#include <string>
#include <vector>

#include "db/FieldTypes.h"
#include "vcl/Variant.h"

#include <Quaerix/DaoExport.h>

struct sqlite3;
struct sqlite3_stmt;

namespace dao {

// A column of a table to make. NoCase: its texts compare without regard to letter case.
struct TBuildColumn {
  std::string Name;
  db::TFieldType DataType = db::TFieldType::ftString;
  int Size = 0;  // texts: the longest text (0: the engine's default)
  bool NotNull = false;
  bool NoCase = false;
};

// Rows of one table: bind a value for every column, by position from 1, then Run.
class QUAERIX_DAO_EXPORT TRowWriter {
 public:
  virtual ~TRowWriter() = default;
  virtual void Bind(int Index, const vcl::Variant& Value, db::TFieldType Type) = 0;
  virtual void Run() = 0;
};

// What an engine does for the builder.
class QUAERIX_DAO_EXPORT TBuildTarget {
 public:
  virtual ~TBuildTarget() = default;
  virtual void Execute(const std::string& Sql) = 0;
  virtual void CreateTable(const std::string& Table, const std::vector<TBuildColumn>& Columns) = 0;
  virtual void CreateIndex(const std::string& Name, const std::string& Table,
                           const std::vector<std::string>& Columns, bool Unique) = 0;
  virtual std::unique_ptr<TRowWriter> Insert(const std::string& Table,
                                             const std::vector<std::string>& Columns) = 0;
  virtual void Commit() = 0;
};

class QUAERIX_DAO_EXPORT TDatabaseBuilder {
 public:
  // A path or a server's connection string.
  explicit TDatabaseBuilder(std::string DatabaseName);
  ~TDatabaseBuilder();
  TDatabaseBuilder(const TDatabaseBuilder&) = delete;
  TDatabaseBuilder& operator=(const TDatabaseBuilder&) = delete;

  // Statements without parameters, in the engine's own SQL.
  void Execute(const std::string& Sql);

  void CreateTable(const std::string& Table, const std::vector<TBuildColumn>& Columns);
  void CreateIndex(const std::string& Name, const std::string& Table,
                   const std::vector<std::string>& Columns, bool Unique = false);
  // Values are bound as the queries bind them (ISO dates, Booleans as the engine keeps them).
  std::unique_ptr<TRowWriter> Insert(const std::string& Table,
                                     const std::vector<std::string>& Columns);

  // A statement of SQLite's SQL run many times with new values, e.g. an INSERT with ?1,
  // ?2, ... (a SQLite file only).
  class TStatement {
   public:
    TStatement(const TStatement&) = delete;
    TStatement& operator=(const TStatement&) = delete;
    ~TStatement();
    void Bind(int Index, const vcl::Variant& Value, db::TFieldType Type);
    void Run();  // steps to the end and resets, keeping the statement

   private:
    friend class TDatabaseBuilder;
    explicit TStatement(sqlite3_stmt* Stmt) : stmt_(Stmt) {}
    sqlite3_stmt* stmt_;
  };
  std::unique_ptr<TStatement> Prepare(const std::string& Sql);

  // A file is made in write-ahead-log mode, in which readers never block writers
  // (otherwise in the rollback journal's DELETE mode). The statements made by Prepare must
  // be gone by Commit then: the log goes into the file when the connection closes. A
  // server's readers never block its writers: nothing to do there.
  void UseWriteAheadLog();

  // Ends the transaction and puts the new database in place.
  void Commit();

 private:
  class TFileTarget;
  // The writer for a SQLite file (sqlite/SqliteBuilder.cpp).
  static std::unique_ptr<TBuildTarget> NewFileTarget(std::string Name, TFileTarget*& File);
  std::unique_ptr<TBuildTarget> target_;
  TFileTarget* file_ = nullptr;  // the target when it is a SQLite file
};

}  // namespace dao
