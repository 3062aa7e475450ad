// The option walk, the usage and help texts and the ways a command ends.
#include "commands/command_args.h"

#include <algorithm>

#include "platform/cp437.h"

namespace qv {

namespace {

// Turns a command's words into options and operands by its usage table, and writes its help and
// error messages. ParseCommandArgs walks the words and gives each option to TakeOption, which may
// move the shared index past a value; an error text coming back ends the walk through UsageError.
// CommandHelp builds its option list with OptionLines. UsageError, Trouble and Finished return the
// exit status, so a command can return their result directly.
const CommandOption* FindOption(const CommandUsage& usage, std::string_view name) {
  for (const CommandOption& o : usage.options)
    if (name == o.name) return &o;
  return nullptr;
}

std::string Prefix(const CommandUsage& usage) { return std::string("quorvel ") + usage.name; }

// Reads args[i] (and the value after it, moving i on); an error message, or
// "" when it was fine.
std::string TakeOption(const CommandUsage& usage, std::span<const std::string> args, std::size_t& i,
                       CommandArgs& parsed) {
  const std::string& word = args[i];
  if (word == "-h" || word == "--help") {
    // Help only sets a flag and the walk goes on, so a wrong option after it is still an error.
    parsed.help = true;
    return "";
  }
  if (!word.starts_with("--")) return "unknown option '" + word + "'";
  // Split at the first '=' alone, so the value may hold more of them: --drive=C=/srv gives --drive
  // and C=/srv.
  std::size_t eq = word.find('=');
  std::string typed = word.substr(0, eq);
  const CommandOption* o = FindOption(usage, std::string_view(typed).substr(2));
  if (!o) return "unknown option '" + typed + "'";
  std::string value;
  if (eq != std::string::npos) {
    if (!o->valueName) return "option '" + typed + "' takes no value";
    value = word.substr(eq + 1);
  } else if (o->valueName && i + 1 < args.size()) {
    // The next word is taken whatever it looks like, so in --drive --json the value is --json.
    value = args[++i];
  }
  if (o->valueName && value.empty()) return "option '" + typed + "' requires a value";
  parsed.options.emplace_back(o->name, value);
  return "";
}

std::string Usage(const CommandUsage& usage) {
  return "Usage: " + Prefix(usage) + " " + usage.synopsis + "\n";
}

}  // namespace

std::string OptionLines(std::string left, std::string_view help) {
  constexpr std::size_t kHelpColumn = 26;
  left = "  " + left;
  // At least two spaces part the name from its help: "  --json" is 8 characters and gets 18
  // spaces. With more than 24 characters the help starts on the next line.
  left += left.size() + 2 <= kHelpColumn ? std::string(kHelpColumn - left.size(), ' ')
                                         : "\n" + std::string(kHelpColumn, ' ');
  std::string out;
  // The <= gives an empty help text one line, so the option's name is still printed; at then
  // stands past the end and the loop stops.
  for (std::size_t at = 0; at <= help.size();) {
    std::size_t end = std::min(help.find('\n', at), help.size());
    out += (out.empty() ? left : std::string(kHelpColumn, ' ')) + std::string(help.substr(at, end - at)) + "\n";
    at = end + 1;
  }
  return out;
}

// The last of repeated options counts. The pointer leads into options and holds until that list
// changes; nullptr means the option was not given.
const std::string* CommandArgs::Value(std::string_view name) const {
  const std::string* last = nullptr;
  for (const auto& [n, v] : options)
    if (n == name) last = &v;
  return last;
}

std::vector<std::string> CommandArgs::Values(std::string_view name) const {
  std::vector<std::string> out;
  for (const auto& [n, v] : options)
    if (n == name) out.push_back(v);
  return out;
}

bool ParseCommandArgs(const CommandUsage& usage, std::span<const std::string> args, CommandArgs& parsed,
                      std::ostream& err) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    // The first -- ends the options and is dropped; a second one is an operand, as is a lone "-"
    // anywhere.
    if (!optionsEnded && word == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && word.size() > 1 && word[0] == '-') {
      std::string error = TakeOption(usage, args, i, parsed);
      if (!error.empty()) {
        UsageError(usage, error, err);
        return false;
      }
    } else {
      parsed.operands.push_back(word);
    }
  }
  return true;
}

std::string CommandHelp(const CommandUsage& usage) {
  std::string out = Usage(usage) + "\n" + usage.about + "\nOptions:\n";
  for (const CommandOption& o : usage.options) {
    std::string left = std::string("--") + o.name + (o.valueName ? std::string("=") + o.valueName : "");
    out += OptionLines(left, o.help);
  }
  out += OptionLines("-C, --directory=DIR", "work in DIR instead of the current directory");
  out += OptionLines("-h, --help", "show this help and exit");
  if (*usage.notes) out += std::string("\n") + usage.notes;
  return out;
}

int UsageError(const CommandUsage& usage, const std::string& message, std::ostream& err) {
  err << Prefix(usage) << ": " << TerminalSafe(message) << "\n"
      << Usage(usage) << "Try '" << Prefix(usage) << " --help' for more information.\n";
  return kExitTrouble;
}

// Messages carry file names, which may hold anything but a slash.
int Trouble(const CommandUsage& usage, const std::string& message, std::ostream& err) {
  err << Prefix(usage) << ": " << TerminalSafe(message) << "\n";
  return kExitTrouble;
}

int Finished(const CommandUsage& usage, int status, std::ostream& out, std::ostream& err) {
  // Buffered output may fail only when it is written out, so the stream is flushed before its
  // state is judged; a failed write turns even a clean status into trouble.
  out.flush();
  if (out) return status;
  return Trouble(usage, "cannot write to standard output", err);
}

}  // namespace qv
