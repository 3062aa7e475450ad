// The table of the program's commands, with the editor's own row.
#include "cli/command_line.h"

#include <iostream>
#include <string>
#include <vector>

#include "cli/init_board.h"
#include "commands/commands.h"
#include "shell/run_editor.h"

namespace qv {

namespace {

constexpr OptionRow kEditorOptions[] = {
    {"init", '\0', "MAXIMUS_DIR", true,
     "prepare the working directory for the board whose\n"
     "control files are in MAXIMUS_DIR (or, on a board of\n"
     "the maintained fork, whose root it is): write\n"
     "quorvel.cfg and the ten screen files, then exit;\n"
     "nothing that exists is overwritten"},
};

// A null result from Value means --init was not given, and the editor starts. Otherwise its
// argument is the Maximus directory, and the -C directories go into StartCommand, so the start
// line InitBoard prints at the end leads back to the same working directory. "directory" has no
// row in kEditorOptions because -C belongs to the option model.
int RunEditorCommand(const CommandCall& c) {
  if (const std::string* dir = c.args.Value("init"))
    return InitBoard(*dir, StartCommand(c.args.Values("directory")), c.out, c.err);
  return RunEditor();
}

constexpr const char* kEditorAbout =
    "Edit the message areas (msgarea.ctl) and the file areas (filearea.ctl) of a\n"
    "Maximus board on a full-screen 80 x 25 PC text screen. Without a command the\n"
    "editor starts in the working directory.\n";

constexpr const char* kEditorNotes =
    "Files in the working directory:\n"
    "  quorvel.cfg             the Maximus directory and the defaults for new areas\n"
    "  top.bsv ... help.bsv    the ten screen images\n"
    "  mtemp.dat, ftemp.dat    the areas while the editor runs\n"
    "  quorvel.bak             the previous quorvel.cfg, after Setup saved\n"
    "  quorvel.lck             held while the editor runs: one editor a directory\n"
    "\n"
    "See quorvel(1) for the keys and the files.\n";

// The editor's row carries an empty name and stands first, since it is the one run when no command
// is named.
const CommandRow kCommands[] = {
    {"", "[OPTIONS] [COMMAND [ARGS]]", kEditorAbout, kEditorOptions, false, kEditorNotes, RunEditorCommand},
    kCheckCommand,
    kListCommand,
    kImportCommand,
    kTosserCommand,
    kSetCommand,
    kConvertCommand,
};

}  // namespace

std::span<const CommandRow> ProgramCommands() { return kCommands; }

int RunCommandLine(int argc, char** argv) {
  // With argc 0 both ends of the range are argv itself, giving an empty list. Adding 1 regardless
  // would start the range past its end.
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  // This picks the overload that takes the table and the streams, so it is no recursion.
  return RunCommandLine(kCommands, words, std::cout, std::cerr);
}

}  // namespace qv
