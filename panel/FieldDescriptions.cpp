// What a screen reader hears of a filter field's controls: each editor is named by the
// field's caption (the caption label is its label), described by the type of search, the
// second editor of a range says it is the upper bound, the condition button names the
// field and its type of search, the null-test label the field and its test.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "filter/QuaerixField.h"
#include "panel/Quaerix.h"
#include "panel/ResourceStrings.h"
#include "vcl/Buttons.h"
#include "vcl/Controls.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"
#include "vcl/Texts.h"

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
  std::string caption = captionLabel_->Caption();
  const vcl::TMenuItem* item =
      panel_->ConditionMenu()->Items().Items(static_cast<int>(typeSearch_));
  std::string type = InSentence(item->Caption());
  // An activation describes every field again, most of them as before: the texts are
  // formatted only when what they are made from changed.
  const std::uint64_t revision = vcl::TextsRevision();
  if (described_.textsRevision != revision || described_.caption != caption ||
      described_.type != type) {
    TDescriptions d;
    d.textsRevision = revision;
    d.caption = std::move(caption);
    d.type = std::move(type);
    described_ = std::move(d);
  }
  TDescriptions& d = described_;
  captionLabel_->SetFocusControl(editor1_);
  if (d.accessibleRevision == vcl::AccessibleTextsRevision())
    return;  // every control still says what it would be told
  const auto made = [](std::optional<std::string>& text, auto format) -> const std::string& {
    if (!text) text = format();
    return *text;
  };
  const auto description = [&]() -> const std::string& {
    return made(d.description,
                [&] { return vcl::FormatMessage(res::EditorDescription, {d.caption, d.type}); });
  };
  if (editor1_) {
    editor1_->SetAccessibleName(d.caption);
    editor1_->SetAccessibleDescription(description());
  }
  if (editor2_) {
    editor2_->SetAccessibleName(
        made(d.upperBoundName, [&] { return vcl::FormatMessage(res::UpperBoundName, {d.caption}); }));
    editor2_->SetAccessibleDescription(description());
  }
  if (conditionButton_)
    conditionButton_->SetAccessibleName(made(d.buttonName, [&] {
      return vcl::FormatMessage(res::ConditionButtonName, {d.caption, d.type});
    }));
  if (nullLabel_) nullLabel_->SetAccessibleName(description());
  d.accessibleRevision = vcl::AccessibleTextsRevision();
}

}  // namespace quaerix
