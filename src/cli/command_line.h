// The command line: the program's table of commands, whose first row is the
// editor, run when no command is named. Each row is a name, its options, its
// usage and its run; the parsing, --help, -C and the exit status are the
// option model's (commands/options.h), the same for every row.
#pragma once

#include <span>

#include "commands/options.h"

namespace qv {

// The editor's row first, then the companion commands.
std::span<const CommandRow> ProgramCommands();

// Reads the arguments (argv[0] is the program), runs what they ask for and
// returns the exit status: 0 done, 1 the command failed or refused, 2 a
// usage error or trouble before the command could start.
int RunCommandLine(int argc, char** argv);

}  // namespace qv
