// Peers of the standard controls: label, static text, push button, check box (the edit boxes, combo
// box and memo are in QtStdEdits.cpp).
#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include "vcl/StdCtrls.h"
#include "vcl/qt/QtGraphics.h"
#include "vcl/qt/QtPeer.h"
#include "vcl/qt/QtRegistration.h"

namespace vcl::qt {

namespace {

// ---- Label ----------------------------------------------------------------------------

// The labels waiting for the peer of the control they name, both ways.
struct TAwaitedBuddies {
  QMultiHash<const TControl*, QLabel*> byControl;
  QHash<const QLabel*, const TControl*> byLabel;
};

TAwaitedBuddies& AwaitedBuddies() {
  static TAwaitedBuddies awaited;
  return awaited;
}

class TQtLabelPeer : public TQtControlPeer {
 public:
  explicit TQtLabelPeer(TLabel& label) : TQtControlPeer(label, new QLabel), label_(label) {
    Native()->setTextFormat(Qt::PlainText);
    WatchClicks(Native());
  }
  ~TQtLabelPeer() override { ForgetBuddy(Native()); }

 protected:
  void Apply(TPeerChange what) override {
    const bool all = what == TPeerChange::pcAll;
    if (all || what == TPeerChange::pcText) Native()->setText(ToQString(label_.Caption()));
    if (all || what == TPeerChange::pcText || what == TPeerChange::pcAccessible) ApplyBuddy();
    if (all || what == TPeerChange::pcAlignment) {
      Qt::Alignment vertical = Qt::AlignTop;
      if (label_.Layout() == TTextLayout::tlCenter) vertical = Qt::AlignVCenter;
      if (label_.Layout() == TTextLayout::tlBottom) vertical = Qt::AlignBottom;
      Native()->setAlignment(ToQtHorizontal(label_.Alignment()) | vertical);
      Native()->setWordWrap(label_.WordWrap());
      Native()->setAutoFillBackground(FillsBackground());
    }
  }
  bool FillsBackground() const override {
    return !label_.Transparent() && !IsSystemColor(label_.Color());
  }

 private:
  void ApplyBuddy() {
    ForgetBuddy(Native());
    QWidget* buddy = nullptr;
    // A buddy turns an "&" of the text into a keyboard shortcut and hides it; such a
    // caption keeps its text as it stands, without the relation.
    if (TWinControl* named = label_.FocusControl();
        named != nullptr && label_.Caption().find('&') == std::string::npos) {
      if (TQtControlPeer* peer = Of(named))
        buddy = peer->Widget();
      else
        AwaitBuddy(*named, Native());
    }
    if (Native()->buddy() != buddy) Native()->setBuddy(buddy);
  }
  QLabel* Native() const { return static_cast<QLabel*>(Widget()); }
  TLabel& label_;
};

// ---- Static text ----------------------------------------------------------------------

// A label that takes the focus and shows it with the style's focus frame.
class TQtStaticTextWidget : public QLabel {
 protected:
  void paintEvent(QPaintEvent* event) override {
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    // Shown however the focus came (a style may draw the frame only after Tab): a label
    // shows nothing else of it.
    option.state |= QStyle::State_KeyboardFocusChange;
    option.backgroundColor = palette().color(backgroundRole());
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
  }
  void focusInEvent(QFocusEvent* event) override {
    QLabel::focusInEvent(event);
    update();
  }
  void focusOutEvent(QFocusEvent* event) override {
    QLabel::focusOutEvent(event);
    update();
  }
};

class TQtStaticTextPeer : public TQtControlPeer {
 public:
  explicit TQtStaticTextPeer(TStaticText& text)
      : TQtControlPeer(text, new TQtStaticTextWidget), text_(text) {
    Native()->setTextFormat(Qt::PlainText);
    // A focus policy of its own, which the tab stop then sets (ApplyCommon).
    Native()->setFocusPolicy(Qt::ClickFocus);
    WatchKeys(Native());
  }

 protected:
  void Apply(TPeerChange what) override {
    const bool all = what == TPeerChange::pcAll;
    if (all || what == TPeerChange::pcText) Native()->setText(ToQString(text_.Caption()));
    if (all || what == TPeerChange::pcAlignment) {
      Qt::Alignment vertical = Qt::AlignTop;
      if (text_.Layout() == TTextLayout::tlCenter) vertical = Qt::AlignVCenter;
      if (text_.Layout() == TTextLayout::tlBottom) vertical = Qt::AlignBottom;
      Native()->setAlignment(ToQtHorizontal(text_.Alignment()) | vertical);
    }
  }

 private:
  QLabel* Native() const { return static_cast<QLabel*>(Widget()); }
  TStaticText& text_;
};

// ---- Push button ----------------------------------------------------------------------

class TQtButtonPeer : public TQtControlPeer {
 public:
  explicit TQtButtonPeer(TButton& button)
      : TQtControlPeer(button, new QPushButton), button_(button) {
    // In a dialog Qt would otherwise let Return press any focused push button; the default button
    // comes only from the control's Default().
    Native()->setAutoDefault(false);
    WatchKeys(Native());
    // Passing this as context drops the connection when the peer dies. The click handler may
    // destroy the control, so nothing follows Report here.
    QObject::connect(Native(), &QPushButton::clicked, this, [this] {
      if (!Applying()) Report([this] { button_.UserClick(); });
    });
  }

 protected:
  void Apply(TPeerChange what) override {
    const bool all = what == TPeerChange::pcAll;
    if (all || what == TPeerChange::pcText) Native()->setText(ToQString(button_.Caption()));
    if (all || what == TPeerChange::pcStyle) Native()->setDefault(button_.Default());
  }
  // A push button's face is drawn from the Button role, so the colour goes there and the
  // background fill stays off.
  void PaintColor(QPalette& palette, const QColor& color) const override {
    palette.setColor(QPalette::Button, color);
  }
  bool FillsBackground() const override { return false; }

 private:
  QPushButton* Native() const { return static_cast<QPushButton*>(Widget()); }
  TButton& button_;
};

// ---- Check box ------------------------------------------------------------------------

// The control owns the click cycle (grayed -> checked -> unchecked -> grayed), so the
// native box asks the control for the next state instead of choosing one itself.
class TQtCheckBoxWidget : public QCheckBox {
 public:
  // Tristate lets the box hold the grayed state.
  TQtCheckBoxWidget() { setTristate(true); }

 protected:
  // Qt calls this on a click, before it emits clicked. The body stands below the peer class
  // because it needs the complete type.
  void nextCheckState() override;
};

class TQtCheckBoxPeer : public TQtControlPeer {
 public:
  explicit TQtCheckBoxPeer(TCheckBox& box) : TQtControlPeer(box, new TQtCheckBoxWidget), box_(box) {
    WatchKeys(Native());
  }

  // The control changes first and the widget then copies it. From grayed, UserClick moves the
  // control to checked while the box still shows PartiallyChecked; ApplyState then sets Checked.
  // If Report returns false the peer may be gone, so the method leaves at once.
  void UserClicked() {
    if (!Report([this] { box_.UserClick(); })) return;
    ApplyingScope scope(*this);
    ApplyState();
  }

 protected:
  void Apply(TPeerChange what) override {
    const bool all = what == TPeerChange::pcAll;
    if (all || what == TPeerChange::pcText) Native()->setText(ToQString(box_.Caption()));
    if (all || what == TPeerChange::pcState) ApplyState();
    // taLeftJustify puts the caption left of the box, which Qt does by laying the widget out from
    // right to left.
    if (all || what == TPeerChange::pcAlignment)
      Native()->setLayoutDirection(box_.Alignment() == TAlignment::taLeftJustify ? Qt::RightToLeft
                                                                                 : Qt::LeftToRight);
  }

 private:
  void ApplyState() {
    Qt::CheckState state = Qt::Unchecked;
    if (box_.State() == TCheckBoxState::cbChecked) state = Qt::Checked;
    if (box_.State() == TCheckBoxState::cbGrayed) state = Qt::PartiallyChecked;
    // setCheckState does not pass through nextCheckState, so this can't start another UserClick.
    if (Native()->checkState() != state) Native()->setCheckState(state);
  }
  QCheckBox* Native() const { return static_cast<QCheckBox*>(Widget()); }
  TCheckBox& box_;
};

// ForWidget matches this exact widget. Without a check box peer the click leaves the state as it
// was, since the base method isn't called.
void TQtCheckBoxWidget::nextCheckState() {
  if (auto* peer = dynamic_cast<TQtCheckBoxPeer*>(TQtControlPeer::ForWidget(this)))
    peer->UserClicked();
}

}  // namespace

// A label forgets what it waited for before its widget goes, so no entry outlives it.
void AwaitBuddy(const TControl& control, QLabel* label) {
  ForgetBuddy(label);
  TAwaitedBuddies& awaited = AwaitedBuddies();
  awaited.byControl.insert(&control, label);
  awaited.byLabel.insert(label, &control);
}

void ForgetBuddy(QLabel* label) {
  TAwaitedBuddies& awaited = AwaitedBuddies();
  const auto it = awaited.byLabel.constFind(label);
  if (it == awaited.byLabel.constEnd()) return;
  awaited.byControl.remove(it.value(), label);
  awaited.byLabel.erase(it);
}

void TakeAwaitedBuddies(const TControl& control, QWidget* widget) {
  TAwaitedBuddies& awaited = AwaitedBuddies();
  if (awaited.byControl.isEmpty()) return;
  for (QLabel* label : awaited.byControl.values(&control)) {
    awaited.byLabel.remove(label);
    label->setBuddy(widget);
  }
  awaited.byControl.remove(&control);
}

// Defined in QtStdEdits.cpp. It must be declared outside the unnamed namespace, or it would name a
// different function and fail to link.
void RegisterStdEditsPeers(IWidgetSet& set);

void RegisterStdCtrlsPeers(IWidgetSet& set) {
  set.RegisterPeer(TLabel::StaticClass(), [](TControl& c) {
    return std::make_unique<TQtLabelPeer>(static_cast<TLabel&>(c));
  });
  set.RegisterPeer(TStaticText::StaticClass(), [](TControl& c) {
    return std::make_unique<TQtStaticTextPeer>(static_cast<TStaticText&>(c));
  });
  set.RegisterPeer(TButton::StaticClass(), [](TControl& c) {
    return std::make_unique<TQtButtonPeer>(static_cast<TButton&>(c));
  });
  set.RegisterPeer(TCheckBox::StaticClass(), [](TControl& c) {
    return std::make_unique<TQtCheckBoxPeer>(static_cast<TCheckBox&>(c));
  });
  RegisterStdEditsPeers(set);
}

}  // namespace vcl::qt
