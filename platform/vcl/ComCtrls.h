#pragma once
// Common controls: the date/time picker, the tool bar and its buttons.
#include <string>
#include <vector>

#include "vcl/Controls.h"
#include "vcl/Graphics.h"
#include "vcl/SysUtils.h"

#include <Quaerix/VclExport.h>

namespace vcl {

class TPopupMenu;

// ---- Date/time picker -------------------------------------------------------------------
enum class TDateTimeKind { dtkDate, dtkTime };
QUAERIX_VCL_EXPORT const std::vector<std::string>& DateTimeKindNames();

// One control: an optional check box in front of a date or a time editor. It holds one
// date-time value (the time of its creation to start with); the date kind lets the user
// change the date part, the time kind the time part. OnChange fires only for a user's
// change, the check box included; nothing that code sets fires it.
class QUAERIX_VCL_EXPORT TDateTimePicker : public TWinControl {
  VCL_CLASS(TDateTimePicker)
 public:
  explicit TDateTimePicker(TComponent* AOwner);

  TDateTimeKind Kind() const { return kind_; }
  void SetKind(TDateTimeKind v);
  bool ShowCheckbox() const { return showCheckbox_; }
  void SetShowCheckbox(bool v);
  bool Checked() const { return checked_; }
  void SetChecked(bool v);
  TDateTime DateTime() const { return dateTime_; }
  void SetDateTime(TDateTime v);
  TDateTime Date() const { return DateOf(dateTime_); }
  void SetDate(TDateTime v);  // the date part of v, keeping the time of day held
  TDateTime Time() const { return TimeOf(dateTime_); }
  void SetTime(TDateTime v);  // the time part of v, keeping the date held

  TNotifyEvent OnChange;

  // The user changed the value in the editor: the part of Value that the kind lets the
  // user edit is taken, the other part kept. Fires OnChange when the value changed.
  bool UserSetDateTime(TDateTime Value);
  // The user ticked or unticked the check box. Fires OnChange when it changed.
  bool UserSetChecked(bool Value);

 private:
  TDateTimeKind kind_ = TDateTimeKind::dtkDate;
  bool showCheckbox_ = false;
  bool checked_ = true;
  TDateTime dateTime_;
};

// The date part of one value with the time of day of another (days before 1899-12-30
// keep the time as a positive fraction, as the classic encoding does).
QUAERIX_VCL_EXPORT TDateTime CombineDateTime(TDateTime datePart, TDateTime timePart);

// ---- Tool bar ---------------------------------------------------------------------------
class TToolButton;

// Lays its buttons out in one row, left to right in the order they joined: buttons
// ButtonWidth x ButtonHeight, separators their own Width and ButtonHeight high.
class QUAERIX_VCL_EXPORT TToolBar : public TWinControl {
  VCL_CLASS(TToolBar)
 public:
  explicit TToolBar(TComponent* AOwner);

  bool Flat() const { return flat_; }
  void SetFlat(bool v);
  int ButtonWidth() const { return buttonWidth_; }
  void SetButtonWidth(int v);
  int ButtonHeight() const { return buttonHeight_; }
  void SetButtonHeight(int v);
  // Not owned; cleared when the image list is destroyed.
  TImageList* Images() const { return images_; }
  void SetImages(TImageList* v);
  bool ShowCaptions() const { return showCaptions_; }
  void SetShowCaptions(bool v);
  int ButtonCount() const;
  TToolButton* Buttons(int index) const;  // EListError out of range
  // Places the buttons again (runs whenever a button joins, leaves or changes its style).
  void ArrangeButtons();

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void ChildChanged(TControl* child) override;

 private:
  bool flat_ = false;
  int buttonWidth_ = 23;
  int buttonHeight_ = 22;
  TImageList* images_ = nullptr;
  bool showCaptions_ = false;
  bool arranging_ = false;
};

enum class TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };
QUAERIX_VCL_EXPORT const std::vector<std::string>& ToolButtonStyleNames();

// A button of a tool bar (its parent). A drop-down button opens DropdownMenu below itself
// when its arrow is pressed; a click on the button part runs Click only.
class QUAERIX_VCL_EXPORT TToolButton : public TGraphicControl {
  VCL_CLASS(TToolButton)
 public:
  explicit TToolButton(TComponent* AOwner);

  TToolButtonStyle Style() const { return style_; }
  void SetStyle(TToolButtonStyle v);
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int v);
  // Not owned; cleared when the menu is destroyed.
  TPopupMenu* DropdownMenu() const { return dropdownMenu_; }
  void SetDropdownMenu(TPopupMenu* v);
  bool Down() const { return down_; }
  void SetDown(bool v);
  bool IsSeparator() const;
  TToolBar* ToolBar() const;  // the parent tool bar, or nullptr

  // Separators do nothing; other buttons fire OnClick.
  void Click() override;
  // The user pressed the drop-down arrow: pops DropdownMenu up at the button's lower-left
  // corner, on the screen.
  void UserDropDown();

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TToolButtonStyle style_ = TToolButtonStyle::tbsButton;
  int imageIndex_ = -1;
  TPopupMenu* dropdownMenu_ = nullptr;
  bool down_ = false;
};

}  // namespace vcl
