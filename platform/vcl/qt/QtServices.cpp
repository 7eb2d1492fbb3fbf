// The services of the Qt widget set.
#include <QApplication>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QMessageBox>
#include <QUrl>

#include "vcl/qt/QtGraphics.h"
#include "vcl/qt/QtMenus.h"
#include "vcl/qt/QtWidgetSet.h"

namespace vcl::qt {

namespace {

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
      if ((flags & MB_BUTTONMASK) == MB_ABORTRETRYIGNORE) return IDABORT;
      return IDCANCEL;
  }
}

}  // namespace

int TQtServices::MessageBox(const std::string& Text, const std::string& Caption, int Flags) {
  QMessageBox box(IconOf(Flags), ToQString(Caption), ToQString(Text), ButtonsOf(Flags),
                  QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  box.exec();
  return ResultOf(box.standardButton(box.clickedButton()), Flags);
}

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
  if (QGuiApplication::instance() == nullptr) return std::nullopt;
  const QFontMetrics metrics(ToQFont(Font));
  return metrics.horizontalAdvance(ToQString(Text));
}

void TQtServices::ShellOpen(const std::string& Url) {
  const QUrl url = QUrl::fromUserInput(ToQString(Url));
  if (url.isValid()) QDesktopServices::openUrl(url);
}

void TQtServices::Beep() {
  QApplication::beep();
}

TQtServices& QtServices() {
  static TQtServices services;
  return services;
}

}  // namespace vcl::qt
