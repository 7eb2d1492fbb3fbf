// Random sequences of what users and host programs do with a panel, each sequence from a
// fixed seed on a database of its own, with every promise of the panel checked after every
// step, and the rows of every search held against the same search worked out apart from the
// panel and run straight on the file with the values as literals (RowOracle.h). Besides a
// person's typing, choosing and searching, the host loads foreign filter files, changes the
// query's statement, the table and the database, disconnects and reconnects, changes the
// lookup table under an open panel, another program locks the file for a while, and the
// panel, the query or the database is deleted and made again. Run under the sanitizer build,
// a reference to a destroyed control or dataset field is a report of its own. The number of
// sequences is small by default; QUAERIX_SOAK_SEQUENCES sets another, QUAERIX_SOAK_FIRST
// the first one (to replay a reported one alone).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "db/Field.h"
#include "filter/QuaerixFields.h"
#include "panel/ResourceStrings.h"
#include "reliability/PanelInvariants.h"
#include "reliability/RowOracle.h"
#include "support/panel/PanelRig.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/Keys.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "vcl/Streams.h"
#include "vcl/SysUtils.h"
#include "vcl/headless/HeadlessWidgetSet.h"

namespace quaerix {
namespace {

namespace hl = vcl::headless;
using db::TFieldKind;
using db::TFieldType;

constexpr int kDefaultSequences = 400;
constexpr int kStepsPerSequence = 40;
constexpr std::uint32_t kSeed = 20010315;

int EnvNumber(const char* name, int fallback) {
  const char* env = std::getenv(name);
  if (env == nullptr || *env == '\0') return fallback;
  return std::max(0, std::atoi(env));
}
// How many sequences, and from which one on (to replay a reported one alone).
int SequenceCount() {
  return std::max(1, EnvNumber("QUAERIX_SOAK_SEQUENCES", kDefaultSequences));
}
int FirstSequence() {
  return EnvNumber("QUAERIX_SOAK_FIRST", 0);
}

// The columns a host program may put on the panel: every column of the parts table (one of
// them qualified with the table's name), the lookup into vendors and a calculated field.
struct TColumnChoice {
  TFieldKind Kind;
  const char* Name;
  TFieldType Type;
  int Size;
};
const std::vector<TColumnChoice>& Columns() {
  static const std::vector<TColumnChoice> columns = {
      {TFieldKind::fkData, "PartNo", TFieldType::ftFloat, 0},
      {TFieldKind::fkData, "Description", TFieldType::ftString, 30},
      {TFieldKind::fkData, "parts.Description", TFieldType::ftString, 30},
      {TFieldKind::fkData, "VendorNo", TFieldType::ftFloat, 0},
      {TFieldKind::fkLookup, "Vendor", TFieldType::ftString, 20},
      {TFieldKind::fkData, "FieldDate", TFieldType::ftDateTime, 0},
      {TFieldKind::fkData, "FieldTrueBool", TFieldType::ftBoolean, 0},
      {TFieldKind::fkCalculated, "Pippo", TFieldType::ftString, 10},
  };
  return columns;
}

bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}
// Errors the panel may rightly raise for what the sequence does: a number field searched
// with text that is no number, a filter field searched while the column it names is not
// (or no longer) a field of the query, a filter file naming a column its table does not
// have (the host bound the panel to another table under its fields), the refusals of an
// open panel or database, and a panel or query left without its query, table or database
// by the host. Messages name
// what failed first ("Vendor: non è possibile leggere l'elenco dei valori: ..."), so the reasons are
// looked for anywhere in them.
bool IsExpectedError(const std::string& message) {
  const bool fieldGone = Holds(message, "Field '") && Holds(message, "' not found");
  const bool noDatabase =
      Holds(message, "Database property of '") && Holds(message, "' is not set");
  const bool noTable = Holds(message, "Tabella ") && Holds(message, " inesistente");
  const bool notAColumn = Holds(message, "' non è una colonna della tabella ");
  return Holds(message, "' non è un numero") || fieldGone || noDatabase || noTable || notAColumn ||
         message == vcl::Text(res::QuaerixOpen) || message == vcl::Text(res::DatabaseOpen) ||
         message == vcl::Text(res::QueryNotAssigned) ||
         message == vcl::Text(res::TableNameNotAssigned);
}
// While another program holds the file locked, whatever reads it may fail saying so.
bool IsLockError(const std::string& message) {
  return message.find("locked") != std::string::npos || message.find("busy") != std::string::npos;
}

// ---- The soak's databases ---------------------------------------------------------------

// The fixture's parts, and parts on days over the whole range of dates.
void CreateSoakDatabase(const std::string& path) {
  test::CreateSampleTables(path);
  test::ExecSql(path, R"sql(
    INSERT INTO parts VALUES
      (8, 'Nut', 10, '0001-01-01 00:00:00', 0),
      (9, 'Ancient bolt', 20, '0100-06-15 12:00:00', 1),
      (10, 'Epoch', 30, '1899-12-30 00:00:00', 1),
      (11, 'Eve', 10, '1899-12-29 23:59:59', 0),
      (12, 'Leap', 20, '4000-02-29 06:00:00', NULL),
      (13, 'Last', 30, '9999-12-31 23:59:59', 1);
  )sql");
}
// The database the host switches to: the same tables and vendors, other parts.
void CreateOtherDatabase(const std::string& path) {
  test::CreateSampleTables(path);
  test::ExecSql(path, R"sql(
    DELETE FROM parts WHERE PartNo > 4;
    INSERT INTO parts VALUES
      (50, 'Other bolt', 20, '2001-03-15 09:00:00', 1),
      (51, 'w', 30, '1900-01-01 00:00:00', 0),
      (52, 'Xylophone', NULL, '1899-12-30 12:00:00', NULL);
  )sql");
}

// Both databases, made once and copied for every sequence.
const test::TempDir& Templates() {
  static const test::TempDir dir;
  static const bool made = [] {
    CreateSoakDatabase(dir.File("PROVA.MDB"));
    CreateOtherDatabase(dir.File("OTHER.MDB"));
    return true;
  }();
  (void)made;
  return dir;
}

// Runs SQL on a file as another program would, giving up at once when the file is busy.
bool ExecOutside(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, ("PRAGMA synchronous = OFF; " + sql).c_str(), nullptr, nullptr,
                         nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

// Another program's exclusive lock on a file, held from step to step.
class TOutsideLock {
 public:
  TOutsideLock() = default;
  TOutsideLock(const TOutsideLock&) = delete;
  TOutsideLock& operator=(const TOutsideLock&) = delete;
  ~TOutsideLock() { Release(); }
  bool Held() const { return db_ != nullptr; }
  // Fails (and holds nothing) while a reader has the file.
  bool Take(const std::string& path) {
    if (db_) return true;
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK)
      return true;
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  void Release() {
    if (!db_) return;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

// Bytes of another kind of file, a NUL among them.
std::string NotAFilterFile() {
  static const char bytes[] = "PK\x03\x04 a zip file, not a filter file\0\x01\x02";
  return std::string(bytes, sizeof bytes - 1);
}

// Filter files that this panel did not write: for another table, with fields the table
// lacks or of another type than their column, unknown names and other letter case, a bare
// lookup field, broken Style texts and values, the panel's place, other line ends, and
// files that are no filter file at all.
const std::vector<std::string>& ForeignFiles() {
  static const std::string h = "<?XML version = \"1.0\"?>\r\n\r\n";
  static const std::string item = "  <TQuaerixField>\r\n    <Style>";
  static const std::string end = "  </TQuaerixField>\r\n\r\n";
  static const std::vector<std::string> files = {
      h +
          "<FieldAlignment>faReport</FieldAlignment>\r\n<TableName>vendors</TableName>\r\n"
          "<SQLWhere></SQLWhere>\r\n<SQLOrder>VendorName</SQLOrder>\r\n<QuaerixFields>\r\n" +
          item +
          "fkData,VendorNo,ftFloat,0,False</Style>\r\n    <Searcheable>True</Searcheable>\r\n"
          "    <TypeSearch>tsGreaterThen</TypeSearch>\r\n" +
          end + item +
          "fkData,VendorName,ftString,40,False</Style>\r\n    <Searcheable>True</Searcheable>\r\n"
          "    <TypeSearch>tsContaining</TypeSearch>\r\n" +
          end + "</QuaerixFields>\r\n",
      h + "<TableName>parts</TableName>\r\n<QuaerixFields>\r\n" + item +
          "fkData,Price,ftCurrency,0,False</Style>\r\n    <Searcheable>True</Searcheable>\r\n" +
          end + item +
          "fkData,PartNo,ftString,10,False</Style>\r\n    <Searcheable>True</Searcheable>\r\n"
          "    <TypeSearch>tsStartingWith</TypeSearch>\r\n" +
          end + "</QuaerixFields>\r\n",
      h +
          "<fieldalignment>faRight</fieldalignment>\r\n<Colour>clRed</Colour>\r\n"
          "<SQLWhere>VendorNo = 10 OR VendorNo IS NULL</SQLWhere>\r\n<QuaerixFields>\r\n" +
          item +
          "fkLookup,Vendor,ftString,20,False</Style>\r\n    <Searcheable>True</Searcheable>\r\n"
          "    <Flavour>sweet</Flavour>\r\n" +
          end + item +
          "fkData,FieldDate,ftDateTime,0,False</Style>\r\n    <searcheable>True</searcheable>\r\n"
          "    <TypeSearch>tsDifferent</TypeSearch>\r\n" +
          end + "</QuaerixFields>\r\n",
      h + "<QuaerixFields>\r\n" + item + "fkData,Description,ftString</Style>\r\n" + end +
          "</QuaerixFields>\r\n",
      h + "<TableName>parts</TableName>\r\n<QuaerixFields>\r\n" + item +
          "fkData,FieldTrueBool,ftBoolean,0,False</Style>\r\n    "
          "<Searcheable>Maybe</Searcheable>\r\n" +
          end + "</QuaerixFields>\r\n",
      h + "<Left>10</Left>\r\n<Top>20</Top>\r\n<Width>300</Width>\r\n<Height>150</Height>\r\n"
          "<TableName>parts</TableName>\r\n<SQLOrder>FieldDate DESC</SQLOrder>\r\n",
      "<?XML version = \"1.0\"?>\n\n<TableName>parts</TableName>\n<QuaerixFields>\n"
      "  <TQuaerixField>\n    <Style>fkData,Description,ftString,30,False</Style>\n"
      "    <Searcheable>True</Searcheable>\n    <TypeSearch>tsLessThen</TypeSearch>\n"
      "  </TQuaerixField>\n</QuaerixFields>\n",
      NotAFilterFile(),
      "",
  };
  return files;
}

// Days a person picks: those the parts fall on, the ends of the range and the days around
// day 0 of the date serial (1899-12-30), then any day at all.
const int kDays[][3] = {{2001, 3, 1},   {2001, 3, 15},  {2001, 3, 31},  {2001, 4, 2},
                        {2000, 12, 31}, {1, 1, 1},      {1, 1, 2},      {100, 6, 15},
                        {1899, 12, 30}, {1899, 12, 29}, {1899, 12, 31}, {1900, 1, 1},
                        {4000, 2, 29},  {9999, 12, 31}, {9999, 12, 30}, {1582, 10, 10}};

class TSoak {
 public:
  explicit TSoak(std::uint32_t seed) : rng_(seed) {
    paths_[0] = dir_.File("PROVA.MDB");
    paths_[1] = dir_.File("OTHER.MDB");
    std::filesystem::copy_file(Templates().File("PROVA.MDB"), paths_[0]);
    std::filesystem::copy_file(Templates().File("OTHER.MDB"), paths_[1]);
    for (int i = 0; i < 2; ++i)
      partsBefore_[i] = test::QueryRows(paths_[i], "SELECT * FROM parts ORDER BY rowid");
    oracle_.LookupKeys = {{"Beta", 10}, {"Alpha", 20}, {"Gamma", 30}};
    form_ = new vcl::TForm(nullptr);
    form_->SetName("Form1");
    form_->SetBounds(0, 0, 700, 500);
    MakeDatabase();
    MakeQuery();
    MakeLookupDataSet();
    panels_[0] = MakePanel("Quaerix1");
    form_->Show();
    // Half the sequences start with the panel open, as the demo does.
    if (Chance(50)) Try([&] { Panel().Open(); });
    services_.PopupChoice = [this](const std::vector<vcl::TMenuItem*>& items) {
      return ChooseMenuItem(items);
    };
  }
  ~TSoak() {
    lock_.Release();
    delete form_;
  }

  // Runs the sequence; returns the first broken promise, wrong row or unexpected error, or "".
  std::string Run(int steps) {
    for (int step = 0; step < steps; ++step) {
      const std::string op = Step();
      history_.push_back(op);
      for (TQuaerix* panel : panels_) {
        if (!panel) continue;
        for (const std::string& problem : reliability::CheckPanel(*panel, Context(*panel)))
          return "step " + std::to_string(step) + ", " + panel->Name() + ": " + problem + History();
      }
      if (!failure_.empty()) return "step " + std::to_string(step) + ": " + failure_ + History();
      ++stepsRun_;
    }
    // Searching is all the panel does with the database: the parts are as they were.
    lock_.Release();
    for (int i = 0; i < 2; ++i) {
      try {
        if (test::QueryRows(paths_[i], "SELECT * FROM parts ORDER BY rowid") != partsBefore_[i])
          return "the parts of " + paths_[i] + " changed" + History();
      } catch (const std::exception& e) {
        return "the parts of " + paths_[i] + " cannot be read: " + e.what() + History();
      }
    }
    return {};
  }

  int StepsRun() const { return stepsRun_; }
  const std::map<std::string, int>& Operations() const { return operations_; }
  const std::map<std::string, int>& Errors() const { return errors_; }
  const std::map<std::string, int>& Checks() const { return checks_; }

 private:
  // The operations that led here, for the report of a failure.
  std::string History() const {
    std::string text = "\nafter:";
    for (std::size_t i = 0; i < history_.size(); ++i)
      text += (i % 6 == 0 ? "\n  " : ", ") + history_[i];
    return text;
  }

  // ---- Set-up ---------------------------------------------------------------------------

  void MakeDatabase() {
    database_ = new dao::TDAODatabase(form_);
    database_->SetName("DAODatabase1");
    database_->SetDatabaseName(paths_[current_db_]);
    // A locked file fails a statement at once instead of after two seconds.
    database_->SetBusyTimeout(0);
    if (query_) query_->SetDatabase(database_);
    if (lookup_) lookup_->SetDatabase(database_);
  }

  void MakeQuery() {
    query_ = new dao::TDAOQuery(form_);
    query_->SetName("DAOQuery1");
    query_->SetDatabase(database_);
  }

  TQuaerix* MakePanel(const std::string& name) {
    auto* panel = new TQuaerix(form_);
    panel->SetName(name);
    panel->SetParent(form_);
    panel->SetBounds(0, name == "Quaerix1" ? 0 : 250, 420, 240);
    panel->SetSearchKey(vcl::VK_F1);
    Bind(*panel);
    return panel;
  }

  // As a host binds a panel: its query, then its table.
  void Bind(TQuaerix& panel) {
    Try([&] {
      panel.SetQuery(query_);
      if (query_) panel.SetTableName("parts");
    });
  }

  void MakeLookupDataSet() {
    lookup_ = new dao::TDAOQuery(form_);
    lookup_->SetName("DAOQuery2");
    lookup_->SetDatabase(database_);
    lookup_->SQL().SetText("SELECT * FROM vendors");
    // Lookup fields that lost theirs get the new one, as a host program would set it (a bare
    // lookup field that a filter file made, with no result field, is left alone).
    if (!query_) return;
    for (int i = 0; i < query_->Fields().Count(); ++i) {
      db::TField* f = query_->Fields()[i];
      if (f->Lookup() && !f->LookupResultField().empty()) f->SetLookupDataSet(lookup_);
    }
  }

  std::string DatabasePath() const {
    return database_ ? database_->DatabaseName() : paths_[current_db_];
  }

  reliability::TInvariantContext Context(const TQuaerix& panel) const {
    reliability::TInvariantContext c;
    if (query_) reliability::AddLiveFields(*query_, c);
    if (lookup_) reliability::AddLiveFields(*lookup_, c);
    // The statement is checked while it is the panel's own over the sample's tables: a
    // foreign filter file brings names the table may lack, and a host's own statement in
    // the query is replaced only at the next search.
    // The panels share the query: what the other panel last put into it is not this one's
    // statement, whatever its Prepared flag says.
    c.CheckStatement = !foreign_ && !hostStatement_ && query_ && query_->Database() &&
                       &panel == panels_[current_] && vcl::SameText(panel.TableName(), "parts");
    c.DatabasePath = lock_.Held() ? std::string() : DatabasePath();
    return c;
  }

  // ---- Random choices -------------------------------------------------------------------

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  bool Chance(int percent) { return Pick(100) < percent; }
  TQuaerix& Panel() { return *panels_[current_]; }
  TQuaerixFields& Fields() { return *Panel().QuaerixFields(); }
  TQuaerixField* AnyField() {
    if (Fields().Count() == 0) return nullptr;
    const int i = Pick(Fields().Count());
    history_.push_back("  on field " + std::to_string(i) + " of " + Panel().Name());
    return Fields().Items(i);
  }
  template <class T>
  const T& AnyOf(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(Pick(static_cast<int>(items.size())))];
  }

  vcl::TMenuItem* ChooseMenuItem(const std::vector<vcl::TMenuItem*>& items) {
    std::vector<vcl::TMenuItem*> usable;
    for (vcl::TMenuItem* item : items)
      if (item->Enabled() && item->Caption() != "-") usable.push_back(item);
    if (usable.empty() || Chance(10)) return nullptr;  // the user closes the menu
    return AnyOf(usable);
  }

  std::string TextFor(const TQuaerixField& f) {
    static const std::vector<std::string> words = {"b", "bo", "Bolt", "nut", "w",   "x",
                                                   "é", "e",  "*t",   "b?l", "N_t", "100%"};
    static const std::vector<std::string> numbers = {"1", "2.5", "4", "7", "0", "-3", "10", "13"};
    const bool number = f.Field() && f.Field()->DataType() == TFieldType::ftFloat;
    if (number && Chance(90)) return AnyOf(numbers);
    return AnyOf(words);
  }

  vcl::TDateTime Day() {
    vcl::TDateTime date = 0;
    if (Chance(60)) {
      const int* d = kDays[Pick(static_cast<int>(std::size(kDays)))];
      date = vcl::EncodeDate(d[0], d[1], d[2]);
    } else {
      date = vcl::EncodeDate(1 + Pick(9999), 1 + Pick(12), 1 + Pick(28));
    }
    // The picker keeps whatever time of day it was made with.
    return vcl::ComposeDateTime(date, Pick(86400) / 86400.0);
  }

  // ---- Running one operation ------------------------------------------------------------

  // Runs an operation that may raise; an error that is not one of the expected ones ends
  // the sequence.
  void Try(const std::function<void()>& op) {
    try {
      op();
    } catch (const vcl::Exception& e) {
      Record(e.Message());
    }
  }
  void Record(const std::string& message) {
    ++errors_[(lock_.Held() ? "under the outside lock: " : "") + Kind(message)];
    const bool expected = IsExpectedError(message) || (lock_.Held() && IsLockError(message));
    if (!expected && failure_.empty()) failure_ = "unexpected error: " + message;
  }
  // Counted by kind: the value a refusal quotes is left out.
  static std::string Kind(std::string message) {
    const std::size_t open = message.find('\'');
    const std::size_t close = message.find("' as ");
    if (open != std::string::npos && close != std::string::npos && close > open)
      message.replace(open + 1, close - open - 1, "...");
    return message;
  }
  // A person's action: an error of a handler lands in the error box, and its text is
  // returned ("" when there was none).
  std::string Act(const std::function<bool()>& action) {
    const std::size_t before = services_.MessageBoxes.size();
    action();
    std::string shown;
    for (std::size_t i = before; i < services_.MessageBoxes.size(); ++i) {
      shown = services_.MessageBoxes[i].Text;
      Record(shown);
    }
    return shown;
  }

  std::string Step() {
    static const std::vector<std::pair<const char*, int>> weights = {
        {"add field", 10},    {"remove field", 3},  {"searchable", 6},    {"type of search", 8},
        {"menu choice", 8},   {"case", 3},          {"dataset field", 3}, {"delete field", 2},
        {"delete lookup", 1}, {"new lookup", 1},    {"type value", 14},   {"clear value", 5},
        {"search", 12},       {"search key", 5},    {"reset", 2},         {"clear", 1},
        {"open", 10},         {"close", 2},         {"layout", 3},        {"size", 2},
        {"where", 2},         {"save and load", 3}, {"assign", 2},        {"foreign file", 2},
        {"query sql", 2},     {"table", 2},         {"database", 1},      {"disconnect", 2},
        {"reconnect", 2},     {"lookup data", 3},   {"outside lock", 2},  {"release lock", 3},
        {"delete panel", 1},  {"delete query", 1},  {"new query", 2},     {"delete database", 1},
        {"new database", 2}};
    int total = 0;
    for (const auto& w : weights) total += w.second;
    int roll = Pick(total);
    std::string op;
    for (const auto& w : weights) {
      if (roll < w.second) {
        op = w.first;
        break;
      }
      roll -= w.second;
    }
    ++operations_[op];
    Do(op);
    return op;
  }

  void Do(const std::string& op) {
    if (op == "add field") return Try([&] { AddField(); });
    if (op == "remove field") {
      if (Fields().Count() > 0) Fields().Delete(Pick(Fields().Count()));
      return;
    }
    if (op == "searchable") {
      if (TQuaerixField* f = AnyField()) f->SetSearcheable(!f->Searcheable());
      return;
    }
    if (op == "type of search") {
      if (TQuaerixField* f = AnyField()) f->SetTypeSearch(static_cast<TTypeSearch>(Pick(9)));
      return;
    }
    if (op == "menu choice") {
      TQuaerixField* f = AnyField();
      if (f && f->ConditionButton()) Act([&] { return hl::Click(*f->ConditionButton()); });
      return;
    }
    if (op == "case") {
      if (TQuaerixField* f = AnyField()) f->SetCaseSensitive(!f->CaseSensitive());
      return;
    }
    if (op == "dataset field") {
      TQuaerixField* f = AnyField();
      if (!f) return;
      const int n = query_ ? query_->Fields().Count() : 0;
      f->SetField(n == 0 || Chance(15) ? nullptr : query_->Fields()[Pick(n)]);
      return;
    }
    if (op == "delete field") {
      const int n = query_ ? query_->Fields().Count() : 0;
      if (n > 0) delete query_->Fields()[Pick(n)];
      return;
    }
    if (op == "delete lookup") {
      delete lookup_;
      lookup_ = nullptr;
      return;
    }
    if (op == "new lookup") {
      // Its statement asks the database for parameters, which a locked file refuses.
      if (!lookup_) Try([&] { MakeLookupDataSet(); });
      return;
    }
    if (op == "type value") return TypeValue();
    if (op == "clear value") return ClearValue();
    if (op == "search")
      return CheckedSearch([&] {
        try {
          Panel().Search();
        } catch (const vcl::Exception& e) {
          return e.Message();
        }
        return std::string();
      });
    if (op == "search key") {
      TQuaerixField* f = AnyField();
      if (f && f->Editor1() && f->Editor1()->Visible()) {
        Act([&] { return hl::Focus(*f->Editor1()); });
        CheckedSearch([&] {
          // The error box shows what went wrong; CheckedSearch judges it.
          const std::size_t before = services_.MessageBoxes.size();
          hl::PressKey(*f->Editor1(), vcl::VK_F1, {});
          return services_.MessageBoxes.size() > before ? services_.MessageBoxes.back().Text
                                                        : std::string();
        });
      }
      return;
    }
    if (op == "reset") return Panel().Reset();
    if (op == "clear") return Panel().Clear();
    if (op == "open") return Try([&] { Panel().Open(); });
    if (op == "close") return Panel().Close();
    if (op == "layout") return Panel().SetFieldAlignment(static_cast<TFieldAlignment>(Pick(3)));
    if (op == "size") return Panel().SetBounds(0, Panel().Top(), 120 + Pick(600), 40 + Pick(400));
    if (op == "where") {
      static const std::vector<std::string> wheres = {"", "PartNo > 2", "Description IS NOT NULL",
                                                      "PartNo < 9 OR VendorNo = 30"};
      static const std::vector<std::string> orders = {"", "PartNo DESC", "Description"};
      Panel().SetSQLWhere(AnyOf(wheres));
      Panel().SetSQLOrder(AnyOf(orders));
      return;
    }
    if (op == "save and load") return SaveAndLoad();
    if (op == "assign") return Assign();
    if (op == "foreign file") return LoadForeignFile();
    if (op == "query sql") {
      if (!query_) return;
      static const std::vector<std::string> statements = {
          "SELECT * FROM vendors", "SELECT PartNo, Description FROM parts",
          "SELECT * FROM parts WHERE PartNo > 3", "SELECT * FROM nosuch"};
      Try([&] { query_->SQL().SetText(AnyOf(statements)); });
      hostStatement_ = true;
      return;
    }
    if (op == "table") {
      static const std::vector<std::string> tables = {"parts", "vendors", "nosuch", "PARTS"};
      Act([&] {
        Try([&] { Panel().SetTableName(AnyOf(tables)); });
        return true;
      });
      return;
    }
    if (op == "database") {
      if (!database_) return;
      current_db_ = 1 - current_db_;
      Try([&] {
        database_->SetConnected(false);
        database_->SetDatabaseName(paths_[current_db_]);
        if (Chance(50)) database_->SetConnected(true);
      });
      return;
    }
    if (op == "disconnect") {
      if (database_) database_->SetConnected(false);
      return;
    }
    if (op == "reconnect") {
      if (database_) Try([&] { database_->SetConnected(true); });
      return;
    }
    if (op == "lookup data") return ChangeLookupData();
    if (op == "outside lock") {
      if (!lock_.Take(DatabasePath())) ++checks_["outside lock refused (the file was being read)"];
      return;
    }
    if (op == "release lock") return lock_.Release();
    if (op == "delete panel") {
      delete panels_[current_];
      panels_[current_] = MakePanel(current_ == 0 ? "Quaerix1" : "Quaerix2");
      return;
    }
    if (op == "delete query") {
      delete query_;
      query_ = nullptr;
      return;
    }
    if (op == "new query") {
      if (query_) return;
      MakeQuery();
      for (TQuaerix* panel : panels_)
        if (panel) Bind(*panel);
      return;
    }
    if (op == "delete database") {
      delete database_;
      database_ = nullptr;
      return;
    }
    if (op == "new database") {
      if (!database_) MakeDatabase();
      return;
    }
  }

  void AddField() {
    const TColumnChoice& c = AnyOf(Columns());
    history_.push_back(std::string("  ") + c.Name + " on " + Panel().Name());
    TQuaerixField* f =
        Fields().AddField(c.Kind, c.Name, c.Type, static_cast<std::uint16_t>(c.Size), false);
    db::TField* field = f->Field();
    if (c.Kind == TFieldKind::fkLookup) {
      field->SetLookup(true);
      field->SetLookupDataSet(lookup_);
      field->SetKeyFields("VendorNo");
      field->SetLookupKeyFields("VendorNo");
      field->SetLookupResultField("VendorName");
    } else if (c.Kind == TFieldKind::fkCalculated) {
      field->SetCalculated(true);
    }
    if (Chance(80)) f->SetSearcheable(true);
    if (Chance(50)) f->SetTypeSearch(static_cast<TTypeSearch>(Pick(9)));
  }

  void TypeValue() {
    TQuaerixField* f = AnyField();
    if (!f) return;
    vcl::TWinControl* editor = Chance(70) || !f->Editor2() ? f->Editor1() : f->Editor2();
    if (!editor || !editor->Visible()) return;
    // A person clicks into an editor before using it.
    Act([&] { return hl::Focus(*editor); });
    if (auto* edit = dynamic_cast<vcl::TCustomEdit*>(editor)) {
      const std::string text = TextFor(*f);
      Act([&] { return hl::Type(*edit, text); });
    } else if (auto* combo = dynamic_cast<vcl::TComboBox*>(editor)) {
      if (combo->Items().Count() > 0)
        Act([&] { return hl::ChooseItem(*combo, Pick(combo->Items().Count())); });
    } else if (auto* check = dynamic_cast<vcl::TCheckBox*>(editor)) {
      Act([&] { return hl::Click(*check); });
    } else if (auto* picker = dynamic_cast<vcl::TDateTimePicker*>(editor)) {
      const vcl::TDateTime day = Day();
      Act([&] { return hl::EditPicker(*picker, day); });
      Act([&] { return hl::TickPicker(*picker, Chance(80)); });
    }
  }

  void ClearValue() {
    TQuaerixField* f = AnyField();
    if (!f) return;
    if (Chance(50)) {
      f->SetValue1(vcl::Variant::Null());
      f->SetValue2(vcl::Variant::Null());
      return;
    }
    // Backspace over the whole text, as a person empties an edit box.
    auto* edit = dynamic_cast<vcl::TCustomEdit*>(f->Editor1());
    if (!edit || !edit->Visible()) return;
    Act([&] { return hl::Focus(*edit); });
    for (int i = static_cast<int>(edit->Text().size()); i >= 0; --i)
      Act([&] { return hl::PressKey(*edit, vcl::VK_BACK, {}); });
  }

  // A search, then its rows held against the oracle's: the same rows when both work, and
  // an error of the panel only where the oracle also refuses the value or the database
  // also refuses the statement, or for one of the expected reasons.
  void CheckedSearch(const std::function<std::string()>& search) {
    const std::string error = search();
    TQuaerix& panel = Panel();
    if (!panel.Active() || !panel.Query() || panel.TableName().empty()) {
      if (!error.empty()) Record(error);
      ++checks_["search not checked: panel closed or unbound"];
      return;
    }
    // A query whose database the host deleted cannot learn its parameters: the search
    // fails on the first one it sets.
    if (!panel.Query()->Database()) {
      if (!error.empty()) ++errors_["without a database: " + error];
      ++checks_["search not checked: no database"];
      return;
    }
    reliability::TVerdict verdict;
    std::string why;
    const auto expected = oracle_.ExpectedRows(panel, verdict, why);
    using reliability::TVerdict;
    if (!error.empty()) {
      ++errors_[Kind(error)];
      const bool valueRefused = error.find("' non è un numero") != std::string::npos;
      const bool orderFails = verdict == TVerdict::Fails && why.rfind(reliability::kOrderFails, 0) == 0;
      if (valueRefused && verdict == TVerdict::Rows && failure_.empty())
        failure_ = "the search refused a value the oracle takes: " + error +
                   "\n  oracle: " + oracle_.LastStatement();
      else if (orderFails && error.find("(SQLOrder)") == std::string::npos && failure_.empty())
        failure_ = "the search failed for its order without saying so: " + error + " (" + why + ")";
      else if (orderFails)
        ++checks_["search failed for its order as the oracle did"];
      else if (verdict == TVerdict::Refused || verdict == TVerdict::Fails)
        ++checks_["search failed as the oracle did"];
      else if (!IsExpectedError(error) && !(lock_.Held() && IsLockError(error)) && failure_.empty())
        failure_ = "unexpected error: " + error + " (the oracle: " + why + ")";
      return;
    }
    if (!panel.Query()->Active()) {
      ++checks_["search not checked: query closed"];
      return;
    }
    hostStatement_ = false;
    switch (verdict) {
      case TVerdict::Rows: {
        const std::vector<reliability::TRow> rows = reliability::QueryRows(*panel.Query());
        if (rows == *expected) {
          ++checks_[rows.empty() ? "rows checked, none found" : "rows checked, some found"];
        } else if (failure_.empty()) {
          failure_ = "wrong rows: the panel found " + Describe(rows) + ", the oracle " +
                     Describe(*expected) + "\n  panel:  " + panel.Query()->SQL().Text() +
                     "\n  oracle: " + oracle_.LastStatement() + "\n  fields: " + DescribeFields();
        }
        return;
      }
      case TVerdict::Refused:
        if (failure_.empty())
          failure_ = "the search took a value it must refuse (" + why +
                     "): " + panel.Query()->SQL().Text();
        return;
      case TVerdict::Fails:
        // The Jet dialect takes a name that is no column of the table (an SQLWhere over
        // parts on a panel now bound to vendors) for a parameter, which nobody sets: the
        // statement runs with it Null where SQLite itself says there is no such column.
        if (why.rfind("no such column: ", 0) == 0) {
          ++checks_["search not checked: a name that is no column taken for a parameter"];
          return;
        }
        if (failure_.empty())
          failure_ = "the search worked where the database refuses the oracle's statement (" + why +
                     "):\n  panel:  " + panel.Query()->SQL().Text() +
                     "\n  oracle: " + oracle_.LastStatement();
        return;
      case TVerdict::Unplaceable:
        ++checks_["search not checked: " + why];
        return;
    }
  }

  // The filter fields as the oracle reads them, for the report of wrong rows.
  std::string DescribeFields() {
    std::string text;
    for (int i = 0; i < Fields().Count(); ++i) {
      const TQuaerixField& f = *Fields().Items(i);
      text += "\n    " + std::to_string(i) + ": " + FieldName(f) +
              (f.Field() ? " origin '" + f.Field()->Origin() + "' kind " +
                               std::to_string(static_cast<int>(f.Field()->FieldKind()))
                         : std::string()) +
              " searchable " + std::to_string(f.Searcheable()) + " type " +
              std::to_string(static_cast<int>(f.TypeSearch())) + " editor1 " +
              (f.Editor1() ? f.Editor1()->ClassName() : std::string("none"));
    }
    return text;
  }

  static std::string Describe(const std::vector<reliability::TRow>& rows) {
    std::string text = std::to_string(rows.size()) + " rows [";
    for (const reliability::TRow& row : rows) {
      text += "(";
      for (std::size_t i = 0; i < row.size(); ++i) text += (i ? "|" : "") + row[i];
      text += ")";
    }
    return text + "]";
  }

  // The lookup table changed under an open panel by another program: a vendor renamed,
  // added or removed (in both databases, so that a key means the same vendor in either).
  // Names are never used twice, so the oracle knows every key a drop-down item stands for.
  void ChangeLookupData() {
    if (lock_.Held()) return;
    const std::string name = "Vendor" + std::to_string(++vendorsMade_);
    const int existing = 10 * (1 + Pick(3));
    std::string sql;
    double key = existing;
    switch (Pick(3)) {
      case 0:
        sql = "UPDATE vendors SET VendorName = '" + name +
              "' WHERE VendorNo = " + std::to_string(existing);
        break;
      case 1:
        key = 100 + vendorsMade_;
        sql = "INSERT INTO vendors VALUES (" + std::to_string(100 + vendorsMade_) + ", '" + name +
              "')";
        break;
      default:
        sql = "DELETE FROM vendors WHERE VendorNo = " + std::to_string(existing);
        break;
    }
    bool changed = false;
    for (const std::string& path : paths_) changed = ExecOutside(path, sql) || changed;
    if (!changed) ++checks_["lookup data not changed (the file was being read)"];
    oracle_.LookupKeys[name] = key;
    // Now and then the host reads the lookup dataset again.
    if (lookup_ && Chance(30))
      Try([&] {
        lookup_->Close();
        lookup_->Open();
      });
  }

  static std::string FieldName(const TQuaerixField& f) {
    return f.Field() ? f.Field()->FieldName() : "(none)";
  }

  // What a panel saves reads back into the same filter fields and settings.
  void SaveAndLoad() {
    TQuaerix& panel = Panel();
    struct TSettings {
      std::string Field;  // by name: a default field of the query dies when it closes
      TTypeSearch Type;
      bool Searcheable;
      bool CaseSensitive;
      int Tag;
    };
    std::vector<TSettings> before;
    for (int i = 0; i < Fields().Count(); ++i) {
      TQuaerixField& f = *Fields().Items(i);
      before.push_back({FieldName(f), f.TypeSearch(), f.Searcheable(), f.CaseSensitive(), f.Tag()});
    }
    const bool wasActive = panel.Active();
    vcl::TMemoryStream stream;
    panel.SaveToStream(stream);
    stream.Seek(0, vcl::TSeekOrigin::soBeginning);
    bool loaded = true;
    try {
      panel.LoadFromStream(stream);
    } catch (const vcl::Exception& e) {
      loaded = false;
      Record(e.Message());
    }
    // Reopening may fail for a reason of the database's (the file locked, the query gone).
    if (loaded && panel.Active() != wasActive) failure_ = "loading changed Active";
    if (!loaded || !panel.Query()) return;
    if (Fields().Count() != static_cast<int>(before.size())) {
      failure_ = "loading gave " + std::to_string(Fields().Count()) + " filter fields instead of " +
                 std::to_string(before.size());
      return;
    }
    for (int i = 0; i < Fields().Count(); ++i) {
      TQuaerixField& f = *Fields().Items(i);
      const TSettings& b = before[static_cast<std::size_t>(i)];
      if (FieldName(f) != b.Field || f.TypeSearch() != b.Type || f.Searcheable() != b.Searcheable ||
          f.CaseSensitive() != b.CaseSensitive || f.Tag() != b.Tag)
        failure_ = "filter field " + std::to_string(i) + " (" + b.Field + ") came back as " +
                   FieldName(f) + " with other settings";
    }
  }

  // A filter file from elsewhere: whatever it holds, loading it fails with an error or
  // works, and the panel keeps its promises.
  void LoadForeignFile() {
    const std::size_t which =
        static_cast<std::size_t>(Pick(static_cast<int>(ForeignFiles().size())));
    history_.push_back("  foreign file " + std::to_string(which));
    vcl::TMemoryStream stream;
    const std::string& text = ForeignFiles()[which];
    stream.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
    stream.Seek(0, vcl::TSeekOrigin::soBeginning);
    foreign_ = true;
    try {
      Panel().LoadFromStream(stream);
    } catch (const vcl::Exception& e) {
      ++errors_["foreign file refused: " + e.Message()];
    }
  }

  void Assign() {
    const int other = 1 - current_;
    if (!panels_[other]) panels_[other] = MakePanel("Quaerix2");
    bool assigned = true;
    try {
      panels_[other]->Assign(panels_[current_]);
    } catch (const vcl::Exception& e) {
      assigned = false;
      Record(e.Message());
    }
    if (assigned && panels_[other]->QuaerixFields()->Count() != Fields().Count())
      failure_ = "the assigned panel has another number of filter fields";
    // The copy takes over: binding it put a new statement into the query the two panels
    // share, which the original's Prepared flag does not hear of.
    current_ = other;
  }

  test::TempDir dir_;
  std::string paths_[2];
  std::vector<std::vector<std::string>> partsBefore_[2];
  int current_db_ = 0;
  std::mt19937 rng_;
  vcl::RecordingServices services_;
  reliability::TRowOracle oracle_;
  TOutsideLock lock_;
  vcl::TForm* form_ = nullptr;
  dao::TDAODatabase* database_ = nullptr;
  dao::TDAOQuery* query_ = nullptr;
  dao::TDAOQuery* lookup_ = nullptr;
  TQuaerix* panels_[2] = {nullptr, nullptr};
  int current_ = 0;
  int stepsRun_ = 0;
  int vendorsMade_ = 0;
  bool foreign_ = false;
  bool hostStatement_ = false;
  std::string failure_;
  std::vector<std::string> history_;
  std::map<std::string, int> operations_;
  std::map<std::string, int> errors_;
  std::map<std::string, int> checks_;
};

TEST(SoakTest, RandomSequencesKeepEveryPromiseAndFindTheRightRows) {
  const int sequences = SequenceCount();
  std::map<std::string, int> operations;
  std::map<std::string, int> errors;
  std::map<std::string, int> checks;
  long steps = 0;
  for (int s = FirstSequence(); s < FirstSequence() + sequences; ++s) {
    TSoak soak(kSeed + static_cast<std::uint32_t>(s));
    std::string failure;
    try {
      failure = soak.Run(kStepsPerSequence);
    } catch (const std::exception& e) {
      failure = std::string("an error escaped: ") + e.what();
    }
    steps += soak.StepsRun();
    for (const auto& [op, n] : soak.Operations()) operations[op] += n;
    for (const auto& [message, n] : soak.Errors()) errors[message] += n;
    for (const auto& [check, n] : soak.Checks()) checks[check] += n;
    ASSERT_EQ(failure, "") << "sequence " << s << " (seed " << kSeed + s << ")";
  }
  std::string summary =
      std::to_string(sequences) + " sequences, " + std::to_string(steps) + " steps;";
  for (const auto& [op, n] : operations) summary += " " + op + " " + std::to_string(n) + ",";
  for (const auto& [check, n] : checks) summary += "\n  " + check + ": " + std::to_string(n);
  for (const auto& [message, n] : errors)
    summary += "\n  expected error x" + std::to_string(n) + ": " + message;
  std::printf("%s\n", summary.c_str());
  EXPECT_EQ(steps, static_cast<long>(sequences) * kStepsPerSequence);
  // The rows were checked, and some searches found rows.
  EXPECT_GT(checks["rows checked, some found"], 0);
}

}  // namespace
}  // namespace quaerix
