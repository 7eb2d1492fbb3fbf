// Peers of the common controls: the date/time picker (one widget: a check box in front of
// a date or time editor), the tool bar and its buttons.
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QTimeEdit>
#include <QToolButton>

#include "vcl/ComCtrls.h"
#include "vcl/Menus.h"
#include "vcl/qt/QtGraphics.h"
#include "vcl/qt/QtPeer.h"
#include "vcl/qt/QtRegistration.h"

namespace vcl::qt {

namespace {

// ---- Date/time picker -----------------------------------------------------------------

class TQtDateTimePickerPeer : public TQtControlPeer {
 public:
  explicit TQtDateTimePickerPeer(TDateTimePicker& picker)
      : TQtControlPeer(picker, new QWidget), picker_(picker) {
    auto* layout = new QHBoxLayout(Widget());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    check_ = new QCheckBox(Widget());
    check_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(check_);
    QObject::connect(check_, &QCheckBox::clicked, this, [this](bool checked) {
      if (!Applying()) UserTicked(checked);
    });
    MakeEditor();
  }

  QWidget* FocusWidget() const override { return editor_; }

 protected:
  void Apply(TPeerChange what) override {
    const bool all = what == TPeerChange::pcAll;
    if (all || what == TPeerChange::pcStyle) {
      if (IsTimeEditor() != (picker_.Kind() == TDateTimeKind::dtkTime)) MakeEditor();
      check_->setVisible(picker_.ShowCheckbox());
      ApplyFormat();
    }
    if (all || what == TPeerChange::pcStyle || what == TPeerChange::pcDateTime) ApplyValue();
  }
  bool HandleKey(QKeyEvent* event, Word key) override {
    (void)event;
    // The space bar ticks and unticks the box, as in the classic picker.
    if (key != VK_SPACE || !picker_.ShowCheckbox()) return false;
    UserTicked(!picker_.Checked());
    return true;
  }
  void PaintColor(QPalette& palette, const QColor& color) const override {
    palette.setColor(QPalette::Base, color);
  }
  bool FillsBackground() const override { return false; }

 private:
  bool IsTimeEditor() const { return qobject_cast<QTimeEdit*>(editor_) != nullptr; }

  void MakeEditor() {
    const bool time = picker_.Kind() == TDateTimeKind::dtkTime;
    const bool hadFocus = editor_ != nullptr && editor_->hasFocus();
    if (editor_ != nullptr) {
      // The old editor may be running the handler that changed the kind: it leaves the
      // picker now and goes once Qt deems it safe.
      QObject::disconnect(editor_, nullptr, this, nullptr);
      editor_->removeEventFilter(this);
      Widget()->layout()->removeWidget(editor_);
      editor_->hide();
      editor_->setParent(nullptr);
      editor_->deleteLater();
    }
    if (time)
      editor_ = new QTimeEdit(Widget());
    else
      editor_ = new QDateEdit(Widget());
    editor_->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    if (!time) editor_->setCalendarPopup(true);
    editor_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    Widget()->layout()->addWidget(editor_);
    Widget()->setFocusProxy(editor_);
    WatchKeys(editor_);
    QObject::connect(editor_, &QDateTimeEdit::dateTimeChanged, this, [this] {
      if (!Applying()) UserEdited();
    });
    if (hadFocus) editor_->setFocus();
  }

  void ApplyFormat() {
    const TFormatSettings& fs = FormatSettings();
    const bool time = picker_.Kind() == TDateTimeKind::dtkTime;
    editor_->setDisplayFormat(ToQtDateFormat(time ? fs.LongTimeFormat : fs.ShortDateFormat, time));
  }

  void ApplyValue() {
    const TDateTime value = picker_.DateTime();
    if (IsTimeEditor()) {
      const QTime t = ToQTime(value);
      if (editor_->time() != t) editor_->setTime(t);
    } else {
      const QDate d = ToQDate(value);
      if (editor_->date() != d) editor_->setDate(d);
    }
    if (check_->isChecked() != picker_.Checked()) check_->setChecked(picker_.Checked());
    // An unticked picker shows its value greyed, as the classic one does.
    QPalette palette = editor_->palette();
    const bool grey = picker_.ShowCheckbox() && !picker_.Checked();
    const QPalette app = QApplication::palette();
    palette.setColor(QPalette::Active, QPalette::Text,
                     app.color(grey ? QPalette::Disabled : QPalette::Active, QPalette::Text));
    palette.setColor(QPalette::Inactive, QPalette::Text,
                     app.color(grey ? QPalette::Disabled : QPalette::Inactive, QPalette::Text));
    editor_->setPalette(palette);
  }

  void UserTicked(bool checked) {
    bool alive = true;
    Report([this, checked] { picker_.UserSetChecked(checked); }, &alive);
    if (!alive) return;
    {
      ApplyingScope scope(*this);
      ApplyValue();
    }
    // Ticking the box is using the picker: it takes the focus.
    if (!editor_->hasFocus()) editor_->setFocus(Qt::MouseFocusReason);
  }

  void UserEdited() {
    const bool time = IsTimeEditor();
    const QDate date = editor_->date();
    const QTime clock = editor_->time();
    bool alive = true;
    // Changing the value of an unticked picker ticks it: the user wants a value.
    if (picker_.ShowCheckbox() && !picker_.Checked()) {
      Report([this] { picker_.UserSetChecked(true); }, &alive);
      if (!alive) return;
    }
    // The conversion runs inside the dispatch point too, since it can raise.
    Report([this, time, date,
            clock] { picker_.UserSetDateTime(time ? FromQTime(clock) : FromQDate(date)); },
           &alive);
    if (!alive) return;
    ApplyingScope scope(*this);
    ApplyValue();
  }

  TDateTimePicker& picker_;
  QCheckBox* check_ = nullptr;
  QDateTimeEdit* editor_ = nullptr;
};

// ---- Tool bar -------------------------------------------------------------------------

class TQtToolBarPeer : public TQtControlPeer {
 public:
  explicit TQtToolBarPeer(TToolBar& bar) : TQtControlPeer(bar, new QWidget) {}

 protected:
  bool FillsBackground() const override { return true; }
};

// ---- Tool button ----------------------------------------------------------------------

class TQtToolButtonPeer;

// A press on the arrow of a drop-down button goes to the control (which shows the menu
// through the services); separators only draw their line.
class TQtToolButtonWidget : public QToolButton {
 public:
  bool separator = false;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

class TQtToolButtonPeer : public TQtControlPeer {
 public:
  explicit TQtToolButtonPeer(TToolButton& button)
      : TQtControlPeer(button, new TQtToolButtonWidget), button_(button) {
    QObject::connect(Native(), &QToolButton::clicked, this, [this] {
      if (Applying() || button_.IsSeparator()) return;
      if (!Report([this] { button_.UserClick(); })) return;
      ApplyingScope scope(*this);
      Native()->setDown(button_.Down());
    });
  }

  void UserDroppedDown() {
    {
      ApplyingScope scope(*this);
      Native()->setDown(true);
    }
    if (!Report([this] { button_.UserDropDown(); })) return;
    ApplyingScope scope(*this);
    Native()->setDown(button_.Down());
  }

 protected:
  void Apply(TPeerChange what) override {
    (void)what;
    // Style, image, caption and the tool bar's settings all shape the same few properties.
    TToolBar* bar = button_.ToolBar();
    Native()->separator = button_.IsSeparator();
    Native()->setAutoRaise(bar == nullptr || bar->Flat());
    Native()->setPopupMode(button_.Style() == TToolButtonStyle::tbsDropDown
                               ? QToolButton::MenuButtonPopup
                               : QToolButton::DelayedPopup);
    QPixmap image;
    if (bar != nullptr && bar->Images() != nullptr && button_.ImageIndex() >= 0 &&
        button_.ImageIndex() < bar->Images()->Count())
      image = ToQPixmap(bar->Images()->Bitmap(button_.ImageIndex()));
    Native()->setIcon(image.isNull() ? QIcon() : QIcon(image));
    if (!image.isNull()) Native()->setIconSize(image.size());
    const bool captions = bar != nullptr && bar->ShowCaptions();
    Native()->setText(button_.IsSeparator() ? QString() : ToQString(button_.Caption()));
    if (image.isNull())
      Native()->setToolButtonStyle(Qt::ToolButtonTextOnly);
    else
      Native()->setToolButtonStyle(captions ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    Native()->setDown(button_.Down());
    Native()->update();
  }
  bool FillsBackground() const override { return false; }

 private:
  TQtToolButtonWidget* Native() const { return static_cast<TQtToolButtonWidget*>(Widget()); }
  TToolButton& button_;
};

void TQtToolButtonWidget::mousePressEvent(QMouseEvent* event) {
  if (separator) {
    event->ignore();
    return;
  }
  if (event->button() == Qt::LeftButton && popupMode() == QToolButton::MenuButtonPopup) {
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const QRect arrow =
        style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, this);
    if (arrow.isValid() && arrow.contains(event->position().toPoint())) {
      if (auto* peer = dynamic_cast<TQtToolButtonPeer*>(TQtControlPeer::ForWidget(this)))
        peer->UserDroppedDown();
      return;
    }
  }
  QToolButton::mousePressEvent(event);
}

void TQtToolButtonWidget::paintEvent(QPaintEvent* event) {
  if (!separator) {
    QToolButton::paintEvent(event);
    return;
  }
  QPainter painter(this);
  QStyleOption option;
  option.initFrom(this);
  option.state |= QStyle::State_Horizontal;
  const int x = width() / 2;
  option.rect = QRect(x - 1, 2, 3, std::max(0, height() - 4));
  style()->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &option, &painter, this);
}

}  // namespace

void RegisterComCtrlsPeers(IWidgetSet& set) {
  set.RegisterPeer(TDateTimePicker::StaticClass(), [](TControl& c) {
    return std::make_unique<TQtDateTimePickerPeer>(static_cast<TDateTimePicker&>(c));
  });
  set.RegisterPeer(TToolBar::StaticClass(), [](TControl& c) {
    return std::make_unique<TQtToolBarPeer>(static_cast<TToolBar&>(c));
  });
  set.RegisterPeer(TToolButton::StaticClass(), [](TControl& c) {
    return std::make_unique<TQtToolButtonPeer>(static_cast<TToolButton&>(c));
  });
}

}  // namespace vcl::qt
