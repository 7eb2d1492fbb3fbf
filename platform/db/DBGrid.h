#pragma once
// TDBGrid: a data-aware grid of a data source's records. Its columns are the persistent
// Columns when there are any (bound to fields by name, letter case ignored), otherwise one
// per visible field. Rows are read on demand by walking the dataset, a batch at a time, as
// the native view asks for more (when the user scrolls down, or Ctrl+End asks for the
// last). The grid keeps the text of a window of at most WindowRows rows around the last
// ones read or shown; a row outside it is read again when it is shown (the dataset walks
// forward only, so going back starts again from the first record). Row heights are fixed.
//
// Reading moves the dataset's cursor: after the grid has shown rows, the dataset stands on
// the first record the grid has not read yet. A grid that finds the cursor moved by
// someone else walks back to where it stopped before reading on.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "db/DataSource.h"
#include "vcl/Classes.h"
#include "vcl/Controls.h"

#include <Quaerix/DbExport.h>

namespace db {

class TColumn;
class TDBGrid;

class QUAERIX_DB_EXPORT TColumnTitle {
 public:
  explicit TColumnTitle(TColumn& Column) : column_(Column) {}
  // The field's display label (the field name without a field) while none is set.
  std::string Caption() const;
  void SetCaption(const std::string& Value);

 private:
  TColumn& column_;
  std::string caption_;
};

class QUAERIX_DB_EXPORT TColumn : public vcl::TCollectionItem {
  VCL_CLASS(TColumn)
 public:
  explicit TColumn(vcl::TCollection* Collection);

  std::string FieldName() const { return fieldName_; }
  void SetFieldName(const std::string& Value);
  // Pixels; 0 (the default) follows the field's DisplayWidth. The grid shows a column of
  // dates or times at least as wide as their text (TDBGrid::ColumnWidth) unless the user
  // dragged it narrower.
  int Width() const;
  void SetWidth(int Value);
  TColumnTitle& Title() { return title_; }
  const TColumnTitle& Title() const { return title_; }
  // The grid's dataset's field of this column's name, or nullptr.
  TField* Field() const;
  TDBGrid* Grid() const;

 protected:
  std::string GetDisplayName() const override;

 private:
  friend class TColumnTitle;
  friend class TDBGrid;
  std::string fieldName_;
  int width_ = 0;
  bool userSized_ = false;  // the width is one the user dragged the column to
  TColumnTitle title_;
};

class QUAERIX_DB_EXPORT TDBGridColumns : public vcl::TCollection {
  VCL_CLASS(TDBGridColumns)
 public:
  explicit TDBGridColumns(TDBGrid* Grid);
  TColumn* Add() { return static_cast<TColumn*>(vcl::TCollection::Add()); }
  TColumn* Items(int Index) const { return static_cast<TColumn*>(vcl::TCollection::Items(Index)); }
  TDBGrid* Grid() const { return grid_; }
  TPersistent* GetOwner() const override;

 protected:
  void Update(vcl::TCollectionItem* Item) override;

 private:
  TDBGrid* grid_;
};

class QUAERIX_DB_EXPORT TDBGrid : public vcl::TWinControl {
  VCL_CLASS(TDBGrid)
 public:
  explicit TDBGrid(vcl::TComponent* AOwner);
  ~TDBGrid() override;

  // A plain reference, cleared when the data source is destroyed.
  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* Value);
  TDataSet* DataSet() const;
  TDBGridColumns& Columns() { return *columns_; }

  int DefaultRowHeight() const { return defaultRowHeight_; }
  void SetDefaultRowHeight(int Value);
  // Rows read per request of the native view.
  int FetchBatch() const { return fetchBatch_; }
  void SetFetchBatch(int Value) { fetchBatch_ = Value > 0 ? Value : 1; }
  // The most rows whose text the grid keeps (at least 16, and at least two batches);
  // more than a screen holds.
  int WindowRows() const { return windowRows_; }
  void SetWindowRows(int Value);

  // ---- What the grid shows (the native view reads these) ----------------------------
  int ColumnCount() const { return static_cast<int>(shown_.size()); }
  std::string ColumnTitle(int Col) const;
  // The column's width, and for a column of dates, times or date-times at least the room
  // their text takes in the grid's font (a width in pixels chosen for another font would
  // cut them, and a cut date reads as another), unless the user dragged it narrower.
  int ColumnWidth(int Col) const;
  std::string ColumnFieldName(int Col) const;
  // The rows read so far (from the first record on); all of them once the end was reached.
  int RowCount() const { return rowCount_; }
  // A cell of a row the grid holds; empty for one outside its window (see HoldsRow).
  const std::string& Cell(int Row, int Col) const;
  bool HoldsRow(int Row) const { return Row >= windowStart_ && Row < windowStart_ + RowsHeld(); }
  int RowsHeld() const { return static_cast<int>(rows_.size()); }
  // Whether walking on may find more rows.
  bool CanFetchMore() const;
  // Reads up to Count more rows; returns how many were added. FetchMore(INT_MAX) reads to
  // the last record, keeping the text of the last WindowRows of them.
  int FetchMore(int Count);
  // Reads the rows around Row (0 <= Row < RowCount) into the window again.
  void LoadRows(int Row);

  // The user dragged a column's edge (called by the widget set).
  void UserSetColumnWidth(int Col, int Width);

  // Text of a field as a grid cell shows it: Booleans as True/False, Null as nothing.
  static std::string DisplayText(const TField& Field);

 protected:
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

 private:
  friend class TDBGridColumns;
  friend class TColumn;
  friend class TColumnTitle;
  // What a column of the field's dates or times needs to show them whole; 0 for others.
  int DateTextRoom(const TField& Field) const;
  class TGridLink;
  struct TShownColumn {
    std::string FieldName;
    TColumn* Column;  // nullptr for a column made from a field
  };

  // The dataset opened, closed or changed: forget the rows read, work the columns out again.
  void Reset();
  void LayoutChanged();
  // Appends the current record's text to the window, dropping its oldest row when full.
  void ReadRow();
  int WindowCapacity() const;
  // Puts the dataset on record RecNo (1 for the first); false when it has no such record.
  bool SeekRecord(int RecNo);

  std::unique_ptr<TGridLink> link_;
  std::unique_ptr<TDBGridColumns> columns_;
  std::vector<TShownColumn> shown_;
  std::deque<std::vector<std::string>> rows_;  // rows windowStart_ .. windowStart_ + size - 1
  int windowStart_ = 0;
  int rowCount_ = 0;
  bool atEnd_ = false;  // the last record has been read
  int defaultRowHeight_ = 18;
  int fetchBatch_ = 64;
  int windowRows_ = 256;
  bool fetching_ = false;
};

}  // namespace db
