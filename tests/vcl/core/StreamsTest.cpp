/*
 * Exercises the file, memory and string streams through the operations they share: reading,
 * writing, seeking and asking for size and position. File tests work in a TempFolder and compare
 * the result with what is on disk, read without the stream class. Failures are checked by
 * exception class and, mostly, by exact message. A stream that has written is closed by the end of
 * its block before the file is read again.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "TempFolder.h"
#include "vcl/Streams.h"
#include "vcl/SysUtils.h"

namespace {

// E is named by the caller and Fn is deduced. Only E is caught, so an exception of an unrelated
// class escapes and fails the test instead of passing as a match.
template <class E, class Fn>
std::string ErrorOf(Fn&& fn) {
  try {
    fn();
  } catch (const E& e) {
    return e.Message();
  }
  return "no error";
}

TEST(FileStream, CreatingInAMissingFolderFailsWithTheFileName) {
  TempFolder dir;
  // The folder "missing" is not created, so the file cannot be either.
  const std::string name = dir.File("missing/out.txt");
  EXPECT_EQ(ErrorOf<vcl::EFCreateError>([&] { vcl::TFileStream s(name, vcl::fmCreate); }),
            "Cannot create file " + name);
}

TEST(FileStream, OpeningAMissingFileOrAFolderFailsWithTheFileName) {
  TempFolder dir;
  const std::string missing = dir.File("nothing.txt");
  EXPECT_EQ(ErrorOf<vcl::EFOpenError>([&] { vcl::TFileStream s(missing, vcl::fmOpenRead); }),
            "Cannot open file " + missing);
  const std::string folder = dir.Path().string();
  EXPECT_EQ(ErrorOf<vcl::EFOpenError>([&] { vcl::TFileStream s(folder, vcl::fmOpenRead); }),
            "Cannot open file " + folder);
  // A folder fails under both modes, but the mode decides the exception class and the wording:
  // creating gives EFCreateError, opening gives EFOpenError.
  EXPECT_EQ(ErrorOf<vcl::EFCreateError>([&] { vcl::TFileStream s(folder, vcl::fmCreate); }),
            "Cannot create file " + folder);
}

TEST(FileStream, CreateEmptiesAnExistingFile) {
  TempFolder dir;
  const std::string name = dir.File("f.txt");
  TempFolder::Write(name, "a long old content");
  {
    vcl::TFileStream s(name, vcl::fmCreate);
    s.WriteString("new");
  }
  EXPECT_EQ(TempFolder::Read(name), "new");
}

TEST(FileStream, WritesReadsSeeksAndKnowsItsSize) {
  TempFolder dir;
  const std::string name = dir.File("f.bin");
  {
    vcl::TFileStream s(name, vcl::fmCreate);
    s.WriteString("hello world");
    EXPECT_EQ(s.Size(), 11);
    EXPECT_EQ(s.Position(), 11);
    // Position 6 is just past "hello ", so the next five bytes are "world". The read ends at 11,
    // and the write below needs its own move back to 0.
    s.SetPosition(6);
    char buf[5];
    s.ReadBuffer(buf, 5);
    EXPECT_EQ(std::string(buf, 5), "world");
    s.SetPosition(0);
    s.WriteString("J");  // switching from reading to writing
    EXPECT_EQ(s.FileName(), name);
  }
  // The mode combines an access value with a sharing value. Only the "h" was overwritten, so the
  // size is still 11.
  vcl::TFileStream in(name, vcl::fmOpenRead | vcl::fmShareDenyWrite);
  std::string all(static_cast<std::size_t>(in.Size()), '\0');
  in.ReadBuffer(all.data(), in.Size());
  EXPECT_EQ(all, "Jello world");
}

TEST(FileStream, OpenForWritingKeepsTheRest) {
  TempFolder dir;
  const std::string name = dir.File("f.txt");
  TempFolder::Write(name, "abcdef");
  {
    vcl::TFileStream s(name, vcl::fmOpenWrite);
    // An opened file starts at position 0 and is not cut, so two bytes replace "ab" and the other
    // four stay.
    s.WriteString("XY");
  }
  EXPECT_EQ(TempFolder::Read(name), "XYcdef");
}

TEST(FileStream, ShortReadsAndRefusedWritesRaiseStreamErrors) {
  TempFolder dir;
  const std::string name = dir.File("f.txt");
  TempFolder::Write(name, "abc");
  vcl::TFileStream s(name, vcl::fmOpenRead);
  char buf[8];
  // Four bytes are asked of a file that holds three; ReadBuffer takes all or raises.
  EXPECT_EQ(ErrorOf<vcl::EReadError>([&] { s.ReadBuffer(buf, 4); }), "Stream read error");
  EXPECT_EQ(ErrorOf<vcl::EWriteError>([&] { s.WriteString("x"); }), "Stream write error");
  EXPECT_EQ(TempFolder::Read(name), "abc");
}

TEST(FileStream, AFullDiskIsReportedByTheWriteItself) {
  struct stat st {};
  // On Linux /dev/full accepts being opened but refuses written data as if the disk were full.
  // Systems without it skip the test.
  if (stat("/dev/full", &st) != 0) GTEST_SKIP() << "no /dev/full";
  vcl::TFileStream s("/dev/full", vcl::fmOpenWrite);
  // The error has to come out of WriteString. Data held back in a buffer until closing would fail
  // only in the destructor, where the caller could not be told.
  EXPECT_THROW(s.WriteString("data"), vcl::EWriteError);
}

TEST(MemoryStream, ReadsWritesAndSeeks) {
  vcl::TMemoryStream m;
  m.WriteString("abc");
  EXPECT_EQ(m.Size(), 3);
  // Moving past the end is allowed and does not grow the stream by itself. The write at 5 then
  // fills bytes 3 and 4, giving a size of 6.
  m.Seek(5, vcl::TSeekOrigin::soBeginning);
  m.WriteString("z");
  // The length 6 is given because a plain C string would end at the first zero byte.
  EXPECT_EQ(m.Bytes(), std::string("abc\0\0z", 6));  // the gap is zeros
  m.Seek(-2, vcl::TSeekOrigin::soEnd);
  char c[2];
  m.ReadBuffer(c, 2);
  EXPECT_EQ(std::string(c, 2), std::string("\0z", 2));
  // At the end Read reports 0 bytes, while ReadBuffer raises for the same situation.
  EXPECT_EQ(m.Read(c, 2), 0);
  EXPECT_THROW(m.ReadBuffer(c, 1), vcl::EReadError);
  // A target before the start is refused with -1 and the position stays at 6, where the last read
  // left it.
  EXPECT_EQ(m.Seek(-1, vcl::TSeekOrigin::soBeginning), -1);
  EXPECT_EQ(m.Position(), 6);
  m.Clear();
  EXPECT_EQ(m.Size(), 0);
}

TEST(StringStream, StartsWithItsTextAndCollectsWrites) {
  vcl::TStringStream s("head");
  char buf[4];
  s.ReadBuffer(buf, 4);
  EXPECT_EQ(std::string(buf, 4), "head");
  // The stream starts at position 0 with its text in place. Reading four bytes moves to the end,
  // so this write appends; without the read it would start over "head".
  s.WriteString("+tail");
  EXPECT_EQ(s.DataString(), "head+tail");
  EXPECT_EQ(s.ClassName(), "TStringStream");
}

}  // namespace
