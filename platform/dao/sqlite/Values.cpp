// Values in and out of SQLite statements.
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "dao/ValueRules.h"
#include "dao/sqlite/SqliteEngine.h"
#include "dao/sqlite/SqliteStatement.h"
#include "db/DBError.h"

namespace dao::engine {

namespace {

using db::TFieldType;
using vcl::TVarType;
using vcl::Variant;

using values::BindError;
using values::BindingType;
using values::TextToNumber;
using values::ToDate;

void Check(sqlite3_stmt* stmt, int rc) {
  if (rc != SQLITE_OK) Fail(sqlite3_db_handle(stmt));
}


void BindNumber(sqlite3_stmt* stmt, int index, double d, bool preferInteger) {
  if (preferInteger && std::nearbyint(d) == d && std::fabs(d) < 9.2e18) {
    Check(stmt, sqlite3_bind_int64(stmt, index, static_cast<sqlite3_int64>(d)));
  } else {
    Check(stmt, sqlite3_bind_double(stmt, index, d));
  }
}

// Date-times come back in the form they are stored in, YYYY-MM-DD[ HH:MM:SS[.fff]]. That
// form is read here by position, since a date column is read for every row of a result;
// anything else (or anything out of range) is left to the general reader. The value is
// worked out as that reader works it out, to the same bits.
bool ReadStoredDateTime(std::string_view s, vcl::TDateTime& out) {
  if (s.size() != 10 && s.size() != 19 && s.size() != 23) return false;
  auto number = [&s](std::size_t at, std::size_t width, int& value) {
    value = 0;
    for (std::size_t i = at; i < at + width; ++i) {
      if (s[i] < '0' || s[i] > '9') return false;
      value = value * 10 + (s[i] - '0');
    }
    return true;
  };
  int year = 0, month = 0, day = 0;
  if (!number(0, 4, year) || s[4] != '-' || !number(5, 2, month) || s[7] != '-' ||
      !number(8, 2, day))
    return false;
  vcl::TDateTime date = 0;
  if (!vcl::TryEncodeDate(year, month, day, date)) return false;
  if (s.size() == 10) {
    out = date;
    return true;
  }
  int hour = 0, minute = 0, second = 0, msec = 0;
  if (s[10] != ' ' || !number(11, 2, hour) || s[13] != ':' || !number(14, 2, minute) ||
      s[16] != ':' || !number(17, 2, second))
    return false;
  if (s.size() == 23 && (s[19] != '.' || !number(20, 3, msec))) return false;
  if (hour > 23 || minute > 59 || second > 59) return false;
  const std::int64_t ms = ((hour * 60 + minute) * 60 + second) * std::int64_t{1000} + msec;
  const double time = static_cast<double>(ms) / static_cast<double>(std::int64_t{86400000});
  // The date is a whole number of days and the time a fraction below one.
  out = date < 0 ? date - time : date + time;
  return true;
}

}  // namespace

namespace {

bool BindsAsText(TFieldType type) {
  return type != TFieldType::ftBoolean && !db::IsIntegerType(type) && !db::IsFloatType(type) &&
         type != TFieldType::ftBlob && type != TFieldType::ftGraphic &&
         type != TFieldType::ftBytes && type != TFieldType::ftVarBytes;
}

// The text of a value that binds as text (BindsAsText of its binding type).
std::string TextToBind(const Variant& value, TFieldType type) {
  if (type == TFieldType::ftDate) return vcl::DateToISO(ToDate(value, type));
  if (type == TFieldType::ftTime) return vcl::TimeToISO(ToDate(value, type));
  if (type == TFieldType::ftDateTime) return vcl::DateTimeToISO(ToDate(value, type));
  // A date-time given to a text parameter keeps the exact storage form.
  if (value.VarType() == TVarType::varDate) return vcl::DateTimeToISO(value.ToDateTime());
  std::string text = value.ToString();
  values::CheckedText(text, type);
  return text;
}

}  // namespace

void BindText(sqlite3_stmt* stmt, int index, std::string_view s) {
  Check(stmt, sqlite3_bind_text64(stmt, index, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

void BindKeptText(sqlite3_stmt* stmt, int index, std::string_view s) {
  Check(stmt, sqlite3_bind_text64(stmt, index, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8));
}

void BindEmptyBlob(sqlite3_stmt* stmt, int index) {
  Check(stmt, sqlite3_bind_zeroblob(stmt, index, 0));
}

std::optional<std::string> BoundText(const Variant& value, TFieldType type) {
  if (value.IsNullOrEmpty() || value.IsArray()) return std::nullopt;
  type = BindingType(value, type);
  if (!BindsAsText(type)) return std::nullopt;
  try {
    return TextToBind(value, type);
  } catch (const vcl::Exception&) {
    return std::nullopt;  // binding it fails too, and says why
  }
}

namespace {

// BindValue's work; a text goes through Keep when there is one.
void BindValueTo(sqlite3_stmt* stmt, int index, const Variant& value, TFieldType type,
                 std::string* keep) {
  if (value.IsNullOrEmpty()) {
    Check(stmt, sqlite3_bind_null(stmt, index));
    return;
  }
  if (value.IsArray()) BindError(value, type);
  type = BindingType(value, type);
  if (type == TFieldType::ftBoolean) {
    bool b = false;
    if (value.VarType() == TVarType::varString) {
      try {
        b = value.ToBool();
      } catch (const vcl::Exception&) {
        BindError(value, type);
      }
    } else {
      b = value.ToBool();
    }
    Check(stmt, sqlite3_bind_int(stmt, index, b ? 1 : 0));
    return;
  }
  if (db::IsIntegerType(type) || db::IsFloatType(type)) {
    const bool integer = db::IsIntegerType(type);
    switch (value.VarType()) {
      case TVarType::varInteger:
        Check(stmt, sqlite3_bind_int64(stmt, index, value.ToInt64()));
        return;
      case TVarType::varString:
        if (const auto exact = integer ? values::TextToInteger(value) : std::nullopt) {
          Check(stmt, sqlite3_bind_int64(stmt, index, *exact));
          return;
        }
        BindNumber(stmt, index, TextToNumber(value, type), integer);
        return;
      default:
        BindNumber(stmt, index, value.ToDouble(), integer);
        return;
    }
  }
  if (!BindsAsText(type)) {
    const std::string bytes = value.ToString();
    Check(stmt, sqlite3_bind_blob64(stmt, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT));
    return;
  }
  if (keep == nullptr) {
    BindText(stmt, index, TextToBind(value, type));
    return;
  }
  *keep = TextToBind(value, type);
  BindKeptText(stmt, index, *keep);
}

}  // namespace

void BindValue(sqlite3_stmt* stmt, int index, const Variant& value, TFieldType type) {
  BindValueTo(stmt, index, value, type, nullptr);
}

void BindValue(sqlite3_stmt* stmt, int index, const Variant& value, TFieldType type,
               std::string& keep) {
  BindValueTo(stmt, index, value, type, &keep);
}

namespace {

// Copies a column's bytes into the buffer kept from row to row. Most rows' texts fit the
// buffer already there, and the copy is then a memcpy.
void StoreBytes(const void* p, int n, TStoredColumn& out) {
  const auto size = p != nullptr && n > 0 ? static_cast<std::size_t>(n) : 0;
  if (size > out.Capacity) {
    // Room for a few more bytes than asked, as the next rows' texts are often as long.
    const std::size_t capacity = std::max(size + size / 2, std::size_t{32});
    out.Buffer = std::make_unique_for_overwrite<char[]>(capacity);
    out.Capacity = capacity;
  }
  if (size > 0) std::memcpy(out.Data(), p, size);
  out.Size = size;
}

void StoreColumn(sqlite3_stmt* stmt, int col, TStoredColumn& out) {
  // The column's value is read through its sqlite3_value: one look-up of the column
  // instead of one per sqlite3_column_* call, each with its own checks. Such a value is
  // "unprotected", which only matters to connections shared between threads; the DAO's
  // connections never are (they are opened without SQLite's locking).
  sqlite3_value* v = sqlite3_column_value(stmt, col);
  const int storage = sqlite3_value_type(v);
  out.Storage = storage;
  switch (storage) {
    case SQLITE_INTEGER:
      out.Integer = sqlite3_value_int64(v);
      return;
    case SQLITE_FLOAT:
      out.Real = sqlite3_value_double(v);
      return;
    case SQLITE_TEXT: {
      // The text first, then its length in that form, as SQLite asks.
      const unsigned char* text = sqlite3_value_text(v);
      StoreBytes(text, sqlite3_value_bytes(v), out);
      return;
    }
    case SQLITE_BLOB: {
      const void* blob = sqlite3_value_blob(v);
      StoreBytes(blob, sqlite3_value_bytes(v), out);
      return;
    }
    default:
      return;
  }
}

}  // namespace

// One call per row, so that the columns' copies are made in one loop here.
void StoreRow(sqlite3_stmt* stmt, std::vector<TStoredColumn>& row) {
  TStoredColumn* cells = row.data();
  const int n = static_cast<int>(row.size());
  for (int c = 0; c < n; ++c) StoreColumn(stmt, c, cells[c]);
}

namespace {

// A date-time column's text: read as the date-time it stores, or left a text.
[[gnu::noinline]] Variant DateTimeOf(const TStoredColumn& stored) {
  vcl::TDateTime dt = 0;
  if (ReadStoredDateTime(stored.Bytes(), dt) || vcl::TryISOToDateTime(stored.Bytes(), dt))
    return Variant::FromDateTime(dt);
  return Variant(stored.Bytes());
}

// The stored value as the field type says (dates from ISO text to date-time variants,
// Booleans from 0/1); NULL gives Null. (Here, where a statement reads its row's values, so
// that it is made without one more call.)
inline Variant ValueOf(const TStoredColumn& stored, TFieldType type) {
  switch (stored.Storage) {
    case SQLITE_INTEGER:
      if (type == TFieldType::ftBoolean) return Variant(stored.Integer != 0);
      if (db::IsFloatType(type)) return Variant(static_cast<double>(stored.Integer));
      return Variant(stored.Integer);
    case SQLITE_FLOAT:
      if (type == TFieldType::ftBoolean) return Variant(stored.Real != 0);
      return Variant(stored.Real);
    case SQLITE_BLOB:
      return Variant(stored.Bytes());
    case SQLITE_TEXT:
      if (db::IsDateTimeType(type)) return DateTimeOf(stored);
      return Variant(stored.Bytes());
    default:
      return Variant::Null();
  }
}

// Whether ValueOf gives the stored bytes as a text: a blob, or a text the field type does
// not read as a date-time.
inline bool ValueIsBytes(const TStoredColumn& stored, TFieldType type) {
  return stored.Storage == SQLITE_BLOB ||
         (stored.Storage == SQLITE_TEXT && !db::IsDateTimeType(type));
}

// The same value's text (ValueOf(...).ToString()), a text given as it is stored.
std::string TextOf(const TStoredColumn& stored, TFieldType type) {
  return ValueIsBytes(stored, type) ? std::string(stored.Bytes())
                                    : ValueOf(stored, type).ToString();
}

}  // namespace

TFieldType TypeOfValue(sqlite3_stmt* stmt, int col) {
  switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_INTEGER:
      return TFieldType::ftInteger;
    case SQLITE_FLOAT:
      return TFieldType::ftFloat;
    case SQLITE_BLOB:
      return TFieldType::ftBlob;
    default:
      return TFieldType::ftString;
  }
}

}  // namespace dao::engine

namespace dao::sqlite {

vcl::Variant TSqliteStatement::Value(int Column, db::TFieldType Type) const {
  const auto i = static_cast<std::size_t>(Column);
  return i < row_.size() ? engine::ValueOf(row_[i], Type) : vcl::Variant::Null();
}

namespace {

vcl::Variant ReadStored(const void* Cell, db::TFieldType Type) {
  return engine::ValueOf(*static_cast<const engine::TStoredColumn*>(Cell), Type);
}

bool ReadStoredText(const void* Cell, db::TFieldType Type, std::string_view& Text) {
  const auto& stored = *static_cast<const engine::TStoredColumn*>(Cell);
  if (!engine::ValueIsBytes(stored, Type)) return false;
  Text = stored.Bytes();
  return true;
}

}  // namespace

// A stored column stays where it is for the whole run: the row is made once the columns
// are known, and each step writes over it.
db::TColumnReader TSqliteStatement::ColumnReader(int Column, db::TFieldType Type) const {
  const auto i = static_cast<std::size_t>(Column);
  if (i >= row_.size()) return {};
  return db::TColumnReader{&ReadStored, &row_[i], Type, &ReadStoredText};
}

std::string TSqliteStatement::Text(int Column, db::TFieldType Type) const {
  const auto i = static_cast<std::size_t>(Column);
  return i < row_.size() ? engine::TextOf(row_[i], Type) : std::string();
}

}  // namespace dao::sqlite
