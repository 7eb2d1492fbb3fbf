#pragma once
// The columns of the panel's table as the database describes them, and the checks and
// fields made from them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <Quaerix/Export.h>

namespace quaerix {

class TQuaerix;

// The columns of the panel's table, as the database has them (the query's field
// definitions describe its last statement, which after a search is the select list). A
// database that is not connected is connected for the question and left as it was.
// Nothing is known without a database, when it cannot be connected, or when it has no
// such table (the binding has said so already): the search will tell then.
QUAERIX_EXPORT std::optional<std::vector<std::string>> TableColumns(const TQuaerix& panel);

// Whether names holds name, letter case ignored.
QUAERIX_EXPORT bool Listed(const std::vector<std::string>& names, std::string_view name);

// A caption made from a column's name: "PartNo" -> "Part No", "vendor_name" -> "Vendor name".
QUAERIX_EXPORT std::string CaptionFromName(const std::string& name);

}  // namespace quaerix
