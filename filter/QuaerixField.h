#pragma once
// One filter field: ties a dataset field of the bound query to the way the user restricts
// it, and owns the controls the panel shows for it and its lookup list.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "filter/QFLookupList.h"
#include "filter/QuaerixTypes.h"
#include "vcl/Classes.h"
#include "vcl/Variant.h"

#include <Quaerix/Export.h>

namespace vcl {
class TLabel;
class TSpeedButton;
class TStaticText;
class TWinControl;
}  // namespace vcl
namespace db {
class TField;
}

namespace quaerix {

class TQuaerix;
class TQuaerixFields;

class QUAERIX_EXPORT TQuaerixField : public vcl::TCollectionItem {
  VCL_CLASS(TQuaerixField)
 public:
  explicit TQuaerixField(vcl::TCollection* Collection);
  TQuaerixField(vcl::TCollection* Collection, db::TField* Field);
  ~TQuaerixField() override;

  // ---- Published properties -------------------------------------------------------
  db::TField* Field() const { return field_; }
  void SetField(db::TField* Value);
  TTypeSearch TypeSearch() const { return typeSearch_; }
  void SetTypeSearch(TTypeSearch Value);
  bool Searcheable() const { return searcheable_; }
  void SetSearcheable(bool Value);
  bool CaseSensitive() const { return caseSensitive_; }
  void SetCaseSensitive(bool Value);
  int Tag() const { return tag_; }
  void SetTag(int Value) { tag_ = Value; }
  // Whether the first editor offers the column's own values while the user types
  // (filter/Suggestions.cpp); off by default, and stored only when on.
  bool Suggestions() const { return suggestions_; }
  void SetSuggestions(bool Value) { suggestions_ = Value; }

  // ---- State read by the panel ------------------------------------------------------
  TQuaerix* Panel() const { return panel_; }
  bool WholeDay() const { return wholeDay_; }
  const vcl::Variant& LastValue1() const { return lastValue1_; }
  const vcl::Variant& LastValue2() const { return lastValue2_; }
  void SetLastValue1(const vcl::Variant& v) { lastValue1_ = v; }
  void SetLastValue2(const vcl::Variant& v) { lastValue2_ = v; }

  vcl::TLabel* CaptionLabel() const { return captionLabel_; }
  vcl::TSpeedButton* ConditionButton() const { return conditionButton_; }
  vcl::TWinControl* Editor1() const { return editor1_; }
  vcl::TWinControl* Editor2() const { return editor2_; }
  // The label shown in the first editor's place for the null tests. It is the field's stop
  // of the tab order while the editor is hidden: the keys open the condition menu there.
  vcl::TStaticText* NullLabel() const { return nullLabel_; }

  void AssignTo(vcl::TPersistent* Dest) override;

  // ---- Conditions ---------------------------------------------------------------------
  // The columns this field restricts: a lookup field's key fields, otherwise its Origin's
  // lines.
  std::vector<std::string> ColumnList() const;
  // Records WholeDay for the column being processed (set by the statement assembly).
  void SetWholeDay(bool v) { wholeDay_ = v; }
  // The SQL condition for column N with expression E and parameter prefix P; its
  // parameters are named after the column, or after the base name B the statement gave it.
  std::string GetCondition(const std::string& N, const std::string& E, char P) const;
  std::string GetCondition(const std::string& N, const std::string& E, char P,
                           const std::string& B) const;
  // The same condition appended to Out (the statement's WHERE part, growing once for it).
  void AppendCondition(std::string& Out, const std::string& N, const std::string& E, char P,
                       const std::string& B) const;
  // The digits that follow the base name in the parameters the condition names now ("1";
  // "01" for a whole day; "12", "1" or "2" for a range; none for the null tests).
  std::string ParamDigits() const;
  // Gives the condition's parameters, named after base name B, their values (for column N
  // whose field has Size S).
  void AssignParams(const std::string& N, const std::string& B, int S) const;
  // The same with the query's field of column N at hand.
  void AssignParams(const std::string& N, const std::string& B, int S,
                    db::TField* ColumnField) const;
  // The pattern a "starting with" search gives the first value, on a column of size S.
  std::string StartingWithPattern(int S) const;
  // The base names the statement gave the parameters of each column, in ColumnList order
  // (set by the statement assembly); a column without one is named after itself.
  void SetParamNames(std::vector<std::string> Names) { paramNames_ = std::move(Names); }
  std::string ParamName(std::size_t Column, const std::string& N) const;

  // ---- Lookup list --------------------------------------------------------------------
  TQFLookupList& GetLookupList();
  bool HasLookupList() const { return lookupList_ != nullptr; }
  void LoadLookupList();

  // ---- Description --------------------------------------------------------------------
  virtual std::string GetDescription();

  // ---- Controls -----------------------------------------------------------------------
  void CreateControls();
  void UpdateCaption();
  void CreateEditor1();
  void CreateEditor2();
  void UpdateConditionButton();
  void UpdateEditor1();
  void UpdateEditor2();
  // What a screen reader says of the controls: names and descriptions from the caption
  // and the type of search, the caption label as the first editor's label. The last step
  // of every refresh of the controls.
  void DescribeControls();
  void FreeControls();
  int GetEditorWidth() const;

  // ---- Values -------------------------------------------------------------------------
  vcl::Variant GetValue1() const;
  vcl::Variant GetValue2() const;
  // Whether GetValue1 / GetValue2 would give a value (neither Null nor empty), told
  // without making it.
  bool HasValue1() const;
  bool HasValue2() const;
  void SetValue1(const vcl::Variant& V);
  void SetValue2(const vcl::Variant& V);
  vcl::Variant GetKeyValue(const std::string& ColumnName) const;

  // ---- Filter file --------------------------------------------------------------------
  std::string SaveToText() const;
  std::string StyleText() const;

 protected:
  std::string GetDisplayName() const override;

 private:
  void ChangedSetting();  // notify the collection and clear the panel's Prepared
  vcl::Variant ReadEditor(vcl::TWinControl* Editor) const;
  bool EditorHasValue(vcl::TWinControl* Editor) const;
  void WriteEditor(vcl::TWinControl* Editor, const vcl::Variant& V);
  // EConvertError for a value given to a searchable field that has no editor to hold it.
  void RefuseValueWithoutEditor(const vcl::Variant& V) const;
  // Keeps a remembered value in step with what its editor now holds.
  void NoteValue(vcl::Variant& Last, const vcl::Variant& Now);
  void ConnectEditor(vcl::TWinControl* Editor);
  void RefillLookupItems();

  // What every refresh and layout run reads comes first, together: a panel of a thousand
  // fields goes over all of them at every activation.
  TQuaerix* panel_ = nullptr;
  bool wholeDay_ = false;
  bool caseSensitive_ = true;
  bool searcheable_ = false;
  TTypeSearch typeSearch_ = TTypeSearch::tsEgualTo;
  db::TField* field_ = nullptr;
  vcl::TLabel* captionLabel_ = nullptr;
  vcl::TSpeedButton* conditionButton_ = nullptr;
  vcl::TWinControl* editor1_ = nullptr;
  vcl::TWinControl* editor2_ = nullptr;
  vcl::TStaticText* nullLabel_ = nullptr;
  // What DescribeControls gave the controls last and what it made it from: formatted again
  // only when the caption, the type of search's menu caption or the texts change, and given
  // again unless no control's accessible texts changed and no control was made since
  // (vcl::AccessibleTextsRevision): a control of the field made since is a new one, and one
  // that went has nothing to be told.
  // (What every activation compares comes first.)
  struct TDescriptions {
    std::uint64_t textsRevision = 0;       // 0 until made
    std::uint64_t accessibleRevision = 0;  // 0 until given to the controls
    std::string caption;
    std::string type;
    // Each made when a control is first given it (a field without a second editor never
    // formats the upper bound's name).
    std::optional<std::string> description;
    std::optional<std::string> upperBoundName;
    std::optional<std::string> buttonName;
  };
  TDescriptions described_;
  std::unique_ptr<TQFLookupList> lookupList_;
  int tag_ = 0;
  bool suggestions_ = false;
  vcl::Variant lastValue1_ = vcl::Variant::Null();
  vcl::Variant lastValue2_ = vcl::Variant::Null();
  // What the pairs were read for, so that a rebuilt drop-down list is refilled from them
  // only for the same field.
  db::TField* lookupListField_ = nullptr;
  std::vector<std::string> paramNames_;
  // False from the destructor on, for a call that runs the host's event handlers (which
  // may destroy the field) to see whether the field outlived them.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quaerix
