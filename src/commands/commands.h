// The companion commands: work a sysop does on the board outside the
// screens, sharing the editor's readers, writers, records and defaults.
// Each is a row of the program's command table; it runs with the working
// directory already chosen and returns the exit status: 0 clean, 1
// findings, 2 trouble.
#pragma once

#include <ostream>
#include <span>
#include <string>

#include "commands/options.h"

namespace qv {

extern const CommandRow kCheckCommand;
extern const CommandRow kListCommand;
extern const CommandRow kImportCommand;
extern const CommandRow kTosserCommand;
extern const CommandRow kSetCommand;
extern const CommandRow kConvertCommand;

// A command given the words after its name, as the command line runs it.
inline int RunCheck(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  return RunCommand(kCheckCommand, args, out, err);
}
inline int RunList(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  return RunCommand(kListCommand, args, out, err);
}
inline int RunImport(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  return RunCommand(kImportCommand, args, out, err);
}

inline int RunTosser(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  return RunCommand(kTosserCommand, args, out, err);
}

inline int RunSet(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  return RunCommand(kSetCommand, args, out, err);
}
inline int RunConvert(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  return RunCommand(kConvertCommand, args, out, err);
}

}  // namespace qv
