#pragma once
// Menu items and the pop-up menu.
#include <string>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Graphics.h"
#include "vcl/Keys.h"

#include <Quaerix/VclExport.h>

namespace vcl {

class TPopupMenu;

// One item of a menu; items hold their sub-items, which they destroy with themselves (a
// sub-item destroyed on its own leaves its parent's list). The caption "-" makes a
// separator.
class QUAERIX_VCL_EXPORT TMenuItem : public TComponent {
  VCL_CLASS(TMenuItem)
 public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;

  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& v) { caption_ = v; }
  bool IsLine() const { return caption_ == "-"; }
  // Checking a radio item unchecks the other radio items of its group among its siblings.
  bool Checked() const { return checked_; }
  void SetChecked(bool v);
  bool RadioItem() const { return radioItem_; }
  void SetRadioItem(bool v);
  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int v);
  bool Visible() const { return visible_; }
  void SetVisible(bool v) { visible_ = v; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v) { enabled_ = v; }
  TShortCut ShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut v) { shortCut_ = v; }
  int HelpContext() const { return helpContext_; }
  void SetHelpContext(int v) { helpContext_ = v; }
  std::string Hint() const { return hint_; }
  void SetHint(const std::string& v) { hint_ = v; }

  // Sub-items. Add and Insert take the item out of any other parent item first.
  void Add(TMenuItem* Item);
  void Insert(int Index, TMenuItem* Item);
  void Remove(TMenuItem* Item);  // gives it up without destroying it
  void Delete(int Index);        // destroys it
  void Clear();                  // destroys every sub-item
  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem* Items(int Index) const;  // EListError out of range
  int IndexOf(const TMenuItem* Item) const;
  TMenuItem* Parent() const { return parent_; }
  // The sub-items that are visible, in order (what a pop-up shows).
  std::vector<TMenuItem*> VisibleItems() const;
  // Whether Item is this item or one of its sub-items at any depth.
  bool Contains(const TMenuItem* Item) const;

  // Fires OnClick (when enabled).
  virtual void Click();
  TNotifyEvent OnClick;

 private:
  void UncheckGroupSiblings();

  std::string caption_;
  std::string hint_;
  bool checked_ = false;
  bool radioItem_ = false;
  int groupIndex_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  TShortCut shortCut_ = 0;
  int helpContext_ = 0;
  std::vector<TMenuItem*> items_;
  TMenuItem* parent_ = nullptr;
};

// A menu shown at a point. Choose fires OnPopup, then the services' pop-up seam shows the
// visible items and waits for a choice; it returns the chosen item (if it still belongs to
// the menu) without running it. Popup is Choose followed by the chosen item's Click: a
// caller that holds something for as long as the menu is open (a button shown pressed)
// uses Choose, lets go of it, and then clicks, since the click may destroy what it held.
class QUAERIX_VCL_EXPORT TPopupMenu : public TComponent {
  VCL_CLASS(TPopupMenu)
 public:
  explicit TPopupMenu(TComponent* AOwner);
  ~TPopupMenu() override;

  // The root item; the menu's items are its sub-items.
  TMenuItem& Items() { return *items_; }
  const TMenuItem& Items() const { return *items_; }
  // The component that opened the menu. Not owned: cleared when it is destroyed.
  TComponent* PopupComponent() const { return popupComponent_; }
  void SetPopupComponent(TComponent* v);
  // Screen coordinates. Returns the chosen item (already clicked), or nullptr.
  TMenuItem* Popup(int X, int Y);
  // Screen coordinates. Returns the chosen item, not clicked, or nullptr.
  TMenuItem* Choose(int X, int Y);
  TPoint PopupPoint() const { return popupPoint_; }

  TNotifyEvent OnPopup;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TMenuItem* items_;
  TComponent* popupComponent_ = nullptr;
  TPoint popupPoint_;
};

}  // namespace vcl
