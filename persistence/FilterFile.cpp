// Saving the panel's settings and filter fields to the filter file and loading them back.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "dao/DAOQuery.h"
#include "db/Field.h"
#include "filter/QuaerixFields.h"
#include "panel/Quaerix.h"
#include "panel/ResourceStrings.h"
#include "persistence/FilterScanner.h"
#include "persistence/PropText.h"
#include "vcl/Streams.h"
#include "vcl/SysUtils.h"

namespace quaerix {

namespace {

constexpr std::string_view LineEnd = "\r\n";

std::string Element(std::string_view name, std::string_view value) {
  return MakeTag(name) + std::string(value) + MakeTag(name, true);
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
int EnumValue(const std::vector<std::string>& names, const std::string& text, std::string_view what,
              const std::string& style) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (vcl::SameText(names[i], text)) return static_cast<int>(i);
  throw vcl::EConvertError(
      vcl::FormatMessage("'%s' is not a valid %s in the Style text '%s'", {text, what, style}));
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

}  // namespace

// ---- Writing ------------------------------------------------------------------------------

std::string TQuaerixField::StyleText() const {
  if (!field_) return {};
  return db::FieldKindNames()[static_cast<std::size_t>(field_->FieldKind())] + "," +
         StyleName(field_->FieldName()) + "," +
         db::FieldTypeNames()[static_cast<std::size_t>(field_->DataType())] + "," +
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
  Stream.WriteString(std::string(res::XmlHeader) + std::string(LineEnd) + std::string(LineEnd));
  const auto line = [&](std::string_view tag, std::string_view value) {
    Stream.WriteString(Element(tag, value) + std::string(LineEnd));
  };
  line(res::TagFieldAlignment, FieldAlignmentNames()[static_cast<std::size_t>(fieldAlignment_)]);
  line(res::TagTableName, tableName_);
  line(res::TagSQLWhere, sqlWhere_);
  line(res::TagSQLOrder, sqlOrder_);
  fields_->SaveToStream(Stream);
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
  // The new file replaces the old one only once it is completely written.
  vcl::TAtomicFileStream stream(FileName);
  SaveToStream(stream);
  stream.Commit();
}

// ---- Reading ------------------------------------------------------------------------------

namespace {

// A field name from a file becomes SQL text (the field's Origin, in the select list and the
// conditions), so a file may only name a plain identifier, or a field the host program has
// already given the query under that very name.
bool AcceptableFieldName(const TQuaerixFields& fields, const std::string& name) {
  const auto identifierChar = [](unsigned char c, bool first) {
    return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80 ||
           (!first && c >= '0' && c <= '9');
  };
  bool plain = !name.empty();
  for (std::size_t i = 0; plain && i < name.size(); ++i)
    plain = identifierChar(static_cast<unsigned char>(name[i]), i == 0);
  if (plain) return true;
  const dao::TDAOQuery* query = fields.Panel()->Query();
  const db::TField* existing = query ? query->FindField(name) : nullptr;
  return existing && existing->FieldName() == name;
}

TQuaerixField* AddFromStyle(TQuaerixFields& fields, const std::string& style) {
  const std::vector<std::string> items = vcl::SplitCommaText(style);
  if (items.empty()) return fields.AddDataField(nullptr);
  const auto item = [&](std::size_t i) -> const std::string& {
    if (i >= items.size())
      throw vcl::EListError(
          vcl::FormatMessage(vcl::msg::ListIndexError, static_cast<std::int64_t>(items.size())));
    return items[i];
  };
  const auto kind =
      static_cast<db::TFieldKind>(EnumValue(db::FieldKindNames(), item(0), "field kind", style));
  const std::string& name = item(1);
  if (!AcceptableFieldName(fields, name))
    throw vcl::EConvertError(
        vcl::FormatMessage("'%s' is not a valid field name in the Style text '%s'", {name, style}));
  const auto type =
      static_cast<db::TFieldType>(EnumValue(db::FieldTypeNames(), item(2), "data type", style));
  const std::uint16_t size = StyleSize(item(3));
  const bool required = EnumValue(vcl::BooleanNames(), item(4), "required flag", style) != 0;
  return fields.AddField(kind, name, type, size, required);
}

// As many bytes as the stream's size from its position, or fewer when the stream yields
// fewer; the text ends at the first NUL. Read in pieces, so that memory follows the bytes
// that really come and not a size the stream merely claims.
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
  const auto nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  return text;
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
  TQuaerixField* current = nullptr;
  std::string name = NextTagName(Text, Position);
  std::string value = NextTagValue(Text, Position, valueName(name));
  while (Position != AtEnd && lastClosing != std::string::npos && Position <= lastClosing) {
    if (vcl::SameText(name, res::TagStyle)) current = AddFromStyle(*this, value);
    if (current) SetPropText(*current, current->ClassType().FindProp(name), value);
    name = NextTagName(Text, Position);
    value = NextTagValue(Text, Position, valueName(name));
  }
}

void TQuaerix::LoadFromStream(vcl::TStream& Stream) {
  const bool wasActive = active_;
  std::string text = ReadText(Stream);

  // The panel's properties carry values; the header and the collection do not (the fields
  // are read from just inside the collection's tag).
  const auto valueName = [this](const std::string& name) {
    return !vcl::SameText(name, res::TagQuaerixFields) && ClassType().FindProp(name)
               ? std::string_view(name)
               : std::string_view();
  };
  // Every loaded field that is searchable makes its row of controls, and each row would lay
  // out all the rows before it and work out the scroll range again: a file of n fields
  // would cost n * n. The rows are laid out, and the range worked out, once at the end.
  try {
    TBatchLayout layout(*this);
    Close();
    std::size_t pos = 0;
    std::string name = NextTagName(text, pos);
    std::string value = NextTagValue(text, pos);
    if (vcl::SameText(name, res::XmlHeaderTag)) {
      name = NextTagName(text, pos);
      value = NextTagValue(text, pos, valueName(name));
      while (pos != AtEnd) {
        if (vcl::SameText(name, res::TagQuaerixFields)) {
          Clear();
          fields_->LoadFromText(text, pos);
          SkipPastTag(text, pos, "/" + name);
        } else {
          SetPropText(*this, ClassType().FindProp(name), value);
        }
        name = NextTagName(text, pos);
        value = NextTagValue(text, pos, valueName(name));
      }
    }
    layout.Finish(true);
  } catch (...) {
    text.clear();
    try {
      SetActive(wasActive);
    } catch (...) {
      // The loading error is the one the caller needs to see.
    }
    throw;
  }
  text.clear();
  SetActive(wasActive);
}

void TQuaerix::LoadFromFile(const std::string& FileName) {
  vcl::TFileStream stream(FileName, vcl::fmOpenRead | vcl::fmShareDenyWrite);
  LoadFromStream(stream);
}

}  // namespace quaerix
