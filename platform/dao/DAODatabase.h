#pragma once
// TDAODatabase: one connection to a database, a SQLite file or a PostgreSQL server, and its
// table definitions.
//
// A DatabaseName that is a connection string (a postgresql:// URI or libpq's keywords,
// see engine::IsServerName) connects to that server through the engine seam, with
// UserName and Password when they are set; a server that cannot be reached within a
// connect timeout, a refused log-in or a malformed string is an EDatabaseError naming the
// server, never the password. Anything else is a file: connecting opens an existing file
// read-write and never creates one; it refuses a file that is no database, and a database
// locked by someone else fails within BusyTimeout milliseconds instead of hanging. The
// password is only handed to the server: it is no published property, so neither a form
// nor the filter file stores it, and no message shows it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dao/DAOOptions.h"
#include "dao/DatabaseEngine.h"
#include "dao/JetSql.h"
#include "db/FieldTypes.h"
#include "vcl/Classes.h"
#include "vcl/Variant.h"

#include <Quaerix/DaoExport.h>

struct sqlite3;

namespace dao {

namespace engine {
class TStatementWatch;
}

class TDAOQuery;
class TDAODatabase;

class QUAERIX_DAO_EXPORT TTableDef {
 public:
  explicit TTableDef(std::string Name) : name_(std::move(Name)) {}
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

// The tables and views of the connected database, as the schema lists them (SQLite's own
// sqlite_ tables left out), in name order.
class QUAERIX_DAO_EXPORT TTableDefs {
 public:
  std::int16_t Count() const;
  // By position (an integer variant) or by name (a text variant, letter case ignored);
  // EDatabaseError "Item not found in this collection." otherwise.
  const TTableDef& Items(const vcl::Variant& Index) const;

 private:
  friend class TDAODatabase;
  std::vector<TTableDef> items_;
};

class QUAERIX_DAO_EXPORT TDAODatabase : public vcl::TComponent {
  VCL_CLASS(TDAODatabase)
 public:
  explicit TDAODatabase(vcl::TComponent* AOwner);
  ~TDAODatabase() override;

  std::string DatabaseName() const { return databaseName_; }
  // Refused while connected.
  void SetDatabaseName(const std::string& Value);
  bool Connected() const { return engine_ != nullptr; }
  // Connecting: see the class comment. Disconnecting closes every query on the database.
  void SetConnected(bool Value);
  void Open() { SetConnected(true); }
  void Close() { SetConnected(false); }

  std::string UserName() const { return userName_; }
  void SetUserName(const std::string& Value) { userName_ = Value; }
  std::string Password() const { return password_; }
  void SetPassword(const std::string& Value) { password_ = Value; }
  TDAOExecOptions ExecOptions() const { return execOptions_; }
  void SetExecOptions(TDAOExecOptions Value) { execOptions_ = Value; }
  // How long a statement waits for a lock held by another connection; 2000 ms by default.
  int BusyTimeout() const { return busyTimeout_; }
  void SetBusyTimeout(int Milliseconds) { busyTimeout_ = Milliseconds < 0 ? 0 : Milliseconds; }
  // The limits of one run of a statement, from its open over every row read after it
  // (sqlite/StatementWatch.h): the time its steps may take, in seconds (fractions allowed; 60 by
  // default, 0 for none), and the memory SQLite may take for it, in megabytes (256 by
  // default, 0 for none). A statement that reaches one fails with an error saying so, as
  // it does when the person presses Escape while it runs; the next run starts afresh. On
  // a server the time limit is the server's statement_timeout (each statement, a fetch of
  // rows included), and the memory limit is the server's own.
  // The journal mode the connection sets (DAOOptions.h): jmKeep, the default, leaves a
  // user's file in the mode it has; jmWal makes readers never block writers (the sample
  // databases are made so). It takes effect at the next connection.
  TJournalMode JournalMode() const { return journalMode_; }
  void SetJournalMode(TJournalMode Value) { journalMode_ = Value; }
  double QueryTimeout() const { return queryTimeout_; }
  void SetQueryTimeout(double Seconds);
  int MaxStatementMemory() const { return maxStatementMemory_; }
  void SetMaxStatementMemory(int Megabytes);

  // Read afresh from the schema at each call; EDatabaseError when not connected.
  TTableDefs& TableDefs();

  // Names of the tables' columns, for the queries' parameter discovery. Both answer from
  // a cache that lasts while the database file is unchanged.
  std::vector<std::string> ColumnsOf(const std::string& Table) const;
  bool IsTable(const std::string& Name) const;
  // What the rules for text columns need of a column (its type, its affinity, whether an
  // index in NOCASE order begins with it), from the same kind of cache.
  jet::TColumnTraits ColumnTraits(const std::string& Table, const std::string& Column) const;

  // Fails with EDatabaseError when the file under DatabaseName is no longer the one that
  // was connected (deleted, replaced by another file, emptied): SQLite would go on reading
  // the old one, or read the emptied one as a database without tables. The connection is
  // closed then, so that the next use connects to what is there now.
  void CheckFileUnchanged();

  // The connection, through the engine seam, whichever engine it is; null when not
  // connected.
  engine::TEngineConnection* Engine() const { return engine_.get(); }
  // The connection to a server, when DatabaseName is a connection string (see
  // engine::IsServerName); null for a file.
  engine::TEngineConnection* Server() const;
  // For tests: a file's SQLite connection (sqlite/; null when not connected to a file) and
  // the watch over its statements (only while connected to a file).
  sqlite3* Handle() const;
  engine::TStatementWatch& Watch() const;

 protected:
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

 private:
  friend class TDAOQuery;
  std::int64_t StatementMemoryBytes() const;
  void AttachQuery(TDAOQuery* Query);
  void DetachQuery(TDAOQuery* Query);

  std::string databaseName_;
  std::string userName_;
  std::string password_;
  TDAOExecOptions execOptions_;
  int busyTimeout_ = 2000;
  TJournalMode journalMode_ = TJournalMode::jmKeep;
  double queryTimeout_ = 60;
  int maxStatementMemory_ = 256;
  std::unique_ptr<engine::TEngineConnection> engine_;
  bool onServer_ = false;
  TTableDefs tableDefs_;
  std::vector<TDAOQuery*> queries_;
};

}  // namespace dao
