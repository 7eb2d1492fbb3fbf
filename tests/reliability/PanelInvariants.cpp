/*
 * Compares the controls a search panel holds with what its filter fields call for, and writes down
 * mismatches as lines of text. CheckPanel drives it: CheckField runs over the filter fields, and
 * when none of them failed the checks go on to the panel's components, its first editor, its
 * condition menu and last its prepared statement. They share one TReport, whose prefix says what a
 * message is about, so the prefix has to be set before a check runs. The expected editors are
 * worked out again here instead of being asked of the panel.
 */
#include "reliability/PanelInvariants.h"

#include <sqlite3.h>

#include <exception>

#include "dao/DAOQuery.h"
#include "db/DataSet.h"
#include "db/Field.h"
#include "filter/QuaerixField.h"
#include "filter/QuaerixFields.h"
#include "panel/Quaerix.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"

namespace quaerix::reliability {

namespace {

using db::TFieldType;

enum class TKind { None, Edit, Combo, Check, Date, Time };

const char* KindName(TKind k) {
  switch (k) {
    case TKind::None:
      return "none";
    case TKind::Edit:
      return "edit box";
    case TKind::Combo:
      return "drop-down list";
    case TKind::Check:
      return "check box";
    case TKind::Date:
      return "date picker";
    case TKind::Time:
      return "time picker";
  }
  return "?";
}

// The editor a dataset field calls for, decided here from the data type alone.
TKind ExpectedEditor1(const db::TField* field) {
  if (!field) return TKind::None;
  // A lookup field gets its list whatever its data type, so this test comes before the switch: a
  // lookup field of type ftInteger yields Combo, not Edit.
  if (field->Lookup()) return TKind::Combo;
  switch (field->DataType()) {
    case TFieldType::ftString:
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
    case TFieldType::ftBytes:
    case TFieldType::ftAutoInc:
    case TFieldType::ftLargeint:
    case TFieldType::ftGuid:
    case TFieldType::ftFixedChar:
    case TFieldType::ftWideString:
      return TKind::Edit;
    case TFieldType::ftBoolean:
      return TKind::Check;
    case TFieldType::ftDate:
    case TFieldType::ftDateTime:
      return TKind::Date;
    case TFieldType::ftTime:
      return TKind::Time;
    default:
      return TKind::None;
  }
}

// Reads the kind off the control's run-time class. One picker class serves dates and times, so
// there the picker's own Kind decides.
TKind KindOf(const vcl::TWinControl* editor) {
  if (!editor) return TKind::None;
  if (dynamic_cast<const vcl::TMaskEdit*>(editor)) return TKind::Edit;
  if (dynamic_cast<const vcl::TComboBox*>(editor)) return TKind::Combo;
  if (dynamic_cast<const vcl::TCheckBox*>(editor)) return TKind::Check;
  if (auto* p = dynamic_cast<const vcl::TDateTimePicker*>(editor))
    return p->Kind() == vcl::TDateTimeKind::dtkTime ? TKind::Time : TKind::Date;
  return TKind::None;
}

// Collects messages into a list owned by the caller, which must outlive the report. A failed check
// stops nothing: a caller that cannot go on must return by itself.
class TReport {
 public:
  explicit TReport(std::vector<std::string>& out) : out_(out) {}
  void Field(int index) { prefix_ = "field " + std::to_string(index) + ": "; }
  void Panel() { prefix_ = "panel: "; }
  void Fail(const std::string& what) { out_.push_back(prefix_ + what); }
  void Expect(bool ok, const std::string& what) {
    if (!ok) Fail(what);
  }

 private:
  std::vector<std::string>& out_;
  std::string prefix_;
};

// A control the field made: owned and parented by the panel, and (for the editors and the
// button) pointing back at the field.
void CheckControl(TReport& r, const vcl::TControl* c, const TQuaerix& panel,
                  const TQuaerixField* backReference, const char* name) {
  // An absent control passes: whether it ought to exist is for CheckField to judge.
  if (!c) return;
  r.Expect(c->Owner() == &panel, std::string(name) + " is not owned by the panel");
  r.Expect(c->Parent() == &panel, std::string(name) + " is not placed on the panel");
  // The Tag holds the filter field's address as an integer; captions and null labels come with a
  // null backReference, which skips this.
  if (backReference)
    r.Expect(c->Tag() == reinterpret_cast<vcl::NativeInt>(backReference),
             std::string(name) + " does not refer back to its filter field");
}

void CheckLookupItems(TReport& r, const TQuaerixField& f) {
  auto* combo = dynamic_cast<const vcl::TComboBox*>(f.Editor1());
  if (!combo) return;
  const int items = combo->Items().Count();
  const TQFLookupList* list =
      f.HasLookupList() ? &const_cast<TQuaerixField&>(f).GetLookupList() : nullptr;
  const int pairs = list ? list->Count() : 0;
  // Equal counts are needed before the loop: with no list, pairs is 0, so items is 0 too and list
  // is not dereferenced.
  if (items != pairs) {
    r.Fail("drop-down list has " + std::to_string(items) + " items but the lookup list " +
           std::to_string(pairs) + " pairs");
    return;
  }
  for (int i = 0; i < items; ++i) {
    const vcl::Variant value = list->Value(i);
    const std::string text = value.IsNullOrEmpty() ? std::string() : value.ToString();
    if (combo->Items().Strings(i) != text) {
      r.Fail("item " + std::to_string(i) + " shows '" + combo->Items().Strings(i) +
             "' but its pair holds '" + text + "'");
      return;
    }
  }
  const int index = combo->ItemIndex();
  r.Expect(index >= -1 && index < items, "chosen index " + std::to_string(index) +
                                             " is outside the " + std::to_string(items) + " items");
}

void CheckField(TReport& r, const TQuaerix& panel, const TQuaerixField& f,
                const TInvariantContext& context) {
  r.Expect(f.Panel() == &panel, "belongs to another panel");
  // The pointer is looked up in the set of live addresses, not followed, so this has to come
  // before the checks that read the field.
  if (context.CheckFields && f.Field() && context.LiveFields.count(f.Field()) == 0) {
    // Reading anything of it would be a use after free: report and look no further.
    r.Fail("refers to a dataset field that no longer exists");
    return;
  }
  if (!f.Searcheable()) {
    r.Expect(
        !f.CaptionLabel() && !f.ConditionButton() && !f.Editor1() && !f.Editor2() && !f.NullLabel(),
        "is not searchable but still has controls");
    return;
  }
  // One leftover control is enough to go on to the full checks, where a null field calls for no
  // editor and the missing pieces are reported.
  if (!f.Field() && !f.CaptionLabel() && !f.ConditionButton() && !f.Editor1() && !f.Editor2() &&
      !f.NullLabel())
    return;  // its dataset field was destroyed: it shows nothing until it gets another one
  r.Expect(f.CaptionLabel() != nullptr, "is searchable but has no caption");
  r.Expect(f.ConditionButton() != nullptr, "is searchable but has no condition button");
  CheckControl(r, f.CaptionLabel(), panel, nullptr, "caption");
  CheckControl(r, f.ConditionButton(), panel, &f, "condition button");
  CheckControl(r, f.Editor1(), panel, &f, "first editor");
  CheckControl(r, f.Editor2(), panel, &f, "second editor");
  CheckControl(r, f.NullLabel(), panel, nullptr, "null label");

  const TKind want1 = ExpectedEditor1(f.Field());
  const TKind have1 = KindOf(f.Editor1());
  // The second half catches an editor of a class KindOf does not know: it reads as None and would
  // otherwise pass where no editor is expected.
  r.Expect(have1 == want1 && (want1 != TKind::None || !f.Editor1()),
           std::string("first editor is a ") + KindName(have1) + ", expected a " + KindName(want1));
  const bool between = f.TypeSearch() == TTypeSearch::tsBetween;
  // Only edit boxes and pickers come in pairs. An ftInteger field under tsBetween wants two edit
  // boxes; an ftBoolean field under tsBetween wants its check box and no second editor.
  const bool secondKind = want1 == TKind::Edit || want1 == TKind::Date || want1 == TKind::Time;
  const TKind want2 = between && secondKind ? want1 : TKind::None;
  const TKind have2 = KindOf(f.Editor2());
  r.Expect(
      have2 == want2 && (want2 != TKind::None || !f.Editor2()),
      std::string("second editor is a ") + KindName(have2) + ", expected a " + KindName(want2));

  // A null test takes no value, so the null label stands in for the first editor: one of the two
  // shows, and the search type decides which.
  const bool nullTest = IsNullTest(f.TypeSearch());
  if (f.Editor1())
    r.Expect(f.Editor1()->Visible() == !nullTest,
             nullTest ? "first editor shows during a null test" : "first editor is hidden");
  if (f.Editor2()) r.Expect(f.Editor2()->Visible(), "second editor is hidden");
  if (nullTest && f.Editor1()) r.Expect(f.NullLabel() != nullptr, "null test without its label");
  if (f.NullLabel())
    r.Expect(f.NullLabel()->Visible() == nullTest,
             nullTest ? "null label is hidden during a null test" : "null label shows");
  CheckLookupItems(r, f);
}

// Matches by address against the five controls a filter field can have. A null c would match a
// field that lacks one of them, so callers pass existing components.
bool IsFieldControl(const TQuaerix& panel, const vcl::TComponent* c) {
  const TQuaerixFields& fields = *panel.QuaerixFields();
  for (int i = 0; i < fields.Count(); ++i) {
    const TQuaerixField& f = *fields.Items(i);
    if (c == f.CaptionLabel() || c == f.ConditionButton() || c == f.Editor1() || c == f.Editor2() ||
        c == f.NullLabel())
      return true;
  }
  return false;
}

bool IsEditor(const TQuaerix& panel, const vcl::TWinControl* c) {
  const TQuaerixFields& fields = *panel.QuaerixFields();
  for (int i = 0; i < fields.Count(); ++i)
    if (c == fields.Items(i)->Editor1() || c == fields.Items(i)->Editor2()) return true;
  return false;
}

// Trimmed so that a statement ending in the table name ends exactly there, which the test in
// CheckStatement relies on.
std::string Statement(const dao::TDAOQuery& query) {
  return vcl::Trim(query.SQL().Text());
}

// The prepared statement names the panel's table, and SQLite accepts it as it stands.
void CheckStatement(TReport& r, const TQuaerix& panel, const TInvariantContext& context) {
  dao::TDAOQuery* query = panel.Query();
  if (!context.CheckStatement || !panel.Prepared() || !panel.Active() || !query) return;
  const std::string sql = Statement(*query);
  // A table name with line breaks or blanks spreads over the lines of the query's text;
  // such a name is no table of the database anyway.
  for (unsigned char c : panel.TableName())
    if (c <= 32) return;
  const std::string from = " FROM " + panel.TableName();
  const std::size_t at = sql.find(from);
  // For table Orders, 'FROM Orders WHERE' has a blank at this position and passes, while 'FROM
  // OrdersOld' has an O there and fails. A failed search stays npos, so nothing is indexed.
  const std::size_t after = at == std::string::npos ? at : at + from.size();
  // After the table name comes the end, or the blank before WHERE or ORDER BY.
  const bool namesTable = at != std::string::npos &&
                          (after == sql.size() || static_cast<unsigned char>(sql[after]) <= 32);
  r.Expect(namesTable,
           "prepared statement '" + sql + "' is not over table '" + panel.TableName() + "'");
  if (context.DatabasePath.empty()) return;
  std::string engineSql;
  try {
    engineSql = query->EngineSQL();
  } catch (const std::exception& e) {
    r.Fail("prepared statement cannot be parsed: " + std::string(e.what()));
    return;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(context.DatabasePath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) !=
      SQLITE_OK) {
    r.Fail("cannot open the database to check the statement");
    // A failed open can still leave a handle, which has to be closed; closing null does nothing.
    sqlite3_close(db);
    return;
  }
  sqlite3_stmt* stmt = nullptr;
  // Preparing compiles the statement against the real tables and columns without running it, so no
  // row is read.
  const int rc = sqlite3_prepare_v2(db, engineSql.c_str(), -1, &stmt, nullptr);
  if (rc != SQLITE_OK)
    r.Fail("SQLite refuses the prepared statement '" + engineSql + "': " + sqlite3_errmsg(db));
  // The statement goes first, as sqlite3_close refuses a connection that still has one; finalizing
  // null after a failed prepare does nothing. The error text was copied into the report while the
  // handle was open.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

}  // namespace

std::vector<std::string> CheckPanel(const TQuaerix& Panel, const TInvariantContext& Context) {
  std::vector<std::string> problems;
  TReport r(problems);
  const TQuaerixFields& fields = *Panel.QuaerixFields();
  for (int i = 0; i < fields.Count(); ++i) {
    r.Field(i);
    CheckField(r, Panel, *fields.Items(i), Context);
  }
  r.Panel();
  if (!problems.empty()) return problems;  // a dangling field makes the rest unsafe to read

  for (int i = 0; i < Panel.ComponentCount(); ++i) {
    const vcl::TComponent* c = Panel.Components(i);
    // The condition menu is owned by the panel but belongs to no single field, so it is the one
    // exception.
    r.Expect(c == Panel.ConditionMenu() || IsFieldControl(Panel, c),
             "owns a component of no filter field: " + c->ClassName());
  }
  for (int i = 0; i < Panel.ControlCount(); ++i)
    r.Expect(IsFieldControl(Panel, Panel.Controls(i)),
             "shows a control of no filter field: " + Panel.Controls(i)->ClassName());
  if (Panel.FirstEditor())
    r.Expect(IsEditor(Panel, Panel.FirstEditor()), "first editor is no editor of its fields");
  if (const vcl::TComponent* popup = Panel.ConditionMenu()->PopupComponent()) {
    bool isButton = false;
    for (int i = 0; i < fields.Count(); ++i)
      isButton = isButton || popup == fields.Items(i)->ConditionButton();
    r.Expect(isButton, "the condition menu was opened by no condition button of its fields");
  }
  CheckStatement(r, Panel, Context);
  return problems;
}

void AddLiveFields(const db::TDataSet& DataSet, TInvariantContext& Context) {
  // Set even for a dataset without fields, after which any reference to a field not in the set is
  // reported. Calls for several datasets add up; the set holds addresses as of now, so it must be
  // refilled after fields are created or destroyed.
  Context.CheckFields = true;
  for (int i = 0; i < DataSet.Fields().Count(); ++i) Context.LiveFields.insert(DataSet.Fields()[i]);
}

}  // namespace quaerix::reliability
