#include "files/dos_files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/failure.h"
#include "support/test_support.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::FailureOf;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

std::vector<std::string> Lines(std::string_view content) {
  WriteFile("t.txt", content);
  DosFile f = DosFile::OpenRead("t.txt");
  TextLineReader r(f);
  std::vector<std::string> out;
  std::string line;
  while (r.Next(line)) out.push_back(line);
  return out;
}

TEST(DosNames, PartsMatchWithoutRegardToCase) {
  TempDir dir;
  fs::create_directories("Max/Sub");
  WriteFile("Max/Sub/msgarea.ctl", "x");
  EXPECT_EQ(HostPath("MAX\\SUB\\MSGAREA.CTL"), "Max/Sub/msgarea.ctl");
  EXPECT_EQ(HostPath("max/sub/MsgArea.Ctl"), "Max/Sub/msgarea.ctl");
  EXPECT_EQ(HostPath("max\\sub\\"), "Max/Sub/");
  // A part that matches nothing is kept as given, so a new file takes its name.
  EXPECT_EQ(HostPath("MAX\\New.TXT"), "Max/New.TXT");
  EXPECT_EQ(HostPath(dir.path().string() + "\\MAX\\sub"), dir.path().string() + "/Max/Sub");
  EXPECT_TRUE(DosFileExists("MAX\\SUB\\MSGAREA.CTL"));
  EXPECT_FALSE(DosFileExists("MAX\\SUB"));
  EXPECT_FALSE(DosFileExists("MAX\\none"));

  DosFile f = DosFile::OpenRead("max\\SUB\\MSGAREA.CTL");
  char c = 0;
  EXPECT_EQ(f.Read(&c, 1), 1u);
  EXPECT_EQ(c, 'x');
  EXPECT_EQ(f.Name(), "max\\SUB\\MSGAREA.CTL");
}

// A path typed on the screen is code page 437 ("caf" + 0x82); the same path
// read from quorvel.cfg is UTF-8. Both must name the directory on disk.
TEST(DosNames, TypedCodePageLettersFindTheirUtf8Names) {
  TempDir dir;
  fs::create_directories("Caf\xc3\xa9/max");
  EXPECT_EQ(HostPath("caf\x82\\MAX"), "Caf\xc3\xa9/max");
  EXPECT_EQ(HostPath("caf\xc3\xa9/max"), "Caf\xc3\xa9/max");
  EXPECT_EQ(HostPath("caf\x82x"), "caf\x82x");  // nothing matches: kept as given
}

TEST(DosNames, ExactSpellingWinsOverAnotherCase) {
  TempDir dir;
  WriteFile("a.txt", "lower");
  WriteFile("A.TXT", "upper");
  EXPECT_EQ(HostPath("A.TXT"), "A.TXT");
  EXPECT_EQ(HostPath("a.txt"), "a.txt");
}

TEST(DosFailures, TextsAndNames) {
  TempDir dir;
  fs::create_directory("dir");
  WriteFile("plain", "x");
  struct Case {
    const char* name;
    const char* text;
  } cases[] = {
      {"missing.ctl", "File not found"},
      {"dir\\missing.ctl", "File not found"},
      {"nodir\\missing.ctl", "Path not found"},
      {"plain\\missing.ctl", "Path not found"},
      {"dir", "Path/File access error"},
  };
  for (const Case& c : cases) {
    Failure f = FailureOf([&] { DosFile::OpenRead(c.name); });
    EXPECT_EQ(f.text, c.text) << c.name;
    EXPECT_EQ(f.file, c.name) << c.name;
  }
  EXPECT_EQ(FailureOf([] { DosFile::Create("nodir\\new.ctl"); }).text, "Path not found");
  EXPECT_EQ(FailureOf([] { RenameDosFile("gone", "other"); }).text, "File not found");
  EXPECT_EQ(FailureOf([] { RemoveDosFile("gone"); }).text, "File not found");
  EXPECT_EQ(FailureOf([] { RemoveDosFile("nodir\\gone"); }).text, "Path not found");
}

TEST(DosFailures, ProtectedFileIsAShortText) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may open any file";
  TempDir dir;
  WriteFile("locked", "x");
  fs::permissions("locked", fs::perms::none);
  EXPECT_EQ(FailureOf([] { DosFile::OpenRead("locked"); }).text, "Permission denied");
}

TEST(DosFailures, FullDiskIsDiskFull) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  DosFile f = DosFile::OpenReadWrite("/dev/full");
  Failure fail = FailureOf([&] { f.Write("abc"); });
  EXPECT_EQ(fail.text, "Disk full");
  EXPECT_EQ(fail.file, "/dev/full");
}

TEST(DosFiles, OpenCreateAndWriteAt) {
  TempDir dir;
  {
    DosFile f = DosFile::OpenReadWrite("New.Dat");  // created, named as given
    f.WriteAt(4, "xy", 2);                          // extends with zero bytes
    f.WriteAt(0, "ab", 2);
    f.Close();
    f.Close();  // a closed file may be closed again
  }
  EXPECT_EQ(ReadFile("New.Dat"), std::string("ab\0\0xy", 6));
  {
    DosFile f = DosFile::OpenReadWrite("NEW.DAT");  // content kept
    char buf[8] = {};
    EXPECT_EQ(f.ReadAt(4, buf, 8), 2u);
    EXPECT_EQ(std::string(buf, 2), "xy");
  }
  {
    DosFile f = DosFile::Create("new.dat");  // emptied, the existing file reused
    f.Write("hello");
    f.Write(" there");
    f.Flush();
  }
  EXPECT_EQ(ReadFile("New.Dat"), "hello there");
  EXPECT_FALSE(fs::exists("new.dat"));
}

TEST(DosFiles, RenameAndRemove) {
  TempDir dir;
  WriteFile("MSGAREA.CTL", "old");
  RenameDosFile("msgarea.ctl", "msgarea.bak");
  EXPECT_EQ(ReadFile("msgarea.bak"), "old");
  EXPECT_FALSE(fs::exists("MSGAREA.CTL"));
  WriteFile("other", "o");
  // Never replaces a file silently.
  EXPECT_EQ(FailureOf([] { RenameDosFile("other", "MSGAREA.BAK"); }).text, "File already exists");
  EXPECT_EQ(ReadFile("msgarea.bak"), "old");
  RemoveDosFile("MSGAREA.BAK");
  EXPECT_FALSE(fs::exists("msgarea.bak"));
}

// The save's steps: a second name for the old file, then the new one
// renamed over it, keeping the spelling on the disk.
TEST(DosFiles, LinkAndReplace) {
  TempDir dir;
  WriteFile("MSGAREA.CTL", "old");
  WriteFile("msgarea.$$$", "new");
  LinkDosFile("msgarea.ctl", "msgarea.bak");
  EXPECT_EQ(ReadFile("msgarea.bak"), "old");
  EXPECT_EQ(FailureOf([] { LinkDosFile("msgarea.ctl", "MSGAREA.BAK"); }).text, "File already exists");
  EXPECT_EQ(FailureOf([] { LinkDosFile("gone", "other"); }).text, "File not found");
  ReplaceDosFile("msgarea.$$$", HostPath("msgarea.ctl"));
  EXPECT_EQ(ReadFile("MSGAREA.CTL"), "new");
  EXPECT_EQ(ReadFile("msgarea.bak"), "old");
  EXPECT_FALSE(fs::exists("msgarea.$$$"));
  fs::create_directory("dir");
  EXPECT_EQ(FailureOf([] { ReplaceDosFile("msgarea.bak", "dir"); }).text, "Path/File access error");
  EXPECT_EQ(ReadFile("msgarea.bak"), "old");
}

// After a rename the directory is synced, found as any DOS name is; the
// file itself need not exist, its directory must.
TEST(DosFiles, SyncDirectoryOfAName) {
  TempDir dir;
  fs::create_directory("max");
  SyncDirectoryOf("MAX\\msgarea.ctl");
  SyncDirectoryOf("quorvel.cfg");
  Failure f = FailureOf([] { SyncDirectoryOf("NOWHERE\\msgarea.ctl"); });
  EXPECT_EQ(f.text, "Path not found");
  EXPECT_EQ(f.file, "NOWHERE\\msgarea.ctl");
}

// A file's hash is the same however its bytes arrive: in chunks of any
// size, at once, or through the line reader; one byte changed changes it.
TEST(ContentHashes, TheSameBytesInAnyPiecesGiveTheSameHash) {
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes += static_cast<char>(i * 37 % 251);
  const std::uint64_t whole = ContentHash(bytes);
  for (std::size_t piece : {1u, 3u, 7u, 8u, 9u, 64u, 999u}) {
    ContentHasher h;
    for (std::size_t at = 0; at < bytes.size(); at += piece) h.Add(std::string_view(bytes).substr(at, piece));
    EXPECT_EQ(h.Value(), whole) << "pieces of " << piece;
  }
  for (std::size_t at : {0u, 5u, 996u, 999u}) {
    std::string other = bytes;
    other[at] ^= 1;
    EXPECT_NE(ContentHash(other), whole) << "byte " << at;
  }
  EXPECT_NE(ContentHash(bytes + '\0'), whole);
  WriteFile("hashed", bytes);
  DosFile f = DosFile::OpenRead("hashed");
  EXPECT_EQ(f.Hash(), whole);
  TextLineReader reader(f);
  std::string line;
  while (reader.Next(line)) {
  }
  EXPECT_EQ(reader.Hash(), whole);
}

TEST(TextLines, EndingsAndLastLine) {
  TempDir dir;
  struct Case {
    std::string content;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\r\n\r\n  \r\n", {"a", "", "  "}},
      // A lone CR ends a line too: a file of CR line ends is not one long line.
      {"mid\rcr\n", {"mid", "cr"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\nb\rc\n\rd", {"a", "b", "c", "", "d"}},
      {"last\r", {"last"}},
      {std::string("nul\0byte\n", 9), {std::string("nul\0byte", 8)}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.content), c.lines) << c.content;
}

TEST(TextLines, LinesAcrossChunks) {
  TempDir dir;
  std::string content;
  std::vector<std::string> want;
  for (int i = 0; i < 20000; ++i) {
    want.push_back("line " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 37), '.'));
    content += want.back() + (i % 3 == 0 ? "\n" : i % 3 == 1 ? "\r\n" : "\r");
  }
  want.push_back(std::string(200000, 'L'));  // longer than one chunk, no end
  content += want.back();
  EXPECT_EQ(Lines(content), want);
  // A CR LF cut in two by the end of a read is one line end.
  const std::string first(65535, 'a');
  EXPECT_EQ(Lines(first + "\r\nnext"), (std::vector<std::string>{first, "next"}));
}

TEST(FileFaults, NthCallFailsAsARealFailure) {
  TempDir dir;
  ClearFileFaults();
  WriteFile("a", "abc");
  InjectFileFault(FileOp::Open, 2, "Too many open files");
  DosFile first = DosFile::OpenRead("a");
  Failure f = FailureOf([] { DosFile::OpenRead("A"); });
  EXPECT_EQ(f.text, "Too many open files");
  EXPECT_EQ(f.file, "A");
  DosFile third = DosFile::OpenRead("a");  // the fault is used up

  InjectFileFault(FileOp::Rename, 1);
  EXPECT_EQ(FailureOf([] { RenameDosFile("a", "b"); }).text, "Disk full");
  EXPECT_TRUE(fs::exists("a"));
  InjectFileFault(FileOp::Remove, 1, "Permission denied");
  EXPECT_EQ(FailureOf([] { RemoveDosFile("a"); }).text, "Permission denied");
  EXPECT_TRUE(fs::exists("a"));
  InjectFileFault(FileOp::Create, 1);
  EXPECT_EQ(FailureOf([] { DosFile::Create("c"); }).text, "Disk full");
  EXPECT_FALSE(fs::exists("c"));
  InjectFileFault(FileOp::Read, 1, "Device I/O error");
  char buf[3];
  EXPECT_EQ(FailureOf([&] { first.Read(buf, 3); }).text, "Device I/O error");

  InjectFileFault(FileOp::Flush, 1);
  ClearFileFaults();
  DosFile w = DosFile::Create("w");
  w.Flush();
}

TEST(FileFaults, WriteFaultIsAShortWrite) {
  TempDir dir;
  ClearFileFaults();
  DosFile f = DosFile::Create("w");
  InjectFileFault(FileOp::Write, 2);
  f.Write("1234");
  Failure fail = FailureOf([&] { f.Write("abcdefgh"); });
  EXPECT_EQ(fail.text, "Disk full");
  EXPECT_EQ(fail.file, "w");
  f.Close();
  EXPECT_EQ(ReadFile("w"), "1234abcd");
}

TEST(FileFaults, FailedCloseStillReleasesTheFile) {
  TempDir dir;
  ClearFileFaults();
  DosFile f = DosFile::Create("w");
  InjectFileFault(FileOp::Close, 1, "Device I/O error");
  EXPECT_EQ(FailureOf([&] { f.Close(); }).text, "Device I/O error");
  EXPECT_FALSE(f.IsOpen());
  f.Close();
}

}  // namespace
}  // namespace qv
