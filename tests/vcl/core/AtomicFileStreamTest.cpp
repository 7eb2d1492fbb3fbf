/*
 * Checks that a file saved through vcl::TAtomicFileStream is replaced whole or not at all. Written
 * text goes to a second file in the target's folder, Commit puts that file in the target's place,
 * and a stream destroyed without a commit removes it again. The fixture starts each test with
 * settings.txt holding known bytes, so the target's content and the folder's entries can both be
 * compared afterwards.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "TempFolder.h"
#include "vcl/Streams.h"
#include "vcl/SysUtils.h"

namespace {

using Names = std::vector<std::string>;

class AtomicFileStream : public ::testing::Test {
 protected:
  void SetUp() override {
    target = dir.File("settings.txt");
    TempFolder::Write(target, old);
  }
  TempFolder dir;
  std::string target;
  // The length is passed because a NUL sits inside: 5 + 7 + 1 + 10 + 2 = 25 bytes. Built from the
  // literal alone, the string would end after 12.
  const std::string old = std::string("old\r\ncontent\0with a NUL\r\n", 25);
};

TEST_F(AtomicFileStream, CommitReplacesTheFileAndLeavesNothingElse) {
  {
    vcl::TAtomicFileStream s(target);
    s.WriteString("new content");
    // The new version is written beside the old one, in the same folder.
    EXPECT_EQ(dir.Entries().size(), 2u);
    EXPECT_EQ(TempFolder::Read(target), old);
    s.Commit();
    s.Commit();  // a second commit changes nothing
  }
  EXPECT_EQ(TempFolder::Read(target), "new content");
  EXPECT_EQ(dir.Entries(), Names{"settings.txt"});
}

TEST_F(AtomicFileStream, WithoutCommitTheOldFileStaysByteForByte) {
  {
    vcl::TAtomicFileStream s(target);
    s.WriteString("half of the new");
  }
  EXPECT_EQ(TempFolder::Read(target), old);
  EXPECT_EQ(dir.Entries(), Names{"settings.txt"});
}

TEST_F(AtomicFileStream, AnErrorWhileWritingLeavesTheOldFile) {
  auto save = [&] {
    vcl::TAtomicFileStream s(target);
    s.WriteString("first part");
    // Unwinding destroys the stream, so the unfinished file goes the same way as at a normal end
    // of scope.
    throw std::runtime_error("writer failed");
  };
  EXPECT_THROW(save(), std::runtime_error);
  EXPECT_EQ(TempFolder::Read(target), old);
  EXPECT_EQ(dir.Entries(), Names{"settings.txt"});
}

TEST_F(AtomicFileStream, AFailedCommitReportsTheFileAndCleansUp) {
  const std::string blocked = dir.File("blocked");
  vcl::TAtomicFileStream s(blocked);
  s.WriteString("data");
  // Something takes the name meanwhile: a folder cannot be replaced by a file.
  std::filesystem::create_directory(blocked);
  TempFolder::Write(blocked + "/inside", "x");
  try {
    s.Commit();
    FAIL() << "commit reported success";
  } catch (const vcl::EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Cannot create file " + blocked);
  }
  // The stream is still alive here, so the failed Commit itself must have removed the new file.
  EXPECT_EQ(dir.Entries(), (Names{"blocked", "settings.txt"}));
  EXPECT_TRUE(std::filesystem::is_directory(blocked));
}

TEST_F(AtomicFileStream, ANewFileIsCreatedOnCommit) {
  const std::string fresh = dir.File("fresh.txt");
  {
    vcl::TAtomicFileStream s(fresh);
    s.WriteString("made");
    EXPECT_FALSE(std::filesystem::exists(fresh));
    s.Commit();
  }
  EXPECT_EQ(TempFolder::Read(fresh), "made");
}

TEST_F(AtomicFileStream, AMissingFolderFailsWithTheFileName) {
  const std::string name = dir.File("no/such/file.txt");
  try {
    // The error is due from the constructor, before anything is written, and names the target.
    vcl::TAtomicFileStream s(name);
    FAIL() << "no error";
  } catch (const vcl::EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Cannot create file " + name);
  }
}

TEST_F(AtomicFileStream, TheReplacementKeepsThePermissions) {
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  {
    vcl::TAtomicFileStream s(target);
    s.WriteString("x");
    s.Commit();
  }
  struct stat st {};
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  // The mask drops the file type bits. The replacement is a newly created file, so 0640 has to be
  // carried over from the old one.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(AtomicFileStream, SavingThroughALinkReplacesItsTargetAndKeepsTheLink) {
  const std::string link = dir.File("link.txt");
  std::filesystem::create_symlink(target, link);
  {
    vcl::TAtomicFileStream s(link);
    s.WriteString("via link");
    s.Commit();
  }
  // Replacing the link's own name would have left a regular file here and the old bytes in
  // settings.txt.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(TempFolder::Read(target), "via link");
  EXPECT_EQ(dir.Entries(), (Names{"link.txt", "settings.txt"}));
}

TEST_F(AtomicFileStream, ReadsNothingAndKnowsItsPosition) {
  vcl::TAtomicFileStream s(target);
  s.WriteString("12345");
  EXPECT_EQ(s.Position(), 5);
  char c = 0;
  EXPECT_EQ(s.Read(&c, 1), 0);
  EXPECT_EQ(s.FileName(), target);
}

}  // namespace
