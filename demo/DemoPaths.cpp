#include "demo/DemoPaths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "vcl/SysUtils.h"

namespace demo {

std::string ExecutableFolder() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || exe.empty()) return {};
  std::string folder = exe.parent_path().string();
  if (folder.empty() || folder.back() != std::filesystem::path::preferred_separator)
    folder += std::filesystem::path::preferred_separator;
  return folder;
}

std::string DemoDatabaseName(const std::string& Folder) {
  const char* server = std::getenv("QUAERIX_DATABASE");
  if (server != nullptr && *server != '\0') return server;
  return Folder + "PROVA.MDB";
}

std::string FixedFilterFile() {
#ifdef _WIN32
  return "c:\\temp\\pippo.txt";
#else
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  // Without a usable temporary folder the name still goes to the file stream, whose
  // "Cannot create file" or "Cannot open file" then tells the user.
  return ((error ? std::filesystem::path("/tmp") : folder) / "pippo.txt").string();
#endif
}

void CheckOwnFile(const std::string& FileName) {
#ifndef _WIN32
  struct stat st {};
  // The entry itself, not what a link there points to: a link is someone's file too.
  if (lstat(FileName.c_str(), &st) == 0 && st.st_uid != geteuid())
    throw vcl::EFOpenError(vcl::FormatMessage(vcl::msg::FOpenError, {FileName}));
#else
  (void)FileName;
#endif
}

}  // namespace demo
