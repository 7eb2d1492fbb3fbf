// Arranging the rows of caption, condition button and editors in the three layout modes.
#include <algorithm>

#include "panel/Quaerix.h"
#include "vcl/Buttons.h"
#include "vcl/StdCtrls.h"

namespace quaerix {

namespace {

constexpr int LeftMargin = 10;
constexpr int RightMargin = 12;
constexpr int FirstRowTop = 5;
constexpr int Gap = 2;
constexpr int MinRowHeight = 25;
constexpr int RowSpacing = 1;

// A field gets a row only with all three of caption, button and first editor.
bool HasRow(const TQuaerixField& f) {
  return f.Searcheable() && f.CaptionLabel() && f.Editor1() && f.ConditionButton();
}

int RowAdvance(const TQuaerixField& f) {
  return std::max(f.Editor1()->Height(), MinRowHeight) + RowSpacing;
}

// The editor's top when centred on the button; the division truncates toward zero.
int CentredTop(int buttonTop, int buttonHeight, int editorHeight) {
  return buttonTop + (buttonHeight - editorHeight) / 2;
}

bool Shown(const vcl::TControl* c) {
  return c && c->Visible();
}

// A run puts most controls where they are already. Those are left alone without a call
// through the control's class, which would read one more cache line of every control of a
// thousand rows (the condition button's only one besides its bounds).
void MoveLeft(vcl::TControl& c, int left) {
  if (c.Left() != left) c.SetLeft(left);
}
void MoveTop(vcl::TControl& c, int top) {
  if (c.Top() != top) c.SetTop(top);
}

}  // namespace

void TQuaerix::ArrangeFields() {
  layoutMemo_.valid = false;
  RunLayout(0);
}

void TQuaerix::ArrangeFieldsAfter(const TQuaerixField& Changed) {
  if (!fields_ || fields_->Count() == 0) return;
  RunLayout(layoutMemo_.valid ? IndexOfField(Changed) : 0);
}

void TQuaerix::NoteRowChanged(const TQuaerixField& Field) {
  if (layoutMemo_.valid && fields_) changedFrom_ = std::min(changedFrom_, IndexOfField(Field));
}

void TQuaerix::ChildChanged(vcl::TControl* child) {
  vcl::TScrollBox::ChildChanged(child);
  // The layout's own moves, and the scrolling that moves every child with the content,
  // change no row.
  if (arranging_ || Scrolling() || !layoutMemo_.valid) return;
  const vcl::TComponent* control = child ? child : destroyingFieldControl_;
  if (control == nullptr) return;
  if (const TQuaerixField* field = rowControls_.Find(control)) NoteRowChanged(*field);
}

// Searched from the end: the field that changed is most often the one just added.
int TQuaerix::IndexOfField(const TQuaerixField& f) const {
  for (int i = fields_->Count() - 1; i >= 0; --i)
    if (fields_->Items(i) == &f) return i;
  return 0;
}

// A row's place depends only on the rows above it, their controls' sizes and visibility,
// the mode, the client width and the scroll position. So the rows before the first one
// that changed since the last run are where a run would put them again, and the run starts
// there, where the memo says that row begins. The focus candidate is looked for among them
// as a run over them would (it depends on more than the rows).
void TQuaerix::RunLayout(int from) {
  if (!fields_ || fields_->Count() == 0) {
    layoutMemo_.valid = false;
    return;
  }
  // A batch of refreshes (activation, loading) lays out once, at its end.
  if (batchDepth_ > 0) {
    layoutMemo_.valid = false;
    return;
  }
  const int count = fields_->Count();
  TLayoutMemo& memo = layoutMemo_;
  const bool fits = !placeEveryRow_ && memo.valid && memo.mode == fieldAlignment_ &&
                    memo.clientWidth == ClientWidth();
  from = fits ? std::min({from, changedFrom_, memo.rows, count}) : 0;
  const TRowStart lastEnd = fits ? memo.starts[static_cast<std::size_t>(memo.rows)] : TRowStart{};
  memo.valid = false;  // until the run has placed every row
  memo.starts.resize(static_cast<std::size_t>(count) + 1);
  if (from == 0) memo.starts[0] = TRowStart{FirstRowTop, LeftMargin, LeftMargin};
  // The scroll range follows the moves once, at the end.
  vcl::TAutoRangeSuspension suspended(*this);
  arranging_ = true;
  struct TDone {
    bool& flag;
    ~TDone() { flag = false; }
  } done{arranging_};
  bool findFocus = true;
  FindFocusBefore(from, findFocus);
  rowsPlaced_ += count - from;
  switch (fieldAlignment_) {
    case TFieldAlignment::faLeft:
    case TFieldAlignment::faRight:
      ArrangeRows(from, findFocus);
      break;
    case TFieldAlignment::faReport:
      ArrangeReport(from, findFocus, fits && from > 0 ? lastEnd : TRowStart{-1, -1, -1});
      break;
    default:
      return;  // a mode outside the three lays nothing out
  }
  memo.valid = true;
  memo.mode = fieldAlignment_;
  memo.clientWidth = ClientWidth();
  memo.rows = count;
  changedFrom_ = INT_MAX;
}

void TQuaerix::ArrangeRows(int from, bool findFocus) {
  std::vector<TRowStart>& starts = layoutMemo_.starts;
  TRowCursor at = FirstRow();
  at.y = ContentTop() + starts[static_cast<std::size_t>(from)].top;
  at.findFocus = findFocus;
  const int count = fields_->Count();
  for (int i = from; i < count; ++i) {
    starts[static_cast<std::size_t>(i)].top = at.y - ContentTop();
    PlaceRow(*fields_->Items(i), at);
  }
  starts[static_cast<std::size_t>(count)].top = at.y - ContentTop();
}

bool TQuaerix::OffersFocus(const TQuaerixField& f, bool needShowing) const {
  if (!HasRow(f)) return false;
  // faLeft and faRight pass over the editor of a row that shows its null label.
  if (fieldAlignment_ != TFieldAlignment::faReport && Shown(f.NullLabel())) return false;
  if (needShowing && !Showing()) return false;
  return f.Editor1()->Visible() && f.Editor1()->CanFocus();
}

void TQuaerix::FindFocusBefore(int end, bool& findFocus) {
  const bool report = fieldAlignment_ == TFieldAlignment::faReport;
  // An editor can take the focus only where the panel itself can.
  if (end <= 0 || !CanFocus() || (report && !Showing())) return;
  for (int i = 0; i < end && findFocus; ++i) {
    TQuaerixField& f = *fields_->Items(i);
    if (OffersFocus(f, report)) {
      firstEditor_ = f.Editor1();
      findFocus = false;
    }
  }
}

void TQuaerix::TakeFocusCandidate(vcl::TWinControl* editor, bool& findFocus, bool needShowing) {
  if (!findFocus) return;
  if (needShowing && !Showing()) return;
  if (editor->Visible() && editor->CanFocus()) {
    firstEditor_ = editor;
    findFocus = false;
  }
}

// Children are placed in client coordinates, which move with the scroll position; the rows
// are laid out on the scrolled content instead, so a panel scrolled away from its origin
// gets the same rows as one that is not (and no gap above the first row once it scrolls
// back).
int TQuaerix::ContentLeft() const {
  return -HorzScrollBar().Position();
}
int TQuaerix::ContentTop() const {
  return -VertScrollBar().Position();
}

TQuaerix::TRowCursor TQuaerix::FirstRow() const {
  const int edge = fieldAlignment_ == TFieldAlignment::faRight
                       ? ContentLeft() + ClientWidth() - RightMargin
                       : ContentLeft() + LeftMargin;
  return TRowCursor{edge, ContentTop() + FirstRowTop, true};
}

void TQuaerix::PlaceRow(TQuaerixField& f, TRowCursor& at) {
  if (!HasRow(f)) return;
  vcl::TLabel& caption = *f.CaptionLabel();
  vcl::TSpeedButton& button = *f.ConditionButton();
  vcl::TWinControl& editor1 = *f.Editor1();
  if (fieldAlignment_ == TFieldAlignment::faRight) {
    // From the right edge leftwards: second editor, first editor or null label, button,
    // caption.
    const int editorTop = CentredTop(at.y, button.Height(), editor1.Height());
    int x = at.edge;
    if (Shown(f.Editor2())) {
      x -= f.Editor2()->Width();
      MoveLeft(*f.Editor2(), x);
      MoveTop(*f.Editor2(), editorTop);
    }
    if (Shown(f.NullLabel())) {
      x -= f.NullLabel()->Width() + Gap;
      MoveLeft(*f.NullLabel(), x);
    } else {
      x -= editor1.Width() + Gap;
      MoveLeft(editor1, x);
      MoveTop(editor1, editorTop);
      TakeFocusCandidate(&editor1, at.findFocus, false);
    }
    x -= button.Width() + Gap;
    MoveLeft(button, x);
    MoveTop(button, at.y);
    x -= caption.Width() + Gap;
    MoveLeft(caption, x);
    MoveTop(caption, at.y);
  } else {
    MoveLeft(caption, at.edge);
    MoveTop(caption, at.y);
    MoveLeft(button, caption.Left() + caption.Width() + Gap);
    MoveTop(button, caption.Top());
    if (Shown(f.NullLabel())) {
      MoveLeft(*f.NullLabel(), button.Left() + button.Width() + Gap);
    } else {
      MoveLeft(editor1, button.Left() + button.Width() + Gap);
      MoveTop(editor1, CentredTop(button.Top(), button.Height(), editor1.Height()));
      TakeFocusCandidate(&editor1, at.findFocus, false);
      if (vcl::TWinControl* editor2 = f.Editor2()) {
        MoveLeft(*editor2, editor1.Left() + editor1.Width() + Gap);
        MoveTop(*editor2, editor1.Top());
      }
    }
  }
  at.y += RowAdvance(f);
}

// Pass 1 places the tops and finds the columns, pass 2 the lefts. The rows before `from`
// are unchanged, and so are their lefts unless the columns moved from where the last run
// left them (lastEnd; -1 when there is none to go by).
void TQuaerix::ArrangeReport(int from, bool findFocus, TRowStart lastEnd) {
  std::vector<TRowStart>& starts = layoutMemo_.starts;
  const int count = fields_->Count();
  const int left = ContentLeft() + LeftMargin;
  const TRowStart& first = starts[static_cast<std::size_t>(from)];
  int y = ContentTop() + first.top;
  int buttonColumn = ContentLeft() + first.buttonColumn;
  int editorColumn = ContentLeft() + first.editorColumn;
  const auto record = [&](int i) {
    starts[static_cast<std::size_t>(i)] =
        TRowStart{y - ContentTop(), buttonColumn - ContentLeft(), editorColumn - ContentLeft()};
  };
  for (int i = from; i < count; ++i) {
    record(i);
    TQuaerixField& f = *fields_->Items(i);
    if (!HasRow(f)) continue;
    vcl::TLabel& caption = *f.CaptionLabel();
    vcl::TSpeedButton& button = *f.ConditionButton();
    vcl::TWinControl& editor1 = *f.Editor1();
    MoveLeft(caption, left);
    MoveTop(caption, y);
    buttonColumn = std::max(buttonColumn, left + caption.Width() + Gap);
    MoveTop(button, caption.Top());
    editorColumn = std::max(editorColumn, left + caption.Width() + Gap + button.Width() + Gap);
    MoveTop(editor1, CentredTop(button.Top(), button.Height(), editor1.Height()));
    TakeFocusCandidate(&editor1, findFocus, true);
    if (f.Editor2()) MoveTop(*f.Editor2(), editor1.Top());
    y += RowAdvance(f);
  }
  record(count);
  const TRowStart& end = starts[static_cast<std::size_t>(count)];
  const bool columnsKept =
      end.buttonColumn == lastEnd.buttonColumn && end.editorColumn == lastEnd.editorColumn;
  for (int i = columnsKept ? from : 0; i < count; ++i) {
    TQuaerixField& f = *fields_->Items(i);
    if (!HasRow(f)) continue;
    MoveLeft(*f.CaptionLabel(), left);
    MoveLeft(*f.ConditionButton(), buttonColumn);
    if (Shown(f.NullLabel())) MoveLeft(*f.NullLabel(), editorColumn);
    MoveLeft(*f.Editor1(), editorColumn);
    if (f.Editor2()) MoveLeft(*f.Editor2(), f.Editor1()->Left() + f.Editor1()->Width() + Gap);
  }
}

void TQuaerix::Resize() {
  ArrangeFields();
  vcl::TScrollBox::Resize();
}

}  // namespace quaerix
