// The Unix terminal: the one place that touches the file descriptors,
// termios, the window size and signals. Everything above it works on plain
// bytes and screens.
#pragma once

#include <signal.h>

#include <string>
#include <string_view>

namespace qv {

class Terminal {
 public:
  Terminal(int inFd, int outFd);
  ~Terminal();  // restores the terminal, whatever happened
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Raw keyboard, the alternate screen, and the signal handlers that put the
  // terminal back on every way out. What is not a terminal is left as it is.
  void Start();
  // Main screen, cooked mode, cursor shown, colours reset. Safe to run twice,
  // and run by atexit and by the fatal signal handlers as well.
  void Restore();

  bool InputIsTerminal() const { return inTty_; }
  bool OutputIsTerminal() const { return outTty_; }

  // Writes every byte, retrying partial writes. False when the output has gone.
  bool Write(std::string_view bytes);

  enum class ReadResult { Data, Timeout, End, Interrupted };
  // Waits up to timeoutMs (negative: no limit) and appends what came.
  // A window-size change interrupts the wait.
  ReadResult Read(std::string& out, int timeoutMs);

  // The window size; false when the output is no terminal or has no size.
  bool Size(int& cols, int& rows) const;

  // Set by SIGWINCH, and after the program was stopped and continued.
  bool TakeResized();
  // True once after a stop and continue: raw mode and the alternate screen
  // are then set up again here, and the caller should repaint.
  bool TakeContinued();

 private:
  int in_, out_;
  bool inTty_, outTty_;
  bool started_ = false;
};

}  // namespace qv
