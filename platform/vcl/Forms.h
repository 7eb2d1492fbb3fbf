#pragma once
// Scrolling controls, forms, data modules, the screen, the application object and the
// dispatch point through which every native event reaches our handlers.
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Controls.h"
#include "vcl/Services.h"

#include <Quaerix/VclExport.h>

namespace vcl {

class TScrollingWinControl;

enum class TScrollBarKind { sbHorizontal, sbVertical };

// One scroll bar of a scrolling control. Range is the extent of the content; Position how
// far it is scrolled (0 .. Range - the client size, never below 0). Moving the position
// moves the children.
class QUAERIX_VCL_EXPORT TControlScrollBar : public TPersistent {
  VCL_CLASS(TControlScrollBar)
 public:
  TControlScrollBar(TScrollingWinControl& control, TScrollBarKind kind);

  TScrollBarKind Kind() const { return kind_; }
  int Position() const { return position_; }
  void SetPosition(int v);
  int Range() const { return range_; }
  // Setting a range by hand switches the control's AutoScroll off, as in the classic
  // library.
  void SetRange(int v);
  int Increment() const { return increment_; }
  void SetIncrement(int v) { increment_ = v > 0 ? v : 1; }
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  // Shown: visible and the range exceeds the client size.
  bool IsScrollBarVisible() const;
  // The largest position the range allows.
  int MaxPosition() const;

  // The user moved the scroll bar (called by the widget set).
  void UserScroll(int position) { SetPosition(position); }

 private:
  friend class TScrollingWinControl;
  void StoreRange(int v);  // automatic range: keeps AutoScroll
  int ClientSize() const;

  TScrollingWinControl& control_;
  TScrollBarKind kind_;
  int position_ = 0;
  int range_ = 0;
  int increment_ = 8;
  bool visible_ = true;
};

// A windowed control whose children may extend beyond its client area. With AutoScroll
// the range follows the children's extent and is recalculated whenever a child moves,
// resizes, joins, leaves or changes its visibility, and when the control resizes; between
// DisableAutoRange and EnableAutoRange (which nest) those recalculations wait, and the
// last EnableAutoRange recalculates once. Nothing is recalculated while no child has
// changed since the last time (reopening a panel of a thousand rows moves none of them).
// The control notes each child's extent (in the child) and keeps the largest ones, so a
// recalculation after a few children changed costs as many steps as they; only when the
// child that reached furthest moved in or left are all children measured again.
class QUAERIX_VCL_EXPORT TScrollingWinControl : public TWinControl {
  VCL_CLASS(TScrollingWinControl)
 public:
  explicit TScrollingWinControl(TComponent* AOwner);
  ~TScrollingWinControl() override;

  bool AutoScroll() const { return autoScroll_; }
  void SetAutoScroll(bool v);
  TControlScrollBar& HorzScrollBar() { return *horz_; }
  const TControlScrollBar& HorzScrollBar() const { return *horz_; }
  TControlScrollBar& VertScrollBar() { return *vert_; }
  const TControlScrollBar& VertScrollBar() const { return *vert_; }

  void DisableAutoRange();
  void EnableAutoRange();
  bool AutoRangeDisabled() const { return autoRangeCount_ > 0; }
  // How many times the automatic range was recalculated (for tests and measurements).
  int AutoRangeRecalcCount() const { return recalcCount_; }
  // Scrolls so that the control (a child, or a child's child) is inside the client area;
  // one larger than the client area shows its top-left part.
  void ScrollInView(TControl* control);

 protected:
  void ChildChanged(TControl* child) override;
  void ChildLeaving(const TControl* child) override;
  void Resize() override;
  // Recalculates the range from the children, unless suspended.
  void UpdateAutoRange();
  // The children are being moved by a change of the scroll position (their place on the
  // content stays).
  bool Scrolling() const { return scrolling_; }

 private:
  friend class TControlScrollBar;
  // How far a child reaches on the content, across and down (0 when it adds nothing).
  using TExtent = TControl::TReach;
  // The furthest extent on one axis and how many children reach exactly that far.
  struct TFurthest {
    int extent = 0;
    int count = 0;
  };
  TExtent ExtentOf(const TControl& child) const;
  void NoteExtent(const TControl* child, TExtent now);
  void Move(TFurthest& furthest, int before, int after);
  void MeasureAllChildren();
  void CalcAutoRange();
  void ScrollBy(int dx, int dy);

  TFurthest horzFurthest_;
  TFurthest vertFurthest_;
  bool extentsKnown_ = false;  // the children's noted extents and the furthest ones are right
  bool autoScroll_ = true;
  TControlScrollBar* horz_;
  TControlScrollBar* vert_;
  int autoRangeCount_ = 0;
  int recalcCount_ = 0;
  bool scrolling_ = false;
  bool rangeStale_ = true;  // a child changed since the range was last worked out
};

// Holds a scrolling control's automatic range back for a scope: DisableAutoRange now,
// EnableAutoRange however the scope ends.
class QUAERIX_VCL_EXPORT TAutoRangeSuspension {
 public:
  explicit TAutoRangeSuspension(TScrollingWinControl& control) : control_(control) {
    control_.DisableAutoRange();
  }
  ~TAutoRangeSuspension() { control_.EnableAutoRange(); }
  TAutoRangeSuspension(const TAutoRangeSuspension&) = delete;
  TAutoRangeSuspension& operator=(const TAutoRangeSuspension&) = delete;

 private:
  TScrollingWinControl& control_;
};

// With bsSingle (the default) a 2-pixel sunken border lies around the client area.
class QUAERIX_VCL_EXPORT TScrollBox : public TScrollingWinControl {
  VCL_CLASS(TScrollBox)
 public:
  explicit TScrollBox(TComponent* AOwner);

  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle v);
  int ClientWidth() const override;
  int ClientHeight() const override;

 private:
  TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
};

// ---- Forms ------------------------------------------------------------------------------
enum class TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter };
QUAERIX_VCL_EXPORT const std::vector<std::string>& PositionNames();
enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& E)>;

// A top-level window. Its Width and Height are the outer size; the client area is inside
// the widget set's form frame. A form registers itself in Screen's form list for its life.
class QUAERIX_VCL_EXPORT TCustomForm : public TScrollingWinControl {
  VCL_CLASS(TCustomForm)
 public:
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;

  TPosition Position() const { return position_; }
  void SetPosition(TPosition v) { position_ = v; }
  // The window's own picture, shown in its title bar and the task bar; changed in place
  // (Icon().LoadFromResourceID(...)) or assigned. Empty: the window system's default.
  TBitmap& Icon() { return *icon_; }
  const TBitmap& Icon() const { return *icon_; }
  void SetIcon(const TBitmap& b);
  int ClientWidth() const override;
  int ClientHeight() const override;

  // Shows the form: makes the native windows, places the form (poScreenCenter centres it
  // on the screen the first time), fires OnShow, then focuses the active control, or the
  // first control in tab order that can take the focus.
  void Show();
  void Hide() { SetVisible(false); }
  // OnClose decides (caHide by default): caHide hides the form, caFree hides it and
  // releases it, caNone keeps it. Closing the main form ends the application.
  void Close();
  // Destroys the form at the next ProcessMessages (or when the application ends): a form
  // may release itself from its own handler.
  void Release();
  void SetVisible(bool v) override;
  bool Showing() const override { return Visible(); }

  // The control that has (or gets, when the form is shown) the focus inside the form.
  TWinControl* ActiveControl() const { return activeControl_; }
  // Focuses the control when the form is shown (it must be a control of this form);
  // otherwise only remembers it.
  void SetActiveControl(TWinControl* control);
  // Runs OnCreate once; TApplication::CreateForm calls it after the constructor, code
  // that builds a form by itself may call it.
  void DoCreate();

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TCloseEvent OnClose;
  TNotifyEvent OnActivate;

  // The native window (a QWidget* on the Qt widget set) that the form's own window is made
  // inside, or nullptr (the default) for a top-level window. A form with a parent window is
  // a part of that window, as a plain widget of a program that knows nothing of forms: its
  // window fills the parent window and follows its size, whatever resized it; showing it
  // takes no focus (the first control in tab order waits as the active control); Tab past
  // its last control and Shift+Tab before its first go on to the native widgets round it,
  // and Tab from those into it reaches its first (last) control. Changing it remakes the
  // form's native windows.
  void* ParentWindow() const { return parentWindow_; }
  void SetParentWindow(void* window);

  // Errors of the handlers the widget set runs for this form's controls (a person's key,
  // click, edit or menu choice) go here when it is assigned, instead of to the
  // application's error handling (a host that shows them in its own way).
  TExceptionEvent OnException;
  // Runs after each handler the widget set ran for one of this form's controls, whether it
  // ended well or with an error: what the person did has been handled.
  TNotifyEvent OnUserAction;

  // The user closed the window by its frame (called by the widget set).
  void UserClose() { Close(); }
  // The window system made this form the active one.
  void UserActivate();
  // The native focus went from a control of this form to a widget outside it in the same
  // native window (a form with a parent window): the active control is left (OnExit) and
  // kept, to be entered again when the focus comes back.
  void UserLeave();

 protected:
  void VisibleChanged() override;

 private:
  friend class TWinControl;
  friend class TControl;
  // Moves the focus to control (nullptr clears it): OnExit, then OnEnter; then the scroll
  // boxes around the control scroll it into view.
  void FocusControl(TWinControl* control, bool focusNative);
  // A control of this form is going away (destroyed or moved to another parent).
  void ControlRemoved(TControl* control);

  TPosition position_ = TPosition::poDesigned;
  std::unique_ptr<TBitmap> icon_;
  TWinControl* activeControl_ = nullptr;
  bool entered_ = false;  // OnEnter has run for activeControl_
  void* parentWindow_ = nullptr;
  bool created_ = false;
  bool placed_ = false;
};

class QUAERIX_VCL_EXPORT TForm : public TCustomForm {
  VCL_CLASS(TForm)
 public:
  explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};

// A component that holds the non-visual components of an application; registered in
// Screen's data-module list for its life.
class QUAERIX_VCL_EXPORT TDataModule : public TComponent {
  VCL_CLASS(TDataModule)
 public:
  explicit TDataModule(TComponent* AOwner);
  ~TDataModule() override;
  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
};

class QUAERIX_VCL_EXPORT TScreen : public TComponent {
  VCL_CLASS(TScreen)
 public:
  TScreen();
  ~TScreen() override;

  int FormCount() const { return static_cast<int>(forms_.size()); }
  TCustomForm* Forms(int index) const;  // EListError out of range
  int DataModuleCount() const { return static_cast<int>(dataModules_.size()); }
  TDataModule* DataModules(int index) const;

  // The application-wide cursor, shown through the services.
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor v);
  // The form that was shown or activated last and is still visible, and its active
  // control.
  TCustomForm* ActiveForm() const { return activeForm_; }
  TWinControl* ActiveControl() const;
  int Width() const;
  int Height() const;

 private:
  friend class TCustomForm;
  friend class TDataModule;
  void AddForm(TCustomForm* f);
  void RemoveForm(TCustomForm* f);
  void SetActiveForm(TCustomForm* f);
  void AddDataModule(TDataModule* d);
  void RemoveDataModule(TDataModule* d);

  std::vector<TCustomForm*> forms_;
  std::vector<TDataModule*> dataModules_;
  TCustomForm* activeForm_ = nullptr;
  TCursor cursor_ = crDefault;
};

class QUAERIX_VCL_EXPORT TApplication : public TComponent {
  VCL_CLASS(TApplication)
 public:
  TApplication();
  ~TApplication() override;

  std::string Title() const { return title_; }
  void SetTitle(const std::string& v) { title_ = v; }
  // The first form made by CreateForm; closing it ends the application.
  TCustomForm* MainForm() const { return mainForm_; }
  void SetMainForm(TCustomForm* f);

  // Makes a form owned by the application, runs its OnCreate, and makes it the main form
  // when there is none yet.
  template <class F>
  F* CreateForm() {
    F* form = new F(this);
    FormCreated(form);
    return form;
  }

  // Shows the main form and runs the widget set's event loop until Terminate.
  void Run();
  void Terminate();
  bool Terminated() const { return terminated_; }
  // Handles waiting native events, then destroys released forms.
  void ProcessMessages();

  // Message box through the services; an empty caption is the title.
  int MessageBox(const std::string& Text, const std::string& Caption, int Flags);
  // The default error box: the services' message box with the error's message, the title
  // as caption, an OK button and the error icon.
  void ShowException(const std::exception& E);
  // What happens to an error that reached the dispatch point: OnException when assigned,
  // otherwise ShowException.
  void HandleException(TObject* Sender, const std::exception& E);

  TExceptionEvent OnException;

 private:
  friend class TCustomForm;
  void FormCreated(TCustomForm* form);
  void QueueRelease(TCustomForm* form);
  void DestroyReleased();
  void Notification(TComponent* AComponent, TOperation Operation) override;

  std::string title_;
  TCustomForm* mainForm_ = nullptr;
  bool terminated_ = false;
  std::vector<TCustomForm*> released_;
};

QUAERIX_VCL_EXPORT TApplication& Application();
QUAERIX_VCL_EXPORT TScreen& Screen();
// A message box with the text, the application's title and an OK button.
QUAERIX_VCL_EXPORT void ShowMessage(const std::string& Text);

// The dispatch point: runs a handler for the native side and hands any error it raises to
// Application().HandleException, so nothing ever throws into the native event loop.
// Returns false when the handler raised an error. While long work holds the busy state
// (Busy.h) it runs no handler and returns false: nothing may re-enter that work.
QUAERIX_VCL_EXPORT bool Dispatch(const std::function<void()>& handler) noexcept;
// The same for a handler run for a control of a form: FormOf tells that form when the
// handler has returned (nullptr when there is none, or it went meanwhile). An error goes to
// the form's OnException when it has one, otherwise as above; then the form's OnUserAction
// runs.
QUAERIX_VCL_EXPORT bool Dispatch(const std::function<void()>& handler,
                                 const std::function<TCustomForm*()>& FormOf) noexcept;

}  // namespace vcl
