#pragma once
// A text a person can read, named by its key in the catalogues (lang/*.lang). The
// constants are written from the catalogues into vcl/TextKeys.h (txt::panel::TableNotFound,
// txt::vcl::FOpenError, ...); vcl/Texts.h gives the text in the language of the moment.
#include <cstddef>
#include <string_view>

namespace vcl {

struct TTextKey {
  int Index;  // position in the reference catalogue
};

namespace detail {

// What the build records of each text and of each catalogue file.
struct TTextKeyInfo {
  std::string_view Key;       // "panel.TableNotFound"
  std::string_view Language;  // the language its component speaks by default
};
struct TEmbeddedCatalogue {
  std::string_view Name;  // the file's name without ".lang": its language's code
  const unsigned char* Bytes;
  std::size_t Size;
};

extern const TTextKeyInfo kTextKeys[];
extern const std::size_t kTextKeyCount;
extern const TEmbeddedCatalogue kCatalogues[];
extern const std::size_t kCatalogueCount;

}  // namespace detail

}  // namespace vcl
