#pragma once
// The application services: everything that would otherwise block a test or reach the
// desktop goes through this one object, so tests can put a recording one in its place
// (headless/RecordingServices.h). The default is the headless set's fixed-metric services;
// the Qt widget set installs its own.
#include <optional>
#include <string>

#include "vcl/Controls.h"
#include "vcl/Graphics.h"

#include <Quaerix/VclExport.h>

namespace vcl {

class TControl;
class TPopupMenu;
class TMenuItem;

// Message box buttons and icons, combined with |, and the results.
inline constexpr int MB_OK = 0x00, MB_OKCANCEL = 0x01, MB_ABORTRETRYIGNORE = 0x02,
                     MB_YESNOCANCEL = 0x03, MB_YESNO = 0x04, MB_RETRYCANCEL = 0x05;
inline constexpr int MB_ICONERROR = 0x10, MB_ICONSTOP = 0x10, MB_ICONHAND = 0x10,
                     MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30, MB_ICONEXCLAMATION = 0x30,
                     MB_ICONINFORMATION = 0x40, MB_ICONASTERISK = 0x40;
inline constexpr int MB_BUTTONMASK = 0x0F, MB_ICONMASK = 0xF0;
inline constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6,
                     IDNO = 7;
// The result of pressing the first button of a box with these flags (IDOK, IDABORT, IDYES
// or IDRETRY).
QUAERIX_VCL_EXPORT int FirstButtonResult(int flags);

class QUAERIX_VCL_EXPORT TServices {
 public:
  TServices() = default;
  TServices(const TServices&) = delete;
  TServices& operator=(const TServices&) = delete;
  virtual ~TServices() = default;

  // A modal message box; returns the ID of the button pressed.
  virtual int MessageBox(const std::string& Text, const std::string& Caption, int Flags) = 0;
  // The error box: MessageBox(Message, the application's title, MB_OK | MB_ICONERROR).
  virtual void ShowError(const std::string& Message);
  // The cursor shown over the whole application (crDefault: each control's own).
  virtual void SetCursor(TCursor Cursor) = 0;
  // Shows the menu's visible items at the screen point and waits for a choice; returns the
  // chosen item, or nullptr when the menu was dismissed. It runs no click handler: the
  // menu runs the chosen item's Click after this returns.
  virtual TMenuItem* Popup(TPopupMenu& Menu, int X, int Y) = 0;
  // Width in pixels of Text drawn in Font; empty when the measurement failed (the caller
  // decides what to do then).
  virtual std::optional<int> TextWidth(const TFont& Font, const std::string& Text) = 0;
  // Pixels that a control of this kind draws beside the text it shows: its frame and
  // margins, and the drop-down arrow or check box it carries. A control as wide as a text
  // plus this shows the whole text. The widget set decides; this one draws none (0).
  virtual int ControlFrameWidth(const TControl& Control) {
    (void)Control;
    return 0;
  }
  // Asks the desktop to open a document or web address; failures are ignored.
  virtual void ShellOpen(const std::string& Url) = 0;
  virtual void Beep() = 0;
};

// The current services; SetServices returns the previous ones, nullptr sets the default
// (headless) ones again. The services object is not owned.
QUAERIX_VCL_EXPORT TServices& Services();
QUAERIX_VCL_EXPORT TServices* SetServices(TServices* services);

// Puts services in place for a scope and restores the previous ones at its end.
class QUAERIX_VCL_EXPORT TServicesScope {
 public:
  explicit TServicesScope(TServices& services) : previous_(SetServices(&services)) {}
  ~TServicesScope() { SetServices(previous_); }
  TServicesScope(const TServicesScope&) = delete;
  TServicesScope& operator=(const TServicesScope&) = delete;

 private:
  TServices* previous_;
};

}  // namespace vcl
