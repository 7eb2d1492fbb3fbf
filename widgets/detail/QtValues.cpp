/*
 * Switches on the variant's type tag to build the matching QVariant, calling itself for array
 * items, so nested arrays become nested lists.
 */
#include "widgets/detail/QtValues.h"

#include <QDateTime>
#include <QVariantList>

#include "vcl/qt/QtGraphics.h"

namespace quaerix::widgets {

QVariant ToQVariant(const vcl::Variant& value) {
  using vcl::TVarType;
  switch (value.VarType()) {
    case TVarType::varEmpty:
    case TVarType::varNull:
      return {};
    case TVarType::varBoolean:
      return value.ToBool();
    case TVarType::varInteger:
      // QVariant has no constructor for plain long, so the cast keeps the overload choice
      // unambiguous.
      return static_cast<qlonglong>(value.ToInt64());
    case TVarType::varDouble:
      return value.ToDouble();
    case TVarType::varDate: {
      const vcl::TDateTime dt = value.ToDateTime();
      const QDate date = vcl::qt::ToQDate(dt);
      const QTime time = vcl::qt::ToQTime(dt);
      // Midnight counts as no time: 00:00 yields a QDate, 00:01 a QDateTime.
      if (time == QTime(0, 0)) return date;
      return QDateTime(date, time);
    }
    case TVarType::varString:
      return ToQText(value.ToString());
    case TVarType::varArray: {
      QVariantList items;
      for (const vcl::Variant& item : value.Items()) items.append(ToQVariant(item));
      return items;
    }
  }
  // Type tags without a case end here, indistinguishable from Null.
  return {};
}

}  // namespace quaerix::widgets
