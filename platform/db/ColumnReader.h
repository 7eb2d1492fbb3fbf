#pragma once
// Where a dataset keeps one column of its current row, for a loop that reads the column at
// every record: the dataset is asked once for the place and the function that makes the
// value from it, instead of once per record through the dataset and its descendant.
#include <string_view>

#include "db/FieldTypes.h"
#include "vcl/Variant.h"

namespace db {

struct TColumnReader {
  // Makes the value of the column from Cell, as the dataset's own value reading would.
  vcl::Variant (*Read)(const void* Cell, TFieldType Type) = nullptr;
  const void* Cell = nullptr;  // kept by the dataset at one place for the whole open
  TFieldType Type = TFieldType::ftUnknown;
  // Where the value Read makes is a text: sets Text to its bytes as the cell keeps them
  // (good until the dataset moves) and says true, so that a loop keeping only the text
  // copies it once; false for any other value, which Read gives. Null when the dataset
  // has no such shortcut.
  bool (*ReadText)(const void* Cell, TFieldType Type, std::string_view& Text) = nullptr;

  // Whether the dataset gave one (a dataset that keeps no row in memory gives none).
  explicit operator bool() const { return Read != nullptr; }
  vcl::Variant operator()() const { return Read(Cell, Type); }
};

}  // namespace db
