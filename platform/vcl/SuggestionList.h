#pragma once
// TSuggestionList: values offered under an edit box while the user types in it, as a list
// that never takes the focus from the edit box. The edit box passes its keys on
// (HandleKey): Up and Down move the highlight, Enter takes the highlighted value, Escape
// closes the list; every other key stays the edit box's, so typing goes on there. A click
// on a value takes it too. Taking a value closes the list and fires OnTake with it; what
// the value does to the edit box is the owner's business.
//
// The list is a child of the edit box's form, laid over the form's other controls, below
// the edit box (above it when the form has no room below), at least as wide as the edit
// box and as high as its values, up to DropDownCount of them at a time.
#include <functional>
#include <string>
#include <vector>

#include "vcl/Controls.h"

#include <Quaerix/VclExport.h>

namespace vcl {

class QUAERIX_VCL_EXPORT TSuggestionList : public TWinControl {
  VCL_CLASS(TSuggestionList)
 public:
  explicit TSuggestionList(TComponent* AOwner);
  ~TSuggestionList() override;

  // The values, in the order shown; setting them highlights none.
  const std::vector<std::string>& Items() const { return items_; }
  void SetItems(std::vector<std::string> Items);
  // The highlighted value, -1 for none; a value outside the items highlights none.
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int v);
  // The rows shown at a time (the rest scroll); 12 by default.
  int DropDownCount() const { return dropDownCount_; }
  void SetDropDownCount(int v);
  // The height of one row in pixels.
  int ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int v);

  // Shows the list for Editor, placed as the class comment says; the editor's form must
  // exist (false otherwise, and the list stays closed).
  bool DropDown(TWinControl& Editor);
  void CloseUp();
  bool DroppedDown() const { return editor_ != nullptr && Visible(); }
  // The edit box the list is shown for; none while closed.
  TWinControl* Editor() const { return DroppedDown() ? editor_ : nullptr; }

  // A key pressed in the editor while the list is open: true when it was the list's (the
  // editor then drops it). Enter is the list's only while a value is highlighted.
  bool HandleKey(Word Key, TShiftState Shift);
  // The user clicked value Index (called by the widget set); takes it.
  bool UserChoose(int Index);

  std::function<void(TSuggestionList& Sender, const std::string& Value)> OnTake;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void Take(int Index);
  void Place(TWinControl& Editor);
  void Forget();

  std::vector<std::string> items_;
  int itemIndex_ = -1;
  int dropDownCount_ = 12;
  int itemHeight_ = 18;
  TWinControl* editor_ = nullptr;
};

}  // namespace vcl
