// Saving when the disk says no: a folder that may not be written, a disk that is full, a
// device that takes nothing, a stream that fails part way. The save reports the error and
// the file saved before is still there, byte for byte, with nothing left beside it.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "support/panel/PanelRig.h"
#include "vcl/Streams.h"
#include "vcl/SysUtils.h"

namespace quaerix {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::set<std::string> Listing(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// Runs the body in a child process and returns its exit code: for limits that must not
// reach the test process (a file size limit) and for giving up root's right to write
// anywhere. The child never returns into the test.
int InChild(bool unprivileged, const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    int code = 99;
    if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(98);
    try {
      code = body();
    } catch (...) {
      code = 97;
    }
    _exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// 0 when saving raised an error of type E naming the file, 1 when it succeeded, 2 for any
// other error.
template <class E>
int SaveExpecting(TQuaerix& panel, const std::string& file) {
  try {
    panel.SaveToFile(file);
  } catch (const E&) {
    return 0;
  } catch (...) {
    return 2;
  }
  return 1;
}

class SaveFaultTest : public ::testing::Test {
 protected:
  SaveFaultTest() : folder(rig.dir.Path() / "filters"), file((folder / "pippo.txt").string()) {
    rig.Bind();
    rig.AddDemoFields();
    fs::create_directories(folder);
    rig.panel->SaveToFile(file);
    previous = ReadBytes(file);
    // Settings that would make the next save differ from the file on disk.
    rig.panel->SetSQLWhere("PartNo > 3");
    rig.panel->SetFieldAlignment(TFieldAlignment::faReport);
  }

  void ExpectPreviousFileUntouched() {
    EXPECT_EQ(ReadBytes(file), previous);
    EXPECT_EQ(Listing(folder), std::set<std::string>{"pippo.txt"});
  }

  test::PanelRig rig;
  fs::path folder;
  std::string file;
  std::string previous;
};

TEST_F(SaveFaultTest, ReadOnlyFolderRefusesTheSaveAndKeepsTheFile) {
  // Only the folder says no: the file itself may be written by anyone.
  fs::permissions(file, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec |
                                           fs::perms::others_exec));
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  const int result =
      InChild(true, [&] { return SaveExpecting<vcl::EFCreateError>(*rig.panel, file); });
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
  EXPECT_EQ(result, 0) << "1: the save reported success, 2: another error";
  ExpectPreviousFileUntouched();
}

TEST_F(SaveFaultTest, FullDiskFailsTheSaveAndKeepsTheFile) {
  // The disk fills up after 100 bytes of the new file; the message names the file and
  // the system's reason (a file size limit says "File too large", a full disk "No space
  // left on device").
  const std::string expected = "Non è possibile salvare il filtro in " + file + ": " + std::strerror(EFBIG);
  const int result = InChild(false, [&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100, 100};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 96;
    try {
      rig.panel->SaveToFile(file);
    } catch (const vcl::EWriteError& e) {
      return e.Message() == expected ? 0 : 3;
    } catch (...) {
      return 2;
    }
    return 1;
  });
  EXPECT_EQ(result, 0) << "1: the save reported success, 2: another error, 3: another message";
  ExpectPreviousFileUntouched();
}

TEST_F(SaveFaultTest, WritingOntoTheFullDeviceFails) {
  vcl::TFileStream full("/dev/full", vcl::fmCreate);
  EXPECT_THROW(rig.panel->SaveToStream(full), vcl::EWriteError);
}

// Saving onto a device is refused (the save replaces files, and a device is none): the
// error reaches the caller and the device node stays what it was, whether it would have
// refused the bytes (full) or swallowed them (null).
struct TDeviceCase {
  const char* Name;
  unsigned Minor;  // of the memory devices: 3 null, 7 full
};

class SaveOntoDeviceTest : public SaveFaultTest,
                           public ::testing::WithParamInterface<TDeviceCase> {};

TEST_P(SaveOntoDeviceTest, ReportsAnErrorAndLeavesTheDevice) {
  const std::string node = (folder / GetParam().Name).string();
  if (mknod(node.c_str(), S_IFCHR | 0666, makedev(1, GetParam().Minor)) != 0)
    GTEST_SKIP() << "cannot make a device node here";
  EXPECT_THROW(rig.panel->SaveToFile(node), vcl::EStreamError);
  struct stat st {};
  ASSERT_EQ(lstat(node.c_str(), &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device was replaced by a file";
  EXPECT_EQ(Listing(folder), (std::set<std::string>{"pippo.txt", GetParam().Name}));
  unlink(node.c_str());
}

INSTANTIATE_TEST_SUITE_P(Devices, SaveOntoDeviceTest,
                         ::testing::Values(TDeviceCase{"full", 7}, TDeviceCase{"null", 3}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A stream that takes only so many bytes.
class TFailingStream : public vcl::TMemoryStream {
 public:
  explicit TFailingStream(std::int64_t room) : room_(room) {}
  std::int64_t Write(const void* Buffer, std::int64_t Count) override {
    const std::int64_t n = std::min(Count, room_);
    room_ -= n;
    return n <= 0 ? 0 : vcl::TMemoryStream::Write(Buffer, n);
  }

 private:
  std::int64_t room_;
};

TEST_F(SaveFaultTest, FailingStreamReportsTheErrorWhereverItFails) {
  vcl::TMemoryStream whole;
  rig.panel->SaveToStream(whole);
  const auto size = static_cast<std::int64_t>(whole.Bytes().size());
  ASSERT_GT(size, 200);
  for (std::int64_t room :
       {std::int64_t{0}, std::int64_t{1}, std::int64_t{25}, size / 2, size - 1}) {
    TFailingStream stream(room);
    EXPECT_THROW(rig.panel->SaveToStream(stream), vcl::EWriteError) << "room " << room;
  }
  // Nothing of the panel changed: it saves the same text as before.
  vcl::TMemoryStream again;
  rig.panel->SaveToStream(again);
  EXPECT_EQ(again.Bytes(), whole.Bytes());
  ExpectPreviousFileUntouched();
}

}  // namespace
}  // namespace quaerix
