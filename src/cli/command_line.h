// The command line: which command to run, with which options, from one
// table of commands in command_line.cpp. A command is a row there with its
// own option table, synopsis and run function; `quorvel NAME --help` shows
// its usage. The editor is the command that runs when no name is given.
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace qv {

enum class Opt { Directory, Help, Version, Init };

struct OptionRow {
  Opt id;
  char shortName;         // '\0' when there is none
  const char* longName;   // without the dashes; nullptr when there is none
  const char* valueName;  // nullptr for a switch
  bool once;              // refused when given twice
  const char* help;       // '\n' starts a continuation line
};

struct Invocation;

struct CommandRow {
  const char* name;      // "" for the editor
  const char* synopsis;  // the usage after "quorvel"
  const char* about;     // what the command does, for --help
  std::span<const OptionRow> options;
  int (*run)(const Invocation&);
  const char* notes;  // printed after the options by --help; may be empty
  // A command that reads its own arguments and prints its own help: every
  // word after its name but -C, --help and --version goes to it as given.
  int (*runOwn)(std::span<const std::string> args, std::ostream& out, std::ostream& err) = nullptr;
};

// What the arguments asked for, once they have been read.
struct Invocation {
  const CommandRow* command = nullptr;
  std::vector<std::pair<Opt, std::string>> given;  // in order; "" for a switch
  std::vector<std::string> args;                    // for a command that reads its own

  bool Has(Opt id) const;
  const std::string* Value(Opt id) const;  // the last value given; nullptr if none
};

// The arguments after the program's name as an invocation, or the message
// of the first usage error in `error`. Only reads: nothing is run.
Invocation ParseCommandLine(std::span<const std::string> args, std::string& error);
// The usage lines and the whole --help text of a command.
std::string Usage(const CommandRow& c);
std::string Help(const CommandRow& c);

// Reads the arguments (argv[0] is the program), runs what they ask for and
// returns the exit status: 0 done, 1 the command failed or refused, 2 a
// usage error or trouble before the command could start.
int RunCommandLine(int argc, char** argv);

}  // namespace qv
