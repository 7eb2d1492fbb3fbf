#pragma once
// Writes a new database file from scratch (sample databases, test fixtures, benchmark
// data). The file appears only when Commit succeeds: everything is written to a file beside
// it in one transaction with the journal off, then renamed into place; without Commit the
// partial file is removed and an existing file under the name is left as it was.
#include <memory>
#include <string>
#include <vector>

#include "db/FieldTypes.h"
#include "vcl/Variant.h"

struct sqlite3;
struct sqlite3_stmt;

namespace dao {

class TDatabaseBuilder {
 public:
  explicit TDatabaseBuilder(std::string Path);
  ~TDatabaseBuilder();
  TDatabaseBuilder(const TDatabaseBuilder&) = delete;
  TDatabaseBuilder& operator=(const TDatabaseBuilder&) = delete;

  // Statements without parameters (tables, indexes, single rows).
  void Execute(const std::string& Sql);

  // A statement run many times with new values, e.g. an INSERT with ?1, ?2, ... Values
  // are bound as the queries bind them (ISO dates, Booleans 1/0).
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

  // The file is made in write-ahead-log mode, in which readers never block writers
  // (otherwise in the rollback journal's DELETE mode). The statements made by Prepare must
  // be gone by Commit then: the log goes into the file when the connection closes.
  void UseWriteAheadLog() { writeAheadLog_ = true; }

  // Ends the transaction, closes the file and puts it in place under Path.
  void Commit();

 private:
  std::string path_;
  std::string temp_;
  sqlite3* db_ = nullptr;
  bool committed_ = false;
  bool writeAheadLog_ = false;
};

}  // namespace dao
