// The option model of the whole program: the editor and every command are
// rows of one kind, with an option table each, read by one parser, shown by
// one help printer and run by one runner that turns what went wrong into a
// message and an exit status. Options follow the getopt conventions: `-C DIR`
// or `-CDIR`, `--init DIR` or `--init=DIR`, `--` ends the options.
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

struct OptionRow {
  const char* longName;   // without the dashes: what the command asks for
  char shortName;         // '\0' when there is none
  const char* valueName;  // nullptr for a switch
  bool once;              // refused when given twice
  const char* help;       // '\n' starts a continuation line
};

// -C, --help and --version: every command's, before its name or after it.
extern const std::span<const OptionRow> kCommonOptions;

// What was given on the command line for one command.
struct ParsedArgs {
  std::vector<std::pair<std::string, std::string>> options;  // long name, value; in order, "" for a switch
  std::vector<std::string> operands;

  bool Has(std::string_view name) const { return Value(name) != nullptr; }
  const std::string* Value(std::string_view name) const;  // the last one given; nullptr if none
  std::vector<std::string> Values(std::string_view name) const;
};

struct CommandCall;

struct CommandRow {
  const char* name;      // "" for the program's own row, run when no command is named
  const char* synopsis;  // the usage after "quorvel NAME"
  const char* about;     // the first line is the one-line summary
  std::span<const OptionRow> options;  // its own; the common ones come with every row
  bool takesOperands;                  // false: any operand is a usage error
  const char* notes;                   // printed after the options by --help; may be empty
  int (*run)(const CommandCall&);
  // A word after one dash that is this command's operand rather than
  // options ("-Pvt" to `set`); nullptr: every such word is options.
  bool (*dashOperand)(std::string_view word) = nullptr;
};

// What a command's run gets, and the ways it ends: each prints its message
// under the command's name and returns the exit status.
struct CommandCall {
  const CommandRow& command;
  const ParsedArgs& args;
  std::ostream& out;
  std::ostream& err;
  // Where the command was run, when -C moved it elsewhere ("" otherwise):
  // a file named on the command line is found from there, as every Unix
  // tool finds it.
  std::string startDir;

  // A file operand as the run must open it: from startDir when relative.
  std::string FromStart(const std::string& name) const;

  int UsageError(const std::string& message) const;  // with the usage and the way to the help; 2
  int Trouble(const std::string& message) const;     // "quorvel check: File not found: ..."; 2
};

// The arguments read, before anything is run.
struct Invocation {
  const CommandRow* command = nullptr;
  ParsedArgs args;
};

// A whole command line (the words after the program's name) against a table
// whose first row is the program's own: a command is named by the first
// operand after common options only. The message of the first usage error
// goes to `error`; the command is then the one reached so far.
Invocation ParseCommandLine(std::span<const CommandRow> table, std::span<const std::string> words,
                            std::string& error);
// The words after one command's name.
Invocation ParseCommandWords(const CommandRow& command, std::span<const std::string> words, std::string& error);

// "quorvel" or "quorvel check": what the messages of a command begin with.
std::string CommandPrefix(const CommandRow& command);
// The usage line; and the whole --help, which for the table's first row
// lists the other rows as its commands.
std::string Usage(const CommandRow& command);
std::string Help(std::span<const CommandRow> table, const CommandRow& command);

// Parse, then --help, --version, each -C in turn, the run, and a check that
// the output could be written: the exit status, with every failure told on
// err (a usage error with the usage and the way to the help).
int RunCommandLine(std::span<const CommandRow> table, std::span<const std::string> words, std::ostream& out,
                   std::ostream& err);
// The same for one command given the words after its name.
int RunCommand(const CommandRow& command, std::span<const std::string> words, std::ostream& out,
               std::ostream& err);

}  // namespace qv
