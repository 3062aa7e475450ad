// The table of commands and their options, the parser that walks it and the
// one place that dispatches. Options follow the getopt conventions:
// `-C DIR` or `-CDIR`, `--init DIR` or `--init=DIR`, `--` ends the options.
#include "cli/command_line.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <iostream>
#include <string_view>

#include "cli/init_board.h"
#include "commands/commands.h"
#include "shell/run_editor.h"

#ifndef QV_VERSION
#error "QV_VERSION must carry the project version"
#endif

namespace qv {

namespace {

// Accepted by every command, before its name or after it.
constexpr OptionRow kCommonOptions[] = {
    {Opt::Directory, 'C', "directory", "DIR", false,
     "work in DIR instead of the current directory;\n"
     "given again, each is taken from the one before"},
    {Opt::Help, 'h', "help", nullptr, false, "show this help and exit"},
    {Opt::Version, '\0', "version", nullptr, false, "show the version and exit"},
};

constexpr OptionRow kEditorOptions[] = {
    {Opt::Init, '\0', "init", "MAXIMUS_DIR", true,
     "prepare the working directory for the board whose\n"
     "control files are in MAXIMUS_DIR: write quorvel.cfg\n"
     "and the ten screen files, then exit; nothing that\n"
     "exists is overwritten"},
};

int RunEditorCommand(const Invocation& inv) {
  if (const std::string* dir = inv.Value(Opt::Init)) return InitBoard(*dir, std::cout, std::cerr);
  return RunEditor();
}

constexpr const char* kEditorAbout =
    "Edit the message areas (msgarea.ctl) and the file areas (filearea.ctl) of a\n"
    "Maximus board on a full-screen 80 x 25 PC text screen. Without options the\n"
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

// The editor comes first: it runs when no command is named. Commands added
// later go below it, each with its own options.
const CommandRow kCommands[] = {
    {"", "[-C DIR] [--init MAXIMUS_DIR]", kEditorAbout, kEditorOptions, RunEditorCommand, kEditorNotes},
    {"check", kCheckUsage.synopsis, kCheckUsage.about, {}, nullptr, kCheckUsage.notes, RunCheck},
    {"list", kListUsage.synopsis, kListUsage.about, {}, nullptr, kListUsage.notes, RunList},
    {"import", kImportUsage.synopsis, kImportUsage.about, {}, nullptr, kImportUsage.notes, RunImport},
};

const CommandRow& Editor() { return kCommands[0]; }

const CommandRow* FindCommand(std::string_view name) {
  for (const CommandRow& c : kCommands)
    if (*c.name && name == c.name) return &c;
  return nullptr;
}

template <class Match>
const OptionRow* FindOption(const CommandRow& command, Match match) {
  for (std::span<const OptionRow> table : {command.options, std::span<const OptionRow>(kCommonOptions)})
    for (const OptionRow& o : table)
      if (match(o)) return &o;
  return nullptr;
}

// Reads the option at args[i], and its value from the same word or the
// next one (then i moves on). Returns an error message, empty when fine.
std::string TakeOption(Invocation& inv, std::span<const std::string> args, std::size_t& i) {
  const std::string& word = args[i];
  const OptionRow* option = nullptr;
  std::string value, typed;  // typed: the option as the messages name it
  bool attached = false;
  if (word.starts_with("--")) {
    std::size_t eq = word.find('=');
    typed = word.substr(0, eq);
    std::string_view name = std::string_view(typed).substr(2);
    option = FindOption(*inv.command, [&](const OptionRow& o) { return o.longName && name == o.longName; });
    if (option && eq != std::string::npos) {
      if (!option->valueName) return "option '" + typed + "' takes no value";
      value = word.substr(eq + 1);
      attached = true;
    }
  } else {
    typed = word.substr(0, 2);
    option = FindOption(*inv.command, [&](const OptionRow& o) { return o.shortName == word[1]; });
    if (option && word.size() > 2) {
      if (!option->valueName) option = nullptr;  // switches are not bundled
      value = word.substr(2);
      attached = true;
    }
  }
  if (!option) return "unknown option '" + word + "'";
  if (option->valueName && !attached) {
    if (i + 1 < args.size()) value = args[++i];
  }
  if (option->valueName && value.empty()) return "option '" + typed + "' requires a value";
  if (option->once && inv.Has(option->id)) return "option '" + typed + "' given twice";
  inv.given.emplace_back(option->id, value);
  return "";
}

// After the name of a command that reads its own arguments, the words the
// command line still takes as its own: help among them, so that it is shown
// before any -C is acted on, as for the editor.
bool IsCommandLineWord(const std::string& word) {
  return word.starts_with("-C") || word == "--directory" || word.starts_with("--directory=") || word == "--version" ||
         word == "-h" || word == "--help";
}

// A command is named by the first word, after common options only.
bool IsCommandPlace(const Invocation& inv) {
  for (const auto& given : inv.given) {
    bool common = false;
    for (const OptionRow& o : kCommonOptions) common = common || o.id == given.first;
    if (!common) return false;
  }
  return true;
}

}  // namespace

Invocation ParseCommandLine(std::span<const std::string> args, std::string& error) {
  Invocation inv;
  inv.command = &Editor();
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size() && error.empty(); ++i) {
    const std::string& word = args[i];
    if (inv.command->runOwn) {
      if (!optionsEnded && IsCommandLineWord(word)) {
        error = TakeOption(inv, args, i);
      } else {
        optionsEnded = optionsEnded || word == "--";  // the command sees it too
        inv.args.push_back(word);
      }
    } else if (!optionsEnded && word == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && word.size() > 1 && word[0] == '-') {
      error = TakeOption(inv, args, i);
    } else if (inv.command == &Editor() && !optionsEnded && IsCommandPlace(inv)) {
      inv.command = FindCommand(word);
      if (!inv.command) {
        inv.command = &Editor();
        error = "unknown command '" + word + "'";
      }
    } else {
      error = "unexpected argument '" + word + "'";
    }
  }
  return inv;
}

std::string Usage(const CommandRow& c) {
  std::string name = *c.name ? std::string(" ") + c.name : "";
  std::string out = "Usage: quorvel" + name + " " + c.synopsis + "\n";
  out += "       quorvel" + name + " --help | --version\n";
  return out;
}

namespace {

// "-C, --directory=DIR", or "    --init=MAXIMUS_DIR" where there is no
// short name, and the help beside it.
std::string RowLines(const OptionRow& o) {
  std::string left = o.shortName ? std::string("-") + o.shortName + (o.longName ? ", " : "") : "    ";
  if (o.longName) left += std::string("--") + o.longName + (o.valueName ? std::string("=") + o.valueName : "");
  else if (o.valueName) left += std::string(" ") + o.valueName;
  return OptionLines(left, o.help);
}

}  // namespace

std::string Help(const CommandRow& c) {
  std::string out = Usage(c) + "\n" + c.about + "\nOptions:\n";
  for (const OptionRow& o : c.options) out += RowLines(o);
  for (const OptionRow& o : kCommonOptions) out += RowLines(o);
  if (&c == &Editor() && std::size(kCommands) > 1) {
    out += "\nCommands (quorvel COMMAND --help tells more):\n";
    std::size_t width = 0;
    for (const CommandRow& named : std::span(kCommands).subspan(1)) width = std::max(width, std::strlen(named.name));
    for (const CommandRow& named : std::span(kCommands).subspan(1)) {
      std::string_view about = named.about;
      std::string name = named.name;
      out += "  " + name + std::string(width - name.size() + 2, ' ') + std::string(about.substr(0, about.find('\n'))) +
             "\n";
    }
  }
  if (*c.notes) out += std::string("\n") + c.notes;
  return out;
}

namespace {

// Text for standard output; a failed write (a full disk, a closed pipe) is
// trouble, as it is for any Unix tool.
int Print(const std::string& text) {
  std::cout << text << std::flush;
  if (std::cout) return 0;
  std::cerr << "quorvel: cannot write to standard output\n";
  return 2;
}

int Dispatch(const Invocation& inv) {
  if (inv.Has(Opt::Help) && inv.command->runOwn) {
    const std::vector<std::string> help = {"--help"};
    return inv.command->runOwn(help, std::cout, std::cerr);
  }
  if (inv.Has(Opt::Help)) return Print(Help(*inv.command));
  if (inv.Has(Opt::Version)) return Print(std::string("quorvel ") + QV_VERSION + "\n");
  // In order, each taken from the one before, as make and git do.
  for (const auto& [opt, dir] : inv.given) {
    if (opt != Opt::Directory || ::chdir(dir.c_str()) == 0) continue;
    std::cerr << "quorvel: cannot change to directory '" << dir << "': " << std::strerror(errno) << "\n";
    return 2;
  }
  if (inv.command->runOwn) return inv.command->runOwn(inv.args, std::cout, std::cerr);
  return inv.command->run(inv);
}

}  // namespace

bool Invocation::Has(Opt id) const { return Value(id) != nullptr; }

const std::string* Invocation::Value(Opt id) const {
  const std::string* last = nullptr;
  for (const auto& [opt, value] : given)
    if (opt == id) last = &value;
  return last;
}

int RunCommandLine(int argc, char** argv) {
  try {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::string error;
    Invocation inv = ParseCommandLine(args, error);
    if (!error.empty()) {
      std::cerr << "quorvel: " << error << "\n"
                << Usage(*inv.command) << "Try 'quorvel" << (*inv.command->name ? " " : "")
                << inv.command->name << " --help' for more information.\n";
      return 2;
    }
    return Dispatch(inv);
  } catch (const std::exception& e) {
    std::cerr << "quorvel: unexpected failure: " << e.what() << "\n";
    return 2;
  }
}

}  // namespace qv
