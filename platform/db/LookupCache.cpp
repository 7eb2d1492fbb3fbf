#include "db/LookupCache.h"

#include <cmath>
#include <cstdio>

#include "db/DataSet.h"

namespace db {

namespace {

std::string NumberKey(double v) {
  if (v == 0) v = 0;  // -0 and 0 are one key
  char buf[40];
  std::snprintf(buf, sizeof buf, "n%.17g", v);
  return buf;
}

}  // namespace

std::optional<std::string> TLookupCache::KeyOf(const vcl::Variant& key) {
  using vcl::TVarType;
  switch (key.VarType()) {
    case TVarType::varEmpty:
    case TVarType::varNull:
      return std::nullopt;
    case TVarType::varInteger: {
      const std::int64_t i = key.ToInt64();
      // Beyond 2^53 a double no longer tells neighbours apart: keep those exact.
      if (i > (std::int64_t{1} << 53) || i < -(std::int64_t{1} << 53))
        return "i" + std::to_string(i);
      return NumberKey(static_cast<double>(i));
    }
    case TVarType::varBoolean:
    case TVarType::varDouble:
    case TVarType::varDate: {
      const double d = key.ToDouble();
      if (std::isnan(d)) return std::nullopt;
      return NumberKey(d);
    }
    case TVarType::varString:
      return "s" + key.ToString();
    case TVarType::varArray: {
      std::string out = "a";
      for (const vcl::Variant& item : key.Items()) {
        std::optional<std::string> part = KeyOf(item);
        if (!part) return std::nullopt;
        out += std::to_string(part->size());  // length-prefixed, so no separator can collide
        out += ':';
        out += *part;
      }
      return out;
    }
  }
  return std::nullopt;
}

void TLookupCache::Clear() {
  // Every open and close of a dataset clears every field's cache; most were never built,
  // and clearing an empty map still wipes its buckets.
  if (!values_.empty()) values_.clear();
  built_ = false;
}

void TLookupCache::Build(TDataSet& lookup, const std::string& keyFields,
                         const std::string& resultField) {
  Clear();
  const bool wasActive = lookup.Active();
  lookup.DisableControls();
  struct Restore {
    TDataSet& ds;
    bool active;
    ~Restore() {
      try {
        if (!active) ds.Close();
      } catch (...) {
        // Closing only releases the cursor; the walk's own error is the one to report.
      }
      ds.EnableControls();
    }
  } restore{lookup, wasActive};
  if (!wasActive) lookup.Open();
  lookup.First();
  while (!lookup.Eof()) {
    if (std::optional<std::string> k = KeyOf(lookup.FieldValues(keyFields)))
      values_.try_emplace(std::move(*k), lookup.FieldValues(resultField));
    lookup.Next();
  }
  built_ = true;
}

vcl::Variant TLookupCache::Find(const vcl::Variant& key) const {
  std::optional<std::string> k = KeyOf(key);
  if (!k) return vcl::Variant::Null();
  auto it = values_.find(*k);
  return it == values_.end() ? vcl::Variant::Null() : it->second;
}

}  // namespace db
