#pragma once
// TControl, TGraphicControl and TWinControl: bounds, visibility, parents and children,
// alignment of children, focus, tab order, keys, and the native widget through the widget
// set (WidgetSet.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Graphics.h"
#include "vcl/Keys.h"
#include "vcl/WidgetSet.h"

#include <Quaerix/VclExport.h>

namespace vcl {

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
QUAERIX_VCL_EXPORT const std::vector<std::string>& AlignNames();  // "alNone", "alTop", ...

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
QUAERIX_VCL_EXPORT const std::vector<std::string>& AlignmentNames();

enum class TBorderStyle { bsNone, bsSingle };
QUAERIX_VCL_EXPORT const std::vector<std::string>& BorderStyleNames();

// Cursor shapes, with the classic numbers.
using TCursor = int;
inline constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4,
                         crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9,
                         crUpArrow = -10, crHourGlass = -11, crDrag = -12, crNoDrop = -13,
                         crHSplit = -14, crVSplit = -15, crMultiDrag = -16, crSQLWait = -17,
                         crNo = -18, crAppStart = -19, crHelp = -20, crHandPoint = -21,
                         crSizeAll = -22;

class TWinControl;
class TCustomForm;

// A visual component. It keeps its own state and works without a native widget; its peer
// (WidgetSet.h) exists once its parent window has one.
//
// Destroying a control takes it out of its parent, out of its form's active control and
// out of the screen, so no pointer to it survives there.
// The furthest a control's position may lie from its parent's origin, and its largest
// width and height: what the widget sets can show (Qt's own limit). Bounds beyond are
// clamped, so that a position and a size, or a position, a size and a scroll position,
// always add up within an int.
inline constexpr int MaxControlCoordinate = 16777215;

// Changes whenever a control is made or any control's accessible name or description
// changes (never 0): whoever gave controls their accessible texts can tell from it that
// none has changed since, without reading the controls.
QUAERIX_VCL_EXPORT std::uint64_t AccessibleTextsRevision();

class QUAERIX_VCL_EXPORT TControl : public TComponent {
  VCL_CLASS(TControl)
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  // Moves the control to another parent (or to none). Leaving a parent destroys the
  // control's peers; joining a parent that has a native window makes them there.
  void SetParent(TWinControl* AParent);

  int Left() const { return left_; }
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  int Top() const { return top_; }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  int Width() const { return width_; }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  int Height() const { return height_; }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  // The one place bounds change; a change of size runs Resize (and realigns children).
  // Negative sizes are taken as 0.
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }

  // The area inside the control's frame (the whole control unless a descendant has one).
  virtual int ClientWidth() const { return width_; }
  virtual int ClientHeight() const { return height_; }
  void SetClientWidth(int v);
  void SetClientHeight(int v);
  TRect ClientRect() const { return Rect(0, 0, ClientWidth(), ClientHeight()); }
  // Where a point of the client area is on the screen, and back.
  TPoint ClientToScreen(TPoint p) const;
  TPoint ScreenToClient(TPoint p) const;

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool v);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  // Visible and every parent visible up to a form that is shown.
  virtual bool Showing() const;

  // Caption and Text are the same text, as in the classic library; descendants publish
  // the one their users know.
  std::string Text() const { return text_; }
  virtual void SetText(const std::string& v);
  std::string Caption() const { return text_; }
  void SetCaption(const std::string& v) { SetText(v); }

  std::string Hint() const { return hint_; }
  void SetHint(const std::string& v);
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool v);

  // What a screen reader says of the control: its name (empty: the widget set's own, a
  // button's or label's text) and a longer description (empty: none beyond the hint).
  std::string AccessibleName() const;
  void SetAccessibleName(const std::string& v);
  std::string AccessibleDescription() const;
  void SetAccessibleDescription(const std::string& v);

  // The font, changed in place (Font().SetStyle(...)) or assigned. A control follows its
  // parent's font while ParentFont is set; changing its own font clears ParentFont.
  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& f);
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool v);
  TColor Color() const { return color_; }
  void SetColor(TColor v);
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor v);
  TAlign Align() const { return align_; }
  void SetAlign(TAlign v);

  // Fires OnClick. Descendants add their own action (a check box toggles, a tool button
  // with a drop-down does not open it here).
  virtual void Click();
  // A person clicked the control (called by the widget set).
  virtual void UserClick() { Click(); }

  // (OnClick and OnResize are declared at the end of the class.)

  // ---- The native side ----------------------------------------------------------------
  IControlPeer* Peer() const { return peer_.get(); }
  bool HasPeer() const { return peer_ != nullptr; }
  // The widget set moved or resized the native widget (a form dragged, a window resized
  // by its frame): stores the bounds without sending them back, runs Resize as usual.
  void UserSetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  // Asks the peer to draw the control again.
  void Invalidate() const { NotifyPeer(TPeerChange::pcRepaint); }

 protected:
  // Runs after every change of size; fires OnResize.
  virtual void Resize();
  // Tells the peer, if there is one, that something changed.
  void NotifyPeer(TPeerChange what) const;
  // Stores the text without the checks of SetText, tells the peer when asked, and runs
  // TextChanged: for descendants whose text changes come from elsewhere (the user, items).
  void StoreText(const std::string& v, bool notifyPeer);
  // Hooks for descendants, run after the stored value changed.
  virtual void TextChanged() {}
  virtual void FontChanged() {}
  virtual void VisibleChanged();
  virtual void EnabledChanged() {}
  // The control's peer and the peers of everything inside it.
  virtual void CreatePeerTree();
  virtual void DestroyPeerTree();
  void CreateOwnPeer();
  void DestroyOwnPeer();
  // The parent's font changed (or the control joined a parent): follow it when ParentFont.
  void ParentFontChanged();

 private:
  friend class TWinControl;
  friend class TScrollingWinControl;
  void ApplyBounds(int ALeft, int ATop, int AWidth, int AHeight, bool fromPeer);
  void FontChangedHandler();
  // Takes the control (and what it holds) out of its form's focus before it goes.
  void ForgetFocus();

  // What a layout run and a refresh read of every control comes first, right after the
  // component's few members, so that it shares the cache line of the object's start (which
  // every virtual call reads): the flags fill the room the component leaves at its end, the
  // bounds follow. The hint and the events, rarely read, come after, and the font last,
  // held in the control itself: its style, the last of its members, then shares a line with
  // the first members of a descendant (a label's layout).
  bool visible_ = true;
  bool enabled_ = true;
  bool showHint_ = false;
  bool parentFont_ = true;
  bool followingParentFont_ = false;
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  TWinControl* parent_ = nullptr;
  std::string text_;
  std::unique_ptr<IControlPeer> peer_;
  // How far the control reaches on its parent's content, across and down, as a scrolling
  // parent last noted it for its automatic range (0 and 0 under any other parent): the
  // parent's bookkeeping, kept here rather than in a table of the parent's, whose look-ups
  // over thousands of children would each read memory of their own.
  struct TReach {
    int horz = 0;
    int vert = 0;
  };
  mutable TReach reach_;
  TAlign align_ = TAlign::alNone;
  TColor color_ = clBtnFace;
  TCursor cursor_ = crDefault;
  std::string hint_;
  // Kept apart: most controls have no accessible texts of their own.
  struct TAccessibleTexts {
    std::string name;
    std::string description;
  };
  std::unique_ptr<TAccessibleTexts> accessible_;

 public:
  TNotifyEvent OnClick;
  TNotifyEvent OnResize;

 private:
  TFont font_;
};

// A control drawn inside its parent, with no keyboard focus of its own (labels, speed
// buttons, splitters). It still has a peer in the widget set.
class QUAERIX_VCL_EXPORT TGraphicControl : public TControl {
  VCL_CLASS(TGraphicControl)
 public:
  explicit TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}
};

// A control that can hold children, take the focus and receive keys.
class QUAERIX_VCL_EXPORT TWinControl : public TControl {
  VCL_CLASS(TWinControl)
 public:
  explicit TWinControl(TComponent* AOwner);
  // Destroys the child controls first (as the classic library does), then its own peer.
  ~TWinControl() override;

  // ---- Children -----------------------------------------------------------------------
  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int index) const;                  // EListError out of range
  bool ContainsControl(const TControl* control) const;  // a child or a child's child

  // Lays the children out by their Align: first alTop (top down), then alBottom (bottom
  // up), alLeft, alRight, and last alClient taking what is left; within each alignment the
  // children in the order they joined the parent. Hidden children take no space. Runs
  // whenever a child's alignment, size or visibility changes and when this control's size
  // changes, unless alignment is disabled.
  void Realign();
  void DisableAlign();
  void EnableAlign();  // the last call realigns once
  // The area that aligned children share (the client area; a scroll box subtracts
  // nothing, a panel its bevels).
  virtual TRect AlignRect() const { return ClientRect(); }

  // ---- Tab order and focus --------------------------------------------------------------
  // Position among the parent's windowed children in the tab chain, -1 without a parent.
  // Setting it moves the control there and renumbers the siblings; values out of range go
  // to the end.
  int TabOrder() const;
  void SetTabOrder(int v);
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool v);
  // The windowed children in tab order.
  const std::vector<TWinControl*>& TabList() const { return tabList_; }

  // Visible and enabled, and so is every parent up to a form that is shown.
  bool CanFocus() const;
  // Gives the control the focus: the form's active control becomes this one, OnExit of the
  // previous one and then OnEnter of this one fire, and the native widget is focused.
  // EInvalidOperation "Cannot focus a disabled or invisible window" when it cannot.
  void SetFocus();
  // The active control of its form, and that form is the screen's active form.
  bool Focused() const;

  // ---- Native window ------------------------------------------------------------------
  bool HandleAllocated() const { return HasPeer(); }
  // Makes the native widget (and those of the whole form) when it does not exist yet.
  // EInvalidOperation "Control '%s' has no parent window" (the control's name) when the
  // chain of parents reaches no form.
  void HandleNeeded();

  // ---- Events and the widget set's entry points ----------------------------------------
  // (OnEnter, OnExit and OnKeyDown are declared at the end of the class.)

  // The native widget received the focus from the user (a click, the Tab key): records it
  // and fires OnExit/OnEnter as SetFocus does, without focusing the native widget again.
  void UserFocus();
  // A key went down in the control: fires OnKeyDown, which may change Key. Returns false
  // when Key became 0 (the control must not handle the key), true otherwise.
  bool UserKeyDown(Word& Key, TShiftState Shift);

 protected:
  void CreatePeerTree() override;
  void DestroyPeerTree() override;
  void FontChanged() override;
  void VisibleChanged() override;
  void Resize() override;
  // Run when a child joins, leaves, moves, resizes or changes its visibility.
  virtual void ChildChanged(TControl* child);
  // Run as a child leaves, before ChildChanged(nullptr) tells that one did; the child may be
  // half destroyed already (it leaves from its TControl destructor at the latest), so only
  // its address and what TControl itself holds are of use.
  virtual void ChildLeaving(const TControl* /*child*/) {}
  virtual void DoEnter();  // fires OnEnter
  virtual void DoExit();   // fires OnExit
  // Runs OnKeyDown; descendants that handle keys themselves run it too.
  virtual void KeyDown(Word& Key, TShiftState Shift);

 private:
  friend class TControl;
  friend class TCustomForm;
  void InsertChild(TControl* child);
  void RemoveChild(TControl* child);
  void AlignControls();

  // The few members that every child's change reads first, the lists and events after.
  mutable std::size_t tabOrderHint_ = 0;  // this control's place in its parent's tabList_
  int alignDisabled_ = 0;
  bool tabStop_ = false;
  bool aligning_ = false;
  bool alignPending_ = false;
  bool destroying_ = false;
  std::vector<TControl*> controls_;  // in the order they joined
  std::vector<TWinControl*> tabList_;

 public:
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
};

// The form a control sits on (the first TCustomForm up the parent chain), or nullptr.
QUAERIX_VCL_EXPORT TCustomForm* GetParentForm(const TControl* control);

}  // namespace vcl
