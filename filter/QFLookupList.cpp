#include "filter/QFLookupList.h"

#include "vcl/SysUtils.h"

namespace quaerix {

void TQFLookupList::Add(vcl::Variant&& Key, vcl::Variant&& Value) {
  // (Braces, as an aggregate made from parentheses is not understood by every compiler we
  // build with.)
  pairs_.push_back(TQFLookupPair{std::move(Key), std::move(Value)});
}

void TQFLookupList::Add(const vcl::Variant& Key, const vcl::Variant& Value) {
  pairs_.push_back(TQFLookupPair{Key, Value});
}

void TQFLookupList::Clear() {
  pairs_.clear();
}

int TQFLookupList::IndexOfKey(const vcl::Variant& Key) const {
  if (Key.IsNullOrEmpty()) return -1;
  for (std::size_t i = 0; i < pairs_.size(); ++i)
    if (pairs_[i].Key == Key) return static_cast<int>(i);
  return -1;
}

vcl::Variant TQFLookupList::FindValue(const vcl::Variant& Key) const {
  const int i = IndexOfKey(Key);
  return i < 0 ? vcl::Variant::Null() : pairs_[static_cast<std::size_t>(i)].Value;
}

const TQFLookupPair& TQFLookupList::Pairs(int index) const {
  if (index < 0 || index >= Count())
    throw vcl::EListError(vcl::FormatMessage(vcl::msg::ListIndexError, index));
  return pairs_[static_cast<std::size_t>(index)];
}

std::vector<std::string> LookupTexts(const TQFLookupList& List) {
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(List.Count()));
  for (int i = 0; i < List.Count(); ++i) texts.push_back(vcl::VarToStr(List.Pairs(i).Value));
  return texts;
}

}  // namespace quaerix
