// The headless set's default services.
#include "vcl/headless/HeadlessServices.h"

namespace vcl::headless {

// Answers service requests with no display or user, measuring text by its number of characters.
int Utf8Length(const std::string& s) {
  int n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so the two bytes C3 A9
  // make one character.
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

int THeadlessServices::MessageBox(const std::string& Text, const std::string& Caption, int Flags) {
  (void)Text;
  (void)Caption;
  return FirstButtonResult(Flags);
}

TMenuItem* THeadlessServices::Popup(TPopupMenu& Menu, int X, int Y) {
  (void)Menu;
  (void)X;
  (void)Y;
  return nullptr;
}

std::optional<int> THeadlessServices::TextWidth(const TFont& Font, const std::string& Text) {
  (void)Font;
  // A text of three characters measures 21.
  return CharWidth * Utf8Length(Text);
}

THeadlessServices& DefaultServices() {
  static THeadlessServices services;
  return services;
}

}  // namespace vcl::headless
