#pragma once
// The widget-set interface: how a control gets its native widget (its peer) and how the two
// stay in step.
//
// A control keeps all of its own state and works with no peer at all. When a window is
// needed (the control's form is shown, or code asks for the window with HandleNeeded) the
// control asks the current widget set for a peer; the peer is made for the nearest
// registered class up the control's ancestry, so another library can register the peer of
// its own control class (the data-aware grid does). Right after the peer is made the
// control calls Changed(TPeerChange::pcAll) once, and from then on every setter that
// changes visible state calls Changed with what changed; the peer reads the new values
// from the control's getters.
//
// The other way, the peer reports what the user did through the controls' public "User..."
// entry points (UserEdit, UserClick, UserSelect, UserKeyDown, UserFocus, ...). Every such
// call from a native event goes through vcl::Dispatch (Forms.h), so that no exception ever
// reaches the native event loop. A control also reports to its peer a change the peer
// itself started when the control altered the value (upper-casing typed letters, say);
// peers compare before applying a value, so that applying an unchanged one costs nothing.
//
// Lifetime: a control destroys its peer before it goes, children's peers before their
// parent's (so a native parent never deletes a child widget that a peer still holds).
// A peer must not read the control in its destructor and must disconnect its native
// signals first thing there.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vcl/Graphics.h"
#include "vcl/Object.h"

#include <Quaerix/VclExport.h>

namespace vcl {

class TControl;
class TTimer;
class ITimerPeer;

// What changed on the control side.
enum class TPeerChange {
  pcAll,     // everything: sent once, right after the peer is made
  pcBounds,  // Left, Top, Width, Height
  pcVisible,
  pcEnabled,
  pcText,  // Text/Caption; a memo's lines
  pcFont,
  pcColor,
  pcHint,  // Hint, ShowHint
  pcCursor,
  pcTabOrder,  // sent to the parent: the order of its children in the tab chain changed
  pcTabStop,
  pcAlignment,  // text alignment, a label's layout, word wrap, auto size
  pcReadOnly,
  pcMaxLength,
  pcCharCase,
  pcItems,  // the whole list of items of a list control, replaced in one go
  pcItemIndex,
  pcState,     // a check box's state or AllowGrayed; a speed button's Down
  pcDateTime,  // a picker's value or its check box
  pcStyle,     // kind and style settings: picker kind and check box shown, combo style,
               // button style, flat look, borders and bevels, scroll bars of a memo
  pcGlyph,     // glyph bitmap, image index or image list
  pcScroll,    // scroll range or position of a scrolling control
  pcAccessible,  // the accessible name or description; a label's FocusControl
  pcRepaint,   // the last: the headless peers count changes in an array up to it
};

// The native side of one control.
class QUAERIX_VCL_EXPORT IControlPeer {
 public:
  virtual ~IControlPeer() = default;
  // The control changed what; read the new state from the control and apply it.
  virtual void Changed(TPeerChange what) = 0;
  // Give the native widget the keyboard focus. The control has already recorded the focus
  // and fired its events; a native focus report for it that follows changes nothing.
  virtual void SetFocus() {}
  // Client point to screen point, when the native side knows better than the stored
  // bounds (window frames, a window placed by the window system).
  virtual std::optional<TPoint> ClientToScreen(TPoint p) const {
    (void)p;
    return std::nullopt;
  }
  // The native object (a QWidget* for the Qt widget set), for code that extends a peer.
  virtual void* NativeHandle() const { return nullptr; }
};

using TPeerFactory = std::function<std::unique_ptr<IControlPeer>(TControl&)>;

class QUAERIX_VCL_EXPORT IWidgetSet {
 public:
  IWidgetSet() = default;
  IWidgetSet(const IWidgetSet&) = delete;
  IWidgetSet& operator=(const IWidgetSet&) = delete;
  virtual ~IWidgetSet() = default;

  virtual std::string Name() const = 0;

  // Registers the peer factory for a control class; registering a class again replaces it.
  void RegisterPeer(const TClassInfo& controlClass, TPeerFactory factory);
  // The peer for the control, made by the factory of the nearest registered class up its
  // ancestry; nullptr when no class of its ancestry is registered.
  std::unique_ptr<IControlPeer> CreatePeer(TControl& control);
  bool HasPeerFor(const TClassInfo& controlClass) const;

  // The event loop: runs until Quit (the headless set returns at once).
  virtual void Run() {}
  virtual void Quit() {}
  // Handles the native events that are waiting, then returns.
  virtual void ProcessMessages() {}
  // Long work on this thread (Busy.h): from BeginBusy to EndBusy the person's input is
  // dropped, but an Escape key press is noted; HandleBusyEvents handles the events that
  // wait (painting) and tells whether Escape was pressed since BeginBusy. The headless set
  // has no events and no keyboard.
  virtual void BeginBusy() {}
  virtual void EndBusy() {}
  virtual bool HandleBusyEvents() { return false; }
  // The native timer of a TTimer (Timer.h). The headless set's timers run only when a
  // test fires them (headless::FireTimers).
  virtual std::unique_ptr<ITimerPeer> CreateTimerPeer(TTimer& Timer);
  // Size of the screen in pixels.
  virtual TPoint ScreenSize() const { return TPoint{1024, 768}; }
  // Thickness of a form's frame around its client area (Left, Top, Right, Bottom).
  virtual TRect FormFrame() const { return TRect{}; }

 private:
  std::vector<std::pair<const TClassInfo*, TPeerFactory>> factories_;
};

// The current widget set; the headless one until another is set. SetWidgetSet returns the
// previous one; nullptr sets the headless one again. Set it once, before any control has
// a peer: peers made by one set are not moved to another.
QUAERIX_VCL_EXPORT IWidgetSet& WidgetSet();
QUAERIX_VCL_EXPORT IWidgetSet* SetWidgetSet(IWidgetSet* set);

}  // namespace vcl
