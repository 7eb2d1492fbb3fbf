// TSplitter: moves the boundary of the control it is aligned against.
#include <algorithm>

#include "vcl/ExtCtrls.h"
#include "vcl/TypInfo.h"

namespace vcl {

const TClassInfo& TSplitter::StaticClass() {
  using C = TSplitter;
  static const TClassInfo info("TSplitter", &TGraphicControl::StaticClass(),
                               {prop::Integer<C, int>("MinSize", &C::MinSize, &C::SetMinSize),
                                prop::Boolean<C>("Beveled", &C::Beveled, &C::SetBeveled),
                                prop::Opaque("OnMoved", TTypeKind::tkMethod)});
  return info;
}

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 3, 100);
  SetAlign(TAlign::alLeft);
  SetCursor(crHSplit);
}

void TSplitter::SetBeveled(bool v) {
  if (v == beveled_) return;
  beveled_ = v;
  NotifyPeer(TPeerChange::pcStyle);
}

TControl* TSplitter::FindControl() const {
  const TWinControl* p = Parent();
  if (p == nullptr) return nullptr;
  for (int i = 0; i < p->ControlCount(); ++i) {
    TControl* c = p->Controls(i);
    if (c == this || !c->Visible() || c->Align() != Align()) continue;
    switch (Align()) {
      case TAlign::alLeft:
        if (c->Left() + c->Width() == Left()) return c;
        break;
      case TAlign::alRight:
        if (c->Left() == Left() + Width()) return c;
        break;
      case TAlign::alTop:
        if (c->Top() + c->Height() == Top()) return c;
        break;
      case TAlign::alBottom:
        if (c->Top() == Top() + Height()) return c;
        break;
      default:
        return nullptr;
    }
  }
  return nullptr;
}

int TSplitter::UserMoveBy(int Delta) {
  TControl* c = FindControl();
  TWinControl* p = Parent();
  if (c == nullptr || p == nullptr || Delta == 0) return 0;
  const bool horizontal = Align() == TAlign::alLeft || Align() == TAlign::alRight;
  // Room the other controls aligned along the same axis leave, keeping MinSize for what
  // fills the rest.
  const TRect area = p->AlignRect();
  int taken = 0;
  for (int i = 0; i < p->ControlCount(); ++i) {
    const TControl* o = p->Controls(i);
    if (o == c || !o->Visible()) continue;
    const TAlign a = o->Align();
    if (horizontal && (a == TAlign::alLeft || a == TAlign::alRight)) taken += o->Width();
    if (!horizontal && (a == TAlign::alTop || a == TAlign::alBottom)) taken += o->Height();
  }
  const int available = (horizontal ? area.Width() : area.Height()) - taken - minSize_;
  const int size = horizontal ? c->Width() : c->Height();
  const bool grows = Align() == TAlign::alLeft || Align() == TAlign::alTop;
  const int wanted = grows ? size + Delta : size - Delta;
  // Never below MinSize (unless it already is) and never into the room the rest needs
  // (unless it already is there): a drag only ever moves toward a permitted size.
  const int lower = std::min(minSize_, size);
  const int upper = std::max(available, size);
  const int result = std::clamp(wanted, lower, upper);
  if (result == size) return 0;
  if (horizontal) {
    c->SetWidth(result);
  } else {
    c->SetHeight(result);
  }
  if (OnMoved) OnMoved(this);
  return grows ? result - size : size - result;
}

}  // namespace vcl
