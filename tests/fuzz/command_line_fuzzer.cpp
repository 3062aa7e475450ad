// A command line as any bytes: the words of argv after the program's name,
// split at zero bytes. Only parsed, against the program's own table of
// commands: nothing is run, no file touched.
//
// Held: a usage error always comes with a message; a line read without error
// names a row of the table, keeps only options of that row and the common
// ones, with a value exactly when the option takes one and an option marked
// once at most once, operands only for a row that takes them, in the order
// given; and the usage and help of whatever was named can be built.
#include "cli/command_line.h"

#include <algorithm>

#include "commands/board_paths.h"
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

const qv::OptionRow* RowOf(const qv::CommandRow& command, const std::string& name) {
  for (std::span<const qv::OptionRow> table : {command.options, qv::kCommonOptions})
    for (const qv::OptionRow& o : table)
      if (name == o.longName) return &o;
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> args = Words(qv::fuzz::Bytes(data, size));
  const std::span<const qv::CommandRow> table = qv::ProgramCommands();
  std::string error;
  const qv::Invocation inv = qv::ParseCommandLine(table, args, error);
  QV_FUZZ_CHECK(inv.command >= table.data() && inv.command < table.data() + table.size(),
                "the parse always names a row of the table");
  QV_FUZZ_CHECK(!qv::Usage(*inv.command).empty(), "the usage of the command named can be built");
  if (!error.empty()) return 0;  // the message is error itself, printed with the usage

  for (const auto& [name, value] : inv.args.options) {
    const qv::OptionRow* o = RowOf(*inv.command, name);
    QV_FUZZ_CHECK(o != nullptr, "an option read is the command's or a common one");
    QV_FUZZ_CHECK(value.empty() == (o->valueName == nullptr), "a value exactly when the option takes one");
    QV_FUZZ_CHECK(!o->once || inv.args.Values(name).size() == 1, "an option marked once is taken once");
  }
  QV_FUZZ_CHECK(inv.command->takesOperands || inv.args.operands.empty(), "operands only for a row that takes them");
  std::size_t from = 0;
  for (const std::string& a : inv.args.operands) {
    while (from < args.size() && args[from] != a) ++from;
    QV_FUZZ_CHECK(from++ < args.size(), "a command gets its operands as given, in order");
  }
  qv::DriveMap drives;
  for (const std::string& d : inv.args.Values("drive")) drives.Add(d);
  QV_FUZZ_CHECK(!qv::Help(table, *inv.command).empty(), "the help of the command named can be built");
  return 0;
}
