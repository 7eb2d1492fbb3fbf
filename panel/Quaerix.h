#pragma once
// The filter panel: a scrolling control bound to a query and a table, holding one row of
// controls per searchable filter field, that builds one parameterised SELECT and runs it.
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "filter/QuaerixFields.h"
#include "filter/QuaerixTypes.h"
#include "panel/PointerMap.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/Keys.h"
#include "vcl/Menus.h"
#include "vcl/Streams.h"
#include "vcl/Strings.h"

#include <Quaerix/Export.h>

namespace dao {
class TDAOQuery;
}

namespace quaerix {

class TParamNames;
class TSuggestionEditor;

class QUAERIX_EXPORT TQuaerix : public vcl::TScrollBox {
  VCL_CLASS(TQuaerix)
 public:
  explicit TQuaerix(vcl::TComponent* AOwner);
  ~TQuaerix() override;

  // ---- Published properties -----------------------------------------------------------
  vcl::TShortCut SearchKey() const { return searchKey_; }
  void SetSearchKey(vcl::TShortCut v) { searchKey_ = v; }
  TFieldAlignment FieldAlignment() const { return fieldAlignment_; }
  void SetFieldAlignment(TFieldAlignment v);
  dao::TDAOQuery* Query() const { return query_; }
  void SetQuery(dao::TDAOQuery* Q);
  std::string TableName() const { return tableName_; }
  void SetTableName(const std::string& T);
  TQuaerixFields* QuaerixFields() const { return fields_; }
  bool Active() const { return active_; }
  void SetActive(bool V);
  std::string SQLWhere() const { return sqlWhere_; }
  void SetSQLWhere(const std::string& v);
  std::string SQLOrder() const { return sqlOrder_; }
  void SetSQLOrder(const std::string& v);
  // Suggestions (panel/SuggestionEditor.cpp): setting it sets every text field's own
  // Suggestions; SuggestionCount is how many values a list offers at most (12).
  bool Suggestions() const { return suggestions_; }
  void SetSuggestions(bool v);
  int SuggestionCount() const { return suggestionCount_; }
  void SetSuggestionCount(int v);
  // The time one list's read may take, in seconds (0.05): no list rather than a late one.
  // Not published; a host on a slow machine, or a test under a sanitizer, may give more.
  double SuggestionTimeLimit() const { return suggestionTimeLimit_; }
  void SetSuggestionTimeLimit(double seconds);

  vcl::TNotifyEvent OnOpen;
  vcl::TNotifyEvent OnClose;
  TPrepareEvent OnPrepare;
  vcl::TNotifyEvent OnUnPrepare;
  vcl::TNotifyEvent OnReset;
  TControlEvent OnControlChange;
  TControlEvent OnControlEnter;
  TControlEvent OnControlExit;
  vcl::TKeyEvent OnControlKeyDown;
  // Runs after every search that opened the query, whether it built a new statement or
  // reused the one in the query; an error of the search ends it before this event. Not a
  // published property: filter files and property lists are as they were.
  TAfterSearchEvent OnAfterSearch;

  // ---- Public operations --------------------------------------------------------------
  void Open();
  void Close();
  void Clear();
  void Reset();
  void Search();
  std::string GetDescription() const;
  // One filter field for each column of the table, as the database describes it (type,
  // size, NOT NULL), with a caption made from its name ("PartNo": "Part No"), searchable
  // unless it holds binary data; the query gets the dataset fields. Columns the query has a
  // field of already, and names that are no plain identifiers, are left out. Returns how
  // many fields it added. The table must be one of the database's.
  int AddFieldsFromTable();
  void SaveToFile(const std::string& FileName) const;
  void LoadFromFile(const std::string& FileName);
  void SaveToStream(vcl::TStream& Stream) const;
  void LoadFromStream(vcl::TStream& Stream);
  void Assign(vcl::TPersistent* Source) override;

  // ---- Used by the filter fields, layout, menu and search -------------------------------
  bool Prepared() const { return prepared_; }
  void SetPrepared(bool v) { prepared_ = v; }
  vcl::TWinControl* FirstEditor() const { return firstEditor_; }
  vcl::TPopupMenu* ConditionMenu() const { return conditionMenu_; }
  const std::string& UpperFunction() const { return upperFunction_; }
  char WildcardChar() const { return wildcardChar_; }
  char ParamPrefix() const { return paramPrefix_; }
  const vcl::TStringList& TableNames() const { return tableNames_; }

  // Lays every row out afresh.
  void ArrangeFields();
  // Lays out after the row of Changed changed (its controls came, went or were refreshed,
  // or it is being destroyed). The result is the one ArrangeFields gives; only the rows
  // from the first one that changed since the last run are placed again, so adding fields
  // one after the other costs one row each, not all the rows before it.
  void ArrangeFieldsAfter(const TQuaerixField& Changed);
  // The field's row may look different now (its Searcheable flag changed, say).
  void NoteRowChanged(const TQuaerixField& Field);
  // For tests and measurements: how many rows the layout runs have placed so far, and a
  // switch that makes every run place every row, as ArrangeFields does.
  long long RowsPlacedCount() const { return rowsPlaced_; }
  void SetPlaceEveryRow(bool v) { placeEveryRow_ = v; }
  void BuildSQL();
  void PrepareStatement(const std::string& SQL, const std::string& Where);
  void UnprepareQuery();
  void ResetDialect();

  // Condition menu and editor handlers.
  void ConditionButtonClick(vcl::TObject* Sender);
  // Shows the field's condition menu at its button, pressed while the menu is open; the
  // item chosen, not yet clicked, or nullptr.
  vcl::TMenuItem* PopUpConditionMenu(vcl::TSpeedButton& Button, TQuaerixField& F);
  void ConditionItemClick(vcl::TObject* Sender);
  void EditorChange(vcl::TObject* Sender);
  // The same for an editor's own change, whose field the editor's hook already knows.
  void EditorChangeOf(vcl::TObject* Sender, TQuaerixField* F);
  void EditorEnter(vcl::TObject* Sender);
  void EditorExit(vcl::TObject* Sender);
  void EditorKeyDown(vcl::TObject* Sender, vcl::Word& Key, vcl::TShiftState Shift);
  // A key on a field's null-test label, the field's stop while its editor is hidden: the
  // search key searches; the Menu key, Shift+F10, Space and Enter open the condition menu.
  void NullLabelKeyDown(TQuaerixField& F, vcl::Word& Key, vcl::TShiftState Shift);

  // The lists of suggestions under the text editors (made when first needed).
  TSuggestionEditor& SuggestionEditor();
  TSuggestionEditor* SuggestionEditorIfAny() const { return suggestionEditor_; }

  // The width of a letter on the window system's default font, by which the editors are
  // sized. A batch of refreshes (activation, loading) measures it once, for all its
  // fields; at other times every call measures afresh.
  int EditorLetterWidth();

  // Puts a new control of the field's row on the panel (its parent), remembering whose it is.
  void AdoptFieldControl(vcl::TControl* Control, const TQuaerixField& Field);
  // Destroys one of a filter field's controls, forgetting it as the first editor. The
  // filter fields are not asked about it: it is none of their dataset fields.
  void DestroyFieldControl(vcl::TControl* Control);

 protected:
  void Loaded() override;
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;
  void Resize() override;
  // A row control that moved, resized, came, went or changed its visibility outside a
  // layout run marks its row as changed.
  void ChildChanged(vcl::TControl* child) override;

 private:
  // The namer of a new statement's parameters (filter/Search.cpp).
  TParamNames StatementParamNames() const;
  // A filter field whose dataset field is going lets go of it (and shows a row for no field).
  void LetGoOfField(TQuaerixField& f);
  // Every filter field on a field that Owner owns lets go of it, in one layout.
  void LetGoOfFieldsOwnedBy(const vcl::TComponent& Owner);

  // A batch of field refreshes (activation, loading a filter file): while one runs, the
  // refreshes' own layout runs wait, the scroll range is not worked out and the editors'
  // letter width is measured once. Finish ends it, laying the rows out or not; a batch that
  // an error ends lays out what there is. Batches nest.
  class TBatchLayout {
   public:
    explicit TBatchLayout(TQuaerix& panel);
    ~TBatchLayout();
    TBatchLayout(const TBatchLayout&) = delete;
    TBatchLayout& operator=(const TBatchLayout&) = delete;
    void Finish(bool layOut);

   private:
    void End();
    TQuaerix& panel_;
    vcl::TAutoRangeSuspension range_;  // resumed last, after the rows are laid out
    bool ended_ = false;
  };

  // Loads the text of a filter file read from Source (a file's name, for the messages).
  void LoadFilterText(const std::string& Text, const std::string& Source);
  void Activate();
  // Refreshes the caption and editors of every field with a dataset field, and lays out.
  void RefreshFields();
  void Deactivate();
  void BindTable();
  void ReadTableNames();
  void CheckTable();
  // Every data field of the query must read a column of the table (when the database can
  // tell): one that does not is refused by its name when a search builds its statement.
  void CheckFieldColumns() const;
  // Whether TableName is one of the database's tables: only such a name goes into FROM.
  bool TableKnown() const;
  void FreeOwnFields();
  void BuildConditionMenu();
  // Where the next row goes while the rows of faLeft or faRight are laid out from the top,
  // one at a time: a row's place depends on the rows above it only.
  struct TRowCursor {
    int edge;  // the rows' left edge, or their right edge for faRight
    int y;
    bool findFocus;
  };
  TRowCursor FirstRow() const;
  // Places the field's row, if it has one, where the cursor says and moves the cursor below it.
  void PlaceRow(TQuaerixField& f, TRowCursor& at);
  // What the last layout run left: the rows before `rows` are placed and, unless a change
  // was noted since (changedFrom_), still where a run would put them; `starts` holds, for
  // each of them and for the place after the last, where the row begins: its top and, in
  // faReport, the two columns as the rows above it leave them. On the content (the scroll
  // position taken off), as the rows are laid out there.
  struct TRowStart {
    int top = 0;
    int buttonColumn = 0;
    int editorColumn = 0;
  };
  struct TLayoutMemo {
    bool valid = false;
    TFieldAlignment mode = TFieldAlignment::faLeft;
    int clientWidth = 0;
    int rows = 0;
    std::vector<TRowStart> starts;
  };
  // The layout run: rows from `from` on are placed again (fewer when the memo does not fit).
  void RunLayout(int from);
  void ArrangeRows(int from, bool findFocus);  // faLeft and faRight
  void ArrangeReport(int from, bool findFocus, TRowStart lastEnd);
  // The editor the focus candidate test takes from the rows before `end`, as a run over
  // them would find it.
  void FindFocusBefore(int end, bool& findFocus);
  bool OffersFocus(const TQuaerixField& f, bool needShowing) const;
  int IndexOfField(const TQuaerixField& f) const;
  void TakeFocusCandidate(vcl::TWinControl* editor, bool& findFocus, bool needShowing);
  int ContentLeft() const;
  int ContentTop() const;

  vcl::TShortCut searchKey_ = 0;
  TFieldAlignment fieldAlignment_ = TFieldAlignment::faLeft;
  dao::TDAOQuery* query_ = nullptr;
  std::string tableName_;
  TQuaerixFields* fields_ = nullptr;
  bool active_ = false;
  std::string sqlWhere_;
  std::string sqlOrder_;
  vcl::TPopupMenu* conditionMenu_ = nullptr;
  vcl::TStringList tableNames_;
  bool prepared_ = false;
  std::string preparedText_;  // the query's text as this panel's last statement left it
  vcl::TWinControl* firstEditor_ = nullptr;
  const vcl::TComponent* destroyingFieldControl_ = nullptr;
  // Which filter field each row control belongs to.
  TPointerMap<const vcl::TComponent*, const TQuaerixField*> rowControls_;
  TLayoutMemo layoutMemo_;
  int changedFrom_ = INT_MAX;  // the first field whose row changed since the last run
  bool arranging_ = false;
  bool placeEveryRow_ = false;
  long long rowsPlaced_ = 0;
  std::string upperFunction_;
  char wildcardChar_ = '\0';
  char paramPrefix_ = '\0';
  bool suggestions_ = false;
  int suggestionCount_ = 12;
  double suggestionTimeLimit_ = 0.05;
  TSuggestionEditor* suggestionEditor_ = nullptr;
  int batchDepth_ = 0;  // batches of refreshes running (TBatchLayout)
  std::optional<int> batchLetterWidth_;
};

}  // namespace quaerix
