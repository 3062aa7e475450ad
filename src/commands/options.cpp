// The parser that walks the option tables, the help printer and the runner.
#include "commands/options.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>

#include "base/cp437.h"
#include "files/safe_save.h"

#ifndef QV_VERSION
#error "QV_VERSION must carry the project version"
#endif

namespace qv {

namespace {

// Turns the words of a command line into an Invocation and runs it. The parser walks the words
// once, keeps the first error as text instead of throwing, and records options under their long
// names whichever spelling was used. Run then reports that error, or hands the call to Dispatch,
// and settles the exit status last, after save warnings are told and the output is flushed.
// Parsing and help read the same rows, so a new row in a table is both accepted and shown.
// CommandCall holds references to the Invocation, which must outlive the run.
constexpr OptionRow kCommonRows[] = {
    {"directory", 'C', "DIR", false,
     "work in DIR instead of the current directory;\n"
     "given again, each is taken from the one before"},
    {"help", 'h', nullptr, false, "show this help and exit"},
    {"version", '\0', nullptr, false, "show the version and exit"},
};

}  // namespace

// constinit has the span set at compile time, so code that runs during another file's start-up can
// already read it.
constinit const std::span<const OptionRow> kCommonOptions = kCommonRows;

// The scan goes on to the end, so the last of several wins. The pointer leads into options and is
// good only until that vector changes.
const std::string* ParsedArgs::Value(std::string_view name) const {
  const std::string* last = nullptr;
  for (const auto& [n, v] : options)
    if (n == name) last = &v;
  return last;
}

std::vector<std::string> ParsedArgs::Values(std::string_view name) const {
  std::vector<std::string> out;
  for (const auto& [n, v] : options)
    if (n == name) out.push_back(v);
  return out;
}

namespace {

// The command's own rows are searched before the common ones, so an own row with the same name or
// letter would hide the common option.
template <class Match>
const OptionRow* FindOption(const CommandRow& command, Match match) {
  for (std::span<const OptionRow> table : {command.options, kCommonOptions})
    for (const OptionRow& o : table)
      if (match(o)) return &o;
  return nullptr;
}

bool IsCommon(std::string_view longName) {
  return std::any_of(kCommonOptions.begin(), kCommonOptions.end(),
                     [&](const OptionRow& o) { return longName == o.longName; });
}

// Reads the option at words[i], and its value from the same word or the
// next one (then i moves on). Returns an error message, empty when fine.
std::string TakeOption(Invocation& inv, std::span<const std::string> words, std::size_t& i) {
  const std::string& word = words[i];
  const OptionRow* option = nullptr;
  std::string value, typed;  // typed: the option as the messages name it
  bool attached = false;
  if (word.starts_with("--")) {
    // Only the first '=' splits the word: "--where=Tag=X" has eq 7, typed "--where" and value
    // "Tag=X". Without '=', substr takes the whole word.
    std::size_t eq = word.find('=');
    typed = word.substr(0, eq);
    std::string_view name = std::string_view(typed).substr(2);
    option = FindOption(*inv.command, [&](const OptionRow& o) { return name == o.longName; });
    if (!option) return "unknown option '" + typed + "'";
    if (eq != std::string::npos) {
      if (!option->valueName) return "option '" + typed + "' takes no value";
      value = word.substr(eq + 1);
      attached = true;
    }
  } else {
    // "-CDIR" gives typed "-C" and value "DIR". The caller passes only words of two or more
    // characters, so word[1] exists.
    typed = word.substr(0, 2);
    option = FindOption(*inv.command, [&](const OptionRow& o) { return o.shortName == word[1]; });
    if (option && word.size() > 2) {
      // "-hx" finds the help row, but a switch has no room for the "x", so the whole word is
      // reported as unknown.
      if (!option->valueName) option = nullptr;  // switches are not bundled
      value = word.substr(2);
      attached = true;
    }
    if (!option) return "unknown option '" + word + "'";
  }
  // The next word is taken whatever it looks like: in "-C --help" the directory is "--help".
  // Moving i keeps the parser from reading that word a second time.
  if (option->valueName && !attached && i + 1 < words.size()) value = words[++i];
  // An empty value is refused however it came: "--where=", an empty next word, or no word left.
  if (option->valueName && value.empty()) return "option '" + typed + "' requires a value";
  // The test goes by long name, so a short and a long spelling of one option count as the same.
  if (option->once && inv.args.Has(option->longName)) return "option '" + typed + "' given twice";
  inv.args.options.emplace_back(option->longName, value);
  return "";
}

// A command is named by the first operand of the program's own row, when
// only common options came before it.
bool IsCommandPlace(std::span<const CommandRow> table, const Invocation& inv) {
  // A one-row table has no commands to name, and once a command is chosen inv.command no longer
  // points at the first row, so later words are its operands.
  if (table.size() < 2 || inv.command != &table[0] || !inv.args.operands.empty()) return false;
  return std::all_of(inv.args.options.begin(), inv.args.options.end(),
                     [](const auto& given) { return IsCommon(given.first); });
}

// The first row is skipped because it is the program's own. The table must not be empty, which
// IsCommandPlace has checked by then.
const CommandRow* FindCommand(std::span<const CommandRow> table, std::string_view name) {
  for (const CommandRow& c : table.subspan(1))
    if (name == c.name) return &c;
  return nullptr;
}

}  // namespace

Invocation ParseCommandLine(std::span<const CommandRow> table, std::span<const std::string> words,
                            std::string& error) {
  Invocation inv;
  // The table needs at least this one row. It stays the command until another is named, so an
  // early error is reported under the program's own name.
  inv.command = &table[0];
  bool optionsEnded = false;
  for (std::size_t i = 0; i < words.size() && error.empty(); ++i) {
    const std::string& word = words[i];
    if (!optionsEnded && word == "--") {
      // Only the first "--" is dropped; a second one is an operand. After it no word can name a
      // command either, as that branch also asks for optionsEnded to be false.
      optionsEnded = true;
    } else if (!optionsEnded && word.size() > 1 && word[0] == '-' &&
               !(word[1] != '-' && inv.command->dashOperand && inv.command->dashOperand(word))) {
      // A lone "-" does not get here, being one character long, nor does a one-dash word that the
      // command's dashOperand claims; both go on to the branches below.
      error = TakeOption(inv, words, i);
    } else if (!optionsEnded && IsCommandPlace(table, inv)) {
      // Options read so far stay in inv.args, so in "-C DIR check" the directory reaches check.
      // From here on option lookups use the named command's table.
      if (const CommandRow* named = FindCommand(table, word)) inv.command = named;
      else error = "unknown command '" + word + "'";
    } else if (!inv.command->takesOperands) {
      error = "unexpected argument '" + word + "'";
    } else {
      inv.args.operands.push_back(word);
    }
  }
  return inv;
}

// With a one-row table IsCommandPlace is false, so the first operand is not mistaken for a
// command's name.
Invocation ParseCommandWords(const CommandRow& command, std::span<const std::string> words, std::string& error) {
  return ParseCommandLine(std::span(&command, 1), words, error);
}

std::string CommandPrefix(const CommandRow& command) {
  return *command.name ? std::string("quorvel ") + command.name : "quorvel";
}

std::string Usage(const CommandRow& command) {
  return "Usage: " + CommandPrefix(command) + " " + command.synopsis + "\n";
}

namespace {

// "  -C, --directory=DIR" or "      --init=MAXIMUS_DIR" and the help beside
// it, '\n' in the help starting an aligned continuation line.
std::string OptionLines(const OptionRow& o) {
  constexpr std::size_t kHelpColumn = 26;
  std::string left = o.shortName ? std::string("  -") + o.shortName + ", " : "      ";
  left += std::string("--") + o.longName + (o.valueName ? std::string("=") + o.valueName : "");
  // The left part needs two blanks before the help. "  -C, --directory=DIR" is 21 long and gets 5
  // blanks; a part longer than 24 keeps its own line and the help starts on the next.
  left += left.size() + 2 <= kHelpColumn ? std::string(kHelpColumn - left.size(), ' ')
                                         : "\n" + std::string(kHelpColumn, ' ');
  std::string_view help = o.help;
  std::string out;
  // The <= lets an empty help text still print its option once. At the last line end is
  // help.size(), so at becomes one more and the loop stops.
  for (std::size_t at = 0; at <= help.size();) {
    std::size_t end = std::min(help.find('\n', at), help.size());
    out += (out.empty() ? left : std::string(kHelpColumn, ' ')) + std::string(help.substr(at, end - at)) + "\n";
    at = end + 1;
  }
  return out;
}

std::string CommandLines(std::span<const CommandRow> commands) {
  std::size_t width = 0;
  for (const CommandRow& c : commands) width = std::max(width, std::strlen(c.name));
  std::string out;
  for (const CommandRow& c : commands) {
    std::string_view about = c.about;
    // Names are padded to the longest plus two: beside "check", "set" gets 4 blanks. Without a
    // '\n' in about, find gives npos and the whole text is shown.
    out += "  " + std::string(c.name) + std::string(width - std::strlen(c.name) + 2, ' ') +
           std::string(about.substr(0, about.find('\n'))) + "\n";
  }
  return out;
}

}  // namespace

std::string Help(std::span<const CommandRow> table, const CommandRow& command) {
  std::string out = Usage(command) + "\n" + command.about;
  if (!command.options.empty()) {
    out += "\nOptions:\n";
    for (const OptionRow& o : command.options) out += OptionLines(o);
  }
  out += "\nCommon options, before or after a command's name:\n";
  for (const OptionRow& o : kCommonOptions) out += OptionLines(o);
  // The program's own row is known by its address, not its name, so command must refer to the row
  // inside table, not to a copy.
  if (table.size() > 1 && &command == &table[0])
    out += "\nCommands (quorvel COMMAND --help tells more):\n" + CommandLines(table.subspan(1));
  if (*command.notes) out += std::string("\n") + command.notes;
  return out;
}

// Messages can quote words from the command line, so they pass through TerminalSafe; the prefix
// and usage come from the command's own row.
int CommandCall::UsageError(const std::string& message) const {
  err << CommandPrefix(command) << ": " << TerminalSafe(message) << "\n"
      << Usage(command) << "Try '" << CommandPrefix(command) << " --help' for more information.\n";
  return kExitTrouble;
}

// With startDir "/home/a" the name "x.txt" becomes "/home/a/x.txt". An absolute name, an empty
// one, or a run without -C gives the name back unchanged.
std::string CommandCall::FromStart(const std::string& name) const {
  if (startDir.empty() || name.empty() || name[0] == '/') return name;
  return startDir + "/" + name;
}

int CommandCall::Trouble(const std::string& message) const {
  err << CommandPrefix(command) << ": " << TerminalSafe(message) << "\n";
  return kExitTrouble;
}

namespace {

// Help wins over version when both are given, and both answer before any directory change, so a
// bad -C does not stop them.
int Dispatch(const CommandCall& call, std::span<const CommandRow> table) {
  if (call.args.Has("help")) {
    call.out << Help(table, call.command);
  } else if (call.args.Has("version")) {
    call.out << "quorvel " QV_VERSION "\n";
  } else {
    // The call is const, so startDir is set in a copy, which still refers to the same arguments
    // and streams.
    CommandCall moved = call;
    if (!call.args.Values("directory").empty()) {
      std::string here(4096, '\0');
      // This must come before the first chdir, or the starting place is lost. Taking c_str() cuts
      // the 4096-byte buffer at its end mark.
      if (::getcwd(here.data(), here.size())) moved.startDir = here.c_str();
    }
    // In order, each taken from the one before, as make and git do.
    for (const std::string& dir : call.args.Values("directory"))
      if (::chdir(dir.c_str()) != 0)
        return call.Trouble("cannot change to directory '" + dir + "': " + std::strerror(errno));
    return call.command.run(moved);
  }
  return kExitClean;
}

// Output that cannot be written (a full disk, a closed pipe) is trouble, as
// it is for any Unix tool.
int Run(std::span<const CommandRow> table, const Invocation& inv, const std::string& error, std::ostream& out,
        std::ostream& err) {
  const CommandCall call{*inv.command, inv.args, out, err, {}};
  // A usage error ends here, so nothing of the command has run and no directory was changed.
  if (!error.empty()) return call.UsageError(error);
  int status = kExitTrouble;
  bool ran = false;
  try {
    status = Dispatch(call, table);
    // ran tells a command that returned kExitTrouble itself from one that threw, as status is 2 in
    // both cases.
    ran = true;
  } catch (const std::exception& e) {
    call.Trouble(std::string("unexpected failure: ") + e.what());
  }
  // Told once the run is over, the editor's screen gone: a save that met
  // one is done, so the exit status stays what the run made it.
  for (const std::string& w : TakeSaveWarnings())
    err << CommandPrefix(call.command) << ": warning: " << TerminalSafe(w) << "\n";
  // After an exception the failure has been told already, so the output is not checked and no
  // second message follows.
  if (!ran) return status;
  // Buffered output may fail only when it is pushed out, so the stream is tested after the flush.
  // A run that returned 0 or 1 then still ends with 2.
  out.flush();
  return out ? status : call.Trouble("cannot write to standard output");
}

}  // namespace

int RunCommandLine(std::span<const CommandRow> table, std::span<const std::string> words, std::ostream& out,
                   std::ostream& err) {
  std::string error;
  Invocation inv = ParseCommandLine(table, words, error);
  return Run(table, inv, error, out, err);
}

int RunCommand(const CommandRow& command, std::span<const std::string> words, std::ostream& out,
               std::ostream& err) {
  std::string error;
  Invocation inv = ParseCommandWords(command, words, error);
  return Run(std::span(&command, 1), inv, error, out, err);
}

}  // namespace qv
