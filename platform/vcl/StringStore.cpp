// TStringStore: texts shared until one holder changes them.
#include "vcl/StringStore.h"

namespace vcl {

TStringStore::TStringStore(std::vector<std::string> texts)
    : texts_(texts.empty() ? nullptr
                           : std::make_shared<std::vector<std::string>>(std::move(texts))) {}

const std::vector<std::string>& TStringStore::Items() const {
  static const std::vector<std::string> none;
  return texts_ ? *texts_ : none;
}

std::vector<std::string>& TStringStore::EditShared() {
  // The user interface's thread is the only one that holds stores, so the count of
  // holders cannot change while it is looked at.
  if (!texts_) {
    texts_ = std::make_shared<std::vector<std::string>>();
  } else if (texts_.use_count() > 1) {
    texts_ = std::make_shared<std::vector<std::string>>(*texts_);
  }
  return *texts_;
}

}  // namespace vcl
