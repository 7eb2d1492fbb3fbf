#pragma once
// A map from object addresses to pointers, for a panel's thousands of row controls.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quaerix {

// Key and Value are pointer types; a null key cannot be stored. The entries lie side by
// side in one array (open addressing, linear probing, the size a power of two kept at most
// half full): a look-up reads one slot, most often, where a std::unordered_map reads a
// bucket and then a node of its own, far apart in memory once tens of thousands of
// controls are in it; growing reads the old slots in order instead of node by node.
template <class Key, class Value>
class TPointerMap {
 public:
  // Adds the entry, or gives a key that is there its new value.
  void Set(Key key, Value value) {
    if (2 * (size_ + 1) > slots_.size()) Grow();
    TSlot& slot = slots_[FindSlot(key)];
    if (slot.key == nullptr) {
      slot.key = key;
      ++size_;
    }
    slot.value = value;
  }

  // The value of the key, or nullptr.
  Value Find(Key key) const {
    if (size_ == 0) return nullptr;
    const TSlot& slot = slots_[FindSlot(key)];
    return slot.key == nullptr ? nullptr : slot.value;
  }

  // Takes the key's entry out, if there is one. The entries after it in its run move back
  // into the gap where their probe allows, so that no look-up stops short of them.
  void Erase(Key key) {
    if (size_ == 0) return;
    std::size_t gap = FindSlot(key);
    if (slots_[gap].key == nullptr) return;
    slots_[gap] = TSlot{};
    --size_;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = (gap + 1) & mask; slots_[at].key != nullptr; at = (at + 1) & mask) {
      const std::size_t home = Home(slots_[at].key);
      // The entry may fill the gap unless its home lies after the gap, up to its own slot
      // (cyclically): then the gap is before where any probe for it starts.
      const bool homeBetween = gap <= at ? (gap < home && home <= at) : (gap < home || home <= at);
      if (homeBetween) continue;
      slots_[gap] = slots_[at];
      slots_[at] = TSlot{};
      gap = at;
    }
  }

  std::size_t Size() const { return size_; }

 private:
  struct TSlot {
    Key key = nullptr;
    Value value = nullptr;
  };

  // Fibonacci hashing of the address: objects from the allocator differ in their middle
  // bits, which the multiplication spreads over the top ones that pick the slot.
  std::size_t Home(Key key) const {
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> shift_);
  }

  // The key's slot, or the free slot where it would go.
  std::size_t FindSlot(Key key) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = Home(key);
    while (slots_[at].key != nullptr && slots_[at].key != key) at = (at + 1) & mask;
    return at;
  }

  void Grow() {
    std::vector<TSlot> old;
    old.swap(slots_);
    const std::size_t capacity = old.empty() ? 16 : 2 * old.size();
    slots_.assign(capacity, TSlot{});
    shift_ = 64;
    for (std::size_t c = capacity; c > 1; c >>= 1) --shift_;
    size_ = 0;
    for (const TSlot& slot : old)
      if (slot.key != nullptr) Set(slot.key, slot.value);
  }

  std::vector<TSlot> slots_;
  std::size_t size_ = 0;
  int shift_ = 64;
};

}  // namespace quaerix
