// The working directory's lock: one holder at a time, the holder named to
// whoever is refused, nothing left behind that blocks once a holder is gone.
#include "files/dir_lock.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "base/failure.h"
#include "files/dos_files.h"
#include "support/test_support.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::FailureOf;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// A child process that takes the lock in the working directory and keeps it
// until it is killed.
class LockHolder {
 public:
  explicit LockHolder(DirectoryLock (*take)() = DirectoryLock::Take) {
    int ready[2];
    if (::pipe(ready) != 0) std::abort();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      try {
        DirectoryLock held = take();
        (void)!::write(ready[1], "y", 1);
        for (;;) ::pause();
      } catch (...) {
        ::_exit(3);
      }
    }
    ::close(ready[1]);
    char c = 0;
    locked_ = ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
  }
  ~LockHolder() { Kill(); }
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  bool locked() const { return locked_; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  bool locked_ = false;
};

std::string Here() { return fs::current_path().string(); }

TEST(DirectoryLock, SecondTakerIsRefusedWithTheDirectoryAndTheHoldersPid) {
  TempDir dir;
  DirectoryLock first = DirectoryLock::Take();
  EXPECT_TRUE(first.Held());
  const std::string pid = std::to_string(::getpid());
  EXPECT_EQ(ReadFile(kLockFile), pid + "\n");
  Failure f = FailureOf([] { DirectoryLock::Take(); });
  EXPECT_EQ(f.text, "Another copy of Quorvel is editing this directory (process " + pid + ")");
  EXPECT_EQ(f.file, Here());
  // The refusal left the holder's file as it was.
  EXPECT_EQ(ReadFile(kLockFile), pid + "\n");

  first.Release();
  EXPECT_FALSE(first.Held());
  EXPECT_EQ(ReadFile(kLockFile), "");
  EXPECT_TRUE(fs::exists(kLockFile));  // never deleted
  DirectoryLock again = DirectoryLock::Take();
  EXPECT_TRUE(again.Held());
}

TEST(DirectoryLock, OtherProcessHoldsItUntilKilledAndItsStalePidDoesNotBlock) {
  TempDir dir;
  WriteFile(kLockFile, "99999999\n");  // left by a copy long gone
  LockHolder child;
  ASSERT_TRUE(child.locked());
  const std::string pid = std::to_string(child.pid());
  EXPECT_EQ(ReadFile(kLockFile), pid + "\n");
  Failure f = FailureOf([] { DirectoryLock::Take(); });
  EXPECT_NE(f.text.find("(process " + pid + ")"), std::string::npos) << f.what();

  child.Kill();  // as SIGKILL or a power cut would: no release, the pid stays
  EXPECT_EQ(ReadFile(kLockFile), pid + "\n");
  DirectoryLock next = DirectoryLock::Take();
  EXPECT_TRUE(next.Held());
  EXPECT_EQ(ReadFile(kLockFile), std::to_string(::getpid()) + "\n");
}

// Caught between its lock and its pid, a holder is not named by the pid a
// killed copy left in the file.
TEST(DirectoryLock, StalePidOfADeadCopyIsNotGivenAsTheHolder) {
  TempDir dir;
  LockHolder gone;
  const std::string stale = std::to_string(gone.pid()) + "\n";
  gone.Kill();
  ASSERT_EQ(ReadFile(kLockFile), stale);
  int fd = ::open(kLockFile, O_RDWR | O_CLOEXEC);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);  // locked, no pid written yet
  Failure f = FailureOf([] { DirectoryLock::Take(); });
  EXPECT_EQ(f.text, "Another copy of Quorvel is editing this directory");
  ::close(fd);
}

// What a child process that drops to the user nobody is told when it asks
// for a lock (the working directory's by default); empty when it got it.
std::string RefusalAsNobody(DirectoryLock (*take)() = DirectoryLock::Take) {
  const passwd* nobody = ::getpwnam("nobody");
  if (!nobody) return "no user nobody";
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return "no pipe";
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    std::string told;
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) {
      told = "could not become nobody";
    } else {
      try {
        take();
      } catch (const Failure& f) {
        told = f.text;
      }
    }
    (void)!::write(pipeFds[1], told.data(), told.size());
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  std::string told;
  char buf[256];
  for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) told.append(buf, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  ::waitpid(pid, nullptr, 0);
  return told;
}

// A holder of another user is named too, though the kernel will not let
// the refused copy signal it, not even to ask whether it is there.
TEST(DirectoryLock, HolderOfAnotherUserIsNamed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to hold the lock as one user and ask as another";
  TempDir dir;
  ::chmod(".", 0755);  // nobody may come in; the lock file it may only read
  LockHolder holder;
  ASSERT_TRUE(holder.locked());
  EXPECT_EQ(RefusalAsNobody(),
            "Another copy of Quorvel is editing this directory (process " + std::to_string(holder.pid()) + ")");
}

// For commands that only add files: no lock file is made where none stands.
TEST(DirectoryLock, TakeExistingMakesNoFileButHonoursAHolder) {
  TempDir dir;
  EXPECT_FALSE(DirectoryLock::TakeExisting().Held());
  EXPECT_FALSE(fs::exists(kLockFile));

  DirectoryLock editor = DirectoryLock::Take();
  Failure f = FailureOf([] { DirectoryLock::TakeExisting(); });
  EXPECT_EQ(f.file, Here());
  editor.Release();
  DirectoryLock after = DirectoryLock::TakeExisting();
  EXPECT_TRUE(after.Held());
  FailureOf([] { DirectoryLock::Take(); });
}

TEST(DirectoryLock, MovedLockKeepsHoldingAndReleasesOnce) {
  TempDir dir;
  DirectoryLock a = DirectoryLock::Take();
  DirectoryLock b = std::move(a);
  EXPECT_FALSE(a.Held());
  EXPECT_TRUE(b.Held());
  FailureOf([] { DirectoryLock::Take(); });
  { DirectoryLock gone = std::move(b); }
  EXPECT_TRUE(DirectoryLock::Take().Held());
}

// What stands at quorvel.lck is refused unless it is a plain file; a link is
// not followed, so the file it points at is never emptied.
TEST(DirectoryLock, OnlyAPlainFileIsTaken) {
  struct Case {
    const char* name;
    void (*make)();
    const char* text;
  };
  const Case cases[] = {
      {"a directory", [] { fs::create_directory(kLockFile); }, "Path/File access error"},
      {"a link to a file", [] { fs::create_symlink("victim", kLockFile); }, kNotPlainFile},
      {"a dangling link", [] { fs::create_symlink("nowhere/x", kLockFile); }, kNotPlainFile},
      {"a hard link to a file", [] { fs::create_hard_link("victim", kLockFile); }, kNotPlainFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile("victim", "keep me\n");
    c.make();
    Failure f = FailureOf([] { DirectoryLock::Take(); });
    EXPECT_EQ(f.text, c.text);
    EXPECT_EQ(f.file, kLockFile);
    EXPECT_EQ(ReadFile("victim"), "keep me\n");
  }
}

DirectoryLock TakeMax() { return DirectoryLock::TakeBoard("max\\"); }

// The board's lock that cannot be had for any reason but a holder is no
// lock to go on without: whoever would write is told why.
TEST(BoardLock, EveryReasonButAHolderIsRefused) {
  struct Case {
    const char* name;
    void (*make)();
    const char* text;
  };
  const Case cases[] = {
      {"a directory", [] { fs::create_directory("max/quorvel.lck"); }, "Cannot lock the board (Path/File access error)"},
      {"a link", [] { fs::create_symlink("../victim", "max/quorvel.lck"); },
       "Cannot lock the board (Not a plain file (a link?))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::create_directory("max");
    WriteFile("victim", "keep me\n");
    c.make();
    bool unavailable = false;
    try {
      TakeMax();
    } catch (const LockUnavailable& f) {
      unavailable = true;
      EXPECT_EQ(f.text, c.text);
      EXPECT_EQ(f.file, "max\\quorvel.lck");
    }
    EXPECT_TRUE(unavailable);
    EXPECT_EQ(ReadFile("victim"), "keep me\n");
  }
}

// A lock file another sysop made under umask 077 shuts everyone else out of
// it: they may not write there either, and are told so.
TEST(BoardLock, AFileOtherUsersMayNotOpenIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to make the file as one user and ask as another";
  TempDir dir;
  ::chmod(".", 0755);
  fs::create_directory("max");
  ::chmod("max", 0777);
  WriteFile("max/quorvel.lck", "");
  ::chmod("max/quorvel.lck", 0600);
  EXPECT_EQ(RefusalAsNobody(TakeMax), "Cannot lock the board (Permission denied)");
}

// Where no file can be made at all, the save fails by its own name.
TEST(BoardLock, AMissingDirectoryHoldsNothingAndFailsNothing) {
  TempDir dir;
  EXPECT_FALSE(DirectoryLock::TakeBoard("nowhere\\").Held());
  EXPECT_FALSE(fs::exists("nowhere"));
}

// A control file that is the sysop's link into another directory: that
// directory's copies meet the lock as well, and its holder stops this one.
TEST(BoardLock, ALinkedControlFileLocksItsTargetsDirectoryToo) {
  TempDir dir;
  fs::create_directory("max");
  fs::create_directory("real");
  WriteFile("real/msgarea.ctl", "");
  fs::create_symlink("../real/msgarea.ctl", "max/msgarea.ctl");
  {
    std::vector<DirectoryLock> held = DirectoryLock::TakeBoardOf("max\\", {"max\\msgarea.ctl", "max\\filearea.ctl"});
    ASSERT_EQ(held.size(), 2u);
    EXPECT_TRUE(held[0].Held());
    EXPECT_TRUE(held[1].Held());
    EXPECT_EQ(ReadFile("real/quorvel.lck"), std::to_string(::getpid()) + "\n");
  }
  LockHolder target([] { return DirectoryLock::TakeBoard("real/"); });
  ASSERT_TRUE(target.locked());
  bool refused = false;
  try {
    DirectoryLock::TakeBoardOf("max\\", {"max\\msgarea.ctl"});
  } catch (const LockHeld& f) {
    refused = true;
    EXPECT_EQ(f.file, (fs::current_path() / "real").string());
  }
  EXPECT_TRUE(refused);
}

}  // namespace
}  // namespace qv
