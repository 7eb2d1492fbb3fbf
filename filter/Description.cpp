// The restrictions of the panel in words, one line per field.
#include <string>

#include "db/Field.h"
#include "filter/QuaerixField.h"
#include "panel/Quaerix.h"
#include "vcl/Buttons.h"
#include "vcl/SysUtils.h"

namespace quaerix {

namespace {

// A date-time value is described by its date only; anything else as its text.
std::string ValueText(const vcl::Variant& v) {
  if (v.VarType() == vcl::TVarType::varDate) return vcl::DateToStr(v.ToDateTime());
  return v.ToString();
}

// The condition button's hint in small letters (A to Z only).
std::string TypeWords(const TQuaerixField& f) {
  std::string words = f.ConditionButton()->Hint();
  for (char& c : words)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return words;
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
    if (first.IsNullOrEmpty() || second.IsNullOrEmpty()) return {};
    return head + " " + ValueText(first) + ", " + ValueText(second);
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
