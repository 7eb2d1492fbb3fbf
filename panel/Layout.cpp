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

}  // namespace

void TQuaerix::ArrangeFields() {
  if (!fields_ || fields_->Count() == 0) return;
  // A batch of refreshes (activation, loading) lays out once, at its end.
  if (batchDepth_ > 0) return;
  // The scroll range follows the moves once, at the end.
  vcl::TAutoRangeSuspension suspended(*this);
  bool findFocus = true;
  switch (fieldAlignment_) {
    case TFieldAlignment::faLeft:
    case TFieldAlignment::faRight:
      ArrangeRows(findFocus);
      break;
    case TFieldAlignment::faReport:
      ArrangeReport(findFocus);
      break;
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

void TQuaerix::ArrangeRows(bool& findFocus) {
  TRowCursor at = FirstRow();
  at.findFocus = findFocus;
  for (int i = 0; i < fields_->Count(); ++i) PlaceRow(*fields_->Items(i), at);
  findFocus = at.findFocus;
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
      f.Editor2()->SetLeft(x);
      f.Editor2()->SetTop(editorTop);
    }
    if (Shown(f.NullLabel())) {
      x -= f.NullLabel()->Width() + Gap;
      f.NullLabel()->SetLeft(x);
    } else {
      x -= editor1.Width() + Gap;
      editor1.SetLeft(x);
      editor1.SetTop(editorTop);
      TakeFocusCandidate(&editor1, at.findFocus, false);
    }
    x -= button.Width() + Gap;
    button.SetLeft(x);
    button.SetTop(at.y);
    x -= caption.Width() + Gap;
    caption.SetLeft(x);
    caption.SetTop(at.y);
  } else {
    caption.SetLeft(at.edge);
    caption.SetTop(at.y);
    button.SetLeft(caption.Left() + caption.Width() + Gap);
    button.SetTop(caption.Top());
    if (Shown(f.NullLabel())) {
      f.NullLabel()->SetLeft(button.Left() + button.Width() + Gap);
    } else {
      editor1.SetLeft(button.Left() + button.Width() + Gap);
      editor1.SetTop(CentredTop(button.Top(), button.Height(), editor1.Height()));
      TakeFocusCandidate(&editor1, at.findFocus, false);
      if (vcl::TWinControl* editor2 = f.Editor2()) {
        editor2->SetLeft(editor1.Left() + editor1.Width() + Gap);
        editor2->SetTop(editor1.Top());
      }
    }
  }
  at.y += RowAdvance(f);
}

void TQuaerix::ArrangeReport(bool& findFocus) {
  const int left = ContentLeft() + LeftMargin;
  int buttonColumn = left;
  int editorColumn = left;
  int y = ContentTop() + FirstRowTop;
  for (int i = 0; i < fields_->Count(); ++i) {
    TQuaerixField& f = *fields_->Items(i);
    if (!HasRow(f)) continue;
    vcl::TLabel& caption = *f.CaptionLabel();
    vcl::TSpeedButton& button = *f.ConditionButton();
    vcl::TWinControl& editor1 = *f.Editor1();
    caption.SetLeft(left);
    caption.SetTop(y);
    buttonColumn = std::max(buttonColumn, left + caption.Width() + Gap);
    button.SetTop(caption.Top());
    editorColumn = std::max(editorColumn, left + caption.Width() + Gap + button.Width() + Gap);
    editor1.SetTop(CentredTop(button.Top(), button.Height(), editor1.Height()));
    TakeFocusCandidate(&editor1, findFocus, true);
    if (f.Editor2()) f.Editor2()->SetTop(editor1.Top());
    y += RowAdvance(f);
  }
  for (int i = 0; i < fields_->Count(); ++i) {
    TQuaerixField& f = *fields_->Items(i);
    if (!HasRow(f)) continue;
    f.CaptionLabel()->SetLeft(left);
    f.ConditionButton()->SetLeft(buttonColumn);
    if (Shown(f.NullLabel())) f.NullLabel()->SetLeft(editorColumn);
    f.Editor1()->SetLeft(editorColumn);
    if (f.Editor2()) f.Editor2()->SetLeft(f.Editor1()->Left() + f.Editor1()->Width() + Gap);
  }
}

void TQuaerix::Resize() {
  ArrangeFields();
  vcl::TScrollBox::Resize();
}

}  // namespace quaerix
