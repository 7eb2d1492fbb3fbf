// Fields made from the table's columns, and the check that every data field of the query
// names one of them.
#include "panel/TableColumns.h"

#include <cctype>

#include "dao/DAODatabase.h"
#include "dao/DAOQuery.h"
#include "db/Field.h"
#include "filter/QuaerixFields.h"
#include "panel/Quaerix.h"
#include "panel/ResourceStrings.h"
#include "vcl/EchoText.h"
#include "vcl/SysUtils.h"

namespace quaerix {

std::optional<std::vector<std::string>> TableColumns(const TQuaerix& panel) {
  const dao::TDAOQuery* query = panel.Query();
  dao::TDAODatabase* database = query != nullptr ? query->Database() : nullptr;
  if (database == nullptr) return std::nullopt;
  std::vector<std::string> columns;
  const bool wasConnected = database->Connected();
  try {
    if (!wasConnected) database->SetConnected(true);
    columns = database->ColumnsOf(panel.TableName());
    if (!wasConnected) database->SetConnected(false);
  } catch (const vcl::Exception&) {
    if (!wasConnected && database->Connected()) database->SetConnected(false);
    return std::nullopt;
  }
  if (columns.empty()) return std::nullopt;
  return columns;
}

bool Listed(const std::vector<std::string>& names, std::string_view name) {
  for (const std::string& n : names)
    if (vcl::SameText(n, name)) return true;
  return false;
}

std::string CaptionFromName(const std::string& name) {
  std::string caption;
  const auto lower = [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; };
  const auto upper = [](char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; };
  const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == '_') {
      if (!caption.empty() && caption.back() != ' ') caption += ' ';
      continue;
    }
    // A capital after a small letter or a digit begins a word ("PartNo"); so does the last
    // capital of a run followed by a small letter ("IDNumber").
    if (upper(c) && i > 0 && !caption.empty() && caption.back() != ' ' &&
        (lower(name[i - 1]) || digit(name[i - 1]) ||
         (upper(name[i - 1]) && i + 1 < name.size() && lower(name[i + 1]))))
      caption += ' ';
    caption += c;
  }
  while (!caption.empty() && caption.back() == ' ') caption.pop_back();
  if (!caption.empty() && lower(caption[0]))
    caption[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(caption[0])));
  return caption.empty() ? name : caption;
}

namespace {

bool PlainIdentifier(std::string_view name) {
  if (name.empty()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (!(std::isalpha(c) || c == '_' || c >= 0x80 || (i > 0 && std::isdigit(c)))) return false;
  }
  return true;
}

// The column a data field reads: its Origin (or its name), without the panel's table in
// front; empty when it is an expression or names another table.
std::string ColumnOfField(const db::TField& field, const std::string& table) {
  std::string origin = field.Origin().empty() ? field.FieldName() : field.Origin();
  const auto dot = origin.find('.');
  if (dot != std::string::npos) {
    if (!vcl::SameText(std::string_view(origin).substr(0, dot), table)) return {};
    origin = origin.substr(dot + 1);
  }
  return PlainIdentifier(origin) ? origin : std::string();
}

}  // namespace

void TQuaerix::CheckFieldColumns() const {
  if (!query_) return;
  const std::optional<std::vector<std::string>> columns = TableColumns(*this);
  if (!columns) return;
  for (int i = 0; i < query_->Fields().Count(); ++i) {
    const db::TField& field = *query_->Fields()[i];
    if (field.FieldKind() != db::TFieldKind::fkData || field.Owner() == this) continue;
    const std::string column = ColumnOfField(field, tableName_);
    if (column.empty() || Listed(*columns, column)) continue;
    throw vcl::Exception(vcl::FormatMessage(
        res::NoSuchColumn,
        {vcl::EchoText(column), vcl::EchoText(tableName_), vcl::EchoText(field.FieldName())}));
  }
}

int TQuaerix::AddFieldsFromTable() {
  if (!query_) throw vcl::Exception(vcl::Text(res::QueryNotAssigned));
  if (tableName_.empty()) throw vcl::Exception(vcl::Text(res::TableNameNotAssigned));
  if (!TableKnown())
    throw vcl::Exception(vcl::FormatMessage(res::TableNotFound, {vcl::EchoText(tableName_)}));
  // The engine describes the table's columns (type, size, NOT NULL) through a statement of
  // their own, so that the query's text and fields stay as they are until the fields go in.
  dao::TDAOQuery probe(nullptr);
  probe.SetDatabase(query_->Database());
  probe.SQL().SetText("SELECT * FROM " + tableName_);
  probe.FieldDefs().Update();
  int added = 0;
  for (int i = 0; i < probe.FieldDefs().Count(); ++i) {
    const db::TFieldDef& def = *probe.FieldDefs().Items(i);
    // A name that is no plain identifier would not read back as one column in the
    // statement's text; one the query has already is the host's own.
    if (!PlainIdentifier(def.Name()) || query_->FindField(def.Name()) != nullptr) continue;
    const int size = std::clamp(def.Size(), 0, 65535);
    TQuaerixField* f = fields_->AddField(db::TFieldKind::fkData, def.Name(), def.DataType(),
                                         static_cast<std::uint16_t>(size), def.Required());
    f->Field()->SetDisplayLabel(CaptionFromName(def.Name()));
    f->SetSearcheable(!db::IsBlobType(def.DataType()) || def.DataType() == db::TFieldType::ftMemo);
    ++added;
  }
  return added;
}

}  // namespace quaerix
