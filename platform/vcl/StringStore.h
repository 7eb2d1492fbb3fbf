#pragma once
// An ordered list of texts that several holders share without copying it. Copies of a store
// share its texts; a holder that changes a store others share changes a copy of its own
// first (copy on write), so what one holder reads never changes under it through another.
// A string list keeps its items in one, and a producer of many texts (a lookup list and
// its drop-down items) hands them over by sharing instead of a second copy of each text.
#include <memory>
#include <string>
#include <vector>

#include <Quaerix/VclExport.h>

namespace vcl {

class QUAERIX_VCL_EXPORT TStringStore {
 public:
  TStringStore() = default;  // empty, sharing nothing
  explicit TStringStore(std::vector<std::string> texts);

  int Count() const { return texts_ ? static_cast<int>(texts_->size()) : 0; }
  bool Empty() const { return Count() == 0; }
  // Unchecked: 0 <= index < Count().
  const std::string& operator[](int index) const {
    return (*texts_)[static_cast<std::size_t>(index)];
  }
  const std::vector<std::string>& Items() const;

  // The texts to change: the store's own, copied first when another holder shares them.
  // The reference is good until this store is copied or assigned.
  std::vector<std::string>& Edit() {
    // (Inline for the common case, a store held by one: a producer appends many texts.)
    return texts_ && texts_.use_count() == 1 ? *texts_ : EditShared();
  }
  void Clear() { texts_.reset(); }

  // Whether the two hold the very same texts (one store shared), not equal copies.
  bool SharesWith(const TStringStore& other) const {
    return texts_ != nullptr && texts_ == other.texts_;
  }

 private:
  std::vector<std::string>& EditShared();  // none yet, or shared: a list of its own first

  std::shared_ptr<std::vector<std::string>> texts_;
};

}  // namespace vcl
