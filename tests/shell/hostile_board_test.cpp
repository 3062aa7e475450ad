// Boards the run cannot use as they are: a read-only Maximus directory, a
// control file or quorvel.cfg that is a directory or cannot be read, a work
// file that cannot be made, a disk that fills up during the start. Each ends
// the start, or fails the save with a notice, naming the failure and the
// file; no file of the board changes and no temporary file is left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/failure.h"
#include "board_fixture.h"
#include "files/dos_files.h"
#include "shell/session.h"
#include "shell/shell.h"
#include "support/script_io.h"
#include "support/test_support.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

// Title, message areas left with a save, the key for a failure notice, leave.
constexpr const char* kKeys = "x\r\x1byx\x1b";
constexpr std::size_t kNoticeKey = 4;

struct Outcome {
  bool failed = false;
  Failure failure{""};
  std::vector<Screen> seen;
};

Outcome RunHere(const char* keys = kKeys) {
  ScriptIo io;
  io.Type(keys);
  Outcome out;
  {
    Session st;
    st.con.io = &io;
    try {
      RunProgram(st);
    } catch (const Failure& f) {
      out.failed = true;
      out.failure = f;
    }
  }
  out.seen = io.seen;
  return out;
}

const char* const kBoardFiles[] = {"quorvel.cfg", "max/msgarea.ctl", "max/filearea.ctl"};

std::vector<std::string> TempFilesLeft() {
  std::vector<std::string> left;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(".", ec); it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->path().extension() == ".$$$") left.push_back(it->path().string());
  return left;
}

// Whether file permissions stop this process (they do not stop root).
bool PermissionsBite() {
  test::TempDir probe;
  fs::create_directory("ro");
  ::chmod("ro", 0555);
  bool bite = ::open("ro/x", O_CREAT | O_WRONLY, 0644) < 0;
  ::chmod("ro", 0755);
  return bite;
}

struct Hostile {
  const char* name;
  void (*spoil)();
  bool permissions;  // a matter of permissions, which root passes
  // Where permissions do not bite, the injected failure standing in for it.
  FileOp op;
  int nth;
  const char* injected;
  bool ends;         // the run ends; otherwise the save fails and it goes on
  const char* text;  // the failure (the real one)
  const char* file;
};

const Hostile kHostile[] = {
    {"read-only Maximus directory", [] { ::chmod("max", 0555); }, true, FileOp::Create, 1, "Access denied",
     false, "Permission denied", "max\\msgarea.ctl"},
    {"msgarea.ctl is a directory",
     [] {
       fs::remove("max/msgarea.ctl");
       fs::create_directory("max/msgarea.ctl");
     },
     false, FileOp::Open, 0, nullptr, true, "Path/File access error", "max\\msgarea.ctl"},
    {"filearea.ctl is a directory",
     [] {
       fs::remove("max/filearea.ctl");
       fs::create_directory("max/filearea.ctl");
     },
     false, FileOp::Open, 0, nullptr, true, "Path/File access error", "max\\filearea.ctl"},
    {"quorvel.cfg cannot be read", [] { ::chmod("quorvel.cfg", 0); }, true, FileOp::Open, 1, "Access denied", true,
     "Permission denied", "quorvel.cfg"},
    {"quorvel.cfg is a directory",
     [] {
       fs::remove("quorvel.cfg");
       fs::create_directory("quorvel.cfg");
     },
     false, FileOp::Open, 0, nullptr, true, "Path/File access error", "quorvel.cfg"},
    {"mtemp.dat cannot be made", [] { fs::create_directory("mtemp.dat"); }, false, FileOp::Open, 0, nullptr, true,
     "Path/File access error", "mtemp.dat"},
    // The lock file is the first thing made, so it is what a read-only
    // working directory refuses.
    {"read-only working directory", [] { ::chmod(".", 0555); }, true, FileOp::Open, 0, nullptr, true,
     "Permission denied", "quorvel.lck"},
};

TEST(HostileBoard, EachStopsOrFailsTheSaveAndChangesNothing) {
  const bool bite = PermissionsBite();
  for (const Hostile& h : kHostile) {
    SCOPED_TRACE(h.name);
    const bool real = bite || !h.permissions;
    if (!real && !h.injected) continue;  // nothing stands in for it here
    test::TempDir dir;
    test::WriteBoard();
    std::map<std::string, std::string> before;
    for (const char* name : kBoardFiles) before[name] = ReadFile(name);
    if (real) {
      h.spoil();
    } else {
      InjectFileFault(h.op, h.nth, h.injected);
    }
    Outcome o = RunHere();
    ClearFileFaults();
    ::chmod(".", 0755);
    ::chmod("max", 0755);
    ::chmod("quorvel.cfg", 0644);

    const std::string text = real ? h.text : h.injected;
    if (h.ends) {
      ASSERT_TRUE(o.failed);
      EXPECT_EQ(o.failure.text, text);
      EXPECT_EQ(o.failure.file, h.file);
    } else {
      EXPECT_FALSE(o.failed) << o.failure.what();
      ASSERT_GT(o.seen.size(), kNoticeKey);
      std::string notice = test::DumpScreen(o.seen[kNoticeKey], 11, 12);
      EXPECT_NE(notice.find("Save failed: " + text), std::string::npos) << notice;
      EXPECT_NE(notice.find(h.file), std::string::npos) << notice;
    }
    // Byte for byte, each file that the spoiling left a file.
    for (const auto& [name, bytes] : before) {
      if (fs::is_regular_file(name)) {
        EXPECT_EQ(ReadFile(name), bytes) << name;
      }
    }
    EXPECT_EQ(TempFilesLeft(), std::vector<std::string>{});
  }
}

// A small tmpfs as the working directory, mounted in a mount namespace of
// this process alone so that nothing outlives the test. False where the
// machine does not allow it.
bool MountSmallDisk(const fs::path& at) {
  if (::unshare(CLONE_NEWNS) != 0) return false;
  if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  return ::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=64k") == 0;
}

// The disk fills up while the start stores the areas in mtemp.dat.
TEST(HostileBoard, DiskFullDuringTheStart) {
  test::TempDir dir;
  // The control file lies outside the small disk, with more areas than fit.
  fs::create_directory("max");
  std::string ctl;
  for (int n = 1; n <= 1000; ++n) ctl += "Area A" + std::to_string(n) + "\r\nLocal C:\\MSG\\A\\\r\nEnd Area\r\n";
  WriteFile("max/msgarea.ctl", ctl);
  WriteFile("max/filearea.ctl", test::kFileAreaCtl);
  fs::create_directory("disk");
  const bool mounted = MountSmallDisk(dir.path() / "disk");
  if (!mounted) InjectFileFault(FileOp::Write, 1, "Disk full");
  RecordProperty("disk", mounted ? "a 64k tmpfs" : "an injected failure");
  fs::current_path("disk");
  test::WriteMarkedImages();
  std::vector<std::string> lines = test::ConfigLines();
  lines[0] = (dir.path() / "max").string() + "\\";
  const std::string cfg = test::JoinCrLf(lines, lines.size());
  WriteFile("quorvel.cfg", cfg);

  Outcome o = RunHere();
  ClearFileFaults();
  ASSERT_TRUE(o.failed);
  EXPECT_EQ(o.failure.text, "Disk full");
  EXPECT_EQ(o.failure.file, "mtemp.dat");
  EXPECT_EQ(ReadFile("quorvel.cfg"), cfg);
  EXPECT_EQ(TempFilesLeft(), std::vector<std::string>{});
  fs::current_path(dir.path());
  if (mounted) ::umount2((dir.path() / "disk").c_str(), MNT_DETACH);
  EXPECT_EQ(ReadFile("max/msgarea.ctl"), ctl);
  EXPECT_FALSE(fs::exists("max/msgarea.$$$"));
}

}  // namespace
}  // namespace qv
