/*
 * Translates the library's fonts, colours, bitmaps, alignments, cursors and dates into their Qt
 * counterparts, and Qt dates and times back again. The functions are independent conversions that
 * callers use one at a time; the only state kept between calls is the table of resolved font
 * families, which ToQFont fills through ResolveFontFamily. Results for the system font and for
 * system colours depend on the running application's font and palette, so a caller holding such a
 * result has to convert again after the look changes.
 */
#include "vcl/qt/QtGraphics.h"

#include <cmath>
#include <map>

#include <QApplication>
#include <QFontDatabase>
#include <QImage>

namespace vcl::qt {

namespace {

// Sans-serif faces with metrics close to the classic 8-point dialog font, in order of
// preference.
const char* const kSansFallbacks[] = {"Liberation Sans", "DejaVu Sans", "Arial", "Helvetica"};

}  // namespace

// The answer is cached under the requested name, fallbacks included, so a name keeps its first
// result for the life of the process. No lock guards the table, so calls belong on one thread.
QString ResolveFontFamily(const std::string& name) {
  static std::map<std::string, QString> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  QString family = ToQString(name);
  if (name.empty() || !QFontDatabase::hasFamily(family)) {
    // The classic names ("MS Sans Serif", "MS Shell Dlg") are all sans-serif faces.
    family = QApplication::font().family();
    // The first installed candidate wins; the application's own family remains only when none of
    // them is present.
    for (const char* candidate : kSansFallbacks) {
      if (QFontDatabase::hasFamily(QString::fromLatin1(candidate))) {
        family = QString::fromLatin1(candidate);
        break;
      }
    }
  }
  cache.emplace(name, family);
  return family;
}

QFont ToQFont(const TFont& font) {
  // The system font takes family and size from the application. Bold is the one requested
  // attribute applied, and it is cleared as well as set; height, italic, underline and strikeout
  // are not read on this path.
  if (font.Name() == SystemFontName && QCoreApplication::instance() != nullptr) {
    QFont f = QApplication::font();
    f.setBold(font.Style().Contains(TFontStyle::fsBold));
    return f;
  }
  QFont f(ResolveFontFamily(font.Name()));
  // A negative height is the character height; a positive one is the cell height, which
  // includes the internal leading (about a fifth of it for these faces).
  const int height = font.Height();
  // A height of -11 gives 11 pixels, while 16 gives 16 * 0.82 = 13.12, rounded to 13.
  int pixels = height < 0 ? -height : static_cast<int>(std::lround(height * 0.82));
  // Height 0 arrives here as 0, and Qt refuses a pixel size below 1.
  if (pixels < 1) pixels = 1;
  f.setPixelSize(pixels);
  const TFontStyles style = font.Style();
  f.setBold(style.Contains(TFontStyle::fsBold));
  f.setItalic(style.Contains(TFontStyle::fsItalic));
  f.setUnderline(style.Contains(TFontStyle::fsUnderline));
  f.setStrikeOut(style.Contains(TFontStyle::fsStrikeOut));
  return f;
}

QColor ToQColor(TColor color) {
  // Plain RGB colours never consult a palette, so the default one passed below matters only for a
  // system colour converted while no application object exists.
  if (IsSystemColor(color) && QCoreApplication::instance() != nullptr)
    return ToQColor(color, QApplication::palette());
  return ToQColor(color, QPalette());
}

QColor ToQColor(TColor color, const QPalette& pal) {
  if (IsSystemColor(color)) {
    switch (color) {
      case clBtnFace:
      case clMenu:
      case clScrollBar:
      case clInactiveBorder:
      case clActiveBorder:
        return pal.color(QPalette::Button);
      case clBackground:
      case clAppWorkSpace:
        return pal.color(QPalette::Window);
      case clWindow:
        return pal.color(QPalette::Base);
      case clWindowText:
      case clMenuText:
        return pal.color(QPalette::Text);
      case clBtnText:
        return pal.color(QPalette::ButtonText);
      case clHighlight:
      case clActiveCaption:
        return pal.color(QPalette::Highlight);
      case clHighlightText:
      case clCaptionText:
        return pal.color(QPalette::HighlightedText);
      case clGrayText:
      case clInactiveCaptionText:
        // Greyed text is the one case read from the Disabled group; the others use the palette's
        // current group.
        return pal.color(QPalette::Disabled, QPalette::Text);
      case clBtnShadow:
        return pal.color(QPalette::Dark);
      case clBtnHighlight:
        return pal.color(QPalette::Light);
      case cl3DDkShadow:
        return pal.color(QPalette::Shadow);
      case cl3DLight:
        return pal.color(QPalette::Midlight);
      case clInfoBk:
        return pal.color(QPalette::ToolTipBase);
      case clInfoText:
        return pal.color(QPalette::ToolTipText);
      // A system colour with no matching palette role leaves the switch and gets its fixed RGB
      // value from ColorToRGB.
      default:
        break;
    }
  }
  const TColor rgb = ColorToRGB(color);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

QPixmap ToQPixmap(const TBitmap& bitmap) {
  if (bitmap.Empty()) return QPixmap();
  const std::vector<std::uint32_t> argb = bitmap.ToARGB();
  // The format holds straight, not premultiplied, alpha.
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_ARGB32);
  for (int y = 0; y < bitmap.Height(); ++y) {
    // The source is one packed array, row after row: in a bitmap 3 wide, the pixel at x 1, y 2 is
    // element 2 * 3 + 1 = 7.
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < bitmap.Width(); ++x)
      line[x] = argb[static_cast<size_t>(y * bitmap.Width() + x)];
  }
  return QPixmap::fromImage(image);
}

Qt::Alignment ToQtHorizontal(TAlignment alignment) {
  switch (alignment) {
    case TAlignment::taRightJustify:
      return Qt::AlignRight;
    case TAlignment::taCenter:
      return Qt::AlignHCenter;
    default:
      return Qt::AlignLeft;
  }
}

Qt::CursorShape ToCursorShape(TCursor cursor) {
  switch (cursor) {
    case crNone:
      return Qt::BlankCursor;
    case crCross:
      return Qt::CrossCursor;
    case crIBeam:
      return Qt::IBeamCursor;
    case crSizeNESW:
      return Qt::SizeBDiagCursor;
    case crSizeNS:
      return Qt::SizeVerCursor;
    case crSizeNWSE:
      return Qt::SizeFDiagCursor;
    case crSizeWE:
      return Qt::SizeHorCursor;
    case crSizeAll:
      return Qt::SizeAllCursor;
    case crUpArrow:
      return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait:
      return Qt::WaitCursor;
    case crAppStart:
      return Qt::BusyCursor;
    case crDrag:
      return Qt::DragMoveCursor;
    case crMultiDrag:
      return Qt::DragCopyCursor;
    case crNoDrop:
    case crNo:
      return Qt::ForbiddenCursor;
    case crHSplit:
      return Qt::SplitHCursor;
    case crVSplit:
      return Qt::SplitVCursor;
    case crHelp:
      return Qt::WhatsThisCursor;
    case crHandPoint:
      return Qt::PointingHandCursor;
    default:
      return Qt::ArrowCursor;
  }
}

QDate ToQDate(TDateTime dt) {
  int y = 0, m = 0, d = 0;
  DecodeDate(dt, y, m, d);
  return QDate(y, m, d);
}

QTime ToQTime(TDateTime dt) {
  int h = 0, n = 0, s = 0, ms = 0;
  DecodeTime(dt, h, n, s, ms);
  return QTime(h, n, s, ms);
}

// An invalid QDate reports 0 for year, month and day, and these reach EncodeDate unchanged.
TDateTime FromQDate(const QDate& date) {
  return EncodeDate(date.year(), date.month(), date.day());
}

// An invalid QTime reports -1 for its parts, which are likewise passed on unchecked.
TDateTime FromQTime(const QTime& time) {
  return EncodeTime(time.hour(), time.minute(), time.second(), time.msec());
}

// Rewrites the pattern run by run, a run being one letter repeated in either case. With '.' as the
// date separator, "dd/mm/yyyy" becomes "dd.MM.yyyy"; "hh:nn" becomes "HH:mm" when the time
// separator is ':'.
QString ToQtDateFormat(const std::string& pattern, bool isTime) {
  const TFormatSettings& fs = FormatSettings();
  QString out;
  size_t i = 0;
  bool afterHour = false;
  while (i < pattern.size()) {
    const char c = pattern[i];
    size_t run = 1;
    while (i + run < pattern.size() && (pattern[i + run] | 0x20) == (c | 0x20)) ++run;
    const char lower = static_cast<char>(c | 0x20);
    switch (lower) {
      case 'd':
        out += QString(static_cast<int>(std::min<size_t>(run, 4)), QLatin1Char('d'));
        break;
      case 'y':
        // Qt knows only two- and four-digit years, so "y" widens to "yy" and "yyy" to "yyyy".
        out += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        break;
      case 'm':
        // The letter is ambiguous: it means minutes in a time pattern or once an hour field has
        // been seen, and otherwise the month, which Qt writes as a capital M.
        if (isTime || afterHour)
          out += run >= 2 ? QStringLiteral("mm") : QStringLiteral("m");
        else
          out += QString(static_cast<int>(std::min<size_t>(run, 4)), QLatin1Char('M'));
        break;
      case 'n':
        out += run >= 2 ? QStringLiteral("mm") : QStringLiteral("m");
        break;
      case 'h':
        // Capital H keeps Qt on the 24-hour clock.
        out += run >= 2 ? QStringLiteral("HH") : QStringLiteral("H");
        afterHour = true;
        break;
      case 's':
        out += run >= 2 ? QStringLiteral("ss") : QStringLiteral("s");
        break;
      case 'z':
        out += run >= 3 ? QStringLiteral("zzz") : QStringLiteral("z");
        break;
      default:
        for (size_t k = 0; k < run; ++k) {
          // Each character is read from the pattern again, since a run can mix upper and lower
          // case. Letters are quoted so that Qt does not take them for fields.
          const char ch = pattern[i + k];
          if (ch == '/')
            out += QLatin1Char(fs.DateSeparator);
          else if (ch == ':')
            out += QLatin1Char(fs.TimeSeparator);
          else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'))
            out += QStringLiteral("'%1'").arg(QLatin1Char(ch));
          else
            out += QLatin1Char(ch);
        }
        break;
    }
    i += run;
  }
  return out;
}

}  // namespace vcl::qt
