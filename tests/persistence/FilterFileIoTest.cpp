// Saving the filter file to disk and loading it from disk and from streams: a failed save
// keeps the previous file, a failed open touches nothing.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "db/Field.h"
#include "filter/QuaerixFields.h"
#include "persistence/FilterText.h"
#include "support/db/TestDb.h"
#include "support/panel/PanelRig.h"
#include "vcl/SysUtils.h"

namespace quaerix {
namespace {

namespace fs = std::filesystem;
using test::LoadText;
using test::PanelRig;
using test::SaveText;
using testdb::ReadFile;
using testdb::WriteFile;

std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A stream that takes only so many bytes and then fails, as a full disk does.
class TFullStream : public vcl::TMemoryStream {
 public:
  explicit TFullStream(std::int64_t room) : room_(room) {}
  std::int64_t Write(const void* Buffer, std::int64_t Count) override {
    const std::int64_t n = std::max<std::int64_t>(0, std::min(Count, room_ - pos_));
    return vcl::TMemoryStream::Write(Buffer, n);
  }

 private:
  std::int64_t room_;
};

// A stream that tells a larger size than the bytes it yields.
class TShortStream : public vcl::TStringStream {
 public:
  TShortStream(const std::string& bytes, std::int64_t missing)
      : vcl::TStringStream(bytes), missing_(missing) {}
  std::int64_t Size() override { return vcl::TStringStream::Size() + missing_; }

 private:
  std::int64_t missing_;
};

// Files beyond this many bytes cannot grow while it is in force, as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    previousHandler_ = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit previous_{};
  sighandler_t previousHandler_;
};

class FilterFileIo : public ::testing::Test {
 protected:
  FilterFileIo() {
    rig.Bind();
    rig.AddDemoFields();
    rig.panel->Open();
    rig.panel->OnOpen = [this](vcl::TObject*) { events.push_back("open"); };
    rig.panel->OnClose = [this](vcl::TObject*) { events.push_back("close"); };
    fs::create_directory(rig.dir.Path() / "files");
    path = (rig.dir.Path() / "files" / "pippo.txt").string();
  }
  // The message of the error that saving gives, or "" when it saved.
  std::string SaveError(const std::string& file) {
    try {
      rig.panel->SaveToFile(file);
    } catch (const vcl::Exception& e) {
      return e.Message();
    }
    return {};
  }
  std::vector<std::string> Files() { return Entries(rig.dir.Path() / "files"); }

  PanelRig rig;
  std::vector<std::string> events;
  std::string path;
  const std::string old = "previous file\r\nwith two lines\r\n";
};

TEST_F(FilterFileIo, SaveToFileWritesTheStreamTextAndLoadFromFileReadsIt) {
  WriteFile(path, std::string(5000, 'x'));  // longer than the new contents
  rig.panel->SaveToFile(path);
  const std::string text = SaveText(*rig.panel);
  EXPECT_EQ(ReadFile(path), text);
  EXPECT_EQ(Files(), std::vector<std::string>{"pippo.txt"});

  rig.panel->Clear();
  rig.panel->SetFieldAlignment(TFieldAlignment::faReport);
  rig.panel->Open();
  events.clear();
  rig.panel->LoadFromFile(path);
  EXPECT_EQ(rig.panel->QuaerixFields()->Count(), 7);
  EXPECT_EQ(rig.panel->FieldAlignment(), TFieldAlignment::faLeft);
  EXPECT_EQ(SaveText(*rig.panel), text);
  EXPECT_EQ(events, (std::vector<std::string>{"close", "open"}));
}

TEST_F(FilterFileIo, AFileThatCannotBeCreatedIsReportedAndNothingIsWritten) {
  const std::string missing = (rig.dir.Path() / "no" / "such" / "pippo.txt").string();
  EXPECT_EQ(SaveError(missing), "Cannot create file " + missing);
  EXPECT_FALSE(fs::exists(rig.dir.Path() / "no"));

  const std::string folder = (rig.dir.Path() / "files").string();
  EXPECT_EQ(SaveError(folder), "Cannot create file " + folder);
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(Files().empty());
  EXPECT_EQ(SaveError(""), "Cannot create file ");
  EXPECT_TRUE(rig.panel->Active());
  EXPECT_TRUE(events.empty());
}

TEST_F(FilterFileIo, AReadOnlyFolderKeepsThePreviousFile) {
  WriteFile(path, old);
  chmod(path.c_str(), 0666);  // the file itself may be written; its folder may not
  const std::string folder = (rig.dir.Path() / "files").string();
  chmod(folder.c_str(), 0555);
  // The superuser writes into any folder: the save runs as nobody in a child process.
  EXPECT_EXIT(
      {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        try {
          rig.panel->SaveToFile(path);
        } catch (const vcl::EFCreateError& e) {
          std::fprintf(stderr, "[%s]", e.what());
          _exit(3);
        }
        _exit(0);
      },
      ::testing::ExitedWithCode(3), "\\[Cannot create file " + path + "\\]");
  chmod(folder.c_str(), 0755);
  EXPECT_EQ(ReadFile(path), old);
  EXPECT_EQ(Files(), std::vector<std::string>{"pippo.txt"});
}

TEST_F(FilterFileIo, AFullDiskKeepsThePreviousFile) {
  struct Case {
    const char* name;
    int extraFields;
    rlim_t room;
  };
  // A long text outgrows the writer's buffer, so the disk fills while writing; a short one
  // fills it only when the last bytes go out.
  for (const Case& c :
       {Case{"no room at all", 100, 0}, Case{"full after 100 bytes", 100, 100},
        Case{"full after 10000 bytes", 100, 10000}, Case{"short text, full at the end", 0, 100}}) {
    SCOPED_TRACE(c.name);
    rig.panel->Clear();
    rig.AddDemoFields();
    for (int i = 0; i < c.extraFields; ++i)
      rig.panel->QuaerixFields()->AddField(db::TFieldKind::fkCalculated,
                                           "Extra" + std::to_string(i), db::TFieldType::ftString,
                                           10, false);
    if (c.extraFields > 0) {
      ASSERT_GT(SaveText(*rig.panel).size(), 16384u);
    }
    WriteFile(path, old);
    std::string message;
    {
      FileSizeLimit limit(c.room);
      message = SaveError(path);
    }
    // The file and the system's reason, wherever the write stopped (a size limit says
    // "File too large" where a full disk says "No space left on device").
    EXPECT_EQ(message, "Non è possibile salvare il filtro in " + path + ": " + std::strerror(EFBIG));
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(Files(), std::vector<std::string>{"pippo.txt"});
  }
}

TEST_F(FilterFileIo, ADeviceBehindALinkIsRefusedAndKept) {
  // A private copy of the always-full device, so that nothing outside the test is at stake.
  const std::string device = (rig.dir.Path() / "full").string();
  if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
    GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
  fs::create_symlink(device, path);
  // Neither replaced by a new file nor written into: no device is anything to save over.
  EXPECT_EQ(SaveError(path), "Cannot create file " + path);
  EXPECT_EQ(SaveError(device), "Cannot create file " + device);
  EXPECT_TRUE(fs::is_character_file(device));
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_EQ(Entries(rig.dir.Path()), (std::vector<std::string>{"PROVA.MDB", "files", "full"}));
}

TEST_F(FilterFileIo, AFailingStreamPassesItsErrorOn) {
  for (std::int64_t room : {0, 10, 300, 1000}) {
    SCOPED_TRACE(room);
    TFullStream stream(room);
    try {
      rig.panel->SaveToStream(stream);
      FAIL() << "saved into a full stream";
    } catch (const vcl::EWriteError& e) {
      EXPECT_EQ(e.Message(), "Stream write error");
    }
  }
  EXPECT_TRUE(rig.panel->Active());
}

TEST_F(FilterFileIo, SaveToStreamWritesAtThePosition) {
  vcl::TStringStream stream("prefix:");
  stream.SetPosition(7);
  rig.panel->SaveToStream(stream);
  EXPECT_EQ(stream.DataString(), "prefix:" + SaveText(*rig.panel));
}

TEST_F(FilterFileIo, AFileThatCannotBeOpenedTouchesNothing) {
  const std::string before = SaveText(*rig.panel);
  for (const std::string& name : {(rig.dir.Path() / "missing.txt").string(),
                                  (rig.dir.Path() / "files").string(), std::string()}) {
    SCOPED_TRACE(name);
    try {
      rig.panel->LoadFromFile(name);
      FAIL() << "loaded";
    } catch (const vcl::EFOpenError& e) {
      EXPECT_EQ(e.Message(), "Cannot open file " + name);
    }
  }
  EXPECT_TRUE(rig.panel->Active());
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(SaveText(*rig.panel), before);
}

TEST_F(FilterFileIo, LoadingReadsFromThePositionAsManyBytesAsTheStreamYields) {
  const std::string text = SaveText(*rig.panel);
  rig.panel->Clear();
  rig.panel->SetFieldAlignment(TFieldAlignment::faRight);

  // The stream claims more than it has: the text ends where its bytes end.
  TShortStream shortStream("junk" + text, 100000);
  shortStream.SetPosition(4);
  rig.panel->LoadFromStream(shortStream);
  EXPECT_EQ(rig.panel->QuaerixFields()->Count(), 7);
  EXPECT_EQ(rig.panel->FieldAlignment(), TFieldAlignment::faLeft);

  // Cut inside the collection: the panel settings are read, the fields not.
  rig.panel->Clear();
  rig.panel->SetFieldAlignment(TFieldAlignment::faRight);
  const std::string cut = text.substr(0, text.find("ftString,30"));
  TShortStream cutStream(cut, 500);
  rig.panel->LoadFromStream(cutStream);
  EXPECT_EQ(rig.panel->FieldAlignment(), TFieldAlignment::faLeft);
  EXPECT_EQ(rig.panel->QuaerixFields()->Count(), 0);

  // An empty stream is a text without header: no filter file.
  TShortStream empty("", 10);
  rig.panel->SetFieldAlignment(TFieldAlignment::faRight);
  EXPECT_THROW(rig.panel->LoadFromStream(empty), vcl::EReadError);
  EXPECT_EQ(rig.panel->FieldAlignment(), TFieldAlignment::faRight);
}

TEST_F(FilterFileIo, AFieldWithoutOriginIsSelectedByItsName) {
  std::vector<std::string> statements;
  rig.panel->OnPrepare = [&](vcl::TObject*, const std::string& sql, const std::string&) {
    statements.push_back(sql);
  };
  rig.panel->Clear();
  db::TField* partNo = rig.query->FindField("PartNo");
  ASSERT_NE(partNo, nullptr);
  partNo->SetOrigin("");
  rig.panel->QuaerixFields()->AddDataField(partNo)->SetSearcheable(true);
  TQuaerixField* description = rig.panel->QuaerixFields()->AddField(
      db::TFieldKind::fkData, "Description", db::TFieldType::ftString, 30, false);
  description->SetSearcheable(true);
  rig.panel->Open();
  description->SetValue1(vcl::Variant("Screw"));
  rig.panel->Search();
  // A save and a load give it its name as Origin; the statement stays the same.
  LoadText(*rig.panel, SaveText(*rig.panel));
  EXPECT_EQ(rig.panel->QuaerixFields()->Items(0)->Field()->Origin(), "PartNo");
  rig.panel->QuaerixFields()->Items(1)->SetValue1(vcl::Variant("Screw"));
  rig.panel->Search();
  ASSERT_EQ(statements.size(), 2u);
  EXPECT_EQ(statements[0],
            "SELECT PartNo, Description, VendorNo, FieldDate, FieldTrueBool FROM parts WHERE  "
            "Description =  Description1");
  EXPECT_EQ(statements[1], statements[0]);
  const auto rows = rig.ResultRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "3");
}

}  // namespace
}  // namespace quaerix
