// Services that record what the code under test asked of the desktop.
#include "vcl/headless/RecordingServices.h"

#include "vcl/Menus.h"
#include "vcl/headless/HeadlessServices.h"

namespace vcl {

RecordingServices::RecordingServices() : previous_(SetServices(this)) {}

RecordingServices::~RecordingServices() {
  // Only when still in place: a test that installed other services later keeps them.
  if (&Services() == this) SetServices(previous_);
}

int RecordingServices::MessageBox(const std::string& Text, const std::string& Caption, int Flags) {
  MessageBoxes.push_back(MessageBoxCall{Text, Caption, Flags});
  if (MessageBoxAnswer) return MessageBoxAnswer(MessageBoxes.back());
  return FirstButtonResult(Flags);
}

TMenuItem* RecordingServices::Popup(TPopupMenu& Menu, int X, int Y) {
  PopupCall call;
  call.Menu = &Menu;
  call.X = X;
  call.Y = Y;
  call.Items = Menu.Items().VisibleItems();
  Popups.push_back(call);
  if (!PopupChoice) return nullptr;
  return PopupChoice(call.Items);
}

std::optional<int> RecordingServices::TextWidth(const TFont& Font, const std::string& Text) {
  (void)Font;
  Measured.push_back(Text);
  if (!CharWidth) return std::nullopt;
  return *CharWidth * headless::Utf8Length(Text);
}

}  // namespace vcl
