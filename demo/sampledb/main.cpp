// quaerix_sampledb <path or connection string> [--large] [--parts N]: writes the
// demonstration's sample database into a SQLite file or a PostgreSQL server (--large: the
// benchmarks' million parts and 100,000 vendors; --parts: another number of parts, the rest
// as it is).
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>

#include "SampleDatabase.h"

namespace {

constexpr const char* kUsage =
    "usage: quaerix_sampledb <path or connection string> [--large] [--parts N]\n";

}  // namespace

int main(int argc, char** argv) {
  const char* path = nullptr;
  bool large = false;
  int parts = -1;
  bool usage = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--large") == 0) {
      large = true;
    } else if (std::strcmp(argv[i], "--parts") == 0 && i + 1 < argc) {
      char* end = nullptr;
      const long n = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || n < 0 || n > 100000000) usage = true;
      parts = static_cast<int>(n);
    } else if (std::strcmp(argv[i], "--help") == 0) {
      std::cout << kUsage;
      return 0;
    } else if (std::strncmp(argv[i], "--", 2) == 0) {
      usage = true;  // an option it does not know is no database to make (./--name is one)
    } else if (path == nullptr) {
      path = argv[i];
    } else {
      path = nullptr;
      break;
    }
  }
  if (path == nullptr || usage) {
    std::cerr << kUsage;
    return 2;
  }
  sampledb::TOptions options = large ? sampledb::LargeOptions() : sampledb::NormalOptions();
  if (parts >= 0) options.Parts = parts;
  try {
    sampledb::Build(path, options);
  } catch (const std::exception& e) {
    std::cerr << "quaerix_sampledb: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
