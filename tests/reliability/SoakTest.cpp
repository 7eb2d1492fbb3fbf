// Random sequences of what users and host programs do with a panel, each sequence from a
// fixed seed, with every promise of the panel checked after every step. Run under the
// sanitizer build, a reference to a destroyed control or dataset field is a report of its
// own. The number of sequences is small by default; QUAERIX_SOAK_SEQUENCES sets another.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "db/Field.h"
#include "filter/QuaerixFields.h"
#include "panel/ResourceStrings.h"
#include "reliability/PanelInvariants.h"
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

// Errors the panel may rightly raise for what the sequence does: a number field searched
// with text that is no number, a lookup field searched while its key field VendorNo is not
// (or no longer) a field of the query, and the refusals of an open panel.
bool IsExpectedError(const std::string& message) {
  return message.find("' is not a number") != std::string::npos ||
         message == "Field 'VendorNo' not found" || message == res::QuaerixOpen ||
         message == res::DatabaseOpen;
}

class TSoak {
 public:
  TSoak(const std::string& dbPath, std::uint32_t seed) : dbPath_(dbPath), rng_(seed) {
    form_ = new vcl::TForm(nullptr);
    form_->SetName("Form1");
    form_->SetBounds(0, 0, 700, 500);
    database_ = new dao::TDAODatabase(form_);
    database_->SetName("DAODatabase1");
    database_->SetDatabaseName(dbPath);
    query_ = new dao::TDAOQuery(form_);
    query_->SetName("DAOQuery1");
    query_->SetDatabase(database_);
    MakeLookupDataSet();
    panels_[0] = MakePanel("Quaerix1");
    form_->Show();
    services_.PopupChoice = [this](const std::vector<vcl::TMenuItem*>& items) {
      return ChooseMenuItem(items);
    };
  }
  ~TSoak() { delete form_; }

  // Runs the sequence; returns the first broken promise or unexpected error, or "".
  std::string Run(int steps) {
    for (int step = 0; step < steps; ++step) {
      const std::string op = Step();
      history_.push_back(op);
      for (TQuaerix* panel : panels_) {
        if (!panel) continue;
        for (const std::string& problem : reliability::CheckPanel(*panel, Context()))
          return "step " + std::to_string(step) + ", " + panel->Name() + ": " + problem + History();
      }
      if (!failure_.empty()) return "step " + std::to_string(step) + ": " + failure_ + History();
      ++stepsRun_;
    }
    return {};
  }

  int StepsRun() const { return stepsRun_; }
  const std::map<std::string, int>& Operations() const { return operations_; }
  const std::map<std::string, int>& Errors() const { return errors_; }

 private:
  // The operations that led here, for the report of a failure.
  std::string History() const {
    std::string text = "\nafter:";
    for (std::size_t i = 0; i < history_.size(); ++i)
      text += (i % 6 == 0 ? "\n  " : ", ") + history_[i];
    return text;
  }

  // ---- Set-up ---------------------------------------------------------------------------

  TQuaerix* MakePanel(const std::string& name) {
    auto* panel = new TQuaerix(form_);
    panel->SetName(name);
    panel->SetParent(form_);
    panel->SetBounds(0, name == "Quaerix1" ? 0 : 250, 420, 240);
    panel->SetSearchKey(vcl::VK_F1);
    panel->SetQuery(query_);
    panel->SetTableName("parts");
    return panel;
  }

  void MakeLookupDataSet() {
    lookup_ = new dao::TDAOQuery(form_);
    lookup_->SetName("DAOQuery2");
    lookup_->SetDatabase(database_);
    lookup_->SQL().SetText("SELECT * FROM vendors");
    // Lookup fields that lost theirs get the new one, as a host program would set it (a bare
    // lookup field that a filter file made, with no result field, is left alone).
    for (int i = 0; i < query_->Fields().Count(); ++i) {
      db::TField* f = query_->Fields()[i];
      if (f->Lookup() && !f->LookupResultField().empty()) f->SetLookupDataSet(lookup_);
    }
  }

  reliability::TInvariantContext Context() const {
    reliability::TInvariantContext c;
    reliability::AddLiveFields(*query_, c);
    if (lookup_) reliability::AddLiveFields(*lookup_, c);
    c.DatabasePath = dbPath_;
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

  vcl::TMenuItem* ChooseMenuItem(const std::vector<vcl::TMenuItem*>& items) {
    std::vector<vcl::TMenuItem*> usable;
    for (vcl::TMenuItem* item : items)
      if (item->Enabled() && item->Caption() != "-") usable.push_back(item);
    if (usable.empty() || Chance(10)) return nullptr;  // the user closes the menu
    return usable[static_cast<std::size_t>(Pick(static_cast<int>(usable.size())))];
  }

  std::string TextFor(const TQuaerixField& f) {
    static const std::vector<std::string> words = {"b", "bo", "Bolt", "nut", "w", "x", "é"};
    static const std::vector<std::string> numbers = {"1", "2.5", "4", "7", "0", "-3", "10"};
    const bool number = f.Field() && f.Field()->DataType() == TFieldType::ftFloat;
    if (number && Chance(90)) return numbers[static_cast<std::size_t>(Pick(7))];
    return words[static_cast<std::size_t>(Pick(7))];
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
    // Counted by kind: the value a refusal quotes is left out.
    std::string kind = message;
    const std::size_t open = kind.find('\'');
    const std::size_t close = kind.find("' as ");
    if (open != std::string::npos && close != std::string::npos && close > open)
      kind.replace(open + 1, close - open - 1, "...");
    ++errors_[kind];
    if (!IsExpectedError(message) && failure_.empty()) failure_ = "unexpected error: " + message;
  }
  // A person's action: an error of a handler lands in the error box.
  void Act(const std::function<bool()>& action) {
    const std::size_t before = services_.MessageBoxes.size();
    action();
    for (std::size_t i = before; i < services_.MessageBoxes.size(); ++i)
      Record(services_.MessageBoxes[i].Text);
  }

  std::string Step() {
    static const std::vector<std::pair<const char*, int>> weights = {
        {"add field", 10},    {"remove field", 3},  {"searchable", 6},    {"type of search", 8},
        {"menu choice", 8},   {"case", 3},          {"dataset field", 3}, {"delete field", 2},
        {"delete lookup", 1}, {"new lookup", 1},    {"type value", 14},   {"clear value", 5},
        {"search", 10},       {"search key", 4},    {"reset", 2},         {"clear", 1},
        {"open", 5},          {"close", 2},         {"layout", 3},        {"size", 2},
        {"where", 2},         {"save and load", 3}, {"assign", 2}};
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
    if (op == "add field") return AddField();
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
      const int n = query_->Fields().Count();
      f->SetField(n == 0 || Chance(15) ? nullptr : query_->Fields()[Pick(n)]);
      return;
    }
    if (op == "delete field") {
      const int n = query_->Fields().Count();
      if (n > 0) delete query_->Fields()[Pick(n)];
      return;
    }
    if (op == "delete lookup") {
      delete lookup_;
      lookup_ = nullptr;
      return;
    }
    if (op == "new lookup") {
      if (!lookup_) MakeLookupDataSet();
      return;
    }
    if (op == "type value") return TypeValue();
    if (op == "clear value") return ClearValue();
    if (op == "search") return Try([&] { Panel().Search(); });
    if (op == "search key") {
      TQuaerixField* f = AnyField();
      if (f && f->Editor1() && f->Editor1()->Visible()) {
        Act([&] { return hl::Focus(*f->Editor1()); });
        Act([&] { return hl::PressKey(*f->Editor1(), vcl::VK_F1, {}); });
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
      static const std::vector<std::string> wheres = {"", "PartNo > 2", "Description IS NOT NULL"};
      static const std::vector<std::string> orders = {"", "PartNo DESC", "Description"};
      Panel().SetSQLWhere(wheres[static_cast<std::size_t>(Pick(3))]);
      Panel().SetSQLOrder(orders[static_cast<std::size_t>(Pick(3))]);
      return;
    }
    if (op == "save and load") return SaveAndLoad();
    if (op == "assign") return Assign();
  }

  void AddField() {
    const TColumnChoice& c =
        Columns()[static_cast<std::size_t>(Pick(static_cast<int>(Columns().size())))];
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
      const vcl::TDateTime day = vcl::EncodeDate(2000 + Pick(3), 1 + Pick(12), 1 + Pick(28));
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
    Try([&] { panel.LoadFromStream(stream); });
    if (panel.Active() != wasActive) failure_ = "loading changed Active";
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

  void Assign() {
    const int other = 1 - current_;
    if (!panels_[other]) panels_[other] = MakePanel("Quaerix2");
    panels_[other]->Assign(panels_[current_]);
    if (panels_[other]->QuaerixFields()->Count() != Fields().Count())
      failure_ = "the assigned panel has another number of filter fields";
    // The copy takes over: binding it put a new statement into the query the two panels
    // share, which the original's Prepared flag does not hear of.
    current_ = other;
  }

  std::string dbPath_;
  std::mt19937 rng_;
  vcl::RecordingServices services_;
  vcl::TForm* form_ = nullptr;
  dao::TDAODatabase* database_ = nullptr;
  dao::TDAOQuery* query_ = nullptr;
  dao::TDAOQuery* lookup_ = nullptr;
  TQuaerix* panels_[2] = {nullptr, nullptr};
  int current_ = 0;
  int stepsRun_ = 0;
  std::string failure_;
  std::vector<std::string> history_;
  std::map<std::string, int> operations_;
  std::map<std::string, int> errors_;
};

TEST(SoakTest, RandomSequencesKeepEveryPromise) {
  test::TempDir dir;
  const std::string dbPath = dir.File("PROVA.MDB");
  test::CreateSampleTables(dbPath);
  const auto dumpBefore = test::QueryRows(dbPath, "SELECT * FROM parts ORDER BY rowid");

  const int sequences = SequenceCount();
  std::map<std::string, int> operations;
  std::map<std::string, int> errors;
  long steps = 0;
  for (int s = FirstSequence(); s < FirstSequence() + sequences; ++s) {
    TSoak soak(dbPath, kSeed + static_cast<std::uint32_t>(s));
    const std::string failure = soak.Run(kStepsPerSequence);
    steps += soak.StepsRun();
    for (const auto& [op, n] : soak.Operations()) operations[op] += n;
    for (const auto& [message, n] : soak.Errors()) errors[message] += n;
    ASSERT_EQ(failure, "") << "sequence " << s << " (seed " << kSeed + s << ")";
  }
  std::string summary =
      std::to_string(sequences) + " sequences, " + std::to_string(steps) + " steps;";
  for (const auto& [op, n] : operations) summary += " " + op + " " + std::to_string(n) + ",";
  for (const auto& [message, n] : errors)
    summary += "\n  expected error x" + std::to_string(n) + ": " + message;
  std::printf("%s\n", summary.c_str());
  EXPECT_EQ(steps, static_cast<long>(sequences) * kStepsPerSequence);
  EXPECT_GT(operations["search"], 0);
  // Searching is all the panel does with the database: it holds the same rows.
  EXPECT_EQ(test::QueryRows(dbPath, "SELECT * FROM parts ORDER BY rowid"), dumpBefore);
}

}  // namespace
}  // namespace quaerix
