// What a screen reader hears of a filter field's controls: each editor is named by the
// field's caption (the caption label is its label), described by the type of search, the
// second editor of a range says it is the upper bound, the condition button names the
// field and its type of search, the null-test label the field and its test.
#include <string>

#include "filter/QuaerixField.h"
#include "panel/Quaerix.h"
#include "panel/ResourceStrings.h"
#include "vcl/Buttons.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"

namespace quaerix {

namespace {

// A menu caption as a part of a sentence: "Comincia con" -> "comincia con".
std::string InSentence(std::string caption) {
  if (!caption.empty() && caption[0] >= 'A' && caption[0] <= 'Z')
    caption[0] = static_cast<char>(caption[0] - 'A' + 'a');
  return caption;
}

}  // namespace

void TQuaerixField::DescribeControls() {
  if (!captionLabel_) return;
  const std::string caption = captionLabel_->Caption();
  const vcl::TMenuItem* item =
      panel_->ConditionMenu()->Items().Items(static_cast<int>(typeSearch_));
  const std::string type = InSentence(item->Caption());
  const std::string description = vcl::FormatMessage(res::EditorDescription, {caption, type});
  captionLabel_->SetFocusControl(editor1_);
  if (editor1_) {
    editor1_->SetAccessibleName(caption);
    editor1_->SetAccessibleDescription(description);
  }
  if (editor2_) {
    editor2_->SetAccessibleName(vcl::FormatMessage(res::UpperBoundName, {caption}));
    editor2_->SetAccessibleDescription(description);
  }
  if (conditionButton_)
    conditionButton_->SetAccessibleName(
        vcl::FormatMessage(res::ConditionButtonName, {caption, type}));
  if (nullLabel_) nullLabel_->SetAccessibleName(description);
}

}  // namespace quaerix
