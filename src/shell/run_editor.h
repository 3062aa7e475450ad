// The editor as a whole run: the terminal as keyboard and display, the shell,
// and the way every run ends.
#pragma once

namespace qv {

// Runs the editor on the standard input and output in the current
// directory; returns the exit status (0 after a normal end).
int RunEditor();

}  // namespace qv
