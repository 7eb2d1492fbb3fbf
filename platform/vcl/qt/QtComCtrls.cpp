// Peers of the common controls: the date/time picker (one widget: a check box in front of
// a date or time editor), the tool bar and its buttons.
#include <algorithm>
#include <vector>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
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
      if (IsTimeEditor() != (picker_.Kind() == TDateTimeKind::dtkTime)) {
        MakeEditor();
        ApplyAccessible();
      }
      check_->setVisible(picker_.ShowCheckbox());
      ApplyFormat();
    }
    if (all || what == TPeerChange::pcStyle || what == TPeerChange::pcDateTime) ApplyValue();
  }
  // The editor is read as the picker; the box says whose date it switches on, and the
  // widget that holds both is named so too.
  void ApplyAccessible() override {
    TQtControlPeer::ApplyAccessible();
    const QString name = ToQString(picker_.AccessibleName());
    for (QWidget* w : {static_cast<QWidget*>(check_), Widget()})
      if (w->accessibleName() != name) w->setAccessibleName(name);
  }
  bool HandleKey(QKeyEvent* event, Word key) override {
    if (TypeDigit(*event)) return true;
    typed_.clear();  // any other key ends a run of digits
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

  // ---- Typing digits ------------------------------------------------------------------
  // A digit edits the part of the date or time under the caret (or the selected one), as
  // the classic picker does: the digits typed into a part in a row make its number, and
  // once no further digit could follow, the next part takes over. So "20" in the day of
  // 24/12/2026 gives 20/12/2026, and "01032001" gives 01/03/2001.

  // The parts of the shown text: its runs of digits, which the numeric formats consist of.
  struct TPart {
    int start;
    int length;
  };
  static std::vector<TPart> PartsOf(const QString& text) {
    std::vector<TPart> parts;
    for (int i = 0; i < text.size();) {
      if (!text[i].isDigit()) {
        ++i;
        continue;
      }
      const int start = i;
      while (i < text.size() && text[i].isDigit()) ++i;
      parts.push_back(TPart{start, i - start});
    }
    return parts;
  }

  QLineEdit* Line() const { return editor_->findChild<QLineEdit*>(); }

  // The part the caret stands in or at the end of; in a separator, the part after it.
  static int PartAt(const std::vector<TPart>& parts, int position) {
    for (int i = 0; i < static_cast<int>(parts.size()); ++i)
      if (position <=
          parts[static_cast<std::size_t>(i)].start + parts[static_cast<std::size_t>(i)].length)
        return i;
    return static_cast<int>(parts.size()) - 1;
  }

  bool TypeDigit(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.size() != 1 || !text[0].isDigit() ||
        (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0)
      return false;
    QLineEdit* line = Line();
    if (line == nullptr) return false;
    const std::vector<TPart> parts = PartsOf(line->text());
    if (parts.empty() || static_cast<int>(parts.size()) != editor_->sectionCount()) return false;
    const int position = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    const int index = PartAt(parts, position);
    // Digits add up while the caret stays where the last one left it.
    if (index != typedPart_ || position != typedCaret_) typed_.clear();
    typed_ += text;
    const int digits = static_cast<int>(typed_.size());
    const int number = typed_.toInt();
    const QDateTimeEdit::Section section = editor_->sectionAt(index);
    const int width = parts[static_cast<std::size_t>(index)].length;
    const int largest = section == QDateTimeEdit::DaySection      ? 31
                        : section == QDateTimeEdit::MonthSection  ? 12
                        : section == QDateTimeEdit::YearSection   ? 9999
                        : section == QDateTimeEdit::HourSection   ? 23
                        : section == QDateTimeEdit::MinuteSection ? 59
                        : section == QDateTimeEdit::SecondSection ? 59
                        : section == QDateTimeEdit::MSecSection   ? 999
                                                                  : -1;
    if (largest < 0) return false;  // a part of another kind: Qt's own editing
    const bool full = digits >= std::max(width, section == QDateTimeEdit::YearSection ? 4 : 2) ||
                      number * 10 > largest;
    // A day or month of 0 and a year of fewer than four digits wait for more digits.
    const bool usable =
        section == QDateTimeEdit::YearSection
            ? digits >= 4
            : number <= largest && (number > 0 || (section != QDateTimeEdit::DaySection &&
                                                   section != QDateTimeEdit::MonthSection));
    if (usable) {
      // A handler of the change may free the picker, or change its kind.
      QPointer<TQtDateTimePickerPeer> self(this);
      const QDateTimeEdit* before = editor_;
      SetPart(section, number);
      if (self.isNull() || editor_ != before) return true;
    }
    const int next = full ? std::min(index + 1, static_cast<int>(parts.size()) - 1) : index;
    if (full) typed_.clear();
    if (Line() == nullptr) return true;
    const std::vector<TPart> shown = PartsOf(Line()->text());
    if (next < static_cast<int>(shown.size())) {
      const TPart part = shown[static_cast<std::size_t>(next)];
      editor_->setCurrentSectionIndex(next);
      Line()->setSelection(part.start, part.length);
      typedPart_ = next;
      typedCaret_ = part.start;
    }
    return true;
  }

  // Puts the number into one part, keeping the day inside its month; the change reaches
  // the control as the user's.
  void SetPart(QDateTimeEdit::Section section, int number) {
    if (IsTimeEditor()) {
      QTime t = editor_->time();
      int h = t.hour(), m = t.minute(), sec = t.second(), ms = t.msec();
      if (section == QDateTimeEdit::HourSection) h = number;
      if (section == QDateTimeEdit::MinuteSection) m = number;
      if (section == QDateTimeEdit::SecondSection) sec = number;
      if (section == QDateTimeEdit::MSecSection) ms = number;
      t = QTime(h, m, sec, ms);
      if (!t.isValid()) return;
      if (t != editor_->time()) {
        editor_->setTime(t);
        return;
      }
    } else {
      const QDate d = editor_->date();
      int year = d.year(), month = d.month(), day = d.day();
      // A day typed beyond the end of its month (31 before the month 12 follows) is kept
      // while the shown day is that day cut to its month.
      if (wantedDay_ > day && day == std::min(wantedDay_, d.daysInMonth())) day = wantedDay_;
      if (section == QDateTimeEdit::DaySection) day = wantedDay_ = number;
      if (section == QDateTimeEdit::MonthSection) month = number;
      if (section == QDateTimeEdit::YearSection) year = std::clamp(number, 100, 9999);
      day = std::min(day, QDate(year, month, 1).daysInMonth());
      const QDate typed(year, month, day);
      if (!typed.isValid()) return;
      if (typed != d) {
        editor_->setDate(typed);
        return;
      }
    }
    // The same value typed again: still the user's choice of a value.
    if (picker_.ShowCheckbox() && !picker_.Checked()) UserTicked(true);
  }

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
  QString typed_;  // the digits typed into the current part so far
  int typedPart_ = -1;
  int typedCaret_ = -1;
  int wantedDay_ = 0;
};

// ---- Tool bar -------------------------------------------------------------------------

// The bar is one stop of the tab order; its buttons take the focus from the keyboard only:
// the left and right arrows (Home, End) move between them, Space and Enter press one, the
// down arrow opens a drop-down button's menu. Tab leaves the bar from the button it is on,
// and coming back finds that button again.
class TQtToolBarPeer : public TQtControlPeer {
 public:
  explicit TQtToolBarPeer(TToolBar& bar) : TQtControlPeer(bar, new QWidget), bar_(bar) {}

  // A button's keys go through the bar, as the bar's own.
  void AdoptButton(QWidget* button) { WatchKeys(button); }

  QWidget* FocusWidget() const override {
    const std::vector<QToolButton*> buttons = Reachable();
    if (buttons.empty()) return nullptr;
    for (QToolButton* b : buttons)
      if (b == current_) return b;
    return buttons.front();
  }

 protected:
  bool FillsBackground() const override { return true; }
  bool HandleKey(QKeyEvent* event, Word key) override;

 private:
  // The buttons the keyboard reaches, left to right: shown, enabled, not separators.
  std::vector<QToolButton*> Reachable() const {
    std::vector<QToolButton*> buttons;
    for (int i = 0; i < bar_.ButtonCount(); ++i) {
      TToolButton* b = bar_.Buttons(i);
      if (b->IsSeparator() || !b->Visible() || !b->Enabled()) continue;
      if (TQtControlPeer* peer = Of(b))
        if (auto* w = qobject_cast<QToolButton*>(peer->Widget())) buttons.push_back(w);
    }
    return buttons;
  }

  TToolBar& bar_;
  QPointer<QToolButton> current_;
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

// A separator is a separator to a screen reader too, not an unnamed button.
QAccessibleInterface* SeparatorAccessible(const QString& className, QObject* object) {
  (void)className;
  auto* widget = dynamic_cast<TQtToolButtonWidget*>(object);
  if (widget == nullptr || !widget->separator) return nullptr;
  return new QAccessibleWidget(widget, QAccessible::Separator);
}

class TQtToolButtonPeer : public TQtControlPeer {
 public:
  explicit TQtToolButtonPeer(TToolButton& button)
      : TQtControlPeer(button, new TQtToolButtonWidget), button_(button) {
    static const bool factoryInstalled = [] {
      QAccessible::installFactory(SeparatorAccessible);
      return true;
    }();
    (void)factoryInstalled;
    // The bar moves the focus between its buttons; neither the mouse nor Qt's own tab
    // chain gives it to one.
    Native()->setFocusPolicy(Qt::NoFocus);
    if (auto* bar = dynamic_cast<TQtToolBarPeer*>(Of(button.Parent()))) bar->AdoptButton(Native());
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
  bool DropsDown() const { return button_.Style() == TToolButtonStyle::tbsDropDown; }

 protected:
  void Apply(TPeerChange what) override {
    (void)what;
    // Style, image, caption and the tool bar's settings all shape the same few properties.
    TToolBar* bar = button_.ToolBar();
    if (Native()->separator != button_.IsSeparator()) {
      Native()->separator = button_.IsSeparator();
      ForgetAccessible();
    }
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
  // A button that became a separator, or the other way, is described anew when next asked.
  void ForgetAccessible() {
    if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(Native()))
      QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
  }
  TQtToolButtonWidget* Native() const { return static_cast<TQtToolButtonWidget*>(Widget()); }
  TToolButton& button_;
};

bool TQtToolBarPeer::HandleKey(QKeyEvent* event, Word key) {
  (void)event;
  auto* focus = qobject_cast<QToolButton*>(QApplication::focusWidget());
  const std::vector<QToolButton*> buttons = Reachable();
  const auto at = std::find(buttons.begin(), buttons.end(), focus);
  if (focus == nullptr || at == buttons.end()) return false;
  const auto index = static_cast<std::size_t>(at - buttons.begin());
  std::size_t next = index;
  switch (key) {
    case VK_LEFT:
      next = index == 0 ? buttons.size() - 1 : index - 1;
      break;
    case VK_RIGHT:
      next = index + 1 == buttons.size() ? 0 : index + 1;
      break;
    case VK_HOME:
      next = 0;
      break;
    case VK_END:
      next = buttons.size() - 1;
      break;
    case VK_RETURN:
      focus->click();  // may free the bar: nothing of it is touched after
      return true;
    case VK_DOWN:
      if (auto* peer = dynamic_cast<TQtToolButtonPeer*>(ForWidget(focus));
          peer != nullptr && peer->DropsDown()) {
        // The menu gives the focus back to the button it was opened from.
        const QPointer<QToolButton> from(focus);
        peer->UserDroppedDown();
        if (!from.isNull() && from->isVisible() && QApplication::focusWidget() != from) {
          if (!from->window()->isActiveWindow()) from->window()->activateWindow();
          from->setFocus(Qt::PopupFocusReason);
        }
        return true;
      }
      return true;  // not Qt's own move between the buttons
    case VK_UP:
      return true;
    default:
      return false;
  }
  current_ = buttons[next];
  current_->setFocus(Qt::OtherFocusReason);
  return true;
}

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
