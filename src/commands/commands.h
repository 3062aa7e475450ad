// The companion commands: work a sysop does on the board outside the
// screens, sharing the editor's readers, writers, records and defaults.
// Each takes the arguments after its name, the working directory already
// chosen, and returns the exit status: 0 clean, 1 findings, 2 trouble.
#pragma once

#include <ostream>
#include <span>
#include <string>

#include "commands/command_args.h"

namespace qv {

int RunCheck(std::span<const std::string> args, std::ostream& out, std::ostream& err);
int RunList(std::span<const std::string> args, std::ostream& out, std::ostream& err);
int RunImport(std::span<const std::string> args, std::ostream& out, std::ostream& err);

// Their usage, for the help of the whole program.
extern const CommandUsage kCheckUsage;
extern const CommandUsage kListUsage;
extern const CommandUsage kImportUsage;

}  // namespace qv
