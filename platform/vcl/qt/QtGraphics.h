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

#include <Quaerix/VclQtExport.h>

namespace vcl::qt {

inline QString ToQString(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::string FromQString(const QString& s) {
  return s.toUtf8().toStdString();
}

// The family that stands in for a font name this machine does not have: the classic
// dialog fonts become a close sans-serif of the same pixel size.
QUAERIX_VCL_QT_EXPORT QString ResolveFontFamily(const std::string& name);
QUAERIX_VCL_QT_EXPORT QFont ToQFont(const TFont& font);

// System colours take their value from the application's palette, so the controls look
// like the rest of the desktop; plain colours are taken as they are.
QUAERIX_VCL_QT_EXPORT QColor ToQColor(TColor color);
// The same with the system colours taken from the given palette (the palette of the window
// a form is part of).
QUAERIX_VCL_QT_EXPORT QColor ToQColor(TColor color, const QPalette& palette);

// The picture with its transparent colour turned into alpha.
QUAERIX_VCL_QT_EXPORT QPixmap ToQPixmap(const TBitmap& bitmap);

QUAERIX_VCL_QT_EXPORT Qt::Alignment ToQtHorizontal(TAlignment alignment);

// crDefault has no shape of its own: it means "unset".
QUAERIX_VCL_QT_EXPORT Qt::CursorShape ToCursorShape(TCursor cursor);

QUAERIX_VCL_QT_EXPORT QDate ToQDate(TDateTime dt);
QUAERIX_VCL_QT_EXPORT QTime ToQTime(TDateTime dt);
QUAERIX_VCL_QT_EXPORT TDateTime FromQDate(const QDate& date);
QUAERIX_VCL_QT_EXPORT TDateTime FromQTime(const QTime& time);
// A format pattern of the format settings ("dd/mm/yyyy", "hh:nn:ss") in Qt's notation.
QUAERIX_VCL_QT_EXPORT QString ToQtDateFormat(const std::string& pattern, bool isTime);

}  // namespace vcl::qt
