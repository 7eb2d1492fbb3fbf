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

  // Leaves the list as it was when making the element throws. (The common case, room left
  // in the last chunk, is a placement at the append position.)
  template <typename... Args>
  T& emplace_back(Args&&... args) {
    if (next_ == end_) ToChunkOf(size_);
    T* element = new (next_) T{std::forward<Args>(args)...};
    ++next_;
    ++size_;
    return *element;
  }

  void pop_back() {
    --size_;
    T* last = Slot(size_);
    last->~T();
    ToChunkOf(size_);  // the append position goes back to the freed slot
  }

  void clear() {
    for (std::size_t i = size_; i > 0; --i) Slot(i - 1)->~T();
    size_ = 0;
    chunks_.clear();
    next_ = end_ = nullptr;
  }

 private:
  // Raw room for ChunkSize elements, made one by one as they are appended.
  struct TChunk {
    alignas(T) std::byte bytes[sizeof(T) * ChunkSize];
  };

  T* Begin(std::size_t chunk) const {
    return std::launder(reinterpret_cast<T*>(chunks_[chunk]->bytes));
  }
  T* Slot(std::size_t i) const { return Begin(i / ChunkSize) + i % ChunkSize; }

  // Puts the append position at element Index's slot, making its chunk when there is none.
  [[gnu::noinline]] void ToChunkOf(std::size_t index) {
    const std::size_t chunk = index / ChunkSize;
    if (chunk == chunks_.size()) chunks_.emplace_back(new TChunk);
    next_ = Begin(chunk) + index % ChunkSize;
    end_ = Begin(chunk) + ChunkSize;
  }

  std::vector<std::unique_ptr<TChunk>> chunks_;
  std::size_t size_ = 0;
  T* next_ = nullptr;  // where the next element goes; end_ when its chunk is full
  T* end_ = nullptr;
};

}  // namespace quaerix
