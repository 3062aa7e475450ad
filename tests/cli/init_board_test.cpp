// --init in the process: the images it carries, the configuration it writes
// as the editor reads it back, and a failed write undone.
#include "cli/init_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/screen_images.h"
#include "config/config.h"
#include "files/dos_files.h"
#include "support/test_support.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

TEST(EmbeddedImages, AreTheImagesTheBuildCompiled) {
  std::size_t built = 0;
  for (const auto& e : fs::directory_iterator(QV_BUILT_SCREENS)) built += e.path().extension() == ".bsv";
  ASSERT_EQ(EmbeddedScreenImages().size(), built);
  for (const EmbeddedImage& image : EmbeddedScreenImages()) {
    SCOPED_TRACE(image.name);
    std::string carried(reinterpret_cast<const char*>(image.bytes), image.size);
    EXPECT_EQ(carried, ReadFile(fs::path(QV_BUILT_SCREENS) / image.name));
  }
}

TEST(InitBoard, MaximusPathLineEndsInOneBackslash) {
  const std::pair<const char*, const char*> cases[] = {
      {"/home/sysop/max", "/home/sysop/max\\"}, {"/home/sysop/max/", "/home/sysop/max\\"},
      {"/home/sysop/max\\", "/home/sysop/max\\"}, {"/home/sysop/max//", "/home/sysop/max\\"},
      {"max", "max\\"},                           {"../max/", "../max\\"},
      {"C:\\Max\\", "C:\\Max\\"},                  {"/", "/"},
  };
  for (auto [given, line] : cases) EXPECT_EQ(MaximusPathLine(given), line) << given;
}

struct ReadBack {
  Config cfg;
  MsgAreaRecord msg{};
  FileAreaRecord file{};
};

// The configuration as the editor reads it and fills a new area from it.
ReadBack ReadAsTheEditor(const std::string& text) {
  WriteFile("quorvel.cfg", text);
  ReadBack r;
  DosFile f = OpenConfiguration();
  ReadConfiguration(r.cfg, f);
  ApplyMsgDefaults(r.cfg, r.msg);
  ApplyFileDefaults(r.cfg, r.file);
  return r;
}

template <class Field>
std::string Text(const Field& f) {
  std::string s = f.Get();
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

TEST(InitBoard, DefaultsReachANewAreaFieldByField) {
  TempDir dir;
  std::vector<std::string> skipped;
  ReadBack r = ReadAsTheEditor(FirstConfiguration("/srv/max/", skipped));
  EXPECT_TRUE(skipped.empty());
  EXPECT_EQ(r.cfg.MaximusPath, "/srv/max\\");

  const MsgAreaRecord& m = r.msg;
  EXPECT_EQ(Text(m.AreaName), "NEWAREA");
  EXPECT_EQ(Text(m.MsgInfo), "New message area");
  EXPECT_EQ(Text(m.MsgAccess), "Normal");
  EXPECT_EQ(Text(m.Type), "Squish");
  EXPECT_EQ(Text(m.Path), "/srv/max/msg/new/");
  EXPECT_EQ(Text(m.RenumDays), "90");
  EXPECT_EQ(Text(m.RenumMax), "500");
  EXPECT_EQ(Text(m.Origin), "");
  EXPECT_TRUE(m.Local.IsSet());
  EXPECT_TRUE(m.PublicAndPrivate.IsSet());
  for (const FlagField* clear : {&m.Matrix, &m.Conference, &m.EchoMail, &m.Alias, &m.PublicOnly, &m.Anonymous,
                                 &m.PrivateOnly, &m.UseRealName, &m.NoRealNameKludge, &m.ReadOnly,
                                 &m.HighBitAllowed})
    EXPECT_EQ(clear->c, ' ');

  const FileAreaRecord& f = r.file;
  EXPECT_EQ(Text(f.AreaName), "NEWFILES");
  EXPECT_EQ(Text(f.Download), "/srv/max/file/new/");
  EXPECT_EQ(Text(f.FileAccess), "Normal");
  EXPECT_EQ(Text(f.FileInfo), "New file area");
  EXPECT_EQ(Text(f.FileList), "/srv/max/file/new/files.bbs");
  EXPECT_EQ(Text(f.Upload), "/srv/max/file/upload/");
  EXPECT_EQ(Text(f.FileBarricade) + Text(f.FileMenuName) + Text(f.FileOverride), "");
}

TEST(InitBoard, PathsFollowTheDirectoryAndNeverGetCut) {
  TempDir dir;
  std::vector<std::string> skipped;
  // A relative directory is made absolute: Maximus does not run here.
  ReadBack rel = ReadAsTheEditor(FirstConfiguration("m", skipped));
  std::string abs = fs::current_path().string() + "/m";
  if (abs.size() + 9 <= 30) {
    EXPECT_EQ(Text(rel.msg.Path), abs + "/msg/new/");
  }

  // A DOS path with a drive keeps its form and its separators.
  skipped.clear();
  ReadBack dos = ReadAsTheEditor(FirstConfiguration("C:\\MAX", skipped));
  EXPECT_EQ(dos.cfg.MaximusPath, "C:\\MAX\\");
  EXPECT_EQ(Text(dos.msg.Path), "C:\\MAX\\msg\\new\\");
  EXPECT_EQ(Text(dos.file.FileList), "C:\\MAX\\file\\new\\files.bbs");

  // Too long for the field: empty rather than cut, and named.
  skipped.clear();
  ReadBack longer = ReadAsTheEditor(FirstConfiguration("/home/sysoperator/maximus", skipped));
  EXPECT_EQ(Text(longer.msg.Path), "");
  EXPECT_EQ(Text(longer.file.FileList), "");
  EXPECT_EQ(skipped, (std::vector<std::string>{"message area Path", "file area Download", "file area FileList",
                                               "file area Upload"}));
}

// A write that fails at any file leaves the directory as it was found.
TEST(InitBoard, AFailedWriteLeavesNothingBehind) {
  struct Case {
    FileOp op;
    int nth;
    const char* named;
  };
  const Case cases[] = {
      {FileOp::Write, 1, "top.bsv"},
      {FileOp::Write, 11, "quorvel.cfg"},
      {FileOp::Flush, 11, "quorvel.cfg"},
      {FileOp::Create, 5, "msg.bsv"},
      {FileOp::Close, 7, "mmove.bsv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    TempDir dir;
    InjectFileFault(c.op, c.nth);
    std::ostringstream out, err;
    EXPECT_EQ(InitBoard("max", "quorvel", out, err), 1);
    ClearFileFaults();
    EXPECT_NE(err.str().find(std::string("quorvel: cannot write ") + c.named + ": Disk full; nothing was written\n"),
              std::string::npos)
        << err.str();
    EXPECT_TRUE(fs::is_empty(dir.path()));
    EXPECT_EQ(out.str(), "");
  }
}

// Every link --init asks for refused, as on a disk without hard links.
void RefuseLinks() {
  for (std::size_t n = 1; n <= EmbeddedScreenImages().size() + 1; ++n)
    InjectFileFault(FileOp::Link, static_cast<int>(n), kNoLinks);
}

std::vector<std::string> NamesHere() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(".")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The names of what a clean --init writes, and its file operations in order.
struct InitTrace {
  std::vector<std::string> names;
  std::vector<std::pair<FileOp, int>> ops;  // the op and its call number
};

InitTrace TraceInit(bool noLinks) {
  InitTrace t;
  TempDir dir;
  std::map<FileOp, int> calls;
  if (noLinks) RefuseLinks();
  WatchFileOps([&](FileOp op, std::string_view) { t.ops.push_back({op, ++calls[op]}); });
  std::ostringstream out, err;
  EXPECT_EQ(InitBoard("max", "quorvel", out, err), 0) << err.str();
  WatchFileOps(nullptr);
  ClearFileFaults();
  t.names = NamesHere();
  return t;
}

// Both ways of giving a file its name, every step failed in turn: the
// directory is left as found, or, when only the final sync of the directory
// failed, every file is written and a warning says so.
TEST(InitBoard, EveryStepOfBothWaysFailedInTurn) {
  for (bool noLinks : {false, true}) {
    const InitTrace clean = TraceInit(noLinks);
    ASSERT_EQ(clean.names.size(), EmbeddedScreenImages().size() + 1);
    ASSERT_EQ(std::count(clean.ops.begin(), clean.ops.end(), std::pair(FileOp::SyncDir, 1)), 1);
    for (const auto& [op, nth] : clean.ops) {
      if (noLinks && op == FileOp::Link) continue;  // refused already
      SCOPED_TRACE(std::string(noLinks ? "without links" : "with links") + ": op " +
                   std::to_string(static_cast<int>(op)) + " #" + std::to_string(nth));
      TempDir dir;
      if (noLinks) RefuseLinks();
      InjectFileFault(op, nth, "Disk full");
      std::ostringstream out, err;
      int status = InitBoard("max", "quorvel", out, err);
      ClearFileFaults();
      if (op == FileOp::SyncDir) {
        EXPECT_EQ(status, 0);
        EXPECT_EQ(NamesHere(), clean.names);
        EXPECT_NE(err.str().find("quorvel: warning: the files are written, but the directory could not be synced "
                                 "(Disk full); a power cut soon after could still lose them\n"),
                  std::string::npos)
            << err.str();
        EXPECT_NE(out.str().find("Wrote quorvel.cfg"), std::string::npos);
        continue;
      }
      EXPECT_EQ(status, 1);
      EXPECT_TRUE(err.str().ends_with(": Disk full; nothing was written\n")) << err.str();
      EXPECT_EQ(NamesHere(), std::vector<std::string>{});
      EXPECT_EQ(out.str(), "");
    }
  }
}

// A file that appears under one of the names while --init runs is never
// replaced, by the link nor by the rename without links: --init stops,
// naming it, and takes back what it wrote.
TEST(InitBoard, AFileThatAppearsUnderANameMeanwhileIsKept) {
  const std::string third = EmbeddedScreenImages()[2].name;
  for (bool noLinks : {false, true}) {
    SCOPED_TRACE(noLinks ? "without links" : "with links");
    TempDir dir;
    if (noLinks) RefuseLinks();
    int links = 0;
    // Just before the third file would take its name.
    WatchFileOps([&](FileOp op, std::string_view) {
      if (op == FileOp::Link && ++links == 3) WriteFile(third, "another program's\r\n");
    });
    std::ostringstream out, err;
    EXPECT_EQ(InitBoard("max", "quorvel", out, err), 1);
    WatchFileOps(nullptr);
    ClearFileFaults();
    EXPECT_TRUE(err.str().ends_with("quorvel: cannot write " + third + ": File already exists; nothing was written\n"))
        << err.str();
    EXPECT_EQ(NamesHere(), std::vector<std::string>{third});
    EXPECT_EQ(ReadFile(third), "another program's\r\n");
  }
}

// A symbolic link that leads nowhere is as much in the way as a file: it is
// named, as it stands on the disk, and neither it nor where it leads is
// touched.
TEST(InitBoard, ADanglingLinkUnderOneOfItsNamesIsNamed) {
  for (const char* name : {"top.bsv", "QUORVEL.CFG"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    fs::create_symlink("gone/nowhere", name);
    std::ostringstream out, err;
    EXPECT_EQ(InitBoard("max", "quorvel", out, err), 1);
    EXPECT_EQ(err.str(), std::string("quorvel: will not overwrite ") + name + ": nothing was written\n");
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(NamesHere(), std::vector<std::string>{name});
    EXPECT_TRUE(fs::is_symlink(name));
    EXPECT_EQ(fs::read_symlink(name), "gone/nowhere");
  }
}

}  // namespace
}  // namespace qv
