// Saves in a Maximus directory other users may write to, run as root: no
// name they plant is written through, a link the sysop made is saved
// through to its file, the old file's rights carry over, a read-only file
// and an unchanged one are left alone, and a file changed on disk since it
// was read is told apart from the one read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/failure.h"
#include "config/config.h"
#include "files/dos_files.h"
#include "ctl_fixture.h"
#include "support/script_io.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kOld = "Area Old\r\nEnd Area\r\n\r\n";
constexpr const char* kVictim = "the file a planted link points to\n";

class HostileSave : public CtlFixture {
 protected:
  // One area in the work file, so a save writes something new.
  void StoreOneArea() {
    std::memset(&st.msgs.buffer, ' ', sizeof st.msgs.buffer);
    st.msgs.buffer.AreaNum.Set(1);
    st.msgs.buffer.AreaName.Set("NEW");
    StoreRecord(st.msgs, 1);
  }
  // The save's notice, or "" when it saved.
  std::string SaveNotice() {
    ScriptIo io;
    io.Type(" ");
    st.con.io = &io;
    bool saved = WriteMsg(1);
    st.con.io = nullptr;
    return saved ? "" : DumpScreen(st.con.screen, 11, 12);
  }
  bool IsLink(const char* name) { return fs::is_symlink(fs::symlink_status(name)); }
};

// Every name a save creates or replaces, planted as a link to a file of
// someone else's: the save goes through, the file it points to is not
// touched, and no control file becomes a link.
TEST_F(HostileSave, PlantedLinksAreNeverWrittenThrough) {
  struct Plant {
    const char* name;
    bool config;  // a Setup save rather than a browser's
  };
  const Plant plants[] = {
      {"max/msgarea.$$$", false}, {"max/msgarea.bak", false}, {"quorvel.$$$", true}, {"quorvel.bak", true}};
  for (const Plant& p : plants) {
    SCOPED_TRACE(p.name);
    WriteFile("victim", kVictim);
    WriteFile("max/msgarea.ctl", kOld);
    WriteFile("quorvel.cfg", "old configuration\r\n");
    fs::remove(p.name);
    fs::create_symlink(fs::absolute("victim"), p.name);
    StoreOneArea();
    if (p.config) {
      WriteConfiguration(st.cfg);
      EXPECT_FALSE(IsLink("quorvel.cfg"));
    } else {
      EXPECT_EQ(SaveNotice(), "");
      EXPECT_FALSE(IsLink("max/msgarea.ctl"));
      EXPECT_EQ(ReadFile("max/msgarea.bak"), kOld);
    }
    EXPECT_EQ(ReadFile("victim"), kVictim);
    EXPECT_FALSE(fs::exists(fs::symlink_status("max/msgarea.$$$")));
    EXPECT_FALSE(fs::exists(fs::symlink_status("quorvel.$$$")));
  }
}

// A control file that is a link the sysop (or root) made is saved through
// to its file, with the backup beside that file, and stays a link; one
// another user made is refused, naming the control file.
TEST_F(HostileSave, ALinkedControlFileIsFollowedOnlyWhenTheSysopMadeIt) {
  fs::create_directory("real");
  WriteFile("real/areas.ctl", kOld);
  fs::create_symlink(fs::absolute("real/areas.ctl"), "max/msgarea.ctl");
  StoreOneArea();
  ASSERT_EQ(SaveNotice(), "");
  EXPECT_TRUE(IsLink("max/msgarea.ctl"));
  EXPECT_EQ(ReadFile("real/areas.ctl").substr(0, 8), "Area NEW");
  EXPECT_EQ(ReadFile("real/areas.bak"), kOld);
  EXPECT_FALSE(fs::exists("max/msgarea.bak"));

  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
  WriteFile("real/areas.ctl", kOld);
  ASSERT_EQ(::lchown("max/msgarea.ctl", 65534, 65534), 0);
  std::string notice = SaveNotice();
  EXPECT_NE(notice.find(std::string("Save failed: ") + kForeignLink), std::string::npos) << notice;
  EXPECT_NE(notice.find("MAX\\msgarea.ctl"), std::string::npos) << notice;
  EXPECT_EQ(ReadFile("real/areas.ctl"), kOld);
  // The start does not read through it either.
  EXPECT_EQ(FailureOf([&] { ReadMsgAreaCtl(st.con, st.cfg, st.msgs); }).text, kForeignLink);
}

// A plain file of the same bytes swapped in under the temporary name after
// it was written (another inode on the same disk) is not what the save
// wrote: it never takes the control file's name.
TEST_F(HostileSave, AFileSwappedInUnderTheTemporaryNameIsRefused) {
  WriteFile("max/msgarea.ctl", kOld);
  StoreOneArea();
  bool reread = false, swapped = false;
  WatchFileOps([&](FileOp op, std::string_view name) {
    if (!name.ends_with("msgarea.$$$") || swapped) return;
    if (op == FileOp::Open) reread = true;  // the compare with the old file
    if (op != FileOp::Stat || !reread) return;
    WriteFile("max/planted", ReadFile("max/msgarea.$$$"));
    fs::rename("max/planted", "max/msgarea.$$$");
    swapped = true;
  });
  std::string notice = SaveNotice();
  WatchFileOps(nullptr);
  ASSERT_TRUE(swapped);
  EXPECT_NE(notice.find("Save failed: Temporary file replaced"), std::string::npos) << notice;
  EXPECT_NE(notice.find("MAX\\msgarea.ctl"), std::string::npos) << notice;
  EXPECT_EQ(ReadFile("max/msgarea.ctl"), kOld);
  EXPECT_FALSE(fs::exists("max/msgarea.bak"));
}

TEST_F(HostileSave, TheNewFileKeepsTheOldOnesModeAndOwner) {
  WriteFile("max/msgarea.ctl", kOld);
  ASSERT_EQ(::chmod("max/msgarea.ctl", 0600), 0);
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown("max/msgarea.ctl", 65534, 65534), 0);
  }
  StoreOneArea();
  ASSERT_EQ(SaveNotice(), "");
  struct stat s;
  ASSERT_EQ(::stat("max/msgarea.ctl", &s), 0);
  EXPECT_EQ(s.st_mode & 07777, 0600u);
  if (root) {
    EXPECT_EQ(s.st_uid, 65534u);
    EXPECT_EQ(s.st_gid, 65534u);
  }
  EXPECT_EQ(ReadFile("max/msgarea.bak"), kOld);
}

TEST_F(HostileSave, AReadOnlyControlFileIsNotReplaced) {
  WriteFile("max/msgarea.ctl", kOld);
  ASSERT_EQ(::chmod("max/msgarea.ctl", 0444), 0);
  StoreOneArea();
  std::string notice = SaveNotice();
  EXPECT_NE(notice.find(std::string("Save failed: ") + kReadOnlyFile), std::string::npos) << notice;
  EXPECT_NE(notice.find("MAX\\msgarea.ctl"), std::string::npos) << notice;
  EXPECT_EQ(ReadFile("max/msgarea.ctl"), kOld);
  EXPECT_FALSE(fs::exists("max/msgarea.bak"));
  EXPECT_FALSE(fs::exists("max/msgarea.$$$"));
}

// The second save writes the bytes the first wrote: nothing happens, and
// the backup still holds the file as it was before the first.
TEST_F(HostileSave, TwoSavesWithoutAChangeKeepTheOriginalAsBackup) {
  WriteFile("max/msgarea.ctl", kOld);
  StoreOneArea();
  ASSERT_EQ(SaveNotice(), "");
  const std::string saved = ReadFile("max/msgarea.ctl");
  ASSERT_EQ(SaveNotice(), "");
  EXPECT_EQ(ReadFile("max/msgarea.ctl"), saved);
  EXPECT_EQ(ReadFile("max/msgarea.bak"), kOld);
}

// What the check before a save makes of the file on disk, after the start
// read it as kOld.
TEST_F(HostileSave, TheFileOnDiskIsComparedWithTheOneRead) {
  struct Case {
    const char* what;
    void (*change)();
    const char* maximusPath;
    DiskChange want;
  };
  const Case cases[] = {
      {"untouched", [] {}, "MAX\\", DiskChange::None},
      {"the same file named another way", [] {}, "max/", DiskChange::None},
      {"edited in place, same size", [] { WriteFile("max/msgarea.ctl", "Area Odd\r\nEnd Area\r\n\r\n"); }, "MAX\\",
       DiskChange::Changed},
      {"edited in place, same size, its old time put back",
       [] {
         struct stat was;
         ASSERT_EQ(::stat("max/msgarea.ctl", &was), 0);
         WriteFile("max/msgarea.ctl", "Area Odd\r\nEnd Area\r\n\r\n");
         const timespec times[2] = {was.st_atim, was.st_mtim};
         ASSERT_EQ(::utimensat(AT_FDCWD, "max/msgarea.ctl", times, 0), 0);
       },
       "MAX\\", DiskChange::Changed},
      {"replaced by another program's save",
       [] {
         WriteFile("max/new.ctl", kOld);
         fs::rename("max/new.ctl", "max/msgarea.ctl");
       },
       "MAX\\", DiskChange::Changed},
      {"removed", [] { fs::remove("max/msgarea.ctl"); }, "MAX\\", DiskChange::Changed},
      {"another board after a Setup path change", [] {}, "OTHER\\", DiskChange::OtherFile},
      {"another board without the file", [] { fs::remove("other/msgarea.ctl"); }, "OTHER\\", DiskChange::OtherFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::create_directories("other");
    WriteFile("other/msgarea.ctl", kOld);
    st.cfg.MaximusPath = "MAX\\";
    ASSERT_EQ(ReadMsg(kOld), 1);
    c.change();
    st.cfg.MaximusPath = c.maximusPath;
    SaveConcern concern = CtlSaveConcern(CtlSavePlan(st.cfg.MaximusPath, "msgarea"), st.msgs.readFrom);
    EXPECT_EQ(concern.change, c.want);
    if (c.want != DiskChange::None) {
      EXPECT_EQ(concern.file, c.want == DiskChange::Changed ? "max/msgarea.ctl" : "other/msgarea.ctl");
    }
  }
  // A save makes what it wrote the file read: the next one has no concern.
  st.cfg.MaximusPath = "MAX\\";
  ASSERT_EQ(ReadMsg(kOld), 1);
  WriteFile("max/msgarea.ctl", "changed\r\n");
  StoreOneArea();
  ASSERT_EQ(SaveNotice(), "");
  EXPECT_EQ(CtlSaveConcern(CtlSavePlan("MAX\\", "msgarea"), st.msgs.readFrom).change, DiskChange::None);
}

}  // namespace
}  // namespace qv::test
