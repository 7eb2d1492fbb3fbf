#pragma once
// A connected sample database in a SQLite file of the test's own, for the suites about a
// file's own facts (the shared fixture on the SQLite engine, with the file's path).
#include <string>

#include "EngineSample.h"

namespace daotest {

struct TSampleDb : enginetest::TEngineSample {
  explicit TSampleDb(const sampledb::TOptions& options = {})
      : TEngineSample(enginetest::TEngine::SQLite, options), path(place.Name()) {}
  std::string path;
};

using enginetest::CountRows;

}  // namespace daotest
