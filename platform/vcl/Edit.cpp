// TCustomEdit, TEdit and TMaskEdit: single-line text with letter case and length limit.
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"
#include "vcl/TypInfo.h"

namespace vcl {

namespace {

// Characters (UTF-8 code points) of a text.
int CharCount(const std::string& s) {
  // Each code point has exactly one byte that is not of the form 10xxxxxx, so counting those
  // counts characters in valid UTF-8.
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// The edit box whose user's edit is being reported now, if any.
const TCustomEdit* userChanging = nullptr;

}  // namespace

const std::vector<std::string>& EditCharCaseNames() {
  static const std::vector<std::string> names = {"ecNormal", "ecUpperCase", "ecLowerCase"};
  return names;
}

const TClassInfo& TCustomEdit::StaticClass() {
  using C = TCustomEdit;
  static const TClassInfo info(
      "TCustomEdit", &TWinControl::StaticClass(),
      {prop::String<C>("Text", &C::Text, &C::SetText),
       prop::Enum<C, TEditCharCase>("CharCase", EditCharCaseNames(), &C::CharCase, &C::SetCharCase),
       prop::Integer<C, int>("MaxLength", &C::MaxLength, &C::SetMaxLength),
       prop::Boolean<C>("ReadOnly", &C::ReadOnly, &C::SetReadOnly),
       prop::Opaque("OnChange", TTypeKind::tkMethod)});
  return info;
}

const TClassInfo& TEdit::StaticClass() {
  static const TClassInfo info("TEdit", &TCustomEdit::StaticClass());
  return info;
}

const TClassInfo& TMaskEdit::StaticClass() {
  using C = TMaskEdit;
  static const TClassInfo info("TMaskEdit", &TCustomEdit::StaticClass(),
                               {prop::String<C>("EditMask", &C::EditMask, &C::SetEditMask)});
  return info;
}

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 121, 21);
  SetTabStop(true);
  SetColor(clWindow);
}

std::string TCustomEdit::ApplyCharCase(const std::string& s) const {
  switch (charCase_) {
    case TEditCharCase::ecUpperCase:
      return UpperCase(s);
    case TEditCharCase::ecLowerCase:
      return LowerCase(s);
    case TEditCharCase::ecNormal:
      break;
  }
  return s;
}

// The setter for code applies the letter case but neither ReadOnly nor MaxLength; those bind only
// UserEdit. Comparing after the case change keeps equal text from being stored again.
void TCustomEdit::SetText(const std::string& v) {
  const std::string s = ApplyCharCase(v);
  if (s == Text()) return;
  StoreText(s, true);
}

void TCustomEdit::TextChanged() {
  Change();
}

void TCustomEdit::Change() {
  if (OnChange) OnChange(this);
}

void TCustomEdit::SetCharCase(TEditCharCase v) {
  if (v == charCase_) return;
  charCase_ = v;
  NotifyPeer(TPeerChange::pcCharCase);
  // Runs the present text through the new case. Going back to ecNormal leaves it as it is, since
  // the earlier letters are not kept.
  SetText(Text());
}

void TCustomEdit::SetMaxLength(int v) {
  // Zero means no limit, and negative values count as zero. Text already longer is not cut.
  if (v < 0) v = 0;
  if (v == maxLength_) return;
  maxLength_ = v;
  NotifyPeer(TPeerChange::pcMaxLength);
}

void TCustomEdit::SetReadOnly(bool v) {
  if (v == readOnly_) return;
  readOnly_ = v;
  NotifyPeer(TPeerChange::pcReadOnly);
}

void TCustomEdit::SetBorderStyle(TBorderStyle v) {
  if (v == borderStyle_) return;
  borderStyle_ = v;
  NotifyPeer(TPeerChange::pcStyle);
}

// Takes the whole text the user's edit would produce and returns true only when it was stored. A
// refusal reports pcText, as the peer may be showing text that was not accepted.
bool TCustomEdit::UserEdit(const std::string& Proposed) {
  if (readOnly_) {
    NotifyPeer(TPeerChange::pcText);
    return false;
  }
  const std::string s = ApplyCharCase(Proposed);
  const int length = CharCount(s);
  // Text already over the limit may still be edited as long as it does not grow: with a limit of 5
  // and 8 characters stored, 7 are accepted and 9 refused.
  if (maxLength_ > 0 && length > maxLength_ && length > CharCount(Text())) {
    NotifyPeer(TPeerChange::pcText);
    return false;
  }
  if (s == Text()) {
    // The case change can undo the edit: with ecUpperCase and ABC stored, a proposed ABc comes out
    // as ABC, so nothing is stored but the peer's text differs.
    if (s != Proposed) NotifyPeer(TPeerChange::pcText);
    return false;
  }
  // Kept outside the control, and restored however the change handlers end: they may
  // free the control.
  struct TByUser {
    const TCustomEdit* const was;
    // The previous edit box is remembered, so a handler that causes a user edit in another box
    // gets the outer one back afterwards.
    explicit TByUser(const TCustomEdit* edit) : was(userChanging) { userChanging = edit; }
    ~TByUser() { userChanging = was; }
  } byUser(this);
  StoreText(s, s != Proposed);
  return true;
}

bool TCustomEdit::ChangingByUser() const {
  // Compares addresses only. During a nested edit this is true for the inner box and false for the
  // outer one until the inner edit ends.
  return userChanging == this;
}

bool TCustomEdit::UserTypeChar(const std::string& utf8Char) {
  // The character goes at the end of the text and passes the same checks as any other edit.
  return UserEdit(Text() + utf8Char);
}

}  // namespace vcl
