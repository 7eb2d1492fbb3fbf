#pragma once
// The panel's own texts: messages, menu captions, description words and file tags.
#include <string_view>

#include "vcl/Texts.h"

namespace quaerix::res {

// The panel's messages, menu captions and description words are keys of the catalogues
// (lang/*.lang, component "panel"), given in the language of the moment by vcl::Text and
// vcl::FormatMessage. The file tags below are the filter file's own and never change.
using namespace ::txt::panel;

// What a screen reader says of a field's controls. The type of search is the caption of
// its menu item, begun in lower case: "Description, comincia con".
inline constexpr std::string_view EditorDescription = "%s, %s";  // caption, type of search
inline constexpr std::string_view UpperBoundName = "%s, limite superiore";  // caption
inline constexpr std::string_view ConditionButtonName = "Tipo di ricerca di %s: %s";

// Filter file.
inline constexpr std::string_view XmlHeader = "<?XML version = \"1.0\"?>";
inline constexpr std::string_view XmlHeaderTag = "?XML version = \"1.0\"?";
inline constexpr std::string_view TagFieldAlignment = "FieldAlignment";
inline constexpr std::string_view TagTableName = "TableName";
inline constexpr std::string_view TagSQLWhere = "SQLWhere";
inline constexpr std::string_view TagSQLOrder = "SQLOrder";
inline constexpr std::string_view TagQuaerixFields = "QuaerixFields";
inline constexpr std::string_view TagStyle = "Style";

}  // namespace quaerix::res
