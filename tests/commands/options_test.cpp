// The option model on a small table of its own: what a command line is read
// as, and the help printer's one layout, apart from any real command.
#include "commands/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

// Tries ParseCommandLine and Help on one table of two rows: the program itself, under the empty
// name, and a command sub. The parser chooses a row, reads the words against that row's options
// and the common ones, and reports trouble through its error string. Read turns an Invocation into
// one line of text, so that a case can expect either a reading or an error in the same field.
int Ran(const CommandCall&) { return 0; }

constexpr OptionRow kTopOptions[] = {{"top", 't', "N", true, "a number\nover two lines"}};
// A '\0' means no short letter, and the help leaves its place blank; a nullptr means the option
// takes no value, so --quiet=1 is an error.
constexpr OptionRow kSubOptions[] = {{"mode", '\0', "M", false, "a mode"}, {"quiet", 'q', nullptr, false, "hush"}};

const CommandRow kTable[] = {
    {"", "[OPTIONS] [COMMAND [ARGS]]", "The program.\n", kTopOptions, false, "", Ran},
    {"sub", "[--mode=M] [-q] FILE...", "A command.\nMore of it.\n", kSubOptions, true, "Its notes.\n", Ran},
};

struct ParseCase {
  std::vector<std::string> words;
  const char* command;  // the row reached
  std::string read;     // the options and operands read ("name=value ... | operands"), or the error
};

// Keeps the order in which the options were read and writes the bar even with nothing to show: no
// words at all give "|", and -q f gives "quiet= | f".
std::string Read(const Invocation& inv) {
  std::string out;
  for (const auto& [name, value] : inv.args.options) out += name + "=" + value + " ";
  out += "|";
  for (const std::string& o : inv.args.operands) out += " " + o;
  return out;
}

// A value may be joined to its letter, as in -Ca, but -qq is no pair of flags. The common -C may
// come on both sides of the command and keeps each value, while a second --top is refused.
const ParseCase kParseCases[] = {
    {{}, "", "|"},
    {{"-t1", "--top", "2"}, "", "option '--top' given twice"},
    {{"-Ca", "--directory=b", "sub", "-C", "c", "--mode", "x", "-q", "f", "g"}, "sub",
     "directory=a directory=b directory=c mode=x quiet= | f g"},
    {{"sub", "--", "-q", "--mode=x"}, "sub", "| -q --mode=x"},
    {{"sub", "-"}, "sub", "| -"},
    {{"sub", "-qq"}, "sub", "unknown option '-qq'"},
    {{"sub", "--quiet=1"}, "sub", "option '--quiet' takes no value"},
    {{"sub", "--mode="}, "sub", "option '--mode' requires a value"},
    {{"sub", "--top=1"}, "sub", "unknown option '--top'"},  // the program's own are not the command's
    {{"--top=1", "sub"}, "", "unexpected argument 'sub'"},  // nor is a command named after them
    {{"--", "sub"}, "", "unexpected argument 'sub'"},
    {{"-h", "other"}, "", "unknown command 'other'"},
    {{"--version", "sub", "--help"}, "sub", "version= help= |"},
};

TEST(OptionModel, ReadsEachFormAgainstTheRowReached) {
  for (const ParseCase& c : kParseCases) {
    std::string shown;
    for (const std::string& w : c.words) shown += " '" + w + "'";
    SCOPED_TRACE(shown);
    std::string error;
    Invocation inv = ParseCommandLine(kTable, c.words, error);
    // Checked for the failing lines too: the parser must set the row it had reached even when it
    // reports an error.
    EXPECT_STREQ(inv.command->name, c.command);
    EXPECT_EQ(error.empty() ? Read(inv) : error, c.read);
  }
}

TEST(OptionModel, OneHelpLayoutForTheProgramAndItsCommands) {
  // Descriptions start after 26 characters, whatever the option's length, and a second line of one
  // is indented by as much.
  EXPECT_EQ(Help(kTable, kTable[1]),
            "Usage: quorvel sub [--mode=M] [-q] FILE...\n"
            "\n"
            "A command.\n"
            "More of it.\n"
            "\n"
            "Options:\n"
            "      --mode=M            a mode\n"
            "  -q, --quiet             hush\n"
            "\n"
            "Common options, before or after a command's name:\n"
            "  -C, --directory=DIR     work in DIR instead of the current directory;\n"
            "                          given again, each is taken from the one before\n"
            "  -h, --help              show this help and exit\n"
            "      --version           show the version and exit\n"
            "\n"
            "Its notes.\n");
  const std::string top = Help(kTable, kTable[0]);
  EXPECT_TRUE(top.starts_with("Usage: quorvel [OPTIONS] [COMMAND [ARGS]]\n")) << top;
  EXPECT_NE(top.find("\n  -t, --top=N             a number\n                          over two lines\n"),
            std::string::npos)
      << top;
  // The list of commands takes only the first line of a description, so "More of it." is missing
  // here.
  EXPECT_TRUE(top.ends_with("\nCommands (quorvel COMMAND --help tells more):\n  sub  A command.\n")) << top;
}

}  // namespace
}  // namespace qv
