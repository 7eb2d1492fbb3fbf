// The restrictions of the panel in words, one line per field.
#include <string>

#include "db/Field.h"
#include "filter/QuaerixField.h"
#include "panel/Quaerix.h"
#include "vcl/Buttons.h"
#include "vcl/Menus.h"
#include "vcl/SysUtils.h"

namespace quaerix {

namespace {

// A date-time value is described by its date only; anything else as its text.
std::string ValueText(const vcl::Variant& v) {
  if (v.VarType() == vcl::TVarType::varDate) return vcl::DateToStr(v.ToDateTime());
  return v.ToString();
}

// A caption in small letters (A to Z only).
std::string Lowered(std::string words) {
  for (char& c : words)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return words;
}

// The condition button's hint in small letters.
std::string TypeWords(const TQuaerixField& f) {
  return Lowered(f.ConditionButton()->Hint());
}

}  // namespace

std::string TQuaerixField::GetDescription() {
  if (!searcheable_) return {};
  std::string head = GetDisplayName();
  if (conditionButton_) head += " " + TypeWords(*this);
  if (IsNullTest(typeSearch_)) return head;

  const vcl::Variant first = GetValue1();
  if (typeSearch_ == TTypeSearch::tsBetween) {
    const vcl::Variant second = GetValue2();
    if (first.IsNullOrEmpty() && second.IsNullOrEmpty()) return {};
    if (!first.IsNullOrEmpty() && !second.IsNullOrEmpty())
      return head + " " + ValueText(first) + ", " + ValueText(second);
    // Half filled, the range searches as "greater than" the first value or "less than" the
    // second, and is described so.
    const bool onlyFirst = second.IsNullOrEmpty();
    std::string halfHead = GetDisplayName();
    if (conditionButton_) {
      const auto t = onlyFirst ? TTypeSearch::tsGreaterThen : TTypeSearch::tsLessThen;
      halfHead +=
          " " + Lowered(panel_->ConditionMenu()->Items().Items(static_cast<int>(t))->Caption());
    }
    return halfHead + " " + ValueText(onlyFirst ? first : second);
  }
  if (first.IsNullOrEmpty()) return {};
  if (field_ && field_->Lookup()) return head + " " + GetLookupList().FindValue(first).ToString();
  return head + " " + ValueText(first);
}

std::string TQuaerix::GetDescription() const {
  std::string text;
  for (int i = 0; i < fields_->Count(); ++i) {
    const std::string line = fields_->Items(i)->GetDescription();
    if (!line.empty()) text += line + "\r\n";
  }
  return text;
}

}  // namespace quaerix
