// Raw mode, alternate screen and the restore on every way out. The signal
// handlers only write a prebuilt string, call tcsetattr and re-raise: nothing
// that allocates, locks or could itself fail badly.
#include "terminal/terminal.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "base/ending_signals.h"
#include "base/failure.h"

namespace qv {
namespace {

// xterm's metaSendsEscape (1036) makes Alt+key arrive as ESC key; it is saved
// and restored rather than forced off afterwards. Autowrap is off so that the
// last column of the last row never scrolls the screen. ESC ( B selects the
// ASCII set, in case a program before us left the line-drawing set on or a
// signal cut a frame short inside it; on leaving it comes after 1049l, whose
// cursor restore would otherwise bring back whatever set was there before.
constexpr char kEnter[] = "\x1b[?1049h\x1b[?1036s\x1b[?1036h\x1b[?7l\x1b(B";
constexpr char kReenter[] = "\x1b[?1049h\x1b[?1036h\x1b[?7l\x1b(B";
constexpr char kLeave[] = "\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1036r\x1b[?1049l\x1b(B";

// What the handlers may touch. Only one terminal is ever started.
volatile std::sig_atomic_t gActive = 0;     // the terminal is in our modes
volatile std::sig_atomic_t gResized = 0;
volatile std::sig_atomic_t gContinued = 0;
int gInFd = -1, gOutFd = -1;
bool gInTty = false, gOutTty = false;
termios gSaved{};
termios gRaw{};

// Besides the ending signals: the crashes, after which the terminal must be
// restored all the same.
const int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void WriteAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

// Async-signal-safe: write(), tcsetattr() and plain stores only.
void RestoreNow() {
  if (!gActive) return;
  gActive = 0;
  int saved = errno;
  if (gOutTty) WriteAll(gOutFd, kLeave, sizeof kLeave - 1);
  if (gInTty) ::tcsetattr(gInFd, TCSANOW, &gSaved);
  errno = saved;
}

// False when the keyboard could not be put into raw mode. Still active
// after a SIGSTOP, which no handler sees: the alternate screen is there,
// and saving xterm's Alt setting again would save our own.
bool EnterNow() {
  int rc = 0;
  if (gInTty) {
    do {
      rc = ::tcsetattr(gInFd, TCSANOW, &gRaw);
    } while (rc != 0 && errno == EINTR);
  }
  bool raw = rc == 0;
  if (gOutTty && gActive) WriteAll(gOutFd, kReenter, sizeof kReenter - 1);
  else if (gOutTty) WriteAll(gOutFd, kEnter, sizeof kEnter - 1);
  gActive = 1;
  return raw;
}

// Installed with SA_RESETHAND | SA_NODEFER, so the raise dies by the default
// action of the very signal that came, as a caller of the program expects.
void OnFatalSignal(int sig) {
  RestoreNow();
  std::raise(sig);
}

void OnStop(int) {
  RestoreNow();
  std::raise(SIGSTOP);
  gContinued = 1;  // the key loop sets the terminal up again
}

// A SIGSTOP gives no warning, and the shell that took the terminal back
// put it into its own cooked mode: whatever stopped us, a continue sets our
// modes again and repaints.
void OnContinue(int) { gContinued = 1; }

void OnResize(int) { gResized = 1; }

// False while another process group has the terminal: a job continued by
// bg stays in the background, where the shell has set its own modes and
// owns the screen; the continue that comes with fg sets ours.
bool InForeground() { return !gInTty || ::tcgetpgrp(gInFd) == ::getpgrp(); }

void AtExit() { RestoreNow(); }

void Install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  ::sigaction(sig, &sa, nullptr);
}

termios MakeRaw(termios t) {
  t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  // ISIG off: Ctrl+C and Ctrl+Z are keys, as on the PC; nothing is lost by a slip.
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

}  // namespace

Terminal::Terminal(int inFd, int outFd)
    : in_(inFd), out_(outFd), inTty_(::isatty(inFd) == 1), outTty_(::isatty(outFd) == 1) {}

Terminal::~Terminal() { Restore(); }

void Terminal::Start() {
  if (started_) return;
  started_ = true;
  gInFd = in_;
  gOutFd = out_;
  gInTty = inTty_ && ::tcgetattr(in_, &gSaved) == 0;
  if (gInTty) gRaw = MakeRaw(gSaved);
  gOutTty = outTty_;
  static bool atExitSet = false;
  if (!atExitSet) std::atexit(AtExit);
  atExitSet = true;
  for (int sig : EndingSignals()) Install(sig, OnFatalSignal, SA_RESETHAND | SA_NODEFER);
  for (int sig : kCrashSignals) Install(sig, OnFatalSignal, SA_RESETHAND | SA_NODEFER);
  Install(SIGTSTP, OnStop, SA_RESTART);
  Install(SIGCONT, OnContinue, 0);  // no SA_RESTART: the wait for a key ends
  Install(SIGWINCH, OnResize, 0);
  std::signal(SIGPIPE, SIG_IGN);  // a closed output shows as a failed write
  // SIGWINCH and SIGCONT wait blocked until ppoll opens the door, so no
  // resize or continue is missed between looking at the flag and starting
  // to wait. (A blocked SIGCONT still continues the process.)
  sigset_t block;
  sigemptyset(&block);
  sigaddset(&block, SIGWINCH);
  sigaddset(&block, SIGCONT);
  ::sigprocmask(SIG_BLOCK, &block, nullptr);
  // Keys in cooked mode would echo and wait for Enter: no way to work.
  if (!EnterNow()) Fail("Cannot set up the terminal", "standard input");
}

void Terminal::Restore() {
  RestoreNow();
  started_ = false;  // a later continue must not set the terminal up again
}

bool Terminal::Write(std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t n = bytes.size();
  while (n > 0) {
    ssize_t w = ::write(out_, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && errno == EAGAIN) {
      pollfd pfd{out_, POLLOUT, 0};
      ::poll(&pfd, 1, 100);
      continue;
    }
    if (w <= 0) return false;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

Terminal::ReadResult Terminal::Read(std::string& out, int timeoutMs) {
  pollfd pfd{in_, POLLIN, 0};
  timespec ts{timeoutMs / 1000, static_cast<long>(timeoutMs % 1000) * 1000000L};
  // Continued in the background (bg), we wait for the terminal without
  // reading it (a read there would stop us, and fg then finds us in a read
  // of a line in cooked mode); fg gives it back to a running job without a
  // signal, so look again now and then.
  constexpr int kBackgroundLookMs = 100;
  if (gContinued && started_ && !InForeground()) {
    pfd.fd = -1;
    if (timeoutMs < 0 || timeoutMs > kBackgroundLookMs) {
      timeoutMs = kBackgroundLookMs;
      ts = {0, kBackgroundLookMs * 1000000L};
    }
  }
  sigset_t open;
  ::sigprocmask(SIG_SETMASK, nullptr, &open);
  sigdelset(&open, SIGWINCH);
  sigdelset(&open, SIGCONT);
  int r = ::ppoll(&pfd, 1, timeoutMs < 0 ? nullptr : &ts, &open);
  // Only a signal may interrupt the wait; any other error would repeat forever.
  if (r < 0) return errno == EINTR ? ReadResult::Interrupted : ReadResult::End;
  if (r == 0) return ReadResult::Timeout;
  char buf[4096];
  ssize_t n = ::read(in_, buf, sizeof buf);
  if (n < 0) return errno == EINTR || errno == EAGAIN ? ReadResult::Interrupted : ReadResult::End;
  if (n == 0) return ReadResult::End;
  out.append(buf, static_cast<std::size_t>(n));
  return ReadResult::Data;
}

bool Terminal::Size(int& cols, int& rows) const {
  if (!outTty_) return false;
  winsize ws{};
  if (::ioctl(out_, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
  cols = ws.ws_col;
  rows = ws.ws_row;
  return true;
}

bool Terminal::TakeResized() {
  if (!gResized) return false;
  gResized = 0;
  return true;
}

bool Terminal::TakeContinued() {
  if (!gContinued) return false;
  // Setting raw mode from the background would stop us again (SIGTTOU)
  // and leave nothing for the fg to do: the continue waits for it (Read
  // looks again now and then).
  if (started_ && !InForeground()) return false;
  gContinued = 0;
  if (started_) EnterNow();
  gResized = 0;
  return true;
}

}  // namespace qv
