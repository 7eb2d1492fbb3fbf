#pragma once
// The Qt 6 widget set: start-up, the services that use Qt, and access to native widgets.
// This header includes no Qt header, so code outside the Qt folders may call the start-up.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "vcl/Services.h"
#include "vcl/WidgetSet.h"

#include <Quaerix/VclQtExport.h>

class QWidget;

namespace vcl::qt {

// Creates the QApplication (unless one exists), installs the Qt widget set and the Qt
// services. Application().Run() then runs Qt's event loop. argc and argv must outlive the
// application, as Qt requires. Calling it again does nothing.
QUAERIX_VCL_QT_EXPORT void StartQtWidgetSet(int& argc, char** argv);
// Puts the headless widget set and services back and destroys the QApplication made by the
// start-up. Every control with a Qt peer must be gone by then.
QUAERIX_VCL_QT_EXPORT void StopQtWidgetSet();
QUAERIX_VCL_QT_EXPORT bool QtWidgetSetStarted();

// The Qt widget set itself (it exists before the start-up, so peers can be registered).
QUAERIX_VCL_QT_EXPORT IWidgetSet& QtWidgetSet();
// Registers the Qt peer of a control class (a library's own control, such as the grid).
// The factory gets the control whose parent, if any, already has its peer; it usually
// makes a peer derived from TQtControlPeer (QtPeer.h).
QUAERIX_VCL_QT_EXPORT void RegisterQtPeer(const TClassInfo& controlClass, TPeerFactory factory);

// The control's native widget, or nullptr while it has none (HandleNeeded makes it).
QUAERIX_VCL_QT_EXPORT QWidget* NativeWidget(const TControl* control);

// The services of the Qt widget set: modal QMessageBox, the application override cursor,
// QMenu::exec for pop-up menus, QFontMetrics for text widths, QDesktopServices for the
// shell, QApplication::beep. Tests derive from it to record message boxes.
class QUAERIX_VCL_QT_EXPORT TQtServices : public TServices {
 public:
  int MessageBox(const std::string& Text, const std::string& Caption, int Flags) override;
  void SetCursor(TCursor Cursor) override;
  TMenuItem* Popup(TPopupMenu& Menu, int X, int Y) override;
  std::optional<int> TextWidth(const TFont& Font, const std::string& Text) override;
  // From the style's metrics of the widgets the peers make: an edit box's frame, the arrow
  // of a drop-down list, a picker's check box and its calendar arrow or spin buttons.
  int ControlFrameWidth(const TControl& Control) override;
  void ShellOpen(const std::string& Url) override;
  void Beep() override;
};

QUAERIX_VCL_QT_EXPORT TQtServices& QtServices();

}  // namespace vcl::qt
