// The arguments of one companion command, read by walking its option table:
// `--name VALUE` or `--name=VALUE`, switches alone, `--` ends the options,
// everything else an operand. `-h` and `--help` are every command's.
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv {

inline constexpr int kExitClean = 0;
inline constexpr int kExitFindings = 1;
inline constexpr int kExitTrouble = 2;  // a usage error, or a failure

struct CommandOption {
  const char* name;       // the long name without its dashes
  const char* valueName;  // nullptr for a switch
  const char* help;       // '\n' starts a continuation line
};

struct CommandUsage {
  const char* name;      // "check"
  const char* synopsis;  // after "quorvel check"
  const char* about;     // the first line is the one-line summary
  std::span<const CommandOption> options;
  const char* notes;  // after the options; may be empty
};

struct CommandArgs {
  std::vector<std::pair<std::string, std::string>> options;  // in order; "" for a switch
  std::vector<std::string> operands;
  bool help = false;

  bool Has(std::string_view name) const { return Value(name) != nullptr; }
  const std::string* Value(std::string_view name) const;  // the last one given
  std::vector<std::string> Values(std::string_view name) const;
};

// False after telling err what is wrong and how to get help.
bool ParseCommandArgs(const CommandUsage& usage, std::span<const std::string> args, CommandArgs& parsed,
                      std::ostream& err);

std::string CommandHelp(const CommandUsage& usage);

// An option as --help shows it ("--drive=X=DIR") and its help beside it,
// '\n' in the help starting an aligned continuation line.
std::string OptionLines(std::string left, std::string_view help);

// A usage error on err; returns kExitTrouble.
int UsageError(const CommandUsage& usage, const std::string& message, std::ostream& err);
// A failure on err ("quorvel check: File not found: quorvel.cfg"); kExitTrouble.
int Trouble(const CommandUsage& usage, const std::string& message, std::ostream& err);
// The status, unless the output could not be written (a full disk, a closed
// pipe): that is trouble.
int Finished(const CommandUsage& usage, int status, std::ostream& out, std::ostream& err);

}  // namespace qv
