#include "filter/QFLookupList.h"

#include <utility>
#include <vector>

#include "vcl/SysUtils.h"

namespace quaerix {

void TQFLookupList::Add(vcl::Variant&& Key, vcl::Variant&& Value) {
  std::vector<std::string>& texts = texts_.Edit();
  // A text value becomes the pair's text as it is; any other value is kept, and its text
  // made from it.
  const bool textValue = Value.VarType() == vcl::TVarType::varString;
  texts.push_back(Value.IsArray() ? std::string() : std::move(Value).ToString());
  try {
    if (textValue) {
      entries_.emplace_back(std::move(Key));
    } else {
      entries_.emplace_back(std::move(Key), std::move(Value));
    }
  } catch (...) {
    texts.pop_back();  // a pair and its text come and go together
    throw;
  }
}

void TQFLookupList::AddText(vcl::Variant&& Key, std::string_view Value) {
  std::vector<std::string>& texts = texts_.Edit();
  texts.emplace_back(Value);
  try {
    entries_.emplace_back(std::move(Key));
  } catch (...) {
    texts.pop_back();
    throw;
  }
}

void TQFLookupList::Add(const vcl::Variant& Key, const vcl::Variant& Value) {
  Add(vcl::Variant(Key), vcl::Variant(Value));
}

void TQFLookupList::Clear() {
  entries_.clear();
  texts_.Clear();  // a drop-down list that shares the texts keeps them
}

int TQFLookupList::IndexOfKey(const vcl::Variant& Key) const {
  if (Key.IsNullOrEmpty()) return -1;
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].Key == Key) return static_cast<int>(i);
  return -1;
}

vcl::Variant TQFLookupList::FindValue(const vcl::Variant& Key) const {
  const int i = IndexOfKey(Key);
  return i < 0 ? vcl::Variant::Null() : Value(i);
}

const TQFLookupList::TEntry& TQFLookupList::Entry(int index) const {
  if (index < 0 || index >= Count())
    throw vcl::EListError(vcl::FormatMessage(vcl::msg::ListIndexError, index));
  return entries_[static_cast<std::size_t>(index)];
}

const vcl::Variant& TQFLookupList::Key(int index) const {
  return Entry(index).Key;
}

vcl::Variant TQFLookupList::Value(int index) const {
  const TEntry& entry = Entry(index);
  return entry.TextValue ? vcl::Variant(texts_[index]) : entry.Value;
}

TQFLookupPair TQFLookupList::Pairs(int index) const {
  return TQFLookupPair{Key(index), Value(index)};
}

}  // namespace quaerix
