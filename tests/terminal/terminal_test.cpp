// Only a real process on a real pseudo-terminal shows whether the terminal
// comes back after a signal, so these tests fork a child on a pty.
#include "terminal/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>

#include "base/failure.h"
#include "terminal/terminal_io.h"

namespace qv {
namespace {

struct Child {
  pid_t pid = -1;
  int master = -1;
  std::string seen;  // everything the child wrote so far

  // Reads until `needle` shows up or the time runs out.
  bool WaitFor(const std::string& needle, int ms = 5000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (seen.find(needle) == std::string::npos) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{master, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      char buf[4096];
      ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) return seen.find(needle) != std::string::npos;
      seen.append(buf, static_cast<std::size_t>(n));
    }
    return true;
  }
  // The wait status of the child.
  int Wait() {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    WaitFor("\x01never\x01", 100);  // drain what is left
    return status;
  }
  bool Cooked() const {
    termios t{};
    ::tcgetattr(master, &t);  // a pty's master reports the slave's modes
    return (t.c_lflag & ICANON) && (t.c_lflag & ECHO) && (t.c_iflag & ICRNL) && (t.c_oflag & OPOST);
  }
  ~Child() {
    if (master >= 0) ::close(master);
  }
};

// Runs `body` in a child whose stdin and stdout are a fresh 80 x 25 pty.
void Spawn(Child& c, const std::function<void()>& body, int cols = 80, int rows = 25) {
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(cols);
  ws.ws_row = static_cast<unsigned short>(rows);
  c.pid = ::forkpty(&c.master, nullptr, nullptr, &ws);
  ASSERT_GE(c.pid, 0);
  if (c.pid == 0) {
    body();
    std::_Exit(0);
  }
}

void StartAndReport(Terminal& t) {
  t.Start();
  t.Write("READY");
}

TEST(Terminal, SignalsRestoreTheTerminalAndDieByTheSignal) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT}) {
    Child c;
    Spawn(c, [] {
      Terminal t(0, 1);
      StartAndReport(t);
      for (;;) ::pause();
    });
    ASSERT_TRUE(c.WaitFor("READY")) << "signal " << sig;
    EXPECT_FALSE(c.Cooked()) << "raw mode was not set, signal " << sig;
    EXPECT_NE(c.seen.find("\x1b[?1049h"), std::string::npos);
    ::kill(c.pid, sig);
    int status = c.Wait();
    ASSERT_TRUE(WIFSIGNALED(status)) << "signal " << sig << " status " << status;
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_TRUE(c.Cooked()) << "signal " << sig;
    EXPECT_NE(c.seen.find("\x1b[?25h"), std::string::npos) << "signal " << sig;
    EXPECT_NE(c.seen.find("\x1b[?1049l"), std::string::npos) << "signal " << sig;
  }
}

TEST(Terminal, CrashRestoresTheTerminal) {
  Child c;
  Spawn(c, [] {
    Terminal t(0, 1);
    StartAndReport(t);
    std::raise(SIGSEGV);  // stands for a fault inside the program
  });
  int status = c.Wait();
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  EXPECT_TRUE(c.Cooked());
  EXPECT_NE(c.seen.find("\x1b[?1049l"), std::string::npos);
}

// A frame cut short inside the line-drawing set must not leave the shell in
// it: the ASCII set comes back after the main screen's own cursor restore.
TEST(Terminal, CrashInsideTheLineDrawingSetPutsAsciiBack) {
  Child c;
  Spawn(c, [] {
    Terminal t(0, 1);
    StartAndReport(t);
    t.Write("\x1b(0lqq");
    std::raise(SIGSEGV);
  });
  int status = c.Wait();
  ASSERT_TRUE(WIFSIGNALED(status));
  std::size_t leave = c.seen.find("\x1b[?1049l");
  ASSERT_NE(leave, std::string::npos) << c.seen;
  EXPECT_EQ(c.seen.find("\x1b(B", leave), leave + 8) << c.seen;
  EXPECT_EQ(c.seen.find("\x1b(0", leave), std::string::npos);
}

TEST(Terminal, ExitWithoutUnwindingAndRestoringTwice) {
  Child viaExit;
  Spawn(viaExit, [] {
    auto* t = new Terminal(0, 1);  // never destroyed: only atexit can restore
    StartAndReport(*t);
    std::exit(3);
  });
  int status = viaExit.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_TRUE(viaExit.Cooked());

  Child twice;
  Spawn(twice, [] {
    Terminal t(0, 1);
    StartAndReport(t);
    t.Restore();
    t.Write("AFTER");
  });  // the destructor and atexit restore again
  EXPECT_EQ(twice.Wait(), 0);
  EXPECT_TRUE(twice.Cooked());
  std::size_t first = twice.seen.find("\x1b[?1049l");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(twice.seen.find("\x1b[?1049l", first + 1), std::string::npos) << "left the screen twice";
}

// A child that shows a screen with 'Q' in its corner, waits for one key and
// exits with that key's character as its status.
void SpawnKeyWaiter(Child& c, int cols = 80, int rows = 25) {
  Spawn(c, [] {
    Terminal t(0, 1);
    t.Start();
    TerminalIo io(t);
    Screen s;
    s.at(1, 1).ch = 'Q';
    Key k = io.WaitKey(s);
    t.Restore();
    std::_Exit(k.ch);
  }, cols, rows);
}

TEST(Terminal, SmallWindowShowsNoticeUntilResized) {
  Child c;
  SpawnKeyWaiter(c, 60, 20);
  // 60 columns are too few for the notice on one line; it breaks between words.
  ASSERT_TRUE(c.WaitFor("\x1b[2H60 x 20")) << c.seen;
  EXPECT_NE(c.seen.find("Quorvel needs a terminal of at least 80 x 25; this one is"), std::string::npos);
  EXPECT_EQ(c.seen.find('Q'), c.seen.find("Quorvel"));  // the screen itself is not shown
  c.seen.clear();
  winsize ws{};
  ws.ws_col = 100;
  ws.ws_row = 30;
  ::ioctl(c.master, TIOCSWINSZ, &ws);
  ASSERT_TRUE(c.WaitFor("\x1b[2J")) << "no repaint after the resize";
  ASSERT_TRUE(c.WaitFor("Q"));
  ::write(c.master, "k", 1);
  int status = c.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 'k');
}

TEST(Terminal, CtrlLRepaintsAndIsNotAKey) {
  Child c;
  SpawnKeyWaiter(c);
  ASSERT_TRUE(c.WaitFor("Q"));
  c.seen.clear();
  ::write(c.master, "\x0c", 1);
  ASSERT_TRUE(c.WaitFor("\x1b[2J")) << "no repaint";
  ASSERT_TRUE(c.WaitFor("Q"));
  ::write(c.master, "k", 1);
  int status = c.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 'k');
}

TEST(Terminal, StopRestoresAndContinueSetsUpAgain) {
  Child c;
  SpawnKeyWaiter(c);
  ASSERT_TRUE(c.WaitFor("Q"));
  ::kill(c.pid, SIGTSTP);
  int status = 0;
  ASSERT_EQ(::waitpid(c.pid, &status, WUNTRACED), c.pid);
  ASSERT_TRUE(WIFSTOPPED(status));
  EXPECT_TRUE(c.Cooked()) << "stopped with the terminal still raw";
  c.seen.clear();
  ::kill(c.pid, SIGCONT);
  ASSERT_TRUE(c.WaitFor("\x1b[?1049h")) << "not set up again after continuing";
  ASSERT_TRUE(c.WaitFor("Q")) << "not repainted";
  EXPECT_FALSE(c.Cooked());
  ::write(c.master, "k", 1);
  status = c.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 'k');
}

TEST(Terminal, NoticeTextNamesTheSize) {
  EXPECT_EQ(SmallTerminalNotice(79, 25), "Quorvel needs a terminal of at least 80 x 25; this one is 79 x 25");
}

// Pipes instead of a terminal: keys are read as bytes, frames written out,
// and the end of the input is a failure with a clear text.
TEST(TerminalIo, PipesWorkAndEndOfInputFails) {
  int in[2], out[2];
  ASSERT_EQ(::pipe(in), 0);
  ASSERT_EQ(::pipe(out), 0);
  ::write(in[1], "a\x1b[B\x1bn\x1b", 7);
  ::close(in[1]);
  {
    Terminal t(in[0], out[1]);
    t.Start();
    TerminalIo io(t);
    Screen s;
    s.at(2, 2).ch = 'Z';
    EXPECT_EQ(io.WaitKey(s), Key::Char('a'));
    EXPECT_EQ(io.WaitKey(s), Key::Ext(kKeyDown));
    EXPECT_EQ(io.WaitKey(s), Key::Char(kKeyEsc));  // not Alt+N: a pipe has no pauses
    EXPECT_EQ(io.WaitKey(s), Key::Char('n'));
    EXPECT_EQ(io.WaitKey(s), Key::Char(kKeyEsc));  // a lone Esc at the very end
    try {
      io.WaitKey(s);
      ADD_FAILURE() << "no failure at the end of the input";
    } catch (const Failure& f) {
      EXPECT_EQ(f.text, "Input ended");
    }
  }
  ::close(out[1]);
  std::string written;
  char buf[65536];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) written.append(buf, static_cast<std::size_t>(n));
  ::close(in[0]);
  ::close(out[0]);
  EXPECT_NE(written.find("Z"), std::string::npos);
  EXPECT_EQ(written.find("\x1b[?1049h"), std::string::npos) << "a pipe is not switched to the alternate screen";
}

// Long work calls Changed after every print; only a few of those may become frames.
TEST(TerminalIo, ChangedPresentsAtMostThirtyFramesASecond) {
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  ::fcntl(out[0], F_SETFL, O_NONBLOCK);
  Terminal t(STDIN_FILENO, out[1]);
  TerminalIo io(t);
  Screen s;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 10000; ++i) {
    s.at(24, 1 + i % 80).ch = static_cast<std::uint8_t>('0' + i % 10);
    io.Changed(s);
    char buf[65536];
    while (::read(out[0], buf, sizeof buf) > 0) {}
  }
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(io.Frames(), 1u);
  EXPECT_LE(io.Frames(), static_cast<std::uint64_t>(ms / TerminalIo::kFrameMs + 2));
  ::close(out[0]);
  ::close(out[1]);
}

}  // namespace
}  // namespace qv
