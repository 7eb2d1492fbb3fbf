// Values of every kind typed into every kind of editor: a panel over a table with a column
// of each data type the panel gives an editor (numbers of every width, money, text, memo,
// date, time, date-time, Boolean, binary) and a lookup field, each searchable with the type
// of search the bytes choose. The bytes play what a person does (typing any bytes, keys,
// choosing, clicking, picking days over the whole range and past it, the condition menu)
// and what a host writes from code. Whatever they hold, every search fails with an error
// or works, the description can be made, the panel keeps its promises and the database
// holds what it held; and the last search's rows are those of the same search worked out
// apart from the panel and run straight on the file (the soak's row oracle).
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "EditorScript.h"
#include "FuzzRig.h"
#include "db/Field.h"
#include "filter/QuaerixFields.h"
#include "reliability/RowOracle.h"

namespace {

using db::TFieldKind;
using db::TFieldType;

struct TColumn {
  const char* Name;
  TFieldType Type;
  int Size;
};

const std::vector<TColumn>& Columns() {
  static const std::vector<TColumn> columns = {
      {"Num", TFieldType::ftFloat, 0},       {"Whole", TFieldType::ftInteger, 0},
      {"Small", TFieldType::ftSmallint, 0},  {"Tiny", TFieldType::ftWord, 0},
      {"Big", TFieldType::ftLargeint, 0},    {"Money", TFieldType::ftCurrency, 0},
      {"Name", TFieldType::ftString, 12},    {"Note", TFieldType::ftMemo, 0},
      {"Day", TFieldType::ftDate, 0},        {"Clock", TFieldType::ftTime, 0},
      {"Moment", TFieldType::ftDateTime, 0}, {"Flag", TFieldType::ftBoolean, 0},
      {"Raw", TFieldType::ftBlob, 0},        {"VendorNo", TFieldType::ftFloat, 0},
  };
  return columns;
}

void Exec(const std::string& sql) {
  sqlite3* db = nullptr;
  char* error = nullptr;
  if (sqlite3_open(quaerix::fuzz::SampleDatabasePath().c_str(), &db) != SQLITE_OK ||
      sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "Cannot make the table of every kind: %s\n", error ? error : "");
    std::abort();
  }
  sqlite3_close(db);
}

// The table of every kind, beside the sample's parts and vendors, with values at the ends
// of each type's range and NULLs.
void MakeKindsTable() {
  Exec(R"sql(
    CREATE TABLE kinds (Num FLOAT, Whole INTEGER, Small SMALLINT, Tiny BYTE, Big BIGINT,
                        Money CURRENCY, Name TEXT(12) COLLATE NOCASE, Note MEMO, Day DATE,
                        Clock TIME, Moment DATETIME, Flag BOOLEAN, Raw BLOB, VendorNo FLOAT);
    CREATE INDEX kinds_name ON kinds (Name COLLATE NOCASE);
    CREATE INDEX kinds_moment ON kinds (Moment);
    INSERT INTO kinds VALUES
      (1.5, 1, 1, 1, 1, 1.25, 'Bolt', 'a note', '2001-03-15', '12:30:00',
       '2001-03-15 23:59:59.500', 1, x'00ff', 1),
      (-2, -2147483648, -32768, 0, -9223372036854775808, -922337203685477.5808, 'école',
       'ÉCOLE', '0001-01-01', '00:00:00', '0001-01-01 00:00:00', 0, x'', 2),
      (1e308, 2147483647, 32767, 255, 9223372036854775807, 922337203685477.5807, 'Nut_big%',
       '', '9999-12-31', '23:59:59', '9999-12-31 23:59:59', 1, NULL, 3),
      (NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
      (0, 0, 0, 0, 0, 0, '', NULL, '1899-12-30', '00:00:00.001', '1899-12-29 12:00:00', 0,
       'text', 99);
  )sql");
}

const std::vector<std::string>& ContentsBefore() {
  static const std::vector<std::string> contents =
      quaerix::fuzz::DatabaseContents(quaerix::fuzz::SampleDatabasePath());
  return contents;
}

void AddFields(quaerix::TQuaerix& panel, db::TDataSet* vendors) {
  quaerix::TQuaerixFields& fields = *panel.QuaerixFields();
  for (const TColumn& c : Columns()) {
    quaerix::TQuaerixField* f = fields.AddField(TFieldKind::fkData, c.Name, c.Type,
                                                static_cast<std::uint16_t>(c.Size), false);
    f->SetSearcheable(true);
  }
  quaerix::TQuaerixField* lookup =
      fields.AddField(TFieldKind::fkLookup, "Vendor", TFieldType::ftString, 20, false);
  db::TField* field = lookup->Field();
  field->SetLookup(true);
  field->SetLookupDataSet(vendors);
  field->SetKeyFields("VendorNo");
  field->SetLookupKeyFields("VendorNo");
  field->SetLookupResultField("VendorName");
  lookup->SetSearcheable(true);
}

// Every vendor's key by its name, read straight from the file (names are unique).
const std::map<std::string, double>& VendorKeys() {
  static const std::map<std::string, double> keys = [] {
    std::map<std::string, double> k;
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_open_v2(quaerix::fuzz::SampleDatabasePath().c_str(), &db, SQLITE_OPEN_READONLY,
                    nullptr);
    sqlite3_prepare_v2(db, "SELECT VendorName, VendorNo FROM vendors WHERE VendorName IS NOT NULL",
                       -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW)
      k[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] =
          sqlite3_column_double(stmt, 1);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return k;
  }();
  return keys;
}

std::string RowsText(const std::vector<quaerix::reliability::TRow>& rows) {
  std::string text = std::to_string(rows.size()) + " rows:";
  for (const auto& row : rows) {
    text += "\n   ";
    for (const std::string& v : row) text += " |" + v;
  }
  return text;
}

// One more search, and its rows against the oracle's where both work.
void CheckRows(quaerix::fuzz::TFuzzPanel& rig) {
  try {
    rig.panel->Search();
  } catch (const vcl::Exception&) {
    return;  // the refusals are the other searches' business
  }
  if (!rig.panel->Active() || !rig.query->Active()) return;
  quaerix::reliability::TRowOracle oracle;
  oracle.LookupKeys = VendorKeys();
  quaerix::reliability::TVerdict verdict;
  std::string why;
  const auto expected = oracle.ExpectedRows(*rig.panel, verdict, why);
  if (verdict != quaerix::reliability::TVerdict::Rows) return;
  const auto rows = quaerix::reliability::QueryRows(*rig.query);
  if (rows == *expected) return;
  std::fprintf(stderr, "Wrong rows: the panel found %s\nthe oracle %s\npanel:  %s\noracle: %s\n",
               RowsText(rows).c_str(), RowsText(*expected).c_str(), rig.query->SQL().Text().c_str(),
               oracle.LastStatement().c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  MakeKindsTable();
  ContentsBefore();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quaerix::fuzz::TFuzzPanel rig(quaerix::fuzz::SampleDatabasePath(), "kinds", false, false);
  AddFields(*rig.panel, rig.vendors);
  quaerix::fuzz::TFuzzBytes bytes(data, size);
  // The first byte sets every field's type of search; the rest is the person's doing.
  const std::uint8_t types = bytes.Byte();
  quaerix::TQuaerixFields& fields = *rig.panel->QuaerixFields();
  for (int i = 0; i < fields.Count(); ++i)
    fields.Items(i)->SetTypeSearch(static_cast<quaerix::TTypeSearch>((types + i) % 9));
  try {
    rig.panel->Open();
  } catch (const vcl::Exception& e) {
    std::fprintf(stderr, "The panel over the table of every kind does not open: %s\n", e.what());
    std::abort();
  }
  quaerix::fuzz::RequirePanelInvariants(rig, "after opening");
  quaerix::fuzz::PlayEditorScript(rig, bytes, 128);
  CheckRows(rig);
  quaerix::fuzz::RequireDatabaseUnchanged(quaerix::fuzz::SampleDatabasePath(), ContentsBefore(),
                                          "after typing and searching");
  return 0;
}
