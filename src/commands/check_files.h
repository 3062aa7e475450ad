// What `quorvel check` finds about the board's files as files, beside what
// the readers meet in them: quorvel.cfg read line by line, the temporary
// files of saves that never finished, and control files twice under names
// that differ only in case.
#pragma once

#include <string>
#include <vector>

#include "commands/check_report.h"
#include "config/config.h"

namespace qv {

// quorvel.cfg of the working directory as a checked file: fewer lines than
// the editor reads, lines after them, and bytes no Maximus path holds in
// line 1. False when the editor could not read it (too short); throws the
// start's Failure when it cannot be opened.
bool CheckConfigurationFile(CheckedFile& file);

// The *.$$$ files in the working directory and the Maximus directory, one
// note each: a save writes its new file under that name first, so one left
// behind is a save that was killed or lost its power.
std::vector<CheckedFile> LeftoverSaveFiles(const Config& cfg);

// A control file beside the one the editor reads, its name the same but for
// case, one note each.
std::vector<CheckedFile> CaseTwinsOfControlFiles(const Config& cfg);

}  // namespace qv
