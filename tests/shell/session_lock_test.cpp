// One session per directory: a second start beside a running one stops
// before it touches anything, and the first goes on as if nothing happened.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "board_fixture.h"
#include "commands/commands.h"
#include "files/dir_lock.h"
#include "files/dos_files.h"
#include "shell/session.h"
#include "shell/shell.h"
#include "support/script_io.h"
#include "support/test_support.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::FailureOf;
using test::ReadFile;

// A first copy of the editor in a child process: started, one area edited in
// its work file, and waiting in the main menu until told to go on, then
// leaving with Esc. Its exit status is 0
// when its whole run went through.
class FirstCopy {
 public:
  FirstCopy() {
    int ready[2], go[2];
    if (::pipe(ready) != 0 || ::pipe(go) != 0) std::abort();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(go[1]);
      ::_exit(Run(ready[1], go[0]));
    }
    ::close(ready[1]);
    ::close(go[0]);
    go_ = go[1];
    char c = 0;
    started_ = ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
  }
  // Killed before its pipe closes, which would let it leave in good order.
  ~FirstCopy() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (go_ >= 0) ::close(go_);
  }
  bool started() const { return started_; }
  pid_t pid() const { return pid_; }
  // Lets it leave; its exit status.
  int Finish() {
    (void)!::write(go_, "g", 1);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  static int Run(int ready, int go) {
    try {
      ScriptIo io;
      Session st;
      st.con.io = &io;
      io.Type("x\x1b");
      RunStart(st);
      // An edit under way: stored in the work file, not yet saved.
      LoadRecord(st.msgs, 1);
      st.msgs.buffer.AreaName.Set("Edited, not saved");
      StoreRecord(st.msgs, 1);
      (void)!::write(ready, "r", 1);
      char c = 0;
      if (::read(go, &c, 1) != 1) return 4;
      RunMainMenu(st);
      RunExit(st);
      return 0;
    } catch (...) {
      return 3;
    }
  }

  pid_t pid_ = -1;
  int go_ = -1;
  bool started_ = false;
};

TEST(SessionLock, SecondCopyStopsAtOnceAndTheFirstGoesOn) {
  test::TempDir dir;
  test::WriteBoard();
  FirstCopy first;
  ASSERT_TRUE(first.started());
  const std::string mtemp = ReadFile("mtemp.dat"), ftemp = ReadFile("ftemp.dat");
  ASSERT_NE(mtemp.find("Edited, not saved"), std::string::npos);

  ScriptIo io;
  io.Type("x\x1b");
  Session second;
  second.con.io = &io;
  second.con.screen.at(3, 3).ch = '#';  // whatever the terminal showed before
  Failure f = FailureOf([&] { RunProgram(second); });
  EXPECT_EQ(f.text, "Another copy of Quorvel is editing this directory (process " + std::to_string(first.pid()) + ")");
  EXPECT_EQ(f.file, fs::current_path().string());
  // Nothing was shown, no key read, no file touched.
  EXPECT_TRUE(io.seen.empty());
  EXPECT_EQ(second.con.screen.at(3, 3).ch, '#');
  EXPECT_EQ(ReadFile("mtemp.dat"), mtemp);
  EXPECT_EQ(ReadFile("ftemp.dat"), ftemp);
  EXPECT_EQ(ReadFile("quorvel.lck"), std::to_string(first.pid()) + "\n");

  EXPECT_EQ(first.Finish(), 0);
  EXPECT_FALSE(fs::exists("mtemp.dat"));
  EXPECT_FALSE(fs::exists("ftemp.dat"));
  EXPECT_EQ(test::ReadFile("max/msgarea.ctl"), test::kMsgAreaCtl);
}

// True when another open file of the lock cannot take it now: someone holds
// it (flock tells two open files apart even within one process).
bool LockedNow(const char* name) {
  int fd = ::open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return locked;
}

// Both locks still held as each work file is deleted: a copy starting the
// moment one was let go would otherwise open a work file on its way out.
TEST(SessionLock, HeldFromTheStartAndLetGoAfterTheWorkFilesAreDeleted) {
  test::TempDir dir;
  test::WriteBoard();
  ScriptIo io;
  io.Type("x\x1b");
  Session st;
  st.con.io = &io;
  RunStart(st);
  EXPECT_TRUE(st.lock.Held());
  FailureOf([] { DirectoryLock::Take(); });
  RunMainMenu(st);
  std::vector<std::string> removed;
  WatchFileOps([&](FileOp op, std::string_view name) {
    if (op != FileOp::Remove) return;
    removed.emplace_back(name);
    EXPECT_TRUE(LockedNow("quorvel.lck")) << "deleting " << name;
    EXPECT_TRUE(LockedNow("max/quorvel.lck")) << "deleting " << name;
  });
  RunExit(st);
  WatchFileOps(nullptr);
  EXPECT_EQ(removed, (std::vector<std::string>{"ftemp.dat", "mtemp.dat"}));
  EXPECT_FALSE(LockedNow("quorvel.lck"));
  EXPECT_FALSE(LockedNow("max/quorvel.lck"));
  EXPECT_FALSE(st.lock.Held());
  EXPECT_EQ(ReadFile("quorvel.lck"), "");
  EXPECT_TRUE(DirectoryLock::Take().Held());
}

// A copy killed with the lock held leaves quorvel.lck with its pid and both
// work files behind; the next start takes over all three.
TEST(SessionLock, KilledCopyDoesNotBlockTheNextStart) {
  test::TempDir dir;
  test::WriteBoard();
  {
    FirstCopy killed;
    ASSERT_TRUE(killed.started());
  }  // SIGKILL
  EXPECT_TRUE(fs::exists("mtemp.dat"));
  EXPECT_NE(ReadFile("quorvel.lck"), "");
  ScriptIo io;
  io.Type("x\x1b");
  Session st;
  st.con.io = &io;
  RunProgram(st);
  EXPECT_FALSE(fs::exists("mtemp.dat"));
  EXPECT_EQ(ReadFile("quorvel.lck"), "");
}

// A second working directory on the same board: its editor and its
// import --apply are refused while the first editor runs, as a second copy
// in the first directory is, and nothing of the board is touched. Before,
// the import wrote its areas and the first editor's save then put the file
// back to what it had read.
TEST(SessionLock, AnotherWorkingDirectoryOnTheSameBoardIsRefused) {
  test::TempDir dir;
  test::WriteBoard();
  const std::string board = fs::absolute("max").string();
  FirstCopy first;
  ASSERT_TRUE(first.started());
  fs::create_directory("other");
  fs::current_path("other");
  test::WriteMarkedImages();
  std::string cfg = test::ConfigText();
  test::WriteFile("quorvel.cfg", board + "\\" + cfg.substr(cfg.find("\r\n")));
  test::WriteFile("list.na", "BOATS Boats\r\n");
  const std::string refusal =
      "Another copy of Quorvel is editing this board (process " + std::to_string(first.pid()) + ")";

  {
    ScriptIo io;
    io.Type("x\x1b");
    Session second;
    second.con.io = &io;
    Failure f = FailureOf([&] { RunProgram(second); });
    EXPECT_EQ(f.text, refusal);
    EXPECT_EQ(f.file, board);
  }

  std::ostringstream out, err;
  const std::string args[] = {"--apply", "list.na"};
  EXPECT_EQ(RunImport(args, out, err), 2);
  EXPECT_EQ(err.str(), "quorvel import: " + refusal + ": " + board + "; nothing was written\n");
  fs::current_path("..");

  EXPECT_EQ(ReadFile("max/msgarea.ctl"), test::kMsgAreaCtl);
  EXPECT_EQ(first.Finish(), 0);
}

}  // namespace
}  // namespace qv
