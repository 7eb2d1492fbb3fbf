// TMemo and its lines.
#include "vcl/StdCtrls.h"
#include "vcl/TypInfo.h"

namespace vcl {

// Keeps the two forms of a memo's text, the list of lines and the joined string, in step. SetText
// and UserEdit both write to the lines, whose OnChange leads to LinesChanged; that joins them,
// stores the string and then fires the memo's own OnChange. Editing the lines directly takes the
// same path.
const std::vector<std::string>& ScrollStyleNames() {
  static const std::vector<std::string> names = {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"};
  return names;
}

// ---- TMemoLines ---------------------------------------------------------------------------

const TClassInfo& TMemoLines::StaticClass() {
  static const TClassInfo info("TMemoLines", &TStringList::StaticClass());
  return info;
}

TMemoLines::TMemoLines(TMemo& owner) : owner_(owner) {
  // This handler is the link from the lines to the memo; replacing it would leave Text() behind
  // the lines.
  OnChange = [this](TObject*) { owner_.LinesChanged(); };
}

// ---- TMemo --------------------------------------------------------------------------------

namespace {

// The lines joined by CR LF, with no line break after the last one.
std::string JoinLines(const TStrings& lines) {
  std::string text;
  for (int i = 0; i < lines.Count(); ++i) {
    // The break goes before each line but the first: "a" and "b" give "a\r\nb". An empty list and
    // a single empty line both give an empty string.
    if (i > 0) text += "\r\n";
    text += lines.Strings(i);
  }
  return text;
}

}  // namespace

const TClassInfo& TMemo::StaticClass() {
  using C = TMemo;
  static const TClassInfo info(
      "TMemo", &TWinControl::StaticClass(),
      {prop::Boolean<C>("ReadOnly", &C::ReadOnly, &C::SetReadOnly),
       prop::Enum<C, TScrollStyle>("ScrollBars", ScrollStyleNames(), &C::ScrollBars,
                                   &C::SetScrollBars),
       prop::Boolean<C>("WordWrap", &C::WordWrap, &C::SetWordWrap),
       prop::Enum<C, TBorderStyle>("BorderStyle", BorderStyleNames(), &C::BorderStyle,
                                   &C::SetBorderStyle),
       prop::Opaque("Lines", TTypeKind::tkClass), prop::Opaque("OnChange", TTypeKind::tkMethod)});
  return info;
}

TMemo::TMemo(TComponent* AOwner) : TWinControl(AOwner), lines_(new TMemoLines(*this)) {
  SetBounds(0, 0, 185, 89);
  SetTabStop(true);
  SetColor(clWindow);
}

TMemo::~TMemo() {
  // Cut first, so nothing the list does while it is deleted can call back into the memo.
  lines_->OnChange = nullptr;
  delete lines_;
  lines_ = nullptr;
}

void TMemo::SetText(const std::string& v) {
  if (v == Text()) return;
  lines_->SetText(v);
}

void TMemo::LinesChanged() {
  if (lines_ == nullptr) return;
  const std::string text = JoinLines(*lines_);
  if (text == Text()) return;
  // The second argument is true for changes made by code and false while UserEdit is running.
  StoreText(text, !syncing_);
  if (OnChange) OnChange(this);
}

bool TMemo::UserEdit(const std::string& Proposed) {
  if (readOnly_) {
    // Text() has not changed, but the peer is told anyway, because its own content may now hold
    // the refused edit.
    NotifyPeer(TPeerChange::pcText);
    return false;
  }
  if (Proposed == Text()) return false;
  // Must be set before SetText, since LinesChanged reads it during that call. The TReset object
  // clears it on return and also when an OnChange handler throws.
  syncing_ = true;
  struct TReset {
    bool& flag;
    ~TReset() { flag = false; }
  } reset{syncing_};
  // Line breaks come back as CR LF; the native side keeps its own form of them.
  lines_->SetText(Proposed);
  return true;
}

void TMemo::SetReadOnly(bool v) {
  if (v == readOnly_) return;
  readOnly_ = v;
  NotifyPeer(TPeerChange::pcReadOnly);
}

void TMemo::SetScrollBars(TScrollStyle v) {
  if (v == scrollBars_) return;
  scrollBars_ = v;
  NotifyPeer(TPeerChange::pcStyle);
}

void TMemo::SetWordWrap(bool v) {
  if (v == wordWrap_) return;
  wordWrap_ = v;
  NotifyPeer(TPeerChange::pcAlignment);
}

void TMemo::SetBorderStyle(TBorderStyle v) {
  if (v == borderStyle_) return;
  borderStyle_ = v;
  NotifyPeer(TPeerChange::pcStyle);
}

void TMemo::SetAlignment(TAlignment v) {
  if (v == alignment_) return;
  alignment_ = v;
  NotifyPeer(TPeerChange::pcAlignment);
}

}  // namespace vcl
