#pragma once
// TDAOQuery: a dataset over one SQL statement in the Jet style, run by SQLite or, when the
// database is a server, by the server's engine (DatabaseEngine.h) with the same rules.
//
// Setting the text closes the query and, with ParamCheck on (the default), learns its
// parameters (see JetSql.h). The compiled statement is kept while the text stays the same:
// opening again only resets it, binds the parameters' current values and steps. Rows are
// stepped one at a time as the cursor moves.
//
// A statement whose LIKE can read an index (JetSql.h, LikeRange.h) has two forms: the
// ranged one, for the runs where a pattern begins with a literal prefix, and the plain one
// for the others. Each is compiled the first time a run needs it and then kept, so that a
// pattern that changes between a prefix and a leading wildcard compiles nothing more.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dao/DAOOptions.h"
#include "dao/DatabaseEngine.h"
#include "dao/Engine.h"
#include "dao/JetSql.h"
#include "dao/LikeRange.h"
#include "dao/StatementWatch.h"
#include "db/DataSet.h"
#include "db/Params.h"
#include "vcl/Strings.h"

struct sqlite3;
struct sqlite3_stmt;

namespace dao {

class TDAODatabase;

class TDAOQuery : public db::TDataSet {
  VCL_CLASS(TDAOQuery)
 public:
  explicit TDAOQuery(vcl::TComponent* AOwner);
  ~TDAOQuery() override;

  // A plain reference, cleared when the database is destroyed.
  TDAODatabase* Database() const { return database_; }
  void SetDatabase(TDAODatabase* Value);

  vcl::TStringList& SQL() { return sql_; }
  const vcl::TStringList& SQL() const { return sql_; }
  bool ParamCheck() const { return paramCheck_; }
  void SetParamCheck(bool Value);

  // The parameters of the current text. They are learned when the text is set if the
  // database is connected, otherwise at the first use here (which connects it).
  db::TParams& Params();
  db::TParam* ParamByName(std::string_view Name) { return Params().ParamByName(Name); }

  // Statements are compiled on first use and kept until the text or the database changes,
  // so these two have nothing to do; Prepared tells whether a compiled statement is held.
  void Prepare() {}
  void UnPrepare() {}
  bool Prepared() const { return plain_ != nullptr || ranged_ != nullptr || server_ != nullptr; }

  // Runs a statement that returns no rows (or whose rows are not wanted).
  void ExecSQL();
  int RowsAffected() const { return rowsAffected_; }

  TDAOExecOptions ExecOptions() const { return execOptions_; }
  void SetExecOptions(TDAOExecOptions Value) { execOptions_ = Value; }
  TDAODataSetOptions DataSetOptions() const { return dataSetOptions_; }
  void SetDataSetOptions(TDAODataSetOptions Value) { dataSetOptions_ = Value; }

  // ---- For tests and benchmarks -------------------------------------------------------
  int PrepareCount() const { return prepareCount_; }  // statements compiled so far
  int RepreparedCount() const;  // SQLite's own recompilations of the statements held now
  // Rows read by full scans of a table in the last run (SQLite's full-scan step counter).
  std::int64_t FullScanSteps() const;
  // SQLite's plan (EXPLAIN QUERY PLAN, one line per step) for the form that the last run
  // used, or that the next one would use; connects and parses when needed.
  std::string QueryPlan();
  std::int64_t RowsFetched() const { return rowsFetched_; }  // rows stepped so far
  // The text SQLite runs (parameters rewritten); connects and parses when needed.
  std::string EngineSQL();
  // The ranged form did not compile, and the plain form serves instead (a fault of the
  // rewriting: the fuzz target looks for it).
  bool RangedFormRefused() const { return rangedRefused_; }

 protected:
  void InternalOpen() override;
  void InternalClose() override;
  bool InternalFetch() override;
  vcl::Variant InternalGetValue(int Column) const override;
  std::string InternalGetText(int Column) const override;
  void InternalRewind() override;
  void InternalInitFieldDefs() override;
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

 private:
  friend class TDAODatabase;
  struct TColumn {
    std::string Name;
    db::TFieldType DataType = db::TFieldType::ftUnknown;
    int Size = 0;
    bool Required = false;
    bool Declared = false;  // the type came from the declaration, not from a value
  };

  void DatabaseClosing();
  void DatabaseGone();
  void SQLChanged();
  void CheckFile();
  sqlite3* Connection();
  void EnsureParsed();
  void LearnParams();
  void EnsureCompiled();  // the form that the parameters' current values call for
  sqlite3_stmt* Compile(const std::string& Text);
  bool WantsRanged();  // reads the ranges of the LIKEs' current patterns
  void BindRanges();
  void ReadColumns();
  void BindParams();
  bool Step();  // one sqlite3_step: true for a row
  void TypeColumnsFromRow();
  bool NeedsValueTypes() const;
  void FillFieldDefs();
  void ReleaseStatement();
  // The same steps on a server's engine (TDAODatabase::Server()).
  bool OnServer() const;
  void CompileOnServer();
  void ReadServerColumns();
  void BindServerParams();

  vcl::TStringList sql_;
  std::string sourceText_;
  TDAODatabase* database_ = nullptr;
  bool paramCheck_ = true;
  bool paramsStale_ = false;
  db::TParams params_;
  std::optional<jet::TStatement> parsed_;
  sqlite3_stmt* stmt_ = nullptr;                      // the form in use: plain_ or ranged_
  sqlite3_stmt* plain_ = nullptr;                     // the text as parsed
  sqlite3_stmt* ranged_ = nullptr;                    // with the ranges of its LIKEs
  std::unique_ptr<engine::TEngineStatement> server_;  // the statement on a server
  bool rangedRefused_ = false;  // the ranged form did not compile: the plain one serves
  std::vector<std::optional<jet::TLikeRange>> ranges_;  // of the LIKEs, for this run
  std::vector<TColumn> columns_;
  std::vector<db::TFieldType> rowTypes_;
  // The current row, copied out of the statement; kept from one statement run to the next
  // for its text storage.
  std::vector<engine::TStoredColumn> row_;
  bool pendingRow_ = false;
  bool done_ = false;
  engine::TRunUsage usage_;  // what the current run of the statement has used
  int prepareCount_ = 0;
  std::int64_t rowsFetched_ = 0;
  int rowsAffected_ = 0;
  TDAOExecOptions execOptions_;
  TDAODataSetOptions dataSetOptions_;
};

}  // namespace dao
