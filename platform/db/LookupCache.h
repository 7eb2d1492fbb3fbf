#pragma once
// The values of a lookup dataset by key, read in one walk so that a lookup field never
// scans its lookup dataset per record.
#include <optional>
#include <string>
#include <unordered_map>

#include "vcl/Variant.h"

#include <Quaerix/DbExport.h>

namespace db {

class TDataSet;

class QUAERIX_DB_EXPORT TLookupCache {
 public:
  // A key in a form that can be hashed and that makes equal what variant equality makes
  // equal: numbers (integer, double, date, Boolean) by value, texts exactly, arrays item by
  // item. Null, Empty, and arrays holding them have no key: they match nothing.
  static std::optional<std::string> KeyOf(const vcl::Variant& key);

  bool Built() const { return built_; }
  void Clear();
  // Walks the lookup dataset once (opening and closing it again when it was closed, with its
  // data-aware controls held still) and keeps, for each key, the first record's result.
  void Build(TDataSet& lookup, const std::string& keyFields, const std::string& resultField);
  // The result for the key; Null when nothing matches.
  vcl::Variant Find(const vcl::Variant& key) const;
  std::size_t Size() const { return values_.size(); }

 private:
  std::unordered_map<std::string, vcl::Variant> values_;
  bool built_ = false;
};

}  // namespace db
