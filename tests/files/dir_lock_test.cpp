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
  LockHolder() {
    int ready[2];
    if (::pipe(ready) != 0) std::abort();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      try {
        DirectoryLock held = DirectoryLock::Take();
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
// for the lock in the working directory; empty when it got the lock.
std::string RefusalAsNobody() {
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
        DirectoryLock::Take();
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

}  // namespace
}  // namespace qv
