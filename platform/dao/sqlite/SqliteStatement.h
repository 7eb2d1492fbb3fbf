#pragma once
// One statement on a SQLite connection. A statement whose LIKE can read an index
// (JetSql.h, LikeRange.h) has two forms: the ranged one, for the runs where a pattern
// begins with a literal prefix, and the plain one for the others. Each is compiled the
// first time a run needs it and then kept, so that a pattern that changes between a prefix
// and a leading wildcard compiles nothing more. Every step of a run is watched over by the
// connection's statement watch (time, memory, Escape), and each row is copied out of
// SQLite's buffers into storage kept from row to row.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dao/DatabaseEngine.h"
#include "dao/LikeRange.h"
#include "dao/sqlite/SqliteEngine.h"
#include "dao/sqlite/StatementWatch.h"

namespace dao::sqlite {

class TSqliteConnection;

class TSqliteStatement final : public engine::TEngineStatement {
 public:
  // Compiles nothing yet: ChooseForm compiles the form the first run needs.
  TSqliteStatement(TSqliteConnection& Connection, const jet::TStatement& Parsed);
  ~TSqliteStatement() override;
  TSqliteStatement(const TSqliteStatement&) = delete;
  TSqliteStatement& operator=(const TSqliteStatement&) = delete;

  int ParamCount() const override { return static_cast<int>(parsed_.Params.size()); }
  void ClearBindings() override;
  // Every parameter of either form is bound before its run (the ranges by BindRanges):
  // the old values are left for the new ones to replace.
  void ClearBindingsAllRebound() override;
  void Bind(int Index, const vcl::Variant& Value, db::TFieldType Type) override;
  const std::vector<engine::TResultColumn>& Columns() const override { return columns_; }
  void Start(bool ForRows) override;
  bool Step() override;
  void Stop() override;
  void Rewind() override { Stop(); }
  bool IsNull(int Column) const override;
  vcl::Variant Value(int Column, db::TFieldType Type) const override;
  std::string Text(int Column, db::TFieldType Type) const override;
  db::TColumnReader ColumnReader(int Column, db::TFieldType Type) const override;
  db::TFieldType TypeOfValue(int Column) const override;
  std::int64_t RowsAffected() const override { return rowsAffected_; }
  int RepreparedCount() const override;

  void ChooseForm(const std::vector<engine::TRunValue>& Values) override;
  int PrepareCount() const override { return prepareCount_; }
  bool TypesFromValues() const override { return true; }
  std::string Plan() override;
  std::int64_t FullScanSteps() const override;
  bool FormRefused() const override { return rangedRefused_; }

 private:
  sqlite3_stmt* Compile(const std::string& Text);
  bool WantsRanged(const std::vector<engine::TRunValue>& Values);  // reads the LIKEs' ranges
  void BindRanges();
  // Looks with the site's probe whether its column holds a blob (TBlobLook).
  void LookForBlobs(std::size_t Site);
  // Binds every blob branch open (the empty blob), and forgets what was seen.
  void OpenBlobBranches();
  // One step, for a run whose blob branches are shut: when the step begins a new run of
  // the statement, the data must be as it was when they were shut, else the run starts
  // again with them open.
  int StepWithBlobsShut();
  void ReadColumns();
  [[noreturn]] void StepFailed(int Code, const std::string& StopReason);

  TSqliteConnection& conn_;
  const jet::TStatement& parsed_;   // the query's, which outlives the statement
  sqlite3_stmt* stmt_ = nullptr;    // the form in use: plain_ or ranged_
  sqlite3_stmt* plain_ = nullptr;   // the text as parsed
  sqlite3_stmt* ranged_ = nullptr;  // with the ranges of its LIKEs
  bool rangedRefused_ = false;      // the ranged form did not compile: the plain one serves
  // The texts of the statement's own parameters as last bound, where SQLite reads them.
  std::vector<std::string> boundTexts_;
  std::vector<std::optional<jet::TLikeRange>> ranges_;  // of the LIKEs, for this run
  // What each LIKE's column was last seen to hold: a column without blobs has its blob
  // branch shut (bound NULL) while the data version stays the one it was seen at. The
  // version is checked again after the run's first step, once the run's transaction has
  // seen any change made elsewhere.
  struct TBlobLook {
    sqlite3_stmt* Probe = nullptr;  // the site's BlobProbe, compiled at the first look
    bool Refused = false;           // the probe did not compile: blobs are always read
    bool Looked = false;
    unsigned int Version = 0;  // the data version of the look
    bool None = false;         // no blob then
  };
  std::vector<TBlobLook> blobLooks_;
  bool blobsShut_ = false;   // ranged_ is bound with some blob branch shut ...
  unsigned int shutAt_ = 0;  // ... at this data version
  std::vector<engine::TResultColumn> columns_;
  // The current row, copied out of the statement; kept from one run to the next for its
  // text storage.
  std::vector<engine::TStoredColumn> row_;
  engine::TRunUsage usage_;  // what the current run of the statement has used
  int prepareCount_ = 0;
  std::int64_t rowsAffected_ = 0;
};

}  // namespace dao::sqlite
