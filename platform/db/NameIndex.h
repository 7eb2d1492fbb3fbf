#pragma once
// Names looked up without regard to letter case in lists that may grow long: a host that
// adds a thousand filter fields looks every one up by name first, and a scan per look-up
// made that grow with the square of the count. Short lists are still scanned.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace db {

// Below this many entries a scan is cheaper than keeping a map in step.
inline constexpr std::size_t NameIndexFrom = 32;

// Name in upper case (vcl::UpperCase, the letter case SameText ignores) -> the value of the
// first entry of that name, in list order. The entries lie side by side in one array
// (open addressing, linear probing, at most half full), each with its name's hash: a
// look-up reads one slot, most often, where a node-based map read a bucket and a node far
// apart in memory once tens of thousands of names were in it.
template <class V>
class TNameIndex {
 public:
  void Clear() {
    slots_.clear();
    size_ = 0;
  }

  // Adds Name with Value, unless Name is there already (the first entry keeps its value).
  void Add(std::string Name, V Value) {
    if (2 * (size_ + 1) > slots_.size()) Grow();
    const std::size_t hash = HashOf(Name);
    TSlot& slot = slots_[FindSlot(Name, hash)];
    if (slot.hash != 0) return;
    slot = TSlot{hash, std::move(Name), std::move(Value)};
    ++size_;
  }

  // The value of Name, or nullptr.
  const V* Find(const std::string& Name) const {
    if (size_ == 0) return nullptr;
    const TSlot& slot = slots_[FindSlot(Name, HashOf(Name))];
    return slot.hash == 0 ? nullptr : &slot.value;
  }

 private:
  struct TSlot {
    std::size_t hash = 0;  // 0: a free slot
    std::string name;
    V value{};
  };

  static std::size_t HashOf(const std::string& Name) {
    return std::hash<std::string>{}(Name) | 1;
  }

  // Name's slot, or the free slot where it would go.
  std::size_t FindSlot(const std::string& Name, std::size_t Hash) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = Hash & mask;
    while (slots_[at].hash != 0 && (slots_[at].hash != Hash || slots_[at].name != Name))
      at = (at + 1) & mask;
    return at;
  }

  void Grow() {
    std::vector<TSlot> old;
    old.swap(slots_);
    slots_.resize(old.empty() ? 64 : 2 * old.size());
    const std::size_t mask = slots_.size() - 1;
    for (TSlot& slot : old) {
      if (slot.hash == 0) continue;
      std::size_t at = slot.hash & mask;
      while (slots_[at].hash != 0) at = (at + 1) & mask;
      slots_[at] = std::move(slot);
    }
  }

  std::vector<TSlot> slots_;
  std::size_t size_ = 0;
};

}  // namespace db
