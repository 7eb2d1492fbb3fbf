#pragma once
// Values to and from PostgreSQL's text forms, and its types as field types. Every value
// travels in text form: a number in the C form, a Boolean as t/f, a date, time or
// date-time in ISO form (which is how the server's DateStyle ISO writes them back). A
// date-time with a time zone reads as the wall-clock time of the session's TimeZone.
#include <optional>
#include <string>
#include <string_view>

#include "dao/DatabaseEngine.h"
#include "db/FieldTypes.h"
#include "vcl/Variant.h"

#include <Quaerix/DaoExport.h>

namespace dao::postgres {

using TOid = unsigned int;

// The built-in types the engine tells apart (their fixed object ids).
namespace oid {
inline constexpr TOid Bool = 16, Bytea = 17, Name = 19, Int8 = 20, Int2 = 21, Int4 = 23, Text = 25,
                      Oid = 26, Float4 = 700, Float8 = 701, Unknown = 705, Money = 790,
                      Bpchar = 1042, Varchar = 1043, Date = 1082, Time = 1083, Timestamp = 1114,
                      TimestampTz = 1184, Numeric = 1700, Uuid = 2950;
}

// Texts whose comparisons are plain (not citext, whose own comparisons fold case).
QUAERIX_DAO_EXPORT bool IsPlainText(TOid Type);

// A result column of type Type with type modifier Modifier; Citext is the database's
// citext type (0 without the extension).
QUAERIX_DAO_EXPORT engine::TResultColumn ColumnOf(TOid Type, int Modifier, TOid Citext);

// The value in the text form a parameter the server typed Type takes; nullopt for NULL.
// FieldType is the parameter's own type, for parameters the server gives no type.
QUAERIX_DAO_EXPORT std::optional<std::string> BindText(const vcl::Variant& Value,
                                                       db::TFieldType FieldType, TOid Type);

// A value the server wrote in text form as a value of the field type.
QUAERIX_DAO_EXPORT vcl::Variant ValueOf(std::string_view Text, TOid Type, db::TFieldType FieldType);
// Whether ValueOf gives a value of the server type Type as its text unchanged (texts and
// the types without a reader of their own), whatever the field type.
QUAERIX_DAO_EXPORT bool ReadsAsText(TOid Type);

// The server type for a parameter whose type the server cannot infer: the parameter's own
// (text when it has none).
QUAERIX_DAO_EXPORT TOid ServerType(db::TFieldType FieldType);

// A value for a COPY in text form: \N for NULL, the rest with \, tab and line ends escaped.
QUAERIX_DAO_EXPORT void AppendCopyField(std::string& Out, const std::optional<std::string>& Text);

}  // namespace dao::postgres
