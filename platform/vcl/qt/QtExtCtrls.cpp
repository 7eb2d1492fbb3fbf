// Peers of the panel (bevels and a caption, drawn here) and the splitter (a bar that the
// user drags; the control moves the boundary).
#include <qdrawutil.h>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include "vcl/ExtCtrls.h"
#include "vcl/qt/QtGraphics.h"
#include "vcl/qt/QtPeer.h"
#include "vcl/qt/QtRegistration.h"

namespace vcl::qt {

namespace {

// ---- Panel ----------------------------------------------------------------------------

class TQtPanelWidget : public QWidget {
 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The widget keeps no state of its own. Each paint event looks up this peer and calls Paint, which
// reads border, bevels and caption from the control at that moment, so there is no copy to keep in
// step.
class TQtPanelPeer : public TQtControlPeer {
 public:
  explicit TQtPanelPeer(TPanel& panel) : TQtControlPeer(panel, new TQtPanelWidget), panel_(panel) {
    WatchClicks(Widget());
  }

  void Paint(QPainter& painter) const {
    const QPalette& palette = Widget()->palette();
    QRect r = Widget()->rect();
    // The border takes one pixel from every side before the bevels are laid out. drawRect with a
    // one-pixel pen covers one column and row more than the rectangle's size, hence the -1: a
    // 100x40 panel passes 99x39 to stay inside the widget.
    if (panel_.BorderStyle() == TBorderStyle::bsSingle) {
      painter.setPen(palette.color(QPalette::Shadow));
      painter.drawRect(r.adjusted(0, 0, -1, -1));
      r.adjust(1, 1, -1, -1);
    }
    // A bevel width of zero or less counts as one pixel, so a bevel that is switched on still
    // shows.
    const int width = std::max(1, panel_.BevelWidth());
    // Outer before inner, since each bevel shrinks r for what follows. With a single border and
    // width 2, a 100x40 panel goes to 98x38, then 94x34, then 90x30 for the caption. bvNone takes
    // no room, while bvSpace takes the room without drawing.
    for (TPanelBevel bevel : {panel_.BevelOuter(), panel_.BevelInner()}) {
      if (bevel == TPanelBevel::bvNone) continue;
      if (bevel != TPanelBevel::bvSpace)
        qDrawShadePanel(&painter, r, palette, bevel == TPanelBevel::bvLowered, width, nullptr);
      r.adjust(width, width, -width, -width);
    }
    const std::string caption = panel_.Caption();
    if (caption.empty()) return;
    painter.setPen(palette.color(QPalette::WindowText));
    painter.setFont(Widget()->font());
    painter.drawText(r.adjusted(2, 0, -2, 0),
                     static_cast<int>(ToQtHorizontal(panel_.Alignment()) | Qt::AlignVCenter),
                     ToQString(caption));
  }

 protected:
  void Apply(TPeerChange what) override {
    // Qt repaints by itself when a widget is resized or shown, so only the other changes need an
    // explicit update.
    if (what != TPeerChange::pcBounds && what != TPeerChange::pcVisible) Widget()->update();
  }
  bool FillsBackground() const override { return true; }

 private:
  TPanel& panel_;
};

void TQtPanelWidget::paintEvent(QPaintEvent* event) {
  (void)event;
  // The result is null when the widget has no peer or one of another kind, and then nothing is
  // drawn.
  auto* peer = dynamic_cast<TQtPanelPeer*>(TQtControlPeer::ForWidget(this));
  if (peer == nullptr) return;
  QPainter painter(this);
  peer->Paint(painter);
}

// ---- Splitter -------------------------------------------------------------------------

class TQtSplitterWidget : public QWidget {
 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool dragging_ = false;
  int last_ = 0;  // position along the drag axis, in screen coordinates
};

// The widget turns pointer positions into distances, and this peer hands them to the control. The
// control decides how far the boundary goes.
class TQtSplitterPeer : public TQtControlPeer {
 public:
  explicit TQtSplitterPeer(TSplitter& splitter)
      : TQtControlPeer(splitter, new TQtSplitterWidget), splitter_(splitter) {}

  // A bar aligned to the top or bottom is dragged up and down. The answer selects both the
  // coordinate that the mouse handlers follow and the cursor shape, so the two agree.
  bool Vertical() const {
    return splitter_.Align() == TAlign::alTop || splitter_.Align() == TAlign::alBottom;
  }
  // Drags by delta pixels; returns how far the boundary really moved.
  int Drag(int delta) {
    // The lambda writes to this local through a reference, so it has to run before Report returns.
    // If it is not run, the result stays 0 and the caller's drag position does not advance.
    int moved = 0;
    Report([this, delta, &moved] { moved = splitter_.UserMoveBy(delta); });
    return moved;
  }
  bool Beveled() const { return splitter_.Beveled(); }

 protected:
  void Apply(TPeerChange what) override {
    (void)what;
    // The splitter's own cursor names one direction; the bar's alignment decides which.
    const TCursor cursor = splitter_.Cursor();
    // Any cursor other than these three was chosen for this splitter and is not replaced here.
    if (cursor == crDefault || cursor == crHSplit || cursor == crVSplit)
      Widget()->setCursor(Vertical() ? Qt::SplitVCursor : Qt::SplitHCursor);
    Widget()->update();
  }
  bool FillsBackground() const override { return true; }

 private:
  TSplitter& splitter_;
};

TQtSplitterPeer* SplitterPeerOf(QWidget* widget) {
  return dynamic_cast<TQtSplitterPeer*>(TQtControlPeer::ForWidget(widget));
}

void TQtSplitterWidget::mousePressEvent(QMouseEvent* event) {
  TQtSplitterPeer* peer = SplitterPeerOf(this);
  if (peer == nullptr || event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  dragging_ = true;
  // Screen coordinates are needed because the bar itself moves during the drag; a position
  // relative to the bar would shift with it.
  const QPoint global = event->globalPosition().toPoint();
  last_ = peer->Vertical() ? global.y() : global.x();
}

void TQtSplitterWidget::mouseMoveEvent(QMouseEvent* event) {
  TQtSplitterPeer* peer = SplitterPeerOf(this);
  if (!dragging_ || peer == nullptr) return QWidget::mouseMoveEvent(event);
  const QPoint global = event->globalPosition().toPoint();
  const int now = peer->Vertical() ? global.y() : global.x();
  // Movement along the bar changes nothing on the drag axis. Otherwise, with last_ at 300, the
  // pointer at 320 and 12 pixels accepted, last_ becomes 312 and the next move offers the missing
  // 8 again.
  if (now == last_) return;
  // Only the distance the control accepted counts, so the bar stays under the pointer
  // once the neighbour has reached its minimum size.
  last_ += peer->Drag(now - last_);
}

void TQtSplitterWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragging_ = false;
  QWidget::mouseReleaseEvent(event);
}

void TQtSplitterWidget::paintEvent(QPaintEvent* event) {
  (void)event;
  TQtSplitterPeer* peer = SplitterPeerOf(this);
  // Without a bevel nothing is drawn here and the bar shows just its background.
  if (peer == nullptr || !peer->Beveled()) return;
  QPainter painter(this);
  qDrawShadePanel(&painter, rect(), palette(), false, 1, nullptr);
}

}  // namespace

// The static_casts are unchecked: they rely on each factory being called with a control of the
// class it is registered for.
void RegisterExtCtrlsPeers(IWidgetSet& set) {
  set.RegisterPeer(TPanel::StaticClass(), [](TControl& c) {
    return std::make_unique<TQtPanelPeer>(static_cast<TPanel&>(c));
  });
  set.RegisterPeer(TSplitter::StaticClass(), [](TControl& c) {
    return std::make_unique<TQtSplitterPeer>(static_cast<TSplitter&>(c));
  });
}

}  // namespace vcl::qt
