// A command line as any bytes: the words of argv after the program's name,
// split at zero bytes. Only parsed: the program's parser, then, for a
// companion command, its own option walk; nothing is run, no file touched.
//
// Held: a usage error always comes with a message, for the program and for
// a companion command alike (which ends with the way to its help); a line
// read without error names a command, gives every option that wants a
// value a value, --init at most once, and hands a companion command its
// words in order; the command's own walk keeps only options of its table,
// with a value exactly when the option takes one; and the help of whatever
// was named can be built.
#include "cli/command_line.h"

#include <sstream>

#include "commands/board_paths.h"
#include "commands/command_args.h"
#include "commands/commands.h"
#include "fuzz_support.h"

namespace {

std::vector<std::string> Words(std::string_view bytes) {
  std::vector<std::string> words;
  if (bytes.empty()) return words;
  for (std::size_t at = 0;;) {
    std::size_t end = bytes.find('\0', at);
    words.emplace_back(bytes.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    if (end == std::string_view::npos) return words;
    at = end + 1;
  }
}

const qv::CommandUsage* UsageOf(const qv::CommandRow& c) {
  for (const qv::CommandUsage* u : {&qv::kCheckUsage, &qv::kListUsage, &qv::kImportUsage})
    if (std::string_view(c.name) == u->name) return u;
  return nullptr;
}

void CheckOwnArgs(const qv::CommandRow& command, const std::vector<std::string>& args) {
  const qv::CommandUsage* usage = UsageOf(command);
  QV_FUZZ_CHECK(usage != nullptr, "a command that reads its own words has its usage");
  qv::CommandArgs parsed;
  std::ostringstream err;
  if (!qv::ParseCommandArgs(*usage, args, parsed, err)) {
    std::string tail = "Try 'quorvel " + std::string(usage->name) + " --help' for more information.\n";
    QV_FUZZ_CHECK(err.str().size() > tail.size() && err.str().ends_with(tail),
                  "a command's usage error has a message and the way to its help");
    return;
  }
  QV_FUZZ_CHECK(err.str().empty(), "a good command line says nothing");
  for (const auto& [name, value] : parsed.options) {
    const qv::CommandOption* o = nullptr;
    for (const qv::CommandOption& c : usage->options)
      if (name == c.name) o = &c;
    QV_FUZZ_CHECK(o != nullptr, "an option read is one of the command's");
    QV_FUZZ_CHECK(value.empty() == (o->valueName == nullptr), "a value exactly when the option takes one");
  }
  qv::DriveMap drives;
  for (const std::string& d : parsed.Values("drive")) drives.Add(d);
  QV_FUZZ_CHECK(!qv::CommandHelp(*usage).empty(), "the command's help can be built");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> args = Words(qv::fuzz::Bytes(data, size));
  std::string error;
  const qv::Invocation inv = qv::ParseCommandLine(args, error);
  QV_FUZZ_CHECK(inv.command != nullptr, "the parse always names a command");
  QV_FUZZ_CHECK(!qv::Usage(*inv.command).empty(), "the usage of the command named can be built");
  if (!error.empty()) return 0;  // the message is error itself, printed with the usage

  int inits = 0;
  for (const auto& [opt, value] : inv.given) {
    QV_FUZZ_CHECK(opt == qv::Opt::Help || opt == qv::Opt::Version || !value.empty(),
                  "an option that wants a value has one");
    inits += opt == qv::Opt::Init;
  }
  QV_FUZZ_CHECK(inits <= 1, "--init is taken once");
  QV_FUZZ_CHECK(!qv::Help(*inv.command).empty(), "the help of the command named can be built");
  if (!inv.command->runOwn) {
    QV_FUZZ_CHECK(inv.args.empty(), "only a command that reads its own words gets any");
    return 0;
  }
  std::size_t from = 0;
  for (const std::string& a : inv.args) {
    while (from < args.size() && args[from] != a) ++from;
    QV_FUZZ_CHECK(from++ < args.size(), "a command gets its words as given, in order");
  }
  CheckOwnArgs(*inv.command, inv.args);
  return 0;
}
