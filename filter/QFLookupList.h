#pragma once
// A filter field's ordered list of (key, value) pairs read from a lookup dataset.
#include <deque>
#include <string>
#include <vector>

#include "vcl/Object.h"
#include "vcl/Variant.h"

namespace quaerix {

struct TQFLookupPair {
  vcl::Variant Key;    // the lookup key; an array of values for several key fields
  vcl::Variant Value;  // the lookup result field's value
};

class TQFLookupList : public vcl::TObject {
 public:
  // Taken over: a list is loaded with one pair per record of the lookup dataset.
  void Add(vcl::Variant&& Key, vcl::Variant&& Value);
  void Add(const vcl::Variant& Key, const vcl::Variant& Value);
  void Clear();
  // The first pair whose key equals Key (variant equality: numbers by value, texts
  // exactly); Null never matches.
  vcl::Variant FindValue(const vcl::Variant& Key) const;
  int IndexOfKey(const vcl::Variant& Key) const;  // -1 when none

  int Count() const { return static_cast<int>(pairs_.size()); }
  const TQFLookupPair& Pairs(int index) const;  // EListError out of range

 private:
  // Filled by appending, one pair per lookup record: a deque grows without moving the
  // pairs already held, where a vector of 100,000 copies them at every doubling.
  std::deque<TQFLookupPair> pairs_;
};

// The drop-down items of a list, one per pair: the value's text, which is the text of the
// result field the value was read from.
std::vector<std::string> LookupTexts(const TQFLookupList& List);

}  // namespace quaerix
