#pragma once
// Real SQLite files for the tests, in a folder of each test's own.
#include <string>
#include <vector>

#include "SampleDatabase.h"

namespace testdb {

// A new folder under $QUAERIX_TEST_TMP (or the system's temporary folder), removed with
// everything in it when the object goes.
class TTempDir {
 public:
  TTempDir();
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& Name) const { return path_ + "/" + Name; }

 private:
  std::string path_;
};

// The demo's sample database, built by the demo's own builder; returns its path.
std::string MakeSample(const TTempDir& Dir, const sampledb::TOptions& Options = {},
                       const std::string& Name = "PROVA.MDB");
// A database made of the given statements (tables, rows); returns its path.
std::string MakeDatabase(const TTempDir& Dir, const std::vector<std::string>& Statements,
                         const std::string& Name = "test.db");
// Writes bytes to a file of the folder; returns its path.
std::string WriteFile(const TTempDir& Dir, const std::string& Name, const std::string& Bytes);
// Writes bytes to the file at Path, replacing what it held.
void WriteFile(const std::string& Path, const std::string& Bytes);
std::string ReadFile(const std::string& Path);

}  // namespace testdb
