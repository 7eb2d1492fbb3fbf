#pragma once
// Conversions between the component library's values and Qt's: fonts, colours, bitmaps,
// cursors, text and date-times.
#include <string>

#include <QColor>
#include <QCursor>
#include <QDateTime>
#include <QFont>
#include <QPalette>
#include <QPixmap>
#include <QString>

#include "vcl/Controls.h"
#include "vcl/Graphics.h"
#include "vcl/SysUtils.h"

namespace vcl::qt {

inline QString ToQString(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::string FromQString(const QString& s) {
  return s.toUtf8().toStdString();
}

// The family that stands in for a font name this machine does not have: the classic
// dialog fonts become a close sans-serif of the same pixel size.
QString ResolveFontFamily(const std::string& name);
QFont ToQFont(const TFont& font);

// System colours take their value from the application's palette, so the controls look
// like the rest of the desktop; plain colours are taken as they are.
QColor ToQColor(TColor color);
// The same with the system colours taken from the given palette (the palette of the window
// a form is part of).
QColor ToQColor(TColor color, const QPalette& palette);

// The picture with its transparent colour turned into alpha.
QPixmap ToQPixmap(const TBitmap& bitmap);

Qt::Alignment ToQtHorizontal(TAlignment alignment);

// crDefault has no shape of its own: it means "unset".
Qt::CursorShape ToCursorShape(TCursor cursor);

QDate ToQDate(TDateTime dt);
QTime ToQTime(TDateTime dt);
TDateTime FromQDate(const QDate& date);
TDateTime FromQTime(const QTime& time);
// A format pattern of the format settings ("dd/mm/yyyy", "hh:nn:ss") in Qt's notation.
QString ToQtDateFormat(const std::string& pattern, bool isTime);

}  // namespace vcl::qt
