#pragma once
// The component library's values as Qt's: variants, texts. (Not installed: the widgets' own.)
#include <string>

#include <QString>
#include <QVariant>

#include "vcl/Variant.h"

namespace quaerix::widgets {

// Null and Empty become an invalid QVariant, numbers and Booleans their own types, a
// date-time a QDateTime (a whole day a QDate), a text a QString, an array a QVariantList.
QVariant ToQVariant(const vcl::Variant& value);

inline QString ToQText(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace quaerix::widgets
