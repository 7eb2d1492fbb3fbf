// Saving the panel's settings and filter fields to the filter file and loading them back.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dao/DAODatabase.h"
#include "dao/DAOQuery.h"
#include "dao/JetSql.h"
#include "db/Field.h"
#include "filter/QuaerixFields.h"
#include "panel/Quaerix.h"
#include "panel/TableColumns.h"
#include "panel/ResourceStrings.h"
#include "persistence/FilterScanner.h"
#include "persistence/LoadRollback.h"
#include "persistence/PropText.h"
#include "vcl/EchoText.h"
#include "vcl/Streams.h"
#include "vcl/SysUtils.h"

namespace quaerix {

namespace {

constexpr std::string_view LineEnd = "\r\n";

// The element of one value. A value that the reader would not give back as it is (one
// that holds its own element's tag, or a NUL, which ends a filter file's text) is not
// written: the save is refused, naming the property, before anything is written.
std::string Element(std::string_view name, std::string_view value) {
  std::string element = MakeTag(name) + std::string(value) + MakeTag(name, true);
  std::size_t at = 0;
  const bool readsBack = value.find('\0') == std::string_view::npos &&
                         NextTagName(element, at) == name &&
                         NextTagValue(element, at, name) == value;
  if (!readsBack)
    throw vcl::EWriteError(vcl::FormatMessage(res::ValueNotSaved, {std::string(name)}));
  return element;
}

// The name of an enumeration's value; the empty text for an ordinal outside it.
const std::string& EnumText(const std::vector<std::string>& names, std::size_t ordinal) {
  static const std::string none;
  return ordinal < names.size() ? names[ordinal] : none;
}

// A field name with a blank, a comma or a double quote is written as a quoted comma-text
// item, so that it reads back whole; any other name is written as it is.
std::string StyleName(const std::string& name) {
  bool needsQuotes = false;
  for (unsigned char c : name)
    if ((c >= 1 && c <= 32) || c == ',' || c == '"') needsQuotes = true;
  if (!needsQuotes) return name;
  std::string quoted = "\"";
  for (char c : name) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// The ordinal whose name equals the text (letter case ignored), or a clear error.
int EnumValue(const std::vector<std::string>& names, const std::string& text, vcl::TTextKey what,
              const std::string& style) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (vcl::SameText(names[i], text)) return static_cast<int>(i);
  throw vcl::EConvertError(vcl::FormatMessage(
      res::StyleBadItem, {vcl::EchoText(text), vcl::Text(what), vcl::EchoText(style)}));
}

// The size item: decimal digits only (the general number reader would also take "$1E" as
// hexadecimal, or blanks around the digits); anything else, or a size beyond a field's
// range, is 0.
std::uint16_t StyleSize(const std::string& text) {
  if (text.empty() || text.size() > 5) return 0;
  std::uint32_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    v = v * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return v > 0xFFFF ? 0 : static_cast<std::uint16_t>(v);
}

// Whether a name is one of the files SQLite keeps beside a database file while it is
// open (its write-ahead log and the log's index, or its rollback journal), there now or
// not: SQLite would delete a filter written there, or read it as the database's log.
// They are named after the database file, a link to it followed.
bool IsCompanionFile(const std::string& name, const std::string& database) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path target = fs::weakly_canonical(name, error);
  if (error) return false;
  std::vector<fs::path> databases = {fs::weakly_canonical(database, error)};
  if (error) databases.clear();
  if (fs::path resolved = fs::canonical(database, error); !error) databases.push_back(resolved);
  for (const fs::path& d : databases) {
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
      const fs::path companion = d.string() + suffix;
      if (target == companion || (fs::equivalent(target, companion, error) && !error))
        return true;
    }
  }
  return false;
}

}  // namespace

// ---- Writing ------------------------------------------------------------------------------

std::string TQuaerixField::StyleText() const {
  if (!field_) return {};
  return EnumText(db::FieldKindNames(), static_cast<std::size_t>(field_->FieldKind())) + "," +
         StyleName(field_->FieldName()) + "," +
         EnumText(db::FieldTypeNames(), static_cast<std::size_t>(field_->DataType())) + "," +
         vcl::IntToStr(field_->Size()) + "," + (field_->Required() ? "True" : "False");
}

std::string TQuaerixField::SaveToText() const {
  const vcl::TComponent* root = panel_->Owner();
  std::string text = "  " + MakeTag(ClassName()) + std::string(LineEnd);
  text += "    " + Element(res::TagStyle, StyleText()) + std::string(LineEnd);
  for (const vcl::TPropInfo* p : GetPublishedProps(ClassType())) {
    if (!p->IsStored(*this) || !p->HasWrite()) continue;
    const std::string value = GetPropText(*this, root, p);
    if (value.empty()) continue;
    text += "    " + Element(p->Name, value) + std::string(LineEnd);
  }
  text += "  " + MakeTag(ClassName(), true) + std::string(LineEnd);
  return text;
}

void TQuaerixFields::SaveToStream(vcl::TStream& Stream) const {
  std::string text = MakeTag(res::TagQuaerixFields) + std::string(LineEnd);
  for (int i = 0; i < Count(); ++i) text += Items(i)->SaveToText() + std::string(LineEnd);
  text += MakeTag(res::TagQuaerixFields, true) + std::string(LineEnd);
  Stream.WriteString(text);
}

void TQuaerix::SaveToStream(vcl::TStream& Stream) const {
  // The whole text is made first: a value that cannot be written stops the save before
  // the stream has had a byte of it.
  std::string text = std::string(res::XmlHeader) + std::string(LineEnd) + std::string(LineEnd);
  const auto line = [&](std::string_view tag, std::string_view value) {
    text += Element(tag, value) + std::string(LineEnd);
  };
  // A mode outside the three has no name: its element is empty.
  line(res::TagFieldAlignment,
       EnumText(FieldAlignmentNames(), static_cast<std::size_t>(fieldAlignment_)));
  line(res::TagTableName, tableName_);
  line(res::TagSQLWhere, sqlWhere_);
  line(res::TagSQLOrder, sqlOrder_);
  vcl::TStringStream collection;
  fields_->SaveToStream(collection);
  Stream.WriteString(text + collection.DataString());
}

void TQuaerix::SaveToFile(const std::string& FileName) const {
  // Only a regular file is replaced. A name that leads to a device or a pipe (through a
  // link, say) is refused: putting a new file in its place would destroy the device node,
  // and writing into it could overwrite a disk or block on a pipe nobody reads.
  std::error_code error;
  const std::filesystem::file_type type = std::filesystem::status(FileName, error).type();
  if (!error && type != std::filesystem::file_type::regular &&
      type != std::filesystem::file_type::not_found)
    throw vcl::EFCreateError(vcl::FormatMessage(vcl::msg::FCreateError, {FileName}));
  // Nor is the panel's own database, by whatever name or link it is reached, nor a file
  // SQLite keeps beside it.
  if (query_ && query_->Database() && !query_->Database()->DatabaseName().empty()) {
    const std::string& database = query_->Database()->DatabaseName();
    if (std::filesystem::equivalent(FileName, database, error) && !error)
      throw vcl::EFCreateError(vcl::FormatMessage(res::SaveOntoDatabase, {FileName}));
    if (IsCompanionFile(FileName, database))
      throw vcl::EFCreateError(vcl::FormatMessage(res::SaveOntoCompanion, {FileName}));
  }
  vcl::TStringStream text;
  SaveToStream(text);
  // The new file replaces the old one only once it is completely written.
  vcl::TAtomicFileStream stream(FileName);
  try {
    stream.WriteString(text.DataString());
    stream.Commit();
  } catch (const vcl::EWriteError&) {
    // "Stream write error" says nothing of which file, nor why.
    const std::string why = stream.FailureText();
    if (why.empty()) throw;
    throw vcl::EWriteError(
        vcl::FormatMessage(res::SaveFailed, {FileName, why}));
  }
}

// ---- Reading ------------------------------------------------------------------------------

namespace {

bool IsIdentifier(std::string_view name) {
  const auto identifierChar = [](unsigned char c, bool first) {
    return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80 ||
           (!first && c >= '0' && c <= '9');
  };
  if (name.empty()) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (!identifierChar(static_cast<unsigned char>(name[i]), i == 0)) return false;
  return true;
}

// A field name from a file becomes SQL text (the field's Origin, in the select list and the
// conditions), so a file may only name a plain identifier, a table's column written as
// table.column (as AddField takes it), or a name that the query's field definitions list;
// never a key word (FROM, NULL, ...), which would change the statement.
bool AcceptableFieldName(const dao::TDAOQuery* query,
                         const std::optional<std::vector<std::string>>& columns,
                         const std::string& name) {
  const auto word = [](std::string_view w) {
    return IsIdentifier(w) && !dao::jet::IsKeyword(w) && !dao::jet::IsJetKeyword(w);
  };
  if (word(name)) return true;
  const auto dot = name.find('.');
  if (dot != std::string::npos && word(std::string_view(name).substr(0, dot)) &&
      word(std::string_view(name).substr(dot + 1)))
    return true;
  if (IsIdentifier(name)) return false;  // a key word, listed or not
  return (columns && Listed(*columns, name)) ||
         (query != nullptr && query->FieldDefs().IndexOf(name) >= 0);
}

TQuaerixField* AddFromStyle(TQuaerixFields& fields,
                            const std::optional<std::vector<std::string>>& columns,
                            const std::string& style) {
  // (The columns let a name the table has be taken; whether each data field names one of
  // the table the load ends with is asked once the whole file is read.)
  const std::vector<std::string> items = vcl::SplitCommaText(style);
  if (items.empty()) return fields.AddDataField(nullptr);
  const auto item = [&](std::size_t i) -> const std::string& {
    if (i >= items.size())
      throw vcl::EListError(
          vcl::FormatMessage(vcl::msg::ListIndexError, static_cast<std::int64_t>(items.size())));
    return items[i];
  };
  const auto kind =
      static_cast<db::TFieldKind>(EnumValue(db::FieldKindNames(), item(0), res::StyleFieldKind, style));
  const std::string& name = item(1);
  const dao::TDAOQuery* query = fields.Panel()->Query();
  if (!AcceptableFieldName(query, columns, name))
    throw vcl::EConvertError(vcl::FormatMessage(
        res::StyleBadFieldName, {vcl::EchoText(name), vcl::EchoText(style)}));
  const auto type =
      static_cast<db::TFieldType>(EnumValue(db::FieldTypeNames(), item(2), res::StyleDataType, style));
  const std::uint16_t size = StyleSize(item(3));
  const bool required = EnumValue(vcl::BooleanNames(), item(4), res::StyleRequired, style) != 0;
  return fields.AddField(kind, name, type, size, required);
}

// As many bytes as the stream's size from its position, or fewer when the stream yields
// fewer. Read in pieces, so that memory follows the bytes that really come and not a size
// the stream merely claims.
std::string ReadText(vcl::TStream& stream) {
  std::int64_t left = stream.Size() - stream.Position();
  std::string text;
  constexpr std::int64_t Piece = 64 * 1024;
  while (left > 0) {
    const std::size_t at = text.size();
    const std::int64_t want = std::min(left, Piece);
    text.resize(at + static_cast<std::size_t>(want));
    const std::int64_t got = stream.Read(text.data() + at, want);
    text.resize(at + static_cast<std::size_t>(std::max<std::int64_t>(got, 0)));
    if (got <= 0) break;
    left -= got;
  }
  return text;
}

std::string SourceName(const vcl::TStream& stream) {
  if (const auto* file = dynamic_cast<const vcl::TFileStream*>(&stream)) return file->FileName();
  return vcl::Text(res::TheStream);
}

// A text that is no filter file is refused before anything of the panel changes: one in
// UTF-16, one that holds a NUL (which would end its text there and lose the rest), one
// whose first tag is not the header.
void CheckFilterText(const std::string& text, const std::string& source) {
  const auto refuse = [&](const std::string& why) {
    throw vcl::EReadError(vcl::FormatMessage(res::NoFilterFile, {source, why}));
  };
  if (text.size() >= 2 &&
      ((text[0] == '\xFF' && text[1] == '\xFE') || (text[0] == '\xFE' && text[1] == '\xFF')))
    refuse(vcl::Text(res::WrittenInUtf16));
  const std::size_t nul = text.find('\0');
  if (nul != std::string::npos)
    refuse(
        vcl::FormatMessage(res::HoldsNul, static_cast<std::int64_t>(nul)));
  std::size_t pos = 0;
  if (!vcl::SameText(NextTagName(text, pos), res::XmlHeaderTag))
    refuse(vcl::FormatMessage(res::NoHeader, {res::XmlHeader}));
}

// A data field stands for a column of the table: one the table does not have would only
// fail at the next search. Asked of the table the load ends with (a file may name its
// table after its fields, or name another table for the fields the panel keeps).
void CheckDataColumns(const TQuaerixFields& fields) {
  const std::optional<std::vector<std::string>> columns = TableColumns(*fields.Panel());
  if (!columns) return;
  for (int i = 0; i < fields.Count(); ++i) {
    const db::TField* field = fields.Items(i)->Field();
    if (field == nullptr || field->FieldKind() != db::TFieldKind::fkData) continue;
    if (!Listed(*columns, field->FieldName()))
      throw vcl::EConvertError(vcl::FormatMessage(
          res::NotAColumn,
          {vcl::EchoText(field->FieldName()), vcl::EchoText(fields.Panel()->TableName()),
           vcl::IntToStr(i + 1)}));
  }
}

}  // namespace

void TQuaerixFields::LoadFromText(const std::string& Text, std::size_t Position) {
  // The closing tag still lies ahead exactly while the position has not passed its last
  // occurrence; finding that once keeps a long file from being searched again per element.
  const std::size_t lastClosing = Text.rfind("/" + std::string(res::TagQuaerixFields));
  // Only Style and the items' properties carry values; the item tags hold other elements
  // and are scanned into.
  const auto valueName = [this](const std::string& name) {
    return vcl::SameText(name, res::TagStyle) || ItemClass().FindProp(name) ? std::string_view(name)
                                                                            : std::string_view();
  };
  // The table's columns, asked once for all the items.
  const std::optional<std::vector<std::string>> columns = TableColumns(*Panel());
  TQuaerixField* current = nullptr;
  std::string name = NextTagName(Text, Position);
  std::string value = NextTagValue(Text, Position, valueName(name));
  while (Position != AtEnd && lastClosing != std::string::npos && Position <= lastClosing) {
    if (vcl::SameText(name, res::TagStyle)) current = AddFromStyle(*this, columns, value);
    if (current) SetPropText(*current, current->ClassType().FindProp(name), value);
    name = NextTagName(Text, Position);
    value = NextTagValue(Text, Position, valueName(name));
  }
}

void TQuaerix::LoadFilterText(const std::string& Text, const std::string& Source) {
  CheckFilterText(Text, Source);
  const bool wasActive = active_;
  // The panel's properties carry values; the header and the collection do not (the fields
  // are read from just inside the collection's tag).
  const auto valueName = [this](const std::string& name) {
    return !vcl::SameText(name, res::TagQuaerixFields) && ClassType().FindProp(name)
               ? std::string_view(name)
               : std::string_view();
  };
  // The file's fields are made in a collection of their own, beside the panel's, and take
  // the panel's place only once the whole file is read: a load that fails leaves the old
  // fields, and the settings it had changed are put back. While they are read they make no
  // controls (the collection holds its notifications back): the old fields' controls go
  // first, from the end of the panel's lists, and the new ones come after.
  TQuaerixFields loaded(this);
  loaded.BeginUpdate();
  try {
    // Every loaded field that is searchable makes its row of controls, and each row would
    // lay out all the rows before it and work out the scroll range again: a file of n
    // fields would cost n * n. The rows are laid out, and the range worked out, once at
    // the end.
    TBatchLayout layout(*this);
    Close();
    TLoadRollback rollback(*this);
    const std::string tableBefore = tableName_;
    bool replaceFields = false;
    try {
      std::size_t pos = 0;
      NextTagName(Text, pos);
      NextTagValue(Text, pos);
      std::string name = NextTagName(Text, pos);
      std::string value = NextTagValue(Text, pos, valueName(name));
      while (pos != AtEnd) {
        if (vcl::SameText(name, res::TagQuaerixFields)) {
          if (active_) Close();
          loaded.Clear();
          replaceFields = true;
          loaded.LoadFromText(Text, pos);
          SkipPastTag(Text, pos, "/" + name);
        } else {
          SetPropText(*this, ClassType().FindProp(name), value);
        }
        name = NextTagName(Text, pos);
        value = NextTagValue(Text, pos, valueName(name));
      }
      if (replaceFields) {
        CheckDataColumns(loaded);
        fields_->ExchangeItems(loaded);
      } else if (tableName_ != tableBefore) {
        CheckDataColumns(*fields_);
      }
    } catch (...) {
      loaded.Clear();
      rollback.Restore();
      throw;
    }
    if (replaceFields) {
      loaded.Clear();  // the old fields, while the batch still holds the layout back
      prepared_ = false;
      fields_->RefreshItems();
    }
    layout.Finish(true);
  } catch (...) {
    try {
      SetActive(wasActive);
    } catch (...) {
      // The loading error is the one the caller needs to see.
    }
    throw;
  }
  SetActive(wasActive);
}

void TQuaerix::LoadFromStream(vcl::TStream& Stream) {
  LoadFilterText(ReadText(Stream), SourceName(Stream));
}

void TQuaerix::LoadFromFile(const std::string& FileName) {
  vcl::TFileStream stream(FileName, vcl::fmOpenRead | vcl::fmShareDenyWrite);
  LoadFilterText(ReadText(stream), FileName);
}

}  // namespace quaerix
