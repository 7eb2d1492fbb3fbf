#pragma once
// The lists of suggestions under a panel's text editors: after a short pause in the user's
// typing into the first editor of a field that offers values (filter/Suggestions.h), the
// column's values that fit what was typed are read (dao/ValueList.h) and shown under the
// editor in a list that leaves the focus in the editor. Up, Down, Enter and Escape work the
// list while it is open (and reach nothing else); the search key still searches, and
// closes the list. A value taken with Enter or a click becomes the editor's text as the
// user's change does: the panel hears of it as of typing (Prepared, the remembered values,
// OnControlChange). A list that cannot be read, or not within its time, is not shown, and
// nothing is said: the search reports a real fault.
#include <string>

#include "vcl/Classes.h"
#include "vcl/Keys.h"

#include <Quaerix/Export.h>

namespace vcl {
class TCustomEdit;
class TSuggestionList;
class TTimer;
}  // namespace vcl

namespace quaerix {

class TQuaerix;
class TQuaerixField;

class QUAERIX_EXPORT TSuggestionEditor : public vcl::TComponent {
  VCL_CLASS(TSuggestionEditor)
 public:
  // The pause in typing after which the values are read, in milliseconds.
  static constexpr int kPauseMs = 150;
  // The time the read may take by default, in seconds (TQuaerix::SuggestionTimeLimit).
  static constexpr double kTimeLimitS = 0.05;

  explicit TSuggestionEditor(TQuaerix& Panel);
  ~TSuggestionEditor() override;

  // The panel's editor handlers pass these on.
  void EditorChanged(TQuaerixField& F, vcl::TObject* Editor);
  // True when the key was the open list's (Key is then 0).
  bool KeyDown(vcl::TObject* Editor, vcl::Word& Key, vcl::TShiftState Shift);
  void EditorExit(vcl::TObject* Editor);

  // Closes the list and forgets a pause that was running.
  void Close();
  // Reads and shows the values for the editor now, as the pause's end does.
  void ShowNow();

  // The list (none before it was first needed) and the pause's timer.
  vcl::TSuggestionList* List() const { return list_; }
  bool Pending() const { return pending_ != nullptr; }

 protected:
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

 private:
  void Watch(vcl::TCustomEdit*& slot, vcl::TCustomEdit* edit);
  void Show(vcl::TCustomEdit& edit);
  void Take(const std::string& value);
  vcl::TSuggestionList& TheList();

  TQuaerix& panel_;
  vcl::TTimer* timer_ = nullptr;
  vcl::TSuggestionList* list_ = nullptr;
  vcl::TCustomEdit* pending_ = nullptr;    // typed into, waiting for the pause to end
  vcl::TCustomEdit* shownFor_ = nullptr;   // the editor the list is open under
};

}  // namespace quaerix
