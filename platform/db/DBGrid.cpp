/*
 * Shows a dataset's records as rows of text while holding only a sliding window of them. FetchMore
 * appends unread records at the window's end and LoadRows refills the window around a row read
 * earlier; both position the dataset with SeekRecord and copy texts with ReadRow. Rows count from
 * 0 and records from 1, so row r is record r + 1. The data link and the column collection both
 * lead to Reset, which forgets the rows and rebuilds shown_, except while fetching_ says that the
 * grid itself is moving the dataset.
 */
#include "db/DBGrid.h"

#include <algorithm>

#include "vcl/Services.h"
#include "vcl/SysUtils.h"
#include "vcl/TypInfo.h"

namespace db {

namespace {

constexpr int kCharWidth = 7;  // pixels per character of a field's DisplayWidth
constexpr int kCellPadding = 8;
// Cell returns a reference, so its empty answer needs a string that outlives the call.
const std::string kEmpty;

// The text of a date, a time or a date-time as a cell shows it, for a day and a time of
// day written with two digits in every part; empty for a field of another type.
std::string DateSample(TFieldType type) {
  const vcl::TDateTime day = vcl::EncodeDate(2000, 12, 28);
  const vcl::TDateTime time = vcl::EncodeTime(20, 58, 58, 0);
  switch (type) {
    case TFieldType::ftDate:
      return vcl::DateToStr(day);
    case TFieldType::ftTime:
      return vcl::TimeToStr(time);
    case TFieldType::ftDateTime:
      return vcl::DateTimeToStr(day + time);
    default:
      return {};
  }
}

}  // namespace

// ---- TColumnTitle and TColumn ---------------------------------------------------------

std::string TColumnTitle::Caption() const {
  // An empty caption_ means none is set, so SetCaption with an empty string brings the field's
  // label back.
  if (!caption_.empty()) return caption_;
  if (const TField* f = column_.Field()) return f->DisplayLabel();
  return column_.FieldName();
}

void TColumnTitle::SetCaption(const std::string& Value) {
  caption_ = Value;
  if (TDBGrid* g = column_.Grid()) g->LayoutChanged();
}

const vcl::TClassInfo& TColumn::StaticClass() {
  using C = TColumn;
  static const vcl::TClassInfo info(
      "TColumn", &vcl::TCollectionItem::StaticClass(),
      {vcl::prop::String<C>("FieldName", &C::FieldName, &C::SetFieldName),
       vcl::prop::Integer<C, int>("Width", &C::Width, &C::SetWidth)});
  return info;
}

TColumn::TColumn(vcl::TCollection* Collection) : vcl::TCollectionItem(Collection), title_(*this) {}

void TColumn::SetFieldName(const std::string& Value) {
  if (Value == fieldName_) return;
  fieldName_ = Value;
  Changed(false);
}

// Without a set width, the longer of the field's DisplayWidth and the caption decides: a
// DisplayWidth of 10 under an 8-byte caption gives 10 * 7 + 8 = 78 pixels. With no field, 10
// characters are assumed.
int TColumn::Width() const {
  if (width_ > 0) return width_;
  const TField* f = Field();
  const int chars =
      f != nullptr ? std::max<int>(f->DisplayWidth(), static_cast<int>(Title().Caption().size()))
                   : 10;
  return chars * kCharWidth + kCellPadding;
}

void TColumn::SetWidth(int Value) {
  Value = std::max(0, Value);
  // Cleared before the equality test, so that assigning even the present width ends the exemption
  // a dragged column has from the date minimum in ColumnWidth.
  userSized_ = false;
  if (Value == width_) return;
  width_ = Value;
  Changed(false);
}

TDBGrid* TColumn::Grid() const {
  auto* columns = dynamic_cast<TDBGridColumns*>(Collection());
  return columns != nullptr ? columns->Grid() : nullptr;
}

// Looked up anew at each call, so no field pointer is kept that could outlive a closed dataset.
// Null when the column is in no grid, the grid has no dataset, or the name is empty or unknown.
TField* TColumn::Field() const {
  const TDBGrid* g = Grid();
  const TDataSet* ds = g != nullptr ? g->DataSet() : nullptr;
  return ds != nullptr && !fieldName_.empty() ? ds->FindField(fieldName_) : nullptr;
}

std::string TColumn::GetDisplayName() const {
  return fieldName_.empty() ? vcl::TCollectionItem::GetDisplayName() : fieldName_;
}

// ---- TDBGridColumns -------------------------------------------------------------------

const vcl::TClassInfo& TDBGridColumns::StaticClass() {
  static const vcl::TClassInfo info("TDBGridColumns", &vcl::TCollection::StaticClass());
  return info;
}

TDBGridColumns::TDBGridColumns(TDBGrid* Grid)
    : vcl::TCollection(TColumn::StaticClass(), [](vcl::TCollection* c) { return new TColumn(c); }),
      grid_(Grid) {}

vcl::TPersistent* TDBGridColumns::GetOwner() const {
  return grid_;
}

// Whichever item changed, the whole column list is rebuilt, and the rows read are dropped with it
// because their cells follow the old list's order.
void TDBGridColumns::Update(vcl::TCollectionItem* Item) {
  (void)Item;
  if (grid_ != nullptr) grid_->Reset();
}

// ---- TDBGrid --------------------------------------------------------------------------

class TDBGrid::TGridLink : public TDataLink {
 public:
  explicit TGridLink(TDBGrid& grid) : grid_(grid) {}

 protected:
  void ActiveChanged() override { grid_.Reset(); }
  void DataSetChanged() override { grid_.Reset(); }
  void RecordMoved() override {}  // the rows read stay valid; FetchMore finds its place again

 private:
  TDBGrid& grid_;
};

const vcl::TClassInfo& TDBGrid::StaticClass() {
  using C = TDBGrid;
  static const vcl::TClassInfo info(
      "TDBGrid", &vcl::TWinControl::StaticClass(),
      {vcl::prop::Object<C, TDataSource>("DataSource", &C::DataSource, &C::SetDataSource),
       vcl::prop::Integer<C, int>("DefaultRowHeight", &C::DefaultRowHeight,
                                  &C::SetDefaultRowHeight)});
  return info;
}

TDBGrid::TDBGrid(vcl::TComponent* AOwner)
    : vcl::TWinControl(AOwner),
      link_(std::make_unique<TGridLink>(*this)),
      columns_(std::make_unique<TDBGridColumns>(this)) {
  SetTabStop(true);
  SetBounds(0, 0, 320, 120);
  SetColor(vcl::clWindow);
}

TDBGrid::~TDBGrid() {
  // The link goes first, so that nothing the dataset does reaches a half-gone grid.
  link_.reset();
  columns_.reset();
}

TDataSource* TDBGrid::DataSource() const {
  return link_ ? link_->DataSource() : nullptr;
}

TDataSet* TDBGrid::DataSet() const {
  return link_ ? link_->DataSet() : nullptr;
}

void TDBGrid::SetDataSource(TDataSource* Value) {
  TDataSource* old = DataSource();
  if (Value == old) return;
  if (old != nullptr) old->RemoveFreeNotification(this);
  // Registers for the notice of the source's destruction, on which Notification clears the link;
  // without it the link would keep a dangling pointer.
  if (Value != nullptr) Value->FreeNotification(this);
  link_->SetDataSource(Value);  // tells ActiveChanged, which resets
}

void TDBGrid::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
  vcl::TWinControl::Notification(AComponent, Operation);
  if (Operation == vcl::TOperation::opRemove && link_ && AComponent == link_->DataSource())
    link_->SetDataSource(nullptr);
}

void TDBGrid::SetDefaultRowHeight(int Value) {
  Value = std::max(1, Value);
  if (Value == defaultRowHeight_) return;
  defaultRowHeight_ = Value;
  NotifyPeer(vcl::TPeerChange::pcStyle);
}

// Shrinking drops the oldest rows, and windowStart_ rises with each so that the rest keep their
// numbers. With 256 rows held from row 0 and a batch of 64, a Value of 100 gives a capacity of
// 128: rows 0 to 127 go and windowStart_ becomes 128.
void TDBGrid::SetWindowRows(int Value) {
  windowRows_ = std::max(16, Value);
  while (RowsHeld() > WindowCapacity()) {
    rows_.pop_front();
    ++windowStart_;
  }
}

int TDBGrid::WindowCapacity() const {
  // A batch read at the bottom must not push out the screen above it.
  return std::max(windowRows_, 2 * fetchBatch_);
}

void TDBGrid::Reset() {
  // Either may be null while the grid is being built or torn down, when a notice can still arrive.
  if (!link_ || !columns_) return;
  if (fetching_) return;  // our own walk; the rows read so far stay
  rows_.clear();
  windowStart_ = 0;
  rowCount_ = 0;
  atEnd_ = false;
  // shown_ holds bare pointers to the persistent columns, so it must be rebuilt whenever that
  // collection changes.
  shown_.clear();
  if (columns_->Count() > 0) {
    for (int i = 0; i < columns_->Count(); ++i)
      shown_.push_back({columns_->Items(i)->FieldName(), columns_->Items(i)});
  } else if (const TDataSet* ds = DataSet(); ds != nullptr && ds->Active()) {
    for (int i = 0; i < ds->Fields().Count(); ++i) {
      const TField* f = ds->Fields()[i];
      if (f->Visible()) shown_.push_back({f->FieldName(), nullptr});
    }
  }
  NotifyPeer(vcl::TPeerChange::pcItems);
}

// Tells the native view only; unlike Reset it keeps the rows read, since a new caption leaves
// their texts valid.
void TDBGrid::LayoutChanged() {
  NotifyPeer(vcl::TPeerChange::pcItems);
}

std::string TDBGrid::ColumnTitle(int Col) const {
  // An index outside the shown columns throws std::out_of_range here, whereas Cell answers it with
  // an empty string.
  const TShownColumn& c = shown_.at(static_cast<std::size_t>(Col));
  if (c.Column != nullptr) return c.Column->Title().Caption();
  const TDataSet* ds = DataSet();
  const TField* f = ds != nullptr ? ds->FindField(c.FieldName) : nullptr;
  return f != nullptr ? f->DisplayLabel() : c.FieldName;
}

int TDBGrid::ColumnWidth(int Col) const {
  const TShownColumn& c = shown_.at(static_cast<std::size_t>(Col));
  const TDataSet* ds = DataSet();
  const TField* f = ds != nullptr ? ds->FindField(c.FieldName) : nullptr;
  int width = 0;
  if (c.Column != nullptr) {
    width = c.Column->Width();
    // A dragged width is returned before the date minimum is applied, so the user can make a date
    // column narrower than its text.
    if (c.Column->userSized_) return width;
  } else {
    const int chars =
        f != nullptr ? std::max<int>(f->DisplayWidth(), static_cast<int>(f->DisplayLabel().size()))
                     : 10;
    width = chars * kCharWidth + kCellPadding;
  }
  return f != nullptr ? std::max(width, DateTextRoom(*f)) : width;
}

int TDBGrid::DateTextRoom(const TField& Field) const {
  const std::string sample = DateSample(Field.DataType());
  if (sample.empty()) return 0;
  // Without a measured width the estimate is 7 pixels per byte: a 10-byte sample gives 70, plus 8
  // of padding.
  const int text = vcl::Services().TextWidth(Font(), sample).value_or(
      static_cast<int>(sample.size()) * kCharWidth);
  return text + kCellPadding;
}

std::string TDBGrid::ColumnFieldName(int Col) const {
  return shown_.at(static_cast<std::size_t>(Col)).FieldName;
}

// The reference points into the window, so it is good only until that row is dropped or the window
// reloaded.
const std::string& TDBGrid::Cell(int Row, int Col) const {
  if (!HoldsRow(Row) || Col < 0 || Col >= ColumnCount()) return kEmpty;
  const auto& row = rows_[static_cast<std::size_t>(Row - windowStart_)];
  return static_cast<std::size_t>(Col) < row.size() ? row[static_cast<std::size_t>(Col)] : kEmpty;
}

bool TDBGrid::CanFetchMore() const {
  const TDataSet* ds = DataSet();
  if (ds == nullptr || !ds->Active() || !ds->HasRecord() || atEnd_) return false;
  // Eof can hold while the last record is still current. At Eof on record 10 with 9 rows read
  // there is one more to fetch; with 10 read there is none.
  return !(ds->Eof() && ds->RecNo() <= RowCount());
}

std::string TDBGrid::DisplayText(const TField& Field) {
  const vcl::Variant v = Field.Value();
  if (v.IsNullOrEmpty() || v.IsArray()) return {};
  if (Field.DataType() == TFieldType::ftBoolean && v.VarType() == vcl::TVarType::varBoolean)
    return vcl::Text(v.ToBool() ? msg::True : msg::False);
  return v.ToString();
}

void TDBGrid::ReadRow() {
  const TDataSet* ds = DataSet();
  std::vector<std::string> row;
  row.reserve(shown_.size());
  for (const TShownColumn& c : shown_) {
    const TField* f = ds->FindField(c.FieldName);
    // A column without a field still adds an empty text, so that cell positions keep matching
    // shown_.
    row.push_back(f != nullptr ? DisplayText(*f) : std::string());
  }
  rows_.push_back(std::move(row));
  if (RowsHeld() > WindowCapacity()) {
    rows_.pop_front();
    ++windowStart_;
  }
}

// From record 40, a request for 65 takes 25 steps of Next; from record 300 it goes to the first
// record and walks 64 steps. Callers need an active dataset and should hold fetching_, or the
// notices of these moves could reset the rows.
bool TDBGrid::SeekRecord(int RecNo) {
  TDataSet* ds = DataSet();
  // Past the record, or someone else's walk: the dataset goes forward only.
  if (!ds->HasRecord() || ds->RecNo() > RecNo) ds->First();
  while (!ds->Eof() && ds->RecNo() < RecNo) ds->Next();
  return ds->HasRecord() && ds->RecNo() == RecNo;
}

namespace {

// Clears the flag on every way out, exceptions included; if it stayed set, Reset would ignore all
// later changes of the dataset.
struct TFetching {
  bool& flag;
  explicit TFetching(bool& f) : flag(f) { flag = true; }
  ~TFetching() { flag = false; }
  TFetching(const TFetching&) = delete;
  TFetching& operator=(const TFetching&) = delete;
};

}  // namespace

int TDBGrid::FetchMore(int Count) {
  TDataSet* ds = DataSet();
  if (ds == nullptr || Count <= 0 || !CanFetchMore()) return 0;
  TFetching guard(fetching_);
  if (!SeekRecord(RowCount() + 1)) {
    // When the walk ran into the end, this stops CanFetchMore from offering more until the next
    // Reset.
    atEnd_ = ds->Eof();
    return 0;
  }
  // New rows join the window at its end; a window shown elsewhere starts again there.
  if (windowStart_ + RowsHeld() != RowCount()) {
    // After LoadRows the window may lie further up: with 1000 rows read and rows 0 to 255 held,
    // 256 differs from 1000, so the window restarts empty at row 1000 rather than leaving a gap in
    // its numbering.
    rows_.clear();
    windowStart_ = RowCount();
  }
  int added = 0;
  while (added < Count && ds->HasRecord() && ds->RecNo() == RowCount() + 1) {
    ReadRow();
    ++rowCount_;
    ++added;
    // Leaving before Next keeps the cursor on the last record, where its number equals RowCount
    // and the test below can set atEnd_.
    if (ds->Eof()) break;
    ds->Next();
  }
  if (ds->Eof() && ds->RecNo() == RowCount()) atEnd_ = true;
  return added;
}

void TDBGrid::LoadRows(int Row) {
  TDataSet* ds = DataSet();
  if (ds == nullptr || !ds->Active() || Row < 0 || Row >= RowCount() || HoldsRow(Row)) return;
  TFetching guard(fetching_);
  // A quarter of the window above the row, the rest below it, within the rows read.
  const int capacity = WindowCapacity();
  // With 1000 rows read and a capacity of 256, row 500 loads rows 436 to 691. Row 990 would start
  // at 926 but is held back to 744, so the window is still filled.
  const int start = std::clamp(Row - capacity / 4, 0, std::max(0, RowCount() - capacity));
  const int end = std::min(RowCount(), start + capacity);
  rows_.clear();
  windowStart_ = start;
  // On failure the window stays empty and Cell gives empty texts for its rows; rowCount_ is
  // untouched.
  if (!SeekRecord(start + 1)) return;
  // The cursor stays on the last row read: rows already known need no step beyond.
  while (ds->HasRecord() && ds->RecNo() == windowStart_ + RowsHeld() + 1) {
    ReadRow();
    if (windowStart_ + RowsHeld() >= end || ds->Eof()) break;
    ds->Next();
  }
}

void TDBGrid::UserSetColumnWidth(int Col, int Width) {
  if (Col < 0 || Col >= ColumnCount()) return;
  TColumn* c = shown_[static_cast<std::size_t>(Col)].Column;
  if (c == nullptr) return;        // columns made from fields keep no settings
  // Set directly because SetWidth would clear userSized_ and report a change of the collection,
  // costing the grid its rows at each drag.
  c->width_ = std::max(0, Width);  // the native view shows it already
  c->userSized_ = true;
}

}  // namespace db
