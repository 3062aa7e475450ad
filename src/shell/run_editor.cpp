// The terminal as keyboard and display, then the shell. Every way out leaves
// the terminal as it was found, with the last screen (and the failure, if one
// ended the run) printed where it stays readable.
#include "shell/run_editor.h"

#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "base/cp437.h"
#include "base/failure.h"
#include "files/dos_files.h"
#include "shell/session.h"
#include "shell/shell.h"
#include "terminal/renderer.h"
#include "terminal/terminal.h"
#include "terminal/terminal_io.h"
#include "terminal/terminal_kind.h"

namespace qv {

int RunEditor() {
  Terminal term(STDIN_FILENO, STDOUT_FILENO);
  if (RefuseUnfitTerminal(term, std::getenv("TERM"))) return 1;
  TerminalIo io(term, KeyOptionsForTerm(std::getenv("TERM")), GlyphsForOutput(term));
  auto st = std::make_unique<Session>();
  st->con.io = &io;

  int status = 0;
  std::string message;
  try {
    term.Start();
    RunProgram(*st);
  } catch (const Failure& f) {
    // The file as the shell names it, not as the DOS layer was given it;
    // names may hold anything.
    message = TerminalSafe(f.file.empty() ? f.text : f.text + ": " + HostPath(f.file));  // "File not found: max/msgarea.ctl"
    status = 1;
  } catch (const std::exception& e) {
    message = "Unexpected failure: " + TerminalSafe(e.what());  // a filesystem error names its paths
    status = 2;
  } catch (...) {
    message = "Unexpected failure";
    status = 2;
  }

  // What led to the stop is on the screen: show it, then leave the alternate
  // screen and repeat it on the main screen so it stays in the scrollback.
  io.Present(st->con.screen);
  term.Restore();
  std::string tail = ScreenAsLines(st->con.screen, io.glyphs());
  if (!message.empty()) tail += message + "\n";
  term.Write(tail);
  if (!message.empty() && !term.OutputIsTerminal()) {
    std::string err = "quorvel: " + message + "\n";
    (void)!::write(STDERR_FILENO, err.data(), err.size());
  }
  return status;
}

}  // namespace qv
