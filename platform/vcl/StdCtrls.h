#pragma once
// Standard controls: label, static text, push button, edit boxes, combo box, check box and
// memo.
//
// Notifications keep the classic meanings: an edit box, a memo and a check box report
// every change, made by code or by the user; a combo box reports only a user's choice.
// Setting a property to the value it has fires nothing.
#include <string>
#include <vector>

#include "vcl/Controls.h"
#include "vcl/Strings.h"

#include <Quaerix/VclExport.h>

namespace vcl {

// ---- Label ------------------------------------------------------------------------------
enum class TTextLayout { tlTop, tlCenter, tlBottom };
QUAERIX_VCL_EXPORT const std::vector<std::string>& TextLayoutNames();

// With AutoSize (the default) the width follows the caption, measured through the services
// with the label's font whenever the caption, the font or AutoSize changes; when the
// measurement fails the width stays as it was.
class QUAERIX_VCL_EXPORT TLabel : public TGraphicControl {
  VCL_CLASS(TLabel)
 public:
  explicit TLabel(TComponent* AOwner);

  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  TTextLayout Layout() const { return layout_; }
  void SetLayout(TTextLayout v);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v);
  // The control the label names: a screen reader reads the label as that control's label.
  // Not owned; cleared when the control is destroyed.
  TWinControl* FocusControl() const { return focusControl_; }
  void SetFocusControl(TWinControl* v);

 protected:
  void TextChanged() override;
  void FontChanged() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void AdjustSize();
  bool autoSize_ = true;
  TTextLayout layout_ = TTextLayout::tlTop;
  TAlignment alignment_ = TAlignment::taLeftJustify;
  bool wordWrap_ = false;
  bool transparent_ = false;
  TWinControl* focusControl_ = nullptr;
};

// ---- Static text ----------------------------------------------------------------------------
// A label that is a window of its own: unlike a TLabel, drawn on its parent, it can be a
// stop of the tab order (TabStop, off by default) and take keys (OnKeyDown), and it shows
// when it has the focus. AutoSize as a label's.
class QUAERIX_VCL_EXPORT TStaticText : public TWinControl {
  VCL_CLASS(TStaticText)
 public:
  explicit TStaticText(TComponent* AOwner);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  TTextLayout Layout() const { return layout_; }
  void SetLayout(TTextLayout v);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v);

 protected:
  void TextChanged() override { AdjustSize(); }
  void FontChanged() override;

 private:
  void AdjustSize();
  bool autoSize_ = true;
  TTextLayout layout_ = TTextLayout::tlTop;
  TAlignment alignment_ = TAlignment::taLeftJustify;
};

// ---- Push button --------------------------------------------------------------------------
class QUAERIX_VCL_EXPORT TButton : public TWinControl {
  VCL_CLASS(TButton)
 public:
  explicit TButton(TComponent* AOwner);
  bool Default() const { return default_; }
  void SetDefault(bool v);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool v) { cancel_ = v; }

 private:
  bool default_ = false;
  bool cancel_ = false;
};

// ---- Edit boxes -----------------------------------------------------------------------------
enum class TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
QUAERIX_VCL_EXPORT const std::vector<std::string>& EditCharCaseNames();

// Text with a letter case and a length limit. The letter case applies to typed and
// assigned text alike (ASCII letters; setting CharCase converts the text it holds); the
// maximum length (in characters, 0 = none) limits typing only, so code may assign longer
// text. OnChange fires after every change of Text, by code or by the user.
class QUAERIX_VCL_EXPORT TCustomEdit : public TWinControl {
  VCL_CLASS(TCustomEdit)
 public:
  explicit TCustomEdit(TComponent* AOwner);

  void SetText(const std::string& v) override;
  TEditCharCase CharCase() const { return charCase_; }
  void SetCharCase(TEditCharCase v);
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int v);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool v);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle v);
  void Clear() { SetText(""); }

  // (OnChange is declared at the end of the class.)

  // The user edited the text in the native widget, which now shows Proposed. The letter
  // case is applied; when Proposed is longer than the text before and than MaxLength, the
  // edit is refused (the text stays). Read-only boxes refuse every edit. The peer is told
  // when the stored text differs from Proposed. Returns whether the text changed.
  bool UserEdit(const std::string& Proposed);
  // The user typed one character at the end of the text (the headless set's typing).
  bool UserTypeChar(const std::string& utf8Char);
  // True while the change of a UserEdit is being reported (OnChange runs for the user's
  // edit, not for a text set by code).
  bool ChangingByUser() const;

 protected:
  virtual void Change();  // fires OnChange
  void TextChanged() override;
  std::string ApplyCharCase(const std::string& s) const;

 private:
  // Read by every refresh of a panel's editors: ahead of the event.
  TEditCharCase charCase_ = TEditCharCase::ecNormal;
  int maxLength_ = 0;
  bool readOnly_ = false;
  TBorderStyle borderStyle_ = TBorderStyle::bsSingle;

 public:
  TNotifyEvent OnChange;
};

class QUAERIX_VCL_EXPORT TEdit : public TCustomEdit {
  VCL_CLASS(TEdit)
 public:
  explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};

// An edit box with an input mask; with no mask set it is a plain edit box, which is the
// only use here (the mask is kept, not applied).
class QUAERIX_VCL_EXPORT TMaskEdit : public TCustomEdit {
  VCL_CLASS(TMaskEdit)
 public:
  explicit TMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
  std::string EditMask() const { return editMask_; }
  void SetEditMask(const std::string& v) { editMask_ = v; }

 private:
  std::string editMask_;
};

// ---- Combo box ----------------------------------------------------------------------------
enum class TComboBoxStyle { csDropDown, csSimple, csDropDownList };
QUAERIX_VCL_EXPORT const std::vector<std::string>& ComboBoxStyleNames();

class TComboBox;

// The items of a combo box. Every change reaches the native list as one replacement of the
// whole list: SetStrings and AddStrings make one change however many items they bring, and
// so does everything between BeginUpdate and EndUpdate. (The combo box listens through
// OnChange; leave it to the combo box.)
class QUAERIX_VCL_EXPORT TComboBoxItems : public TStringList {
  VCL_CLASS(TComboBoxItems)
 public:
  explicit TComboBoxItems(TComboBox& owner);

 private:
  TComboBox& owner_;
};

// A list to choose from (csDropDownList: nothing can be typed) or an edit box with a list.
// Setting ItemIndex from code fires nothing; a user's choice fires OnClick, then OnChange.
// Typing into a csDropDown box fires OnChange. The box never measures its items: the
// native list is filled in one call and sized without looking at every item.
class QUAERIX_VCL_EXPORT TComboBox : public TWinControl {
  VCL_CLASS(TComboBox)
 public:
  explicit TComboBox(TComponent* AOwner);
  ~TComboBox() override;

  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle v);
  TComboBoxItems& Items() { return *items_; }
  const TComboBoxItems& Items() const { return *items_; }
  // -1 is no item chosen; a value outside the items chooses none.
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int v);
  int DropDownCount() const { return dropDownCount_; }
  void SetDropDownCount(int v);
  // The text shown: the chosen item's text for csDropDownList.
  void SetText(const std::string& v) override;

  TNotifyEvent OnChange;
  TNotifyEvent OnDropDown;

  // The user chose item Index in the list (-1: cleared it). Fires OnClick then OnChange
  // when the choice changed. Returns whether it did.
  bool UserSelect(int Index);
  // The user typed in the edit part of a csDropDown box.
  bool UserEdit(const std::string& Proposed);

 private:
  friend class TComboBoxItems;
  void ItemsChanged();

  TComboBoxStyle style_ = TComboBoxStyle::csDropDown;
  TComboBoxItems* items_;
  int itemIndex_ = -1;
  int dropDownCount_ = 8;
};

// ---- Check box ------------------------------------------------------------------------------
enum class TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
QUAERIX_VCL_EXPORT const std::vector<std::string>& CheckBoxStateNames();

// OnClick fires after every change of State, made by code or by the user. A click moves
// grayed -> checked -> unchecked -> grayed when AllowGrayed, checked <-> unchecked
// otherwise.
class QUAERIX_VCL_EXPORT TCheckBox : public TWinControl {
  VCL_CLASS(TCheckBox)
 public:
  explicit TCheckBox(TComponent* AOwner);

  bool AllowGrayed() const { return allowGrayed_; }
  void SetAllowGrayed(bool v);
  TCheckBoxState State() const { return state_; }
  void SetState(TCheckBoxState v);
  bool Checked() const { return state_ == TCheckBoxState::cbChecked; }
  void SetChecked(bool v) { SetState(v ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked); }
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v);

  // Moves to the next state of the click cycle (which fires OnClick).
  void Toggle();
  // A person's click toggles.
  void UserClick() override { Toggle(); }

 private:
  bool allowGrayed_ = false;
  TCheckBoxState state_ = TCheckBoxState::cbUnchecked;
  TAlignment alignment_ = TAlignment::taRightJustify;
};

// ---- Memo ---------------------------------------------------------------------------------
enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
QUAERIX_VCL_EXPORT const std::vector<std::string>& ScrollStyleNames();

class TMemo;

// The lines of a memo; every change is one change of the memo's text. (The memo listens
// through OnChange.)
class QUAERIX_VCL_EXPORT TMemoLines : public TStringList {
  VCL_CLASS(TMemoLines)
 public:
  explicit TMemoLines(TMemo& owner);

 private:
  TMemo& owner_;
};

// Several lines of text. Text is the lines joined by CR LF; OnChange fires after every
// change of the text, by code or by the user.
class QUAERIX_VCL_EXPORT TMemo : public TWinControl {
  VCL_CLASS(TMemo)
 public:
  explicit TMemo(TComponent* AOwner);
  ~TMemo() override;

  TMemoLines& Lines() { return *lines_; }
  const TMemoLines& Lines() const { return *lines_; }
  void SetText(const std::string& v) override;
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool v);
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle v);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle v);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v);
  void Clear() { SetText(""); }

  TNotifyEvent OnChange;

  // The user edited the text (refused when read-only). Returns whether it changed.
  bool UserEdit(const std::string& Proposed);

 private:
  friend class TMemoLines;
  void LinesChanged();

  TMemoLines* lines_;
  bool readOnly_ = false;
  TScrollStyle scrollBars_ = TScrollStyle::ssNone;
  bool wordWrap_ = true;
  TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
  TAlignment alignment_ = TAlignment::taLeftJustify;
  bool syncing_ = false;
};

}  // namespace vcl
