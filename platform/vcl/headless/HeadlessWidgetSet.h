#pragma once
// The headless widget set: peers that only record what they were told, fixed metrics, no
// drawing and no event loop. It is the default widget set, so logic tests need no display.
//
// The functions at the end act as a person would, through the same entry points and the
// same dispatch point that the Qt widget set uses, so an error raised by a handler reaches
// the application's error box instead of the test.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/Controls.h"
#include "vcl/SysUtils.h"
#include "vcl/WidgetSet.h"

#include <Quaerix/VclExport.h>

namespace vcl {
class TComboBox;
class TCustomEdit;
class TDateTimePicker;
class TCheckBox;
class TMemo;
class TSplitter;
class TToolButton;
class TCustomForm;
class TTimer;
class ITimerPeer;
}  // namespace vcl

namespace vcl::headless {

// Records every change it is told about.
class QUAERIX_VCL_EXPORT THeadlessPeer : public IControlPeer {
 public:
  explicit THeadlessPeer(TControl& control) : control_(control) {}
  void Changed(TPeerChange what) override;
  void SetFocus() override { ++focusRequests_; }

  TControl& Control() const { return control_; }
  // How many times the change was reported (pcAll counts once, at creation).
  int ChangeCount(TPeerChange what) const;
  int TotalChanges() const { return total_; }
  // The latest changes in the order they came, at most LogLimit of them: enough for a test
  // to read a sequence, and a long benchmark run does not pile them up.
  static constexpr std::size_t LogLimit = 64;
  const std::vector<TPeerChange>& Log() const { return log_; }
  void ClearLog();
  int FocusRequests() const { return focusRequests_; }

 private:
  TControl& control_;
  std::vector<TPeerChange> log_;
  std::array<int, static_cast<std::size_t>(TPeerChange::pcRepaint) + 1> counts_{};
  int total_ = 0;
  int focusRequests_ = 0;
};

class QUAERIX_VCL_EXPORT THeadlessWidgetSet : public IWidgetSet {
 public:
  THeadlessWidgetSet();  // registers THeadlessPeer for TControl
  std::string Name() const override { return "headless"; }
};

QUAERIX_VCL_EXPORT THeadlessWidgetSet& DefaultWidgetSet();
// The control's headless peer, or nullptr when it has none (or another set made it).
QUAERIX_VCL_EXPORT THeadlessPeer* PeerOf(const TControl& control);

// A timer that runs when FireTimers says so: the headless set has no clock.
QUAERIX_VCL_EXPORT std::unique_ptr<ITimerPeer> CreateTimerPeer(TTimer& timer);
// Runs every headless timer that is counting (as if its interval had passed), in the
// order they were started; returns how many ran.
QUAERIX_VCL_EXPORT int FireTimers();
// How many headless timers are counting now.
QUAERIX_VCL_EXPORT int TimersCounting();

// ---- A person's actions -------------------------------------------------------------------
// Each runs through vcl::Dispatch and returns its result (false when a handler raised).

// A click on the control (a button, label, check box, speed button, tool button).
QUAERIX_VCL_EXPORT bool Click(TControl& control);
// Focus moved to the control by the user (a click into it, the Tab key).
QUAERIX_VCL_EXPORT bool Focus(TWinControl& control);
// A key press: OnKeyDown first; unless it set Key to 0, the control handles the key
// (in an edit box: VK_BACK deletes the last character; VK_SPACE on a check box clicks it).
QUAERIX_VCL_EXPORT bool PressKey(TWinControl& control, Word key, TShiftState shift = {});
// Typing text at the end of an edit box, memo or editable combo box, one character at a
// time: the key-down of each character that has a virtual-key code (letters as 'A'..'Z',
// digits '0'..'9', the blank VK_SPACE) and, unless it set Key to 0, the character; other
// characters are inserted with no key-down.
QUAERIX_VCL_EXPORT bool Type(TWinControl& control, std::string_view text);
// Choosing an item of a combo box's list.
QUAERIX_VCL_EXPORT bool ChooseItem(TComboBox& box, int index);
// Changing a picker's value in its editor, and ticking or unticking its check box.
QUAERIX_VCL_EXPORT bool EditPicker(TDateTimePicker& picker, TDateTime value);
QUAERIX_VCL_EXPORT bool TickPicker(TDateTimePicker& picker, bool checked);
// Dragging a splitter by delta pixels.
QUAERIX_VCL_EXPORT bool DragSplitter(TSplitter& splitter, int delta);
// Pressing a tool button's drop-down arrow.
QUAERIX_VCL_EXPORT bool DropDown(TToolButton& button);
// Closing a form by its frame.
QUAERIX_VCL_EXPORT bool CloseForm(TCustomForm& form);

}  // namespace vcl::headless
