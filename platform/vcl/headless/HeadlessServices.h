#pragma once
// The default services of the headless widget set: fixed metrics (7 pixels per character
// whatever the font), message boxes that return at once as if their first button had been
// pressed, pop-up menus that are dismissed, and nothing reaching the desktop.
#include "vcl/Services.h"

#include <Quaerix/VclExport.h>

namespace vcl::headless {

class QUAERIX_VCL_EXPORT THeadlessServices : public TServices {
 public:
  static constexpr int CharWidth = 7;

  int MessageBox(const std::string& Text, const std::string& Caption, int Flags) override;
  void SetCursor(TCursor Cursor) override { cursor_ = Cursor; }
  TMenuItem* Popup(TPopupMenu& Menu, int X, int Y) override;
  // CharWidth times the number of characters (UTF-8 code points).
  std::optional<int> TextWidth(const TFont& Font, const std::string& Text) override;
  void ShellOpen(const std::string& Url) override { (void)Url; }
  void Beep() override {}

  TCursor CurrentCursor() const { return cursor_; }

 private:
  TCursor cursor_ = crDefault;
};

QUAERIX_VCL_EXPORT THeadlessServices& DefaultServices();

// Number of characters (UTF-8 code points) of a text.
QUAERIX_VCL_EXPORT int Utf8Length(const std::string& s);

}  // namespace vcl::headless
