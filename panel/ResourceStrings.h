#pragma once
// The panel's own texts: messages, menu captions, description words and file tags.
#include <string_view>

namespace quaerix::res {

inline constexpr std::string_view QueryNotAssigned = "Proprietà Query non assegnata";
inline constexpr std::string_view TableNameNotAssigned = "Proprietà TableName non assegnata";
inline constexpr std::string_view DatabaseOpen =
    "Non è possibile eseguire questa operazione su un database aperto";
inline constexpr std::string_view QuaerixOpen =
    "Non è possibile eseguire questa operazione su un Quaerix aperto";
inline constexpr std::string_view TableNotFound = "Tabella %s inesistente";
inline constexpr std::string_view NoSuchColumn =
    "'%s' is not a column of the table %s (query field %s)";
inline constexpr std::string_view NoCaption = "NO CAPTION";

// Errors of a search or of loading the lookup lists, in the terms of the window: the
// field's caption, the panel's table, and what went wrong.
inline constexpr std::string_view FieldValueError = "%s: %s";
inline constexpr std::string_view StatementError = "The search in table %s cannot run: %s";
inline constexpr std::string_view OrderNameNoColumn =
    "the order (SQLOrder) names '%s', which is no column of the table";
inline constexpr std::string_view LookupLoadError = "%s: the list of values cannot be read: %s";

// Condition menu captions, in the order of the types of search.
inline constexpr std::string_view EgualTo = "Uguale a";
inline constexpr std::string_view Greater = "Maggiore di";
inline constexpr std::string_view Less = "Minore di";
inline constexpr std::string_view Between = "Compreso";
inline constexpr std::string_view Starting = "Comincia con";
inline constexpr std::string_view Containing = "Contiene";
inline constexpr std::string_view Different = "Diverso";
inline constexpr std::string_view IsNull = "Non contiene valore";
inline constexpr std::string_view NotIsNull = "Contiene valore";
inline constexpr std::string_view CaseSensitive = "Maiuscole/minuscole";
inline constexpr std::string_view ClearField = "Pulisci campo";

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
