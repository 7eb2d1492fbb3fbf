#pragma once
// One statement on a PostgreSQL session. It is prepared once under a name of its own and
// run again with new values while it lives. Rows come through a cursor of a read-only
// transaction, fetched in batches of the grid's size at first and larger ones after; the
// cursor is closed, and the transaction ended with the last one, as soon as the rows are
// all read or the run stops. A statement whose LIKEs can read a B-tree (PgPrefixRange.h)
// has a form for each set of them whose patterns have a literal prefix in a run: each
// form is prepared the first time a run needs it and kept, so a pattern that changes
// between "Zinc*" and "*inc*" prepares two forms once, not one per search.
#include <cstdint>
#include <string>
#include <vector>

#include "dao/DatabaseEngine.h"
#include "dao/postgres/PgConnection.h"
#include "dao/postgres/PgDialect.h"
#include "dao/postgres/PgEngine.h"
#include "dao/postgres/PgValues.h"

namespace dao::postgres {

class TPgStatement final : public engine::TEngineStatement {
 public:
  TPgStatement(TPgConnection& Connection, const jet::TStatement& Parsed,
               const std::vector<db::TFieldType>& ParamTypes);
  ~TPgStatement() override;

  int ParamCount() const override { return static_cast<int>(values_.size()); }
  void ClearBindings() override;
  void Bind(int Index, const vcl::Variant& Value, db::TFieldType Type) override;
  const std::vector<engine::TResultColumn>& Columns() const override { return columns_; }
  void Start(bool ForRows) override;
  bool Step() override;
  void Stop() override;
  // The cursor's end (the ROLLBACK of the read transaction, or its CLOSE while others stay
  // open) is kept back for the next open on the session to send in its round trip.
  void StopBeforeStart() override;
  bool IsNull(int Column) const override;
  vcl::Variant Value(int Column, db::TFieldType Type) const override;
  std::string Text(int Column, db::TFieldType Type) const override;
  db::TFieldType TypeOfValue(int Column) const override;
  std::int64_t RowsAffected() const override { return rowsAffected_; }
  int RepreparedCount() const override { return reprepared_; }
  // The values of the run to come choose the form (and are what Plan shows the plan for
  // until they are bound).
  void ChooseForm(const std::vector<engine::TRunValue>& Values) override;
  int PrepareCount() const override { return forms_; }
  // The server's plan of the form in use for the values bound (EXPLAIN EXECUTE).
  std::string Plan() override;

  // The text the server runs.
  const std::string& ServerSQL() const { return text_.Sql; }

  // For the connection, before another command goes out on the session: the answer of the
  // FETCH sent ahead is read and kept for the next Step (an error aborted the read
  // transaction: it is rolled back now and the next Step throws it).
  void TakeAhead();

 private:
  // Prepares the statement on the current session, on a new one when it was lost.
  void PrepareAll();
  void PrepareOnSession();
  // After the session was replaced: the old names are gone with it; prepared again.
  void Renew();
  void PrepareNamed(const std::string& Name, const std::string& Sql);
  // The cursor's DECLARE, FETCH and CLOSE (and the session's BEGIN and ROLLBACK, the first
  // time) prepared in one round trip, so that a run parses none of them again.
  void PrepareCursor();
  void ForgetNames();
  void Describe();
  void Deallocate();
  // The text slot Slot is sent as for Value (a bound pattern in the server's wildcards).
  std::optional<std::string> SlotText(std::size_t Slot, const vcl::Variant& Value,
                                      db::TFieldType Type) const;
  // The slots' texts as libpq takes them (null for NULL), made again first when the
  // statement was prepared anew after the values were bound.
  const std::vector<const char*>& SlotPointers();
  // Runs the prepared statement Name with the bound values; a plan the server can no
  // longer use (the result's columns changed under it) is prepared again once.
  TPgResult RunPrepared(const std::string& Name, PGconn* Conn);
  void OpenReader();
  void EndRun(bool OpenFollows);
  // The next batch asked for while the rows of this one are read, so that the server
  // works on it meanwhile.
  void SendAhead();
  void CloseCursor(bool OpenFollows);
  std::string ColumnName(std::string Name) const;
  // The LIKEs whose bound pattern has a literal prefix, as a form's mask.
  std::uint32_t RangeMask() const;
  // Puts the form of that mask in use: the one in use is kept for later runs, and the
  // other is prepared when it is new.
  void UseForm(std::uint32_t Mask);
  // The first form, for the values of the first run, when the statement waited for them.
  void PrepareDeferred();
  const char* Field(int Column) const;

  TPgConnection& conn_;
  jet::TStatement parsed_;
  std::vector<db::TFieldType> paramTypes_;
  std::vector<std::string> names_;  // the catalogue's names the statement may use
  TPgText text_;
  std::string name_;        // the prepared statement
  std::string cursorStmt_;  // the prepared DECLARE of its cursor, made at the first run
  std::string fetchStmt_;   // the prepared FETCH of the first batch, made with it
  std::string closeStmt_;   // the prepared CLOSE, made with it
  std::string cursor_;
  std::vector<TOid> slotTypes_;
  std::vector<TOid> columnTypes_;
  std::vector<engine::TResultColumn> columns_;
  std::vector<vcl::Variant> values_;
  std::vector<db::TFieldType> valueTypes_;
  std::vector<std::optional<std::string>> slotTexts_;  // what each slot is sent as
  std::vector<const char*> slotPointers_;
  bool textsStale_ = true;
  TPgResult batch_;
  TPgResult prefetched_;  // the first batch, fetched with the cursor's declaration
  TPgResult ahead_;       // the answer of the FETCH sent ahead, once read
  int row_ = -1;
  int nextBatch_ = kFetchBatch;  // the rows the next FETCH of the run asks for
  int aheadRows_ = 0;            // the rows the FETCH sent ahead asked for
  bool sentAhead_ = false;       // its answer is still unread on the session
  bool firstBatch_ = false;      // the next batch is the run's first
  bool open_ = false;            // the cursor is open
  bool exhausted_ = false;       // the last batch has come
  bool checkColumns_ = false;    // the first batch of a run shows the columns as they are
  std::uint64_t generation_ = 0;
  std::uint64_t session_ = 0;  // the session the statement was prepared on
  std::int64_t rowsAffected_ = 0;
  int reprepared_ = 0;
  // The form in use, by the LIKEs that get a range (TPgRanges::Mask), and the columns that
  // can take one; the other forms prepared on the session, with their statements.
  struct TForm {
    std::uint32_t Mask = 0;
    TPgText Text;
    std::string Name, CursorStmt, FetchStmt, CloseStmt, Cursor;
    std::vector<TOid> SlotTypes;
  };
  std::uint32_t mask_ = 0;
  std::vector<std::string> rangedColumns_;
  std::vector<TForm> otherForms_;
  int forms_ = 1;          // prepared so far
  bool deferred_ = false;  // the first form waits for the first run's values
};

}  // namespace dao::postgres
