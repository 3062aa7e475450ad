// `quorvel --init MAXIMUS_DIR`: a working directory made ready for one board,
// with a first quorvel.cfg and the ten screen images the program carries.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Line 1 of quorvel.cfg for the directory as given: one backslash at the
// end, which the control-file names are put right after.
std::string MaximusPathLine(std::string_view maximusDir);

// The 35 lines of a first quorvel.cfg, each ending in CR LF. A default path
// too long for its field is left empty and named in `skipped`.
std::string FirstConfiguration(std::string_view maximusDir, std::vector<std::string>& skipped);
// The same for a board laid out as FindBoardLayout found it: line 1 names
// its control files' directory, and a board in the later form gives the
// default paths its own style; the fixed defaults lie below maximusDir.
struct BoardLayout;
std::string FirstConfiguration(std::string_view maximusDir, const BoardLayout& layout,
                               std::vector<std::string>& skipped);

// Writes quorvel.cfg and the images into the current directory, or nothing
// at all: refused (1) when any of them exists, and undone (1) when a write
// fails. Warnings go to err, the outcome to out, ending with startCommand,
// the way to start the editor on the board from where init was run
// ("quorvel -C ~/board"). 0 when all are written.
int InitBoard(std::string_view maximusDir, std::string_view startCommand, std::ostream& out, std::ostream& err);

// "quorvel", then "-C DIR" for each directory given, quoted for the shell
// where it needs it.
std::string StartCommand(const std::vector<std::string>& directories);

}  // namespace qv
