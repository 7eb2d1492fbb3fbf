// The query layer's Jet-dialect handling fed arbitrary statement text: splitting into
// tokens loses nothing, parameter discovery and rewriting never fail, every parameter found
// is a bare name that is no key word and is listed once, the rewritten text differs from the
// original only where a parameter stood, and a query given the text over the sample
// database learns its parameters, is prepared and opened with every parameter given a
// value, and reads its rows, without failing in any other way than with an error. The
// connection may only read (an authorizer refuses every writing action, pragma and
// attachment), so a statement that writes is refused too and the file stays as it was.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <sqlite3.h>

#include "FuzzRig.h"
#include "dao/DAODatabase.h"
#include "dao/DAOQuery.h"
#include "dao/JetSql.h"
#include "db/Field.h"
#include "db/Params.h"
#include "vcl/SysUtils.h"

namespace {

using dao::jet::TToken;
using dao::jet::TTokenKind;

// The sample database's tables as the parser asks about them.
class TSampleSchema : public dao::jet::TSchema {
 public:
  bool IsTable(std::string_view name) const override {
    return vcl::SameText(name, "parts") || vcl::SameText(name, "vendors");
  }
  std::vector<std::string> ColumnsOf(std::string_view table) const override {
    if (vcl::SameText(table, "parts"))
      return {"PartNo", "Description", "VendorNo", "FieldDate", "FieldTrueBool"};
    if (vcl::SameText(table, "vendors")) return {"VendorNo", "VendorName"};
    return {};
  }
  dao::jet::TColumnTraits ColumnTraits(std::string_view table,
                                       std::string_view column) const override {
    if (vcl::SameText(table, "parts") && vcl::SameText(column, "Description"))
      return {true, true, true};
    if (vcl::SameText(table, "vendors") && vcl::SameText(column, "VendorName"))
      return {true, true, false};
    return {};
  }
};

constexpr std::string_view kNoCase = " COLLATE NOCASE";

[[noreturn]] void Fail(const std::string& what, std::string_view sql) {
  std::fprintf(stderr, "%s\nin: %.*s\n", what.c_str(), static_cast<int>(sql.size()), sql.data());
  std::abort();
}

// "?n" at the position with 1 <= n <= count: sets its number and length.
bool IsParamReference(std::string_view text, std::size_t at, std::size_t count, std::size_t& n,
                      std::size_t& length) {
  if (at >= text.size() || text[at] != '?') return false;
  std::size_t end = at + 1;
  n = 0;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9' && end - at <= 9)
    n = n * 10 + static_cast<std::size_t>(text[end++] - '0');
  length = end - at;
  return length > 1 && n >= 1 && n <= count;
}

void CheckParse(std::string_view sql) {
  const std::vector<TToken> tokens = dao::jet::Tokenize(sql);
  std::string joined;
  for (const TToken& t : tokens) {
    if (t.Text.empty()) Fail("An empty token", sql);
    joined.append(t.Text);
  }
  if (joined != sql) Fail("The tokens do not add up to the text", sql);

  const TSampleSchema schema;
  const dao::jet::TStatement st = dao::jet::ParseStatement(sql, schema);
  for (std::size_t i = 0; i < st.Params.size(); ++i) {
    const std::string& p = st.Params[i];
    if (p.empty()) Fail("An empty parameter name", sql);
    if (dao::jet::IsKeyword(p)) Fail("Key word '" + p + "' taken for a parameter", sql);
    if (schema.IsTable(p)) Fail("Table '" + p + "' taken for a parameter", sql);
    for (std::size_t k = 0; k < i; ++k)
      if (vcl::SameText(st.Params[k], p)) Fail("Parameter '" + p + "' listed twice", sql);
  }
  for (const dao::jet::TLikeSite& site : st.Likes) {
    const auto count = static_cast<int>(st.Params.size());
    if (site.Param > count || site.Low <= count || site.High <= count)
      Fail("A LIKE's range shares a parameter number with the statement", sql);
    if (st.RangedText.find("?" + std::to_string(site.High) + " ") == std::string::npos)
      Fail("A LIKE's range is missing from the ranged text: " + st.RangedText, sql);
  }
  if (st.Likes.empty() != st.RangedText.empty()) Fail("A ranged text without LIKEs", sql);

  // Walk both texts together: they agree except where a parameter name became ?n, and
  // where a text column got COLLATE NOCASE.
  std::size_t a = 0;
  std::size_t b = 0;
  while (a < sql.size() && b < st.Text.size()) {
    std::size_t n = 0;
    std::size_t refLength = 0;
    if (IsParamReference(st.Text, b, st.Params.size(), n, refLength)) {
      const std::string& name = st.Params[n - 1];
      if (sql.size() - a >= name.size() && vcl::SameText(sql.substr(a, name.size()), name)) {
        a += name.size();
        b += refLength;
        continue;
      }
    }
    if (st.Text.compare(b, kNoCase.size(), kNoCase) == 0 &&
        sql.substr(a, kNoCase.size()) != kNoCase) {
      b += kNoCase.size();
      continue;
    }
    if (sql[a] != st.Text[b])
      Fail("The rewritten text differs outside the parameters: " + st.Text, sql);
    ++a;
    ++b;
  }
  if (a != sql.size() || b != st.Text.size())
    Fail("The rewritten text does not end where the text ends: " + st.Text, sql);
}

// Reading is all a statement of the fuzzer may do; of the pragmas, those that describe the
// tables (the query layer reads the columns and indexes through them).
int ReadOnly(void*, int action, const char* name, const char*, const char*, const char*) {
  switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
      return SQLITE_OK;
    case SQLITE_UPDATE:
      // SQLite asks for this while it reads the schema of a table it meets; writing the
      // schema table is refused anyway (it may not be modified).
      return name && vcl::SameText(name, "sqlite_master") ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_PRAGMA:
      for (const char* describing :
           {"table_info", "table_xinfo", "index_list", "index_info", "index_xinfo"})
        if (name && vcl::SameText(name, describing)) return SQLITE_OK;
      return SQLITE_DENY;
    default:
      return SQLITE_DENY;
  }
}

// One connection and one query for the whole run, held to a second and 64 MB a statement.
struct TQueryRig {
  TQueryRig() {
    database = new dao::TDAODatabase(nullptr);
    database->SetDatabaseName(quaerix::fuzz::SampleDatabasePath());
    database->SetQueryTimeout(1);
    database->SetMaxStatementMemory(64);
    database->SetConnected(true);
    sqlite3_set_authorizer(database->Handle(), ReadOnly, nullptr);
    query = new dao::TDAOQuery(nullptr);
    query->SetDatabase(database);
  }
  dao::TDAODatabase* database;
  dao::TDAOQuery* query;
};

// Values of every kind for the parameters, taken in turn.
vcl::Variant ParamValue(std::size_t i) {
  switch (i % 6) {
    case 0:
      return vcl::Variant(std::int64_t{7});
    case 1:
      return vcl::Variant("b*");
    case 2:
      return vcl::Variant(2.5);
    case 3:
      return vcl::Variant::FromDateTime(vcl::EncodeDate(2001, 3, 15));
    case 4:
      return vcl::Variant(true);
    default:
      return vcl::Variant::Null();
  }
}

void CheckQuery(std::string_view sql) {
  static TQueryRig rig;
  try {
    rig.query->Close();
    rig.query->SQL().SetText(std::string(sql));
    rig.query->EngineSQL();
    // With a prefix in every parameter, a LIKE on the indexed Description takes the ranged
    // form; where the statement compiles at all, that form compiles too.
    for (int i = 0; i < rig.query->Params().Count(); ++i)
      rig.query->Params().Items(i)->SetAsString("Zinc*");
    rig.query->QueryPlan();
    if (rig.query->RangedFormRefused())
      Fail("The ranged form of a statement does not compile", sql);
    // Then with values of every kind, opened and read.
    db::TParams& params = rig.query->Params();
    for (int i = 0; i < params.Count(); ++i)
      params.Items(i)->SetValue(ParamValue(static_cast<std::size_t>(i)));
    rig.query->Prepare();
    rig.query->Open();
    for (int row = 0; row < 1000 && !rig.query->Eof(); ++row) {
      for (int c = 0; c < rig.query->Fields().Count(); ++c) rig.query->Fields()[c]->AsString();
      rig.query->Next();
    }
    rig.query->Close();
  } catch (const vcl::Exception&) {
    // Refusing a statement with an error is fine.
  }
  if (sqlite3_total_changes(rig.database->Handle()) != 0) Fail("A statement changed rows", sql);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  quaerix::fuzz::SampleDatabasePath();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view sql(reinterpret_cast<const char*>(data), size);
  CheckParse(sql);
  CheckQuery(sql);
  return 0;
}
