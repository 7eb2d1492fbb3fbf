#pragma once
// Where a dataset keeps one column of its current row, for a loop that reads the column at
// every record: the dataset is asked once for the place and the function that makes the
// value from it, instead of once per record through the dataset and its descendant.
#include "db/FieldTypes.h"
#include "vcl/Variant.h"

namespace db {

struct TColumnReader {
  // Makes the value of the column from Cell, as the dataset's own value reading would.
  vcl::Variant (*Read)(const void* Cell, TFieldType Type) = nullptr;
  const void* Cell = nullptr;  // kept by the dataset at one place for the whole open
  TFieldType Type = TFieldType::ftUnknown;

  // Whether the dataset gave one (a dataset that keeps no row in memory gives none).
  explicit operator bool() const { return Read != nullptr; }
  vcl::Variant operator()() const { return Read(Cell, Type); }
};

}  // namespace db
