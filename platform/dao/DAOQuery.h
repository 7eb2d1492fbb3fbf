#pragma once
// TDAOQuery: a dataset over one SQL statement in the Jet style, run by the database's
// engine (DatabaseEngine.h: SQLite for a file, the server's for a server) with the same
// rules.
//
// Setting the text closes the query and, with ParamCheck on (the default), learns its
// parameters (see JetSql.h). With ParamCheck off the text has no parameters: its bare
// names reach the engine as written, and the parameter list stays as it was. The compiled statement is kept while the text stays the same:
// opening again only resets it, binds the parameters' current values and steps; a run with
// a parameter that was never given a value is refused. Rows are stepped one at a time as
// the cursor moves.
//
// An engine may keep more than one form of a statement and pick one for each run's values
// (SQLite's ranged LIKE forms, sqlite/SqliteStatement.h).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dao/DAOOptions.h"
#include "dao/DatabaseEngine.h"
#include "dao/JetSql.h"
#include "db/DataSet.h"
#include "db/Params.h"
#include "vcl/Strings.h"

#include <Quaerix/DaoExport.h>

namespace dao {

class TDAODatabase;

class QUAERIX_DAO_EXPORT TDAOQuery : public db::TDataSet {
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
  bool Prepared() const { return compiled_; }

  // Runs the query again with the parameters' current values: Close and Open, with all
  // their events, but the engine knows the open follows, so that a server gets the end
  // of the last run with the new run, in one round trip. Not open: Open.
  void Requery();

  // Runs a statement that returns no rows (or whose rows are not wanted).
  void ExecSQL();
  int RowsAffected() const { return rowsAffected_; }

  TDAOExecOptions ExecOptions() const { return execOptions_; }
  void SetExecOptions(TDAOExecOptions Value) { execOptions_ = Value; }
  TDAODataSetOptions DataSetOptions() const { return dataSetOptions_; }
  void SetDataSetOptions(TDAODataSetOptions Value) { dataSetOptions_ = Value; }

  // ---- For tests and benchmarks -------------------------------------------------------
  int PrepareCount() const;     // statements (and their forms) compiled so far
  int RepreparedCount() const;  // the engine's own recompilations of the statement held now
  // Rows read by full scans of a table in the last run (SQLite's full-scan step counter).
  std::int64_t FullScanSteps() const;
  // SQLite's plan (EXPLAIN QUERY PLAN, one line per step) for the form that the last run
  // used, or that the next one would use; connects and parses when needed. Empty on a
  // server.
  std::string QueryPlan();
  std::int64_t RowsFetched() const { return rowsFetched_; }  // rows stepped so far
  // The text the engine is handed (parameters rewritten); connects and parses when needed.
  std::string EngineSQL();
  // The ranged form did not compile, and the plain form serves instead (a fault of the
  // rewriting: the fuzz target looks for it).
  bool RangedFormRefused() const { return stmt_ != nullptr && stmt_->FormRefused(); }

 protected:
  void InternalOpen() override;
  void InternalClose() override;
  bool InternalFetch() override;
  vcl::Variant InternalGetValue(int Column) const override;
  std::string InternalGetText(int Column) const override;
  db::TColumnReader InternalColumnReader(int Column) const override;
  void InternalRewind() override;
  void InternalInitFieldDefs() override;
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

 private:
  friend class TDAODatabase;
  void DatabaseClosing();
  void DatabaseGone();
  void SQLChanged();
  void CheckFile();
  engine::TEngineConnection& Connection();
  void EnsureParsed();
  void LearnParams();
  void EnsureCompiled();  // with the form that the parameters' current values call for
  void CheckSingleStatement() const;
  void ReadColumns();
  // A parameter without a value: refused (a run), or bound as NULL (a look at the first
  // row's types).
  enum class TUnbound { Refused, Null };
  void BindParams(TUnbound Unbound);
  bool Step();  // one step of the engine: true for a row
  void TypeColumnsFromRow();
  bool NeedsValueTypes() const;
  void FillFieldDefs();
  void ReleaseStatement();
  void SendDeferredEnd();

  vcl::TStringList sql_;
  std::string sourceText_;
  TDAODatabase* database_ = nullptr;
  bool paramCheck_ = true;
  bool paramsStale_ = false;
  db::TParams params_;
  std::optional<jet::TStatement> parsed_;
  std::unique_ptr<engine::TEngineStatement> stmt_;
  bool compiled_ = false;  // the statement has compiled once (a form of it)
  // The parameters of the next run by position (null: none of that name, NULL) and their
  // values, as the engine's choice of a form sees them.
  std::vector<const db::TParam*> runParams_;
  std::vector<engine::TRunValue> runValues_;
  std::vector<engine::TResultColumn> columns_;
  std::vector<db::TFieldType> rowTypes_;
  bool pendingRow_ = false;
  bool done_ = false;
  bool openFollows_ = false;  // the close is a Requery's: its open comes next
  int prepareCount_ = 0;  // of the statements released so far
  std::int64_t rowsFetched_ = 0;
  int rowsAffected_ = 0;
  TDAOExecOptions execOptions_;
  TDAODataSetOptions dataSetOptions_;
};

}  // namespace dao
