#pragma once
// The seam between the DAO components and a database engine (a SQLite file, a PostgreSQL
// server). An engine lives in a folder of its own and is the only code that includes its
// client library's headers; this header names none of them.
//
// The components hand an engine statements already in the Jet style's parsed form (the
// parameters found and numbered in the engine's placeholder form, see JetSql.h), bind
// values by the parameters' positions and read rows one at a time; the engine writes the
// statement in its own dialect and keeps whatever it needs to run it again with new values.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dao/JetSql.h"
#include "dao/ValueList.h"
#include "db/ColumnReader.h"
#include "db/FieldTypes.h"
#include "vcl/Variant.h"

#include <Quaerix/DaoExport.h>

namespace dao::engine {

// A column of a statement's result, known before the first row.
struct TResultColumn {
  std::string Name;
  db::TFieldType DataType = db::TFieldType::ftUnknown;  // unknown: the values decide
  int Size = 0;
  bool Required = false;  // taken straight from a NOT NULL column
  bool Declared = false;  // the type came from a declaration, not from a value
};

// One parameter's value of a run, by the statement's parameter position; no value: NULL.
struct TRunValue {
  const vcl::Variant* Value = nullptr;
  db::TFieldType Type = db::TFieldType::ftUnknown;
};

// One prepared statement. Binding is by the position of the statement's Jet parameter
// (1-based); a parameter not bound since the last ClearBindings is NULL.
class QUAERIX_DAO_EXPORT TEngineStatement {
 public:
  virtual ~TEngineStatement() = default;
  virtual int ParamCount() const = 0;
  virtual void ClearBindings() = 0;
  // The same, before a run that binds every parameter again: an engine may leave the old
  // values to be replaced.
  virtual void ClearBindingsAllRebound() { ClearBindings(); }
  virtual void Bind(int Index, const vcl::Variant& Value, db::TFieldType Type) = 0;
  virtual const std::vector<TResultColumn>& Columns() const = 0;

  // Runs the statement with the bound values. ForRows: the rows are read with Step, as
  // many as are wanted; otherwise the statement runs to its end (a data change).
  virtual void Start(bool ForRows) = 0;
  // The next row; false at the end (and from then on until the next Start).
  virtual bool Step() = 0;
  // Ends the run: whatever the engine held for it (a cursor, a transaction) is released.
  // Calling it again, or without a run, does nothing.
  virtual void Stop() = 0;
  // Ends the run as Stop does when a Start follows at once (the same statement run again
  // with new values): a server's engine may keep back what the end sends and send it
  // with the next Start on the connection, in one round trip. Whatever else goes to the
  // server first takes it along; the caller sends it with the connection's
  // SendDeferredEnd when no Start came after all (the open failed before it).
  virtual void StopBeforeStart() { Stop(); }
  // The current row's values (after Step gave true), as the field type says.
  virtual bool IsNull(int Column) const = 0;
  virtual vcl::Variant Value(int Column, db::TFieldType Type) const = 0;
  virtual std::string Text(int Column, db::TFieldType Type) const = 0;
  // Where the statement keeps column Column of its current row, at one place for the
  // whole run, and how Value makes it from there (a loop over the rows reads it without
  // the calls in between); none by default, or for an engine that keeps no row.
  virtual db::TColumnReader ColumnReader(int /*Column*/, db::TFieldType /*Type*/) const {
    return {};
  }
  // The type of the current row's value, for a column whose type is not declared.
  virtual db::TFieldType TypeOfValue(int Column) const = 0;

  virtual std::int64_t RowsAffected() const = 0;
  // How often the engine had to compile the statement again since it was prepared
  // (a schema change under it).
  virtual int RepreparedCount() const = 0;

  // Before the values of a run are bound (and before Columns is first read): what they
  // will be. An engine may keep more than one form of the statement and pick the one that
  // suits the values (SQLite's ranged LIKE forms), compiling it the first time; the forms
  // compiled so far are PrepareCount.
  virtual void ChooseForm(const std::vector<TRunValue>& /*Values*/) {}
  virtual int PrepareCount() const { return 1; }
  // Rewinds the rows to the first: the next Step gives it again, with the same values. By
  // default the statement runs again.
  virtual void Rewind() { Start(true); }
  // Whether a result column that no declaration types takes the type of its first value,
  // the query reading Columns once (SQLite's); otherwise Columns is read after every
  // Start, as a new plan may bring other columns.
  virtual bool TypesFromValues() const { return false; }

  // For tests: the engine's plan of the form in use, one line per step; the rows the
  // last run read by scanning a whole table; whether a form failed to compile and
  // another serves in its place.
  virtual std::string Plan() { return std::string(); }
  virtual std::int64_t FullScanSteps() const { return 0; }
  virtual bool FormRefused() const { return false; }
};

// How an engine writes the Jet text: its key words, placeholder form and pseudo-columns.
using TDialect = jet::TDialect;

struct TConnectSettings {
  std::string DatabaseName;  // a file path or a server's connection string
  std::string UserName;
  std::string Password;      // handed to the engine only, never kept in a message
  int BusyTimeoutMs = 2000;  // waiting for a lock held by someone else
  int ConnectTimeoutS = 10;  // reaching a server
  double QueryTimeoutS = 0;  // the time a statement may run on a server; 0 for no limit
};

class QUAERIX_DAO_EXPORT TEngineConnection {
 public:
  virtual ~TEngineConnection() = default;
  virtual const TDialect& Dialect() const = 0;

  // The tables and views a statement can name, in name order.
  virtual std::vector<std::string> TableNames() = 0;
  virtual bool IsTable(const std::string& Name) = 0;  // letter case ignored
  virtual std::vector<std::string> ColumnsOf(const std::string& Table) = 0;
  // A number that changes when the schema may have changed (answers kept from the calls
  // above are stale then).
  virtual std::uint64_t SchemaVersion() = 0;

  // Exactly one statement, as the parameter discovery left it; Parsed stays as it is for as
  // long as the statement returned lives. ParamTypes: the parameters' own types, for those
  // whose type the engine cannot infer from the statement.
  virtual std::unique_ptr<TEngineStatement> Prepare(
      const jet::TStatement& Parsed, const std::vector<db::TFieldType>& ParamTypes) = 0;
  // Statements that take no values and return no rows (definitions, set-up).
  virtual void Execute(const std::string& Sql) = 0;
  // The time one statement may run from now on, in seconds; 0 for no limit.
  virtual void SetQueryTimeout(double Seconds) = 0;
  // The memory one run of a statement may take, where the engine measures it; 0 for no
  // limit.
  virtual void SetStatementMemory(std::int64_t /*Bytes*/) {}

  // What the rules for text columns need of a column; nothing known by default (an engine
  // that writes its own rules for text).
  virtual jet::TColumnTraits ColumnTraits(const std::string& /*Table*/,
                                          const std::string& /*Column*/) {
    return {};
  }
  // Whether Prepare itself refuses a text that holds a second statement (naming what
  // follows); otherwise the caller refuses it before the engine sees it.
  virtual bool RefusesTrailingStatements() const { return false; }
  // Checked before each run: false when what the connection reads is no longer what it
  // connected to (a file deleted or replaced under it); it must be closed then.
  virtual bool StillConnectedToSame() { return true; }
  // An end that a statement's StopBeforeStart kept back, sent now without waiting for the
  // answer (the session's next command reads it); nothing when none is kept.
  virtual void SendDeferredEnd() {}
  // For tests: the times the client sent the server what it had written, on the session
  // the rows are read on (each a round trip, and a wake-up of the server).
  virtual std::int64_t Flushes() const { return 0; }
  // The column's values for a list of suggestions (ValueList.h); none by default (an
  // engine that lists no values).
  virtual std::optional<std::vector<std::string>> ListValues(const TValueListRequest& /*Request*/) {
    return std::nullopt;
  }
};

// The parameter discovery's view of a connection.
class QUAERIX_DAO_EXPORT TConnectionSchema : public jet::TSchema {
 public:
  explicit TConnectionSchema(TEngineConnection& Connection) : conn_(Connection) {}
  bool IsTable(std::string_view Name) const override { return conn_.IsTable(std::string(Name)); }
  std::vector<std::string> ColumnsOf(std::string_view Table) const override {
    return conn_.ColumnsOf(std::string(Table));
  }

 private:
  TEngineConnection& conn_;
};

// A connection string for a server: a URI (postgresql://..., postgres://...) or libpq
// keywords (host=... dbname=...). Anything else is a file path.
QUAERIX_DAO_EXPORT bool IsServerName(std::string_view DatabaseName);

}  // namespace dao::engine
