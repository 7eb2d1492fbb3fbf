// The panel as a component: construction, binding to query and table, activation,
// the setters' checks, events, loading and notifications.
#include "panel/Quaerix.h"

#include "dao/DAODatabase.h"
#include "dao/DAOQuery.h"
#include "db/Field.h"
#include "panel/Glyphs.h"
#include "panel/ResourceStrings.h"
#include "panel/SuggestionEditor.h"
#include "vcl/EchoText.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/Services.h"
#include "vcl/TypInfo.h"

namespace quaerix {

const vcl::TClassInfo& TQuaerix::StaticClass() {
  using C = TQuaerix;
  static const vcl::TClassInfo info(
      "TQuaerix", &vcl::TScrollBox::StaticClass(),
      {vcl::prop::Enum<C, vcl::TAlign>("Align", vcl::AlignNames(), &C::Align, &C::SetAlign),
       vcl::prop::Integer<C, vcl::TShortCut>("SearchKey", &C::SearchKey, &C::SetSearchKey),
       vcl::prop::Enum<C, TFieldAlignment>("FieldAlignment", FieldAlignmentNames(),
                                           &C::FieldAlignment, &C::SetFieldAlignment),
       vcl::prop::Object<C, dao::TDAOQuery>("Query", &C::Query, &C::SetQuery),
       vcl::prop::String<C>("TableName", &C::TableName, &C::SetTableName),
       vcl::prop::Object<C, TQuaerixFields>("QuaerixFields", &C::QuaerixFields),
       vcl::prop::Boolean<C>("Active", &C::Active, &C::SetActive),
       vcl::prop::String<C>("SQLWhere", &C::SQLWhere, &C::SetSQLWhere),
       vcl::prop::String<C>("SQLOrder", &C::SQLOrder, &C::SetSQLOrder),
       vcl::prop::Boolean<C>("Suggestions", &C::Suggestions, &C::SetSuggestions),
       vcl::prop::Integer<C, int>("SuggestionCount", &C::SuggestionCount, &C::SetSuggestionCount),
       vcl::prop::Opaque("OnOpen", vcl::TTypeKind::tkMethod),
       vcl::prop::Opaque("OnClose", vcl::TTypeKind::tkMethod),
       vcl::prop::Opaque("OnPrepare", vcl::TTypeKind::tkMethod),
       vcl::prop::Opaque("OnUnPrepare", vcl::TTypeKind::tkMethod),
       vcl::prop::Opaque("OnReset", vcl::TTypeKind::tkMethod),
       vcl::prop::Opaque("OnControlChange", vcl::TTypeKind::tkMethod),
       vcl::prop::Opaque("OnControlEnter", vcl::TTypeKind::tkMethod),
       vcl::prop::Opaque("OnControlExit", vcl::TTypeKind::tkMethod),
       vcl::prop::Opaque("OnControlKeyDown", vcl::TTypeKind::tkMethod)});
  return info;
}

TQuaerix::TQuaerix(vcl::TComponent* AOwner) : vcl::TScrollBox(AOwner) {
  RegisterConditionGlyphs();
  SetWidth(185);
  SetHeight(41);
  conditionMenu_ = new vcl::TPopupMenu(this);
  BuildConditionMenu();
  prepared_ = false;
  searchKey_ = 0;
  fields_ = new TQuaerixFields(this);
}

TQuaerix::~TQuaerix() {
  // The list of suggestions lies on the form, outside the panel: it goes first.
  delete suggestionEditor_;
  suggestionEditor_ = nullptr;
  // The filter fields go first: their controls are the panel's children. Each one that
  // goes would lay out the rest and work out the scroll range over all the children left,
  // n times over n: a panel that is going needs neither.
  ++batchDepth_;
  layoutMemo_.valid = false;
  DisableAutoRange();
  TQuaerixFields* fields = fields_;
  fields_ = nullptr;
  delete fields;
  delete conditionMenu_;
  conditionMenu_ = nullptr;
  firstEditor_ = nullptr;
}

// ---- Published properties ---------------------------------------------------------------

void TQuaerix::SetFieldAlignment(TFieldAlignment v) {
  fieldAlignment_ = v;
  ArrangeFields();
}

void TQuaerix::SetQuery(dao::TDAOQuery* Q) {
  if (Q == query_) return;
  if (active_ && !IsLoading()) throw vcl::Exception(vcl::Text(res::DatabaseOpen));
  if (query_) query_->RemoveFreeNotification(this);
  query_ = Q;
  if (query_) query_->FreeNotification(this);
  BindTable();
}

void TQuaerix::SetTableName(const std::string& T) {
  if (T == tableName_) return;
  if (active_ && !IsLoading()) throw vcl::Exception(vcl::Text(res::DatabaseOpen));
  tableName_ = T;
  BindTable();
}

void TQuaerix::SetActive(bool V) {
  active_ = V;
  if (IsLoading()) return;
  if (!V) {
    Deactivate();
    return;
  }
  if (!query_) {
    active_ = false;
    throw vcl::Exception(vcl::Text(res::QueryNotAssigned));
  }
  if (tableName_.empty()) {
    active_ = false;
    throw vcl::Exception(vcl::Text(res::TableNameNotAssigned));
  }
  Activate();
}

void TQuaerix::SetSQLWhere(const std::string& v) {
  if (v == sqlWhere_) return;
  sqlWhere_ = v;
  prepared_ = false;
}

void TQuaerix::SetSQLOrder(const std::string& v) {
  if (v == sqlOrder_) return;
  sqlOrder_ = v;
  prepared_ = false;
}

// ---- Activation -------------------------------------------------------------------------

void TQuaerix::Activate() {
  // An activation that fails on the way (a lookup list that cannot be read from a locked
  // database) leaves the panel closed, so that the next Open tries again.
  try {
    RefreshFields();
  } catch (...) {
    active_ = false;
    throw;
  }
  VertScrollBar().SetPosition(0);
  HorzScrollBar().SetPosition(0);
  if (firstEditor_ && Showing() && firstEditor_->CanFocus() && !IsDesigning())
    firstEditor_->SetFocus();
  if (OnOpen) OnOpen(this);
}

void TQuaerix::RefreshFields() {
  // Every field's refresh lays the whole panel out, which made opening a panel of many
  // fields cost one run over all of them per field. A run places every row afresh from
  // the controls' sizes and visibility alone (on the scrolled content, not the visible
  // area), a row's place depends only on the rows above it, and none of the refreshes
  // reads a position back except for the second editor, which its row's placing sets
  // again. So the refreshes' own runs wait, and each row is placed right after its
  // field's refresh, while its controls are at hand; faReport, whose columns depend on
  // every row, is laid out once after the last refresh. The scroll range is recalculated
  // once, at the end.
  TBatchLayout batch(*this);
  const bool rowByRow = fieldAlignment_ != TFieldAlignment::faReport;
  TRowCursor at = FirstRow();
  bool anyRefreshed = false;
  for (int i = 0; i < fields_->Count(); ++i) {
    TQuaerixField& f = *fields_->Items(i);
    if (!f.Field() || !f.Searcheable()) continue;
    anyRefreshed = true;
    if (f.Field()->Lookup() && f.GetLookupList().Count() == 0) f.LoadLookupList();
    f.UpdateCaption();
    f.UpdateEditor1();
    f.UpdateEditor2();
    if (rowByRow) PlaceRow(f, at);
  }
  batch.Finish(!rowByRow && anyRefreshed);
}

TQuaerix::TBatchLayout::TBatchLayout(TQuaerix& panel) : panel_(panel), range_(panel) {
  ++panel_.batchDepth_;
  panel_.layoutMemo_.valid = false;  // the batch places rows its own way
}

void TQuaerix::TBatchLayout::End() {
  ended_ = true;
  if (--panel_.batchDepth_ == 0) panel_.batchLetterWidth_.reset();
}

void TQuaerix::TBatchLayout::Finish(bool layOut) {
  End();
  if (layOut) panel_.ArrangeFields();
}

TQuaerix::TBatchLayout::~TBatchLayout() {
  if (!ended_) {
    End();
    try {
      panel_.ArrangeFields();
    } catch (...) {
      // The error that ended the batch is the one to report.
    }
  }
}

void TQuaerix::Deactivate() {
  if (suggestionEditor_) suggestionEditor_->Close();
  if (query_) {
    if (query_->Active()) {
      query_->Close();
      query_->UnPrepare();
    }
    FreeOwnFields();
  }
  if (OnClose) OnClose(this);
}

void TQuaerix::FreeOwnFields() {
  for (int i = query_->Fields().Count() - 1; i >= 0; --i) {
    db::TField* f = query_->Fields()[i];
    if (f->Owner() == this) delete f;
  }
}

// ---- Binding ----------------------------------------------------------------------------

void TQuaerix::BindTable() {
  if (!query_ || tableName_.empty()) return;
  UnprepareQuery();
  ResetDialect();
  if (tableNames_.Count() == 0) ReadTableNames();
  CheckTable();
}

void TQuaerix::ResetDialect() {
  upperFunction_.clear();
  wildcardChar_ = '*';
  paramPrefix_ = ' ';
}

void TQuaerix::ReadTableNames() {
  tableNames_.Clear();
  if (!query_ || !query_->Database()) return;
  dao::TDAODatabase& db = *query_->Database();
  const bool wasConnected = db.Connected();
  if (!wasConnected) db.SetConnected(true);
  // Whatever the reading does, the database is left connected only if it was before.
  struct Restore {
    dao::TDAODatabase& db;
    bool connected;
    ~Restore() {
      if (!connected) db.SetConnected(false);
    }
  } restore{db, wasConnected};
  auto& tableDefs = db.TableDefs();
  const std::int16_t count = tableDefs.Count();
  for (std::int16_t i = 0; i < count; ++i)
    tableNames_.Add(tableDefs.Items(vcl::Variant(static_cast<int>(i))).Name());
}

bool TQuaerix::TableKnown() const {
  return !tableName_.empty() && tableNames_.IndexOf(tableName_) >= 0;
}

void TQuaerix::CheckTable() {
  if (TableKnown()) {
    query_->SQL().SetText("SELECT * FROM " + tableName_);
    query_->FieldDefs().Update();
    return;
  }
  if (!IsLoading())
    vcl::Application().MessageBox(
        vcl::FormatMessage(res::TableNotFound, {vcl::EchoText(tableName_)}),
        vcl::Application().Title(), vcl::MB_OK);
}

// ---- Public operations ------------------------------------------------------------------

void TQuaerix::Open() {
  if (active_) throw vcl::Exception(vcl::Text(res::QuaerixOpen));
  SetActive(true);
}

void TQuaerix::Close() {
  SetActive(false);
}

void TQuaerix::Clear() {
  if (active_) Close();
  // Each field that goes would lay out the ones left and work out the scroll range again;
  // the panel is laid out, and its range worked out, once, when all are gone.
  TBatchLayout batch(*this);
  fields_->Clear();
  prepared_ = false;
  batch.Finish(true);
}

void TQuaerix::Reset() {
  bool focusPending = true;
  for (int i = 0; i < fields_->Count(); ++i) {
    TQuaerixField& f = *fields_->Items(i);
    f.SetValue1(vcl::Variant::Null());
    f.SetValue2(vcl::Variant::Null());
    vcl::TWinControl* e = f.Editor1();
    if (focusPending && f.Searcheable() && e && e->Visible() && Showing() && e->CanFocus()) {
      e->SetFocus();
      focusPending = false;
    }
  }
  prepared_ = false;
  if (OnReset) OnReset(this);
}

void TQuaerix::Assign(vcl::TPersistent* Source) {
  auto* source = dynamic_cast<TQuaerix*>(Source);
  if (!source) {
    vcl::TScrollBox::Assign(Source);
    return;
  }
  // Clearing first would lose the very fields to be copied.
  if (source == this) return;
  Clear();
  SetFieldAlignment(source->FieldAlignment());
  SetQuery(source->Query());
  SetTableName(source->TableName());
  fields_->Assign(source->QuaerixFields());
}

// ---- Streaming and notifications --------------------------------------------------------

void TQuaerix::Loaded() {
  vcl::TScrollBox::Loaded();
  SetActive(active_);
  if (active_) BindTable();
  for (int i = 0; i < fields_->Count(); ++i) {
    TQuaerixField& f = *fields_->Items(i);
    if (f.Field() && f.Field()->Lookup() && f.GetLookupList().Count() == 0) f.LoadLookupList();
  }
}

void TQuaerix::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
  vcl::TScrollBox::Notification(AComponent, Operation);
  if (Operation != vcl::TOperation::opRemove) return;
  if (query_ && AComponent == query_) {
    // The query is going away: let go of it without asking anything of it but which
    // fields it owns, which go with it. An active panel cannot go through the setter's
    // refusal here, so it simply ends inactive.
    LetGoOfFieldsOwnedBy(*query_);
    active_ = false;
    query_ = nullptr;
    prepared_ = false;
    return;
  }
  // A row of thousands of fields frees thousands of controls: none is worth a scan.
  if (!fields_ || AComponent == destroyingFieldControl_) return;
  for (int i = 0; i < fields_->Count(); ++i) {
    TQuaerixField& f = *fields_->Items(i);
    if (f.Field() && static_cast<vcl::TComponent*>(f.Field()) == AComponent) LetGoOfField(f);
  }
}

void TQuaerix::LetGoOfField(TQuaerixField& f) {
  // Letting go of the field rebuilds the controls for no field at all: a caption reading
  // "NO CAPTION" and a button left where they were made, over the first row. A filter
  // field whose column is gone shows nothing until it is given another one.
  f.SetField(nullptr);
  f.FreeControls();
  // Its lookup pairs belong to the field that is going; none may be taken for another.
  if (f.HasLookupList()) f.GetLookupList().Clear();
}

void TQuaerix::LetGoOfFieldsOwnedBy(const vcl::TComponent& Owner) {
  // A dataset says it goes before its fields do (the fields of a query still stand): the
  // filter fields let go of all of them in one batch, laid out once, and the panel stops
  // hearing of each. One by one, every field that went would scan the filter fields and
  // lay out the rows after its own again: a query of n fields cost n x n.
  if (!fields_) return;
  TBatchLayout batch(*this);
  // From the end: the panel's list of partners holds the fields in the order they came,
  // so each one is found at its end.
  for (int i = fields_->Count() - 1; i >= 0; --i) {
    TQuaerixField& f = *fields_->Items(i);
    db::TField* field = f.Field();
    if (field == nullptr || field->Owner() != &Owner) continue;
    LetGoOfField(f);
    // Every other filter field on it lets go of it in this loop too.
    field->RemoveFreeNotification(this);
  }
  batch.Finish(true);
}

int TQuaerix::EditorLetterWidth() {
  if (batchLetterWidth_) return *batchLetterWidth_;
  HandleNeeded();
  vcl::TFont systemFont;
  systemFont.SetName(vcl::SystemFontName);
  const int width = vcl::Services().TextWidth(systemFont, "A").value_or(8);
  if (batchDepth_ > 0) batchLetterWidth_ = width;
  return width;
}

void TQuaerix::AdoptFieldControl(vcl::TControl* Control, const TQuaerixField& Field) {
  rowControls_.Set(Control, &Field);  // known before it joins, so that its joining counts
  Control->SetParent(this);
}

void TQuaerix::DestroyFieldControl(vcl::TControl* Control) {
  if (Control == nullptr) return;
  if (firstEditor_ == Control) firstEditor_ = nullptr;
  destroyingFieldControl_ = Control;
  delete Control;
  destroyingFieldControl_ = nullptr;
  rowControls_.Erase(Control);
}

}  // namespace quaerix
