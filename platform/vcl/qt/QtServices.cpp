// The services of the Qt widget set.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QUrl>

#include "vcl/ComCtrls.h"
#include "vcl/MessageText.h"
#include "vcl/StdCtrls.h"

#include "vcl/qt/QtGraphics.h"
#include "vcl/qt/QtMenus.h"
#include "vcl/qt/QtWidgetSet.h"

namespace vcl::qt {

namespace {

// The button set is one value within MB_BUTTONMASK, not a bit per button, so it is compared as a
// whole. MB_OK and unlisted values give a lone OK button.
QMessageBox::StandardButtons ButtonsOf(int flags) {
  switch (flags & MB_BUTTONMASK) {
    case MB_OKCANCEL:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_ABORTRETRYIGNORE:
      return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case MB_YESNOCANCEL:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MB_YESNO:
      return QMessageBox::Yes | QMessageBox::No;
    case MB_RETRYCANCEL:
      return QMessageBox::Retry | QMessageBox::Cancel;
    default:
      return QMessageBox::Ok;
  }
}

QMessageBox::Icon IconOf(int flags) {
  switch (flags & MB_ICONMASK) {
    case MB_ICONERROR:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONWARNING:
      return QMessageBox::Warning;
    case MB_ICONINFORMATION:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

// The flags matter only when no listed button was chosen: the answer then depends on which set the
// box had.
int ResultOf(QMessageBox::StandardButton button, int flags) {
  switch (button) {
    case QMessageBox::Ok:
      return IDOK;
    case QMessageBox::Cancel:
      return IDCANCEL;
    case QMessageBox::Abort:
      return IDABORT;
    case QMessageBox::Retry:
      return IDRETRY;
    case QMessageBox::Ignore:
      return IDIGNORE;
    case QMessageBox::Yes:
      return IDYES;
    case QMessageBox::No:
      return IDNO;
    default:
      // Closed by its frame or Escape: the box's cancelling answer.
      if ((flags & MB_BUTTONMASK) == MB_OK) return IDOK;
      // This set has no Cancel button, so Abort stands for giving up.
      if ((flags & MB_BUTTONMASK) == MB_ABORTRETRYIGNORE) return IDABORT;
      return IDCANCEL;
  }
}

}  // namespace

// Blocks in the box's own event loop until it is answered, so timers and other handlers can run
// before this returns. The active window becomes the parent; without one the box has none.
int TQtServices::MessageBox(const std::string& Text, const std::string& Caption, int Flags) {
  // The box breaks its lines at blanks, never inside a quoted value or a tag.
  QMessageBox box(IconOf(Flags), ToQString(Caption), ToQString(KeepQuotedTogether(Text)),
                  ButtonsOf(Flags), QApplication::activeWindow());
  // Left to itself Qt guesses the format from the content, and a tag in the text could be taken
  // for markup instead of being shown.
  box.setTextFormat(Qt::PlainText);
  box.exec();
  // With no clicked button standardButton gives NoButton, which ends in ResultOf's default case.
  return ResultOf(box.standardButton(box.clickedButton()), Flags);
}

// Puts at most one cursor on Qt's override stack: the first shape is pushed and later ones replace
// the top. crDefault empties the whole stack, overrides set by other code included.
void TQtServices::SetCursor(TCursor Cursor) {
  if (Cursor == crDefault) {
    while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
    return;
  }
  const QCursor cursor(ToCursorShape(Cursor));
  if (QApplication::overrideCursor() != nullptr)
    QApplication::changeOverrideCursor(cursor);
  else
    QApplication::setOverrideCursor(cursor);
}

TMenuItem* TQtServices::Popup(TPopupMenu& Menu, int X, int Y) {
  return ExecPopupMenu(Menu, X, Y);
}

std::optional<int> TQtServices::TextWidth(const TFont& Font, const std::string& Text) {
  // Qt's font metrics need the application object. The empty result keeps "cannot measure" apart
  // from 0, the true width of an empty text.
  if (QGuiApplication::instance() == nullptr) return std::nullopt;
  const QFontMetrics metrics(ToQFont(Font));
  return metrics.horizontalAdvance(ToQString(Text));
}

namespace {

// A line edit keeps 2 pixels free on either side of its text, and the caret needs one.
constexpr int kLineMargins = 2 + 2 + 1;
constexpr int kSampleWidth = 200;
constexpr int kSampleHeight = 21;

// What a field of SC_*EditField of a complex control leaves of a sample width.
int AroundEditField(QStyle::ComplexControl kind, QStyleOptionComplex& option,
                    QStyle::SubControl field, const QWidget& widget) {
  // Set here, after the callers' initFrom, which fills in the widget's own rectangle; the style
  // lays out its parts within this one.
  option.rect = QRect(0, 0, kSampleWidth, kSampleHeight);
  const QRect edit = widget.style()->subControlRect(kind, &option, field, &widget);
  // The sample width drops out where the style reserves a fixed space around the field: a field of
  // 170 gives 200 - 170 + 5 = 35.
  return kSampleWidth - edit.width() + kLineMargins;
}

int ComboFrame(const QWidget& widget, bool editable) {
  QStyleOptionComboBox option;
  option.initFrom(&widget);
  option.editable = editable;
  option.frame = true;
  option.subControls = QStyle::SC_ComboBoxEditField | QStyle::SC_ComboBoxArrow;
  return AroundEditField(QStyle::CC_ComboBox, option, QStyle::SC_ComboBoxEditField, widget);
}

// The spin box is described by the option alone; the widget lends its style and state, which is
// why FrameWidths can pass a combo box.
int SpinFrame(const QWidget& widget) {
  QStyleOptionSpinBox option;
  option.initFrom(&widget);
  option.frame = true;
  option.buttonSymbols = QAbstractSpinBox::UpDownArrows;
  option.subControls = QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
  return AroundEditField(QStyle::CC_SpinBox, option, QStyle::SC_SpinBoxEditField, widget);
}

}  // namespace

// The style's figures for the widgets the peers make, worked out once per application and
// style from widgets like theirs.
struct TFrameWidths {
  // This and the style are kept only to be compared as addresses and are never followed, so they
  // may outlast the objects they name.
  const void* app = nullptr;
  const QStyle* style = nullptr;
  int checkBox = 0;
  int dateEditor = 0;
  int timeEditor = 0;
  int list = 0;
  int editableList = 0;
  // Holds the frame alone, without kLineMargins, which the combo and spin figures already include;
  // ControlFrameWidth adds it for edit boxes.
  int editFrame = 0;
};

// Needs a running QApplication, which ControlFrameWidth checks first, because it makes widgets.
// The cache is refilled in place when the application or style changes, so a reference kept from
// before shows the new figures.
const TFrameWidths& FrameWidths() {
  static TFrameWidths widths;
  if (widths.app == QCoreApplication::instance() && widths.style == QApplication::style())
    return widths;
  const QLineEdit line;
  const QComboBox combo;
  const QCheckBox check;
  widths.app = QCoreApplication::instance();
  widths.style = QApplication::style();
  widths.checkBox = check.sizeHint().width();
  widths.dateEditor = ComboFrame(combo, true);
  widths.timeEditor = SpinFrame(combo);
  widths.list = ComboFrame(combo, false);
  widths.editableList = widths.dateEditor;
  // One frame on the left and one on the right: a style width of 2 gives 4.
  widths.editFrame = 2 * line.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &line);
  return widths;
}

// The width a control takes up around its text, in pixels; 0 without an application or for a
// control type not handled here.
int TQtServices::ControlFrameWidth(const TControl& Control) {
  if (QApplication::instance() == nullptr) return 0;
  const TFrameWidths& w = FrameWidths();
  if (const auto* picker = dynamic_cast<const TDateTimePicker*>(&Control)) {
    // The picker's peer: a check box, 2 pixels, then a date editor with its calendar arrow
    // (drawn as a combo box) or a time editor with spin buttons.
    const int box = picker->ShowCheckbox() ? w.checkBox + 2 : 0;
    // With a check box of 20 and a date editor figure of 35 the picker needs 20 + 2 + 35 = 57.
    return box + (picker->Kind() == TDateTimeKind::dtkDate ? w.dateEditor : w.timeEditor);
  }
  if (const auto* list = dynamic_cast<const TComboBox*>(&Control))
    return list->Style() == TComboBoxStyle::csDropDownList ? w.list : w.editableList;
  if (const auto* edit = dynamic_cast<const TCustomEdit*>(&Control))
    return (edit->BorderStyle() == TBorderStyle::bsSingle ? w.editFrame : 0) + kLineMargins;
  return 0;
}

void TQtServices::ShellOpen(const std::string& Url) {
  // fromUserInput supplies a missing scheme, so a bare host name opens as a web address; text it
  // cannot turn into a URL is ignored.
  const QUrl url = QUrl::fromUserInput(ToQString(Url));
  if (url.isValid()) QDesktopServices::openUrl(url);
}

void TQtServices::Beep() {
  QApplication::beep();
}

// The one shared instance, made at the first call.
TQtServices& QtServices() {
  static TQtServices services;
  return services;
}

}  // namespace vcl::qt
