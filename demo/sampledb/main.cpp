// quaerix_sampledb <path> [--large]: writes the demonstration's sample database.
#include <cstring>
#include <exception>
#include <iostream>

#include "SampleDatabase.h"

int main(int argc, char** argv) {
  const char* path = nullptr;
  bool large = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--large") == 0) {
      large = true;
    } else if (path == nullptr) {
      path = argv[i];
    } else {
      path = nullptr;
      break;
    }
  }
  if (path == nullptr) {
    std::cerr << "usage: quaerix_sampledb <path> [--large]\n";
    return 2;
  }
  try {
    sampledb::Build(path, large ? sampledb::LargeOptions() : sampledb::NormalOptions());
  } catch (const std::exception& e) {
    std::cerr << "quaerix_sampledb: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
