#pragma once
// A filter field's ordered list of (key, value) pairs read from a lookup dataset, and the
// text of each pair: the text the drop-down list shows for it.
#include <string>
#include <string_view>
#include <utility>

#include "filter/ChunkedList.h"

#include "vcl/Object.h"
#include "vcl/StringStore.h"
#include "vcl/Variant.h"

#include <Quaerix/Export.h>

namespace quaerix {

struct TQFLookupPair {
  vcl::Variant Key;    // the lookup key; an array of values for several key fields
  vcl::Variant Value;  // the lookup result field's value
};

class QUAERIX_EXPORT TQFLookupList : public vcl::TObject {
 public:
  // Taken over: a list is loaded with one pair per record of the lookup dataset.
  void Add(vcl::Variant&& Key, vcl::Variant&& Value);
  void Add(const vcl::Variant& Key, const vcl::Variant& Value);
  // The same as Add with a text value, from the text's bytes (copied once, into the list).
  void AddText(vcl::Variant&& Key, std::string_view Value);
  void Clear();
  // The first pair whose key equals Key (variant equality: numbers by value, texts
  // exactly); Null never matches.
  vcl::Variant FindValue(const vcl::Variant& Key) const;
  int IndexOfKey(const vcl::Variant& Key) const;  // -1 when none

  int Count() const { return static_cast<int>(entries_.size()); }
  // A copy of pair index (EListError out of range).
  TQFLookupPair Pairs(int index) const;
  const vcl::Variant& Key(int index) const;  // EListError out of range
  vcl::Variant Value(int index) const;       // EListError out of range

  // The pairs' texts in their order, one per pair: the value's text (Null's is empty, an
  // array's too). A text value is kept here only, not a second time in its pair, and a
  // drop-down list given the store shares it instead of copying every text.
  const vcl::TStringStore& Texts() const { return texts_; }

 private:
  struct TEntry {
    // A pair whose value is a text, kept as the pair's text only.
    explicit TEntry(vcl::Variant&& key) : Key(std::move(key)), TextValue(true) {}
    TEntry(vcl::Variant&& key, vcl::Variant&& value) : Key(std::move(key)), Value(std::move(value)) {}

    vcl::Variant Key;
    vcl::Variant Value;  // Empty while the value is a text: then it is the pair's text
    bool TextValue = false;
  };
  const TEntry& Entry(int index) const;  // EListError out of range

  // Filled by appending, one pair per lookup record: in chunks, which grow without moving
  // the pairs already held (a vector of 100,000 copies them at every doubling).
  TChunkedList<TEntry> entries_;
  vcl::TStringStore texts_;
};

}  // namespace quaerix
