// A person's actions on the headless widget set, through the dispatch point.
#include <string>

#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/headless/HeadlessWidgetSet.h"

namespace vcl::headless {

namespace {

// The classic virtual-key code of a typed character: letters as capitals, digits, the
// blank; 0 for the rest.
Word KeyOf(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<Word>(c - 'a' + 'A');
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<Word>(c);
  if (c == ' ') return VK_SPACE;
  return 0;
}

// Removes the last UTF-8 character.
std::string WithoutLast(const std::string& s) {
  if (s.empty()) return s;
  std::size_t i = s.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  return s.substr(0, i);
}

// What the control does with a key that OnKeyDown let through.
void HandleKey(TWinControl& control, Word key) {
  if (auto* edit = dynamic_cast<TCustomEdit*>(&control)) {
    if (key == VK_BACK) edit->UserEdit(WithoutLast(edit->Text()));
  } else if (auto* memo = dynamic_cast<TMemo*>(&control)) {
    if (key == VK_BACK) memo->UserEdit(WithoutLast(memo->Text()));
  } else if (auto* box = dynamic_cast<TComboBox*>(&control)) {
    if (key == VK_BACK) box->UserEdit(WithoutLast(box->Text()));
  } else if (auto* check = dynamic_cast<TCheckBox*>(&control)) {
    if (key == VK_SPACE) check->UserClick();
  } else if (auto* button = dynamic_cast<TButton*>(&control)) {
    if (key == VK_SPACE || key == VK_RETURN) button->UserClick();
  }
}

void InsertChar(TWinControl& control, const std::string& ch) {
  if (auto* edit = dynamic_cast<TCustomEdit*>(&control)) {
    edit->UserTypeChar(ch);
  } else if (auto* memo = dynamic_cast<TMemo*>(&control)) {
    memo->UserEdit(memo->Text() + ch);
  } else if (auto* box = dynamic_cast<TComboBox*>(&control)) {
    box->UserEdit(box->Text() + ch);
  }
}

// Tells whether a control outlived a handler: a key handler may destroy the very control
// it runs for (a search that rebuilds the field's editors), and then nothing may touch it.
class TLifeGuard : public TComponent {
 public:
  explicit TLifeGuard(TComponent& watched) : TComponent(nullptr), watched_(&watched) {
    watched.FreeNotification(this);
  }
  ~TLifeGuard() override {
    if (watched_) watched_->RemoveFreeNotification(this);
  }
  bool Alive() const { return watched_ != nullptr; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == watched_) watched_ = nullptr;
  }

 private:
  TComponent* watched_;
};

}  // namespace

bool Click(TControl& control) {
  return Dispatch([&] { control.UserClick(); });
}

bool Focus(TWinControl& control) {
  return Dispatch([&] { control.UserFocus(); });
}

bool PressKey(TWinControl& control, Word key, TShiftState shift) {
  return Dispatch([&] {
    Word k = key;
    const TLifeGuard guard(control);
    if (control.UserKeyDown(k, shift) && guard.Alive()) HandleKey(control, k);
  });
}

bool Type(TWinControl& control, std::string_view text) {
  return Dispatch([&] {
    const TLifeGuard guard(control);
    std::size_t i = 0;
    while (i < text.size()) {
      // One UTF-8 character at a time.
      std::size_t n = 1;
      while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
      const std::string ch(text.substr(i, n));
      i += n;
      // A character with no key code of its own (accented letters, punctuation) has no
      // key-down here; it is inserted as it comes.
      Word key = n == 1 ? KeyOf(ch[0]) : 0;
      if (key != 0 && !control.UserKeyDown(key, {})) continue;
      if (!guard.Alive()) return;
      InsertChar(control, ch);
    }
  });
}

bool ChooseItem(TComboBox& box, int index) {
  return Dispatch([&] { box.UserSelect(index); });
}

bool EditPicker(TDateTimePicker& picker, TDateTime value) {
  return Dispatch([&] { picker.UserSetDateTime(value); });
}

bool TickPicker(TDateTimePicker& picker, bool checked) {
  return Dispatch([&] { picker.UserSetChecked(checked); });
}

bool DragSplitter(TSplitter& splitter, int delta) {
  return Dispatch([&] { splitter.UserMoveBy(delta); });
}

bool DropDown(TToolButton& button) {
  return Dispatch([&] { button.UserDropDown(); });
}

bool CloseForm(TCustomForm& form) {
  return Dispatch([&] { form.UserClose(); });
}

}  // namespace vcl::headless
