#pragma once
// The base of every Qt peer: one control, its widget, and the traffic between the two.
// Only the Qt widget sets (this folder and platform/db/qt) include this header.
//
// The peer pushes the control's state into the widget when it is told what changed
// (Changed), and reports what the user did through the control's "User..." entry points,
// always through vcl::Dispatch. Keys reach the control's OnKeyDown before the widget sees
// them; Tab and Shift+Tab move the focus in the control's own tab order.
#include <functional>
#include <optional>

#include <QList>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/WidgetSet.h"

#include <Quaerix/VclQtExport.h>

class QFocusEvent;
class QKeyEvent;
class QLabel;

namespace vcl::qt {

class QUAERIX_VCL_QT_EXPORT TQtControlPeer : public QObject, public IControlPeer {
 public:
  // The widget becomes the peer's: it is placed in the parent's client widget and destroyed
  // (later, safely) with the peer.
  TQtControlPeer(TControl& control, QWidget* widget);
  ~TQtControlPeer() override;

  TControl& Control() const { return control_; }
  QWidget* Widget() const { return widget_; }
  // Where the widgets of the control's children go (a scrolling control's client area).
  virtual QWidget* ClientWidget() const { return widget_; }
  // The widget that takes the keyboard focus for the control.
  virtual QWidget* FocusWidget() const { return widget_; }

  void Changed(TPeerChange what) final;
  void SetFocus() override;
  std::optional<TPoint> ClientToScreen(TPoint p) const override;
  void* NativeHandle() const override { return widget_.data(); }

  // The peer of a control (nullptr when it has no Qt peer), and the peer that owns a widget
  // (the nearest peer's widget up the widget's parents).
  static TQtControlPeer* Of(const TControl* control);
  static TQtControlPeer* OwnerOf(const QWidget* widget);
  // The peer whose main widget this is (no search up the parents).
  static TQtControlPeer* ForWidget(const QWidget* widget);

 protected:
  // The control changed what (pcAll included); the base has applied the common settings.
  virtual void Apply(TPeerChange what) { (void)what; }
  // Bounds and visibility; a top-level window places and shows itself differently.
  virtual void ApplyBounds();
  virtual void ApplyVisible();
  // The palette roles that the control's colour paints, and whether the widget fills its
  // background with it. The base paints the window background and fills it only for a
  // colour that is not a system colour.
  virtual void PaintColor(QPalette& palette, const QColor& color) const;
  virtual bool FillsBackground() const;
  // The control's accessible name and description, on the widget that takes the focus
  // (Qt tells a screen reader of each change).
  virtual void ApplyAccessible();

  // Sends the widget's keys through OnKeyDown first (see the class comment).
  void WatchKeys(QWidget* widget);
  // A key that OnKeyDown let through, before the widget handles it; true consumes it.
  virtual bool HandleKey(QKeyEvent* event, Word key) {
    (void)event;
    (void)key;
    return false;
  }
  // A plain left click on the widget becomes UserClick (labels, panels and the like).
  void WatchClicks(QWidget* widget);

  // True while the peer pushes state into the widget: signals seen meanwhile are the
  // peer's own doing, not the user's.
  bool Applying() const { return applying_ > 0; }
  class ApplyingScope {
   public:
    explicit ApplyingScope(TQtControlPeer& p) : peer_(p) { ++peer_.applying_; }
    ~ApplyingScope() { --peer_.applying_; }
    ApplyingScope(const ApplyingScope&) = delete;
    ApplyingScope& operator=(const ApplyingScope&) = delete;

   private:
    TQtControlPeer& peer_;
  };

  // Runs a call into the control through the dispatch point. Returns false when the
  // handler raised or when the peer died meanwhile (a handler destroyed the control);
  // after false the caller must not touch the peer.
  bool Report(const std::function<void()>& call, bool* peerAlive = nullptr);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool FilterKey(QWidget* watched, QKeyEvent* event);
  void FilterTabIn(QWidget* watched, QFocusEvent* event);
  bool FilterKeyboardMenu(QWidget* watched);
  bool FilterClick(QWidget* watched, QEvent* event);
  void ApplyCommon(TPeerChange what);
  void ApplyPalette();
  void ReleaseFocus();
  void PlaceInParent();

  TControl& control_;
  QPointer<QWidget> widget_;
  QList<QPointer<QWidget>> keyWidgets_;
  QList<QPointer<QWidget>> clickWidgets_;
  int applying_ = 0;
  bool pressed_ = false;
  bool takesFocus_ = false;
  bool forwarding_ = false;
  // The Menu key and the window system's request for the widget's own menu that goes with
  // it (see FilterKeyboardMenu): the key is being handled; the key came first and the
  // control took it; the request came first and was the key (taken or not).
  bool menuKeyHandling_ = false;
  bool menuKeyTaken_ = false;
  bool menuRequestAnswered_ = false;
  bool menuRequestTaken_ = false;
};

// Moves the focus to the next (or previous) control of the form in tab order, as the Tab
// key does. Returns whether a control took it. On a form that is part of another window
// (TCustomForm::ParentWindow) the step past the last (first) control goes on to the next
// (previous) widget of that window's focus chain outside the form, when there is one.
QUAERIX_VCL_QT_EXPORT bool SelectNextControl(TWinControl& from, bool forward);
// The first (forward) or last control of the form in tab order that can take the focus
// takes it, as when Tab comes into the form from outside.
QUAERIX_VCL_QT_EXPORT bool SelectFirstControl(TCustomForm& form, bool forward);

// The native window a form is part of (its ParentWindow), or nullptr for a top-level form.
QUAERIX_VCL_QT_EXPORT QWidget* HostWindowOf(const TControl* control);
// The palette the system colours of the control's widgets come from: the palette of the
// window its form is part of, or the application's.
QUAERIX_VCL_QT_EXPORT QPalette BasePaletteOf(const TControl& control);
// Applies the font and the palette again to the control and everything inside it (the
// application's or the host window's palette, font or style changed).
QUAERIX_VCL_QT_EXPORT void FollowLookOf(TControl& control);
// The widget that had the focus before the current one (as Qt last reported a change).
QUAERIX_VCL_QT_EXPORT QWidget* PreviousFocusWidget();

// A label that names a control (its FocusControl) is the buddy of the control's widget,
// its sibling, which a screen reader takes as the labelled-by relation (a picker's: the
// widget that holds its check box and its editor). A label whose control has no peer yet
// waits for it: the control's peer, once made, calls TakeAwaitedBuddies.
void AwaitBuddy(const TControl& control, QLabel* label);
void ForgetBuddy(QLabel* label);
void TakeAwaitedBuddies(const TControl& control, QWidget* widget);

}  // namespace vcl::qt
