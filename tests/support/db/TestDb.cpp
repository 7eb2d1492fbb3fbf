/*
 * Makes throwaway SQLite databases and plain files for tests. A TTempDir owns a fresh folder; the
 * helpers that take one form a path inside it, fill the file there and return the path. That path
 * is good only while the TTempDir lives, since its destructor deletes the folder.
 */
#include "TestDb.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "dao/DatabaseBuilder.h"

namespace testdb {

TTempDir::TTempDir() {
  const char* base = std::getenv("QUAERIX_TEST_TMP");
  std::string pattern = (base != nullptr && *base != '\0')
                            ? std::string(base)
                            : std::filesystem::temp_directory_path().string();
  // mkdtemp creates just the last folder, so its parent has to exist first.
  std::filesystem::create_directories(pattern);
  pattern += "/quaerix-db-XXXXXX";
  // mkdtemp overwrites the six X's in place, so it needs a writable, null-terminated copy.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr) throw std::runtime_error("cannot make a folder for the test");
  path_ = buf.data();
}

TTempDir::~TTempDir() {
  // With an error code, remove_all reports a failed deletion without throwing; an exception
  // leaving a destructor would end the program.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string MakeSample(const TTempDir& Dir, const sampledb::TOptions& Options,
                       const std::string& Name) {
  const std::string path = Dir.File(Name);
  sampledb::Build(path, Options);
  return path;
}

std::string MakeDatabase(const TTempDir& Dir, const std::vector<std::string>& Statements,
                         const std::string& Name) {
  const std::string path = Dir.File(Name);
  dao::TDatabaseBuilder b(path);
  for (const std::string& s : Statements) b.Execute(s);
  b.Commit();
  return path;
}

std::string WriteFile(const TTempDir& Dir, const std::string& Name, const std::string& Bytes) {
  const std::string path = Dir.File(Name);
  WriteFile(path, Bytes);
  return path;
}

void WriteFile(const std::string& Path, const std::string& Bytes) {
  std::ofstream out(Path, std::ios::binary | std::ios::trunc);
  out << Bytes;
}

std::string ReadFile(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace testdb
