// Scroll bars, the automatic scroll range and the scroll box.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "vcl/Forms.h"
#include "vcl/TypInfo.h"

namespace vcl {

// ---- TControlScrollBar ----------------------------------------------------------------------

const TClassInfo& TControlScrollBar::StaticClass() {
  using C = TControlScrollBar;
  static const TClassInfo info("TControlScrollBar", &TPersistent::StaticClass(),
                               {prop::Integer<C, int>("Position", &C::Position, &C::SetPosition),
                                prop::Integer<C, int>("Range", &C::Range, &C::SetRange),
                                prop::Boolean<C>("Visible", &C::Visible, &C::SetVisible)});
  return info;
}

TControlScrollBar::TControlScrollBar(TScrollingWinControl& control, TScrollBarKind kind)
    : control_(control), kind_(kind) {}

int TControlScrollBar::ClientSize() const {
  return kind_ == TScrollBarKind::sbHorizontal ? control_.ClientWidth() : control_.ClientHeight();
}

int TControlScrollBar::MaxPosition() const {
  return std::max(0, range_ - ClientSize());
}

bool TControlScrollBar::IsScrollBarVisible() const {
  return visible_ && range_ > ClientSize();
}

void TControlScrollBar::SetPosition(int v) {
  v = std::clamp(v, 0, MaxPosition());
  if (v == position_) return;
  const int delta = position_ - v;
  position_ = v;
  // Aligned children stay where they are in the client area, so their reach on the content
  // changes with the position: measure them all again next time.
  control_.extentsKnown_ = false;
  if (kind_ == TScrollBarKind::sbHorizontal) {
    control_.ScrollBy(delta, 0);
  } else {
    control_.ScrollBy(0, delta);
  }
  control_.NotifyPeer(TPeerChange::pcScroll);
}

void TControlScrollBar::SetRange(int v) {
  control_.autoScroll_ = false;
  StoreRange(v);
}

void TControlScrollBar::StoreRange(int v) {
  v = std::max(0, v);
  if (v != range_) {
    range_ = v;
    control_.NotifyPeer(TPeerChange::pcScroll);
  }
  if (position_ > MaxPosition()) SetPosition(MaxPosition());
}

void TControlScrollBar::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  control_.NotifyPeer(TPeerChange::pcScroll);
}

// ---- TScrollingWinControl -------------------------------------------------------------------

const TClassInfo& TScrollingWinControl::StaticClass() {
  using C = TScrollingWinControl;
  static const TClassInfo info("TScrollingWinControl", &TWinControl::StaticClass(),
                               {prop::Boolean<C>("AutoScroll", &C::AutoScroll, &C::SetAutoScroll)});
  return info;
}

TScrollingWinControl::TScrollingWinControl(TComponent* AOwner)
    : TWinControl(AOwner),
      horz_(new TControlScrollBar(*this, TScrollBarKind::sbHorizontal)),
      vert_(new TControlScrollBar(*this, TScrollBarKind::sbVertical)) {}

TScrollingWinControl::~TScrollingWinControl() {
  // Children still move while they go (the base class destroys them); keep the bars
  // until then by switching the automatic range off.
  autoScroll_ = false;
  ++autoRangeCount_;
  delete horz_;
  delete vert_;
  horz_ = nullptr;
  vert_ = nullptr;
}

void TScrollingWinControl::SetAutoScroll(bool v) {
  if (v == autoScroll_) return;
  autoScroll_ = v;
  if (v) {
    rangeStale_ = true;
    UpdateAutoRange();
  } else {
    horz_->StoreRange(0);
    vert_->StoreRange(0);
  }
}

void TScrollingWinControl::DisableAutoRange() {
  ++autoRangeCount_;
}

void TScrollingWinControl::EnableAutoRange() {
  if (autoRangeCount_ == 0) return;
  if (--autoRangeCount_ == 0 && autoScroll_ && rangeStale_) CalcAutoRange();
}

void TScrollingWinControl::UpdateAutoRange() {
  if (!autoScroll_ || !rangeStale_ || scrolling_ || autoRangeCount_ > 0 || horz_ == nullptr) return;
  CalcAutoRange();
}

// Summed wide: a child placed far out (a position read from a file, say) cannot make the
// sum overflow.
TScrollingWinControl::TExtent TScrollingWinControl::ExtentOf(const TControl& c) const {
  TExtent e;
  if (!c.Visible()) return e;
  const auto reach = [](int position, int start, int size) {
    const std::int64_t r = std::int64_t{position} + start + size;
    return static_cast<int>(std::clamp<std::int64_t>(r, 0, INT_MAX));
  };
  const TAlign a = c.Align();
  if (a == TAlign::alNone || a == TAlign::alLeft || a == TAlign::alRight)
    e.horz = reach(horz_->Position(), c.Left(), c.Width());
  if (a == TAlign::alNone || a == TAlign::alTop || a == TAlign::alBottom)
    e.vert = reach(vert_->Position(), c.Top(), c.Height());
  return e;
}

// One child's extent on one axis went from before to after: the furthest one follows, unless
// the last child that reached it moved in, which leaves it unknown until all are measured.
void TScrollingWinControl::Move(TFurthest& furthest, int before, int after) {
  if (before == after) return;
  if (after > 0) {
    if (after > furthest.extent) {
      furthest = TFurthest{after, 1};
    } else if (after == furthest.extent) {
      ++furthest.count;
    }
  }
  if (before > 0 && before == furthest.extent && --furthest.count == 0) extentsKnown_ = false;
}

void TScrollingWinControl::NoteExtent(const TControl* child, TExtent now) {
  TExtent& held = child->reach_;
  const TExtent before = held;
  held = now;
  Move(horzFurthest_, before.horz, now.horz);
  Move(vertFurthest_, before.vert, now.vert);
}

void TScrollingWinControl::MeasureAllChildren() {
  horzFurthest_ = {};
  vertFurthest_ = {};
  extentsKnown_ = true;
  for (int i = 0; i < ControlCount(); ++i) {
    const TControl* c = Controls(i);
    c->reach_ = {};
    NoteExtent(c, ExtentOf(*c));
  }
}

void TScrollingWinControl::CalcAutoRange() {
  ++recalcCount_;
  if (!extentsKnown_) MeasureAllChildren();
  horz_->StoreRange(horzFurthest_.extent);
  vert_->StoreRange(vertFurthest_.extent);
  // Scrolling back into the new range moved the children, but not their extent.
  rangeStale_ = false;
}

void TScrollingWinControl::ScrollBy(int dx, int dy) {
  scrolling_ = true;
  struct TReset {
    bool& flag;
    ~TReset() { flag = false; }
  } reset{scrolling_};
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (c->Align() != TAlign::alNone) continue;
    c->SetBounds(c->Left() + dx, c->Top() + dy, c->Width(), c->Height());
  }
}

void TScrollingWinControl::ScrollInView(TControl* control) {
  if (control == nullptr || !ContainsControl(control) || control == this) return;
  // The control's place in this control's client area, through the parents between.
  int left = 0;
  int top = 0;
  for (const TControl* c = control; c != this; c = c->Parent()) {
    left += c->Left();
    top += c->Top();
  }
  // A control larger than the client area shows its top-left part.
  const auto scroll = [](TControlScrollBar& bar, int start, int size, int client) {
    if (start < 0) {
      bar.SetPosition(bar.Position() + start);
    } else if (start + size > client) {
      bar.SetPosition(bar.Position() + std::min(start, start + size - client));
    }
  };
  scroll(*horz_, left, control->Width(), ClientWidth());
  scroll(*vert_, top, control->Height(), ClientHeight());
}

void TScrollingWinControl::ChildChanged(TControl* child) {
  TWinControl::ChildChanged(child);
  if (child != nullptr && extentsKnown_ && horz_ != nullptr) NoteExtent(child, ExtentOf(*child));
  rangeStale_ = true;
  UpdateAutoRange();
}

void TScrollingWinControl::ChildLeaving(const TControl* child) {
  TWinControl::ChildLeaving(child);
  // It goes without its extent: another parent starts it from nothing.
  const TExtent before = child->reach_;
  child->reach_ = {};
  if (!extentsKnown_) return;
  Move(horzFurthest_, before.horz, 0);
  Move(vertFurthest_, before.vert, 0);
}

void TScrollingWinControl::Resize() {
  rangeStale_ = true;  // the positions a new client size allows
  UpdateAutoRange();
  TWinControl::Resize();
}

// ---- TScrollBox -------------------------------------------------------------------------------

const TClassInfo& TScrollBox::StaticClass() {
  using C = TScrollBox;
  static const TClassInfo info("TScrollBox", &TScrollingWinControl::StaticClass(),
                               {prop::Enum<C, TBorderStyle>("BorderStyle", BorderStyleNames(),
                                                            &C::BorderStyle, &C::SetBorderStyle)});
  return info;
}

TScrollBox::TScrollBox(TComponent* AOwner) : TScrollingWinControl(AOwner) {
  SetBounds(0, 0, 185, 41);
  SetTabStop(false);
}

void TScrollBox::SetBorderStyle(TBorderStyle v) {
  if (v == borderStyle_) return;
  borderStyle_ = v;
  NotifyPeer(TPeerChange::pcStyle);
  Realign();
  UpdateAutoRange();
}

int TScrollBox::ClientWidth() const {
  const int border = borderStyle_ == TBorderStyle::bsSingle ? 4 : 0;
  return std::max(0, Width() - border);
}

int TScrollBox::ClientHeight() const {
  const int border = borderStyle_ == TBorderStyle::bsSingle ? 4 : 0;
  return std::max(0, Height() - border);
}

}  // namespace vcl
