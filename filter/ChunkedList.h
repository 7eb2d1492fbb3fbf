#pragma once
// A list filled by appending, kept in chunks of a fixed number of elements: it grows
// without moving what it holds (as a vector does at every doubling), and allocates once per
// chunk of many elements (a deque's blocks hold a few elements each).
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace quaerix {

template <typename T, std::size_t ChunkSize = 4096>
class TChunkedList {
 public:
  TChunkedList() = default;
  TChunkedList(const TChunkedList&) = delete;
  TChunkedList& operator=(const TChunkedList&) = delete;
  ~TChunkedList() { clear(); }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // Unchecked: i < size().
  const T& operator[](std::size_t i) const { return *Slot(i); }

  // Leaves the list as it was when making the element throws.
  template <typename... Args>
  T& emplace_back(Args&&... args) {
    if (size_ == chunks_.size() * ChunkSize) chunks_.emplace_back(new TChunk);
    T* element = new (Slot(size_)) T{std::forward<Args>(args)...};
    ++size_;
    return *element;
  }

  void pop_back() {
    --size_;
    Slot(size_)->~T();
  }

  void clear() {
    while (size_ > 0) pop_back();
    chunks_.clear();
  }

 private:
  // Raw room for ChunkSize elements, made one by one as they are appended.
  struct TChunk {
    alignas(T) std::byte bytes[sizeof(T) * ChunkSize];
  };

  T* Slot(std::size_t i) const {
    return std::launder(reinterpret_cast<T*>(chunks_[i / ChunkSize]->bytes) + i % ChunkSize);
  }

  std::vector<std::unique_ptr<TChunk>> chunks_;
  std::size_t size_ = 0;
};

}  // namespace quaerix
