// The real program's command line: every option and every bad form, with
// the exit status and which stream the text goes to.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_support.h"

#ifndef QV_PROGRAM
#error "QV_PROGRAM must name the quorvel executable"
#endif

namespace qv {
namespace {

using test::Outcome;
using test::RunProgram;
using test::TempDir;
using test::WriteFile;

constexpr const char* kUsageLine = "Usage: quorvel [OPTIONS] [COMMAND [ARGS]]\n";

struct ArgCase {
  std::vector<std::string> args;
  int status;
  std::string out;  // the start of standard output; "" for none at all
  std::string err;  // the start of standard error; "" for none at all
};

std::string UsageError(const std::string& message) { return "quorvel: " + message + "\n" + kUsageLine; }

// Run in a directory holding a file "afile" and an empty folder "empty".
const ArgCase kArgCases[] = {
    {{"--help"}, 0, kUsageLine, ""},
    {{"-h"}, 0, kUsageLine, ""},
    {{"-C", "empty", "--help"}, 0, kUsageLine, ""},
    {{"-C", "missing", "--help"}, 0, kUsageLine, ""},  // the arguments are read before -C acts
    {{"--version"}, 0, "quorvel " QV_VERSION "\n", ""},
    {{"--foo"}, 2, "", UsageError("unknown option '--foo'")},
    {{"-x"}, 2, "", UsageError("unknown option '-x'")},
    {{"-hC"}, 2, "", UsageError("unknown option '-hC'")},
    {{"--help=yes"}, 2, "", UsageError("option '--help' takes no value")},
    {{"-C"}, 2, "", UsageError("option '-C' requires a value")},
    {{"--directory"}, 2, "", UsageError("option '--directory' requires a value")},
    {{"--init"}, 2, "", UsageError("option '--init' requires a value")},
    {{"--init="}, 2, "", UsageError("option '--init' requires a value")},
    {{"--init", "a", "--init=b"}, 2, "", UsageError("option '--init' given twice")},
    {{"board"}, 2, "", UsageError("unknown command 'board'")},
    {{"--", "--help"}, 2, "", UsageError("unexpected argument '--help'")},
    {{"--version", "--foo"}, 2, "", UsageError("unknown option '--foo'")},
    {{"-C", "missing"}, 2, "", "quorvel: cannot change to directory 'missing': No such file or directory\n"},
    {{"-Cafile"}, 2, "", "quorvel: cannot change to directory 'afile': Not a directory\n"},
    {{"--directory=empty", "-C", "missing"}, 2, "",
     "quorvel: cannot change to directory 'missing': No such file or directory\n"},
};

TEST(CommandLine, EachOptionAndEachBadForm) {
  TempDir dir;
  WriteFile("afile", "");
  std::filesystem::create_directory("empty");
  for (const ArgCase& c : kArgCases) {
    std::string shown;
    for (const std::string& a : c.args) shown += " '" + a + "'";
    SCOPED_TRACE("quorvel" + shown);
    Outcome o = RunProgram(QV_PROGRAM, c.args);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.out.substr(0, c.out.empty() ? std::string::npos : c.out.size()), c.out) << o.out;
    EXPECT_EQ(o.err.substr(0, c.err.empty() ? std::string::npos : c.err.size()), c.err) << o.err;
  }
}

TEST(CommandLine, HelpNamesTheOptionsAndTheFiles) {
  TempDir dir;
  Outcome o = RunProgram(QV_PROGRAM, {"--help"});
  for (const char* text : {"-C, --directory=DIR", "--init=MAXIMUS_DIR", "-h, --help", "--version", "quorvel.cfg",
                           "mtemp.dat", "top.bsv"})
    EXPECT_NE(o.out.find(text), std::string::npos) << text;
  // A usage error points to it.
  EXPECT_NE(RunProgram(QV_PROGRAM, {"--foo"}).err.find("Try 'quorvel --help'"), std::string::npos);
}

TEST(CommandLine, OutputThatCannotBeWrittenIsTrouble) {
  TempDir dir;
  Outcome o = RunProgram(QV_PROGRAM, {"--help"}, ">/dev/full");
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.err, "quorvel: cannot write to standard output\n");
}

// -C moves the editor too, in every spelling, each taken from the one before:
// the editor then stops for want of quorvel.cfg in the directory reached.
TEST(CommandLine, DirectoryOptionMovesTheEditor) {
  TempDir dir;
  std::filesystem::create_directories("a/b");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-C", "a/b"}, {"-Ca/b"}, {"--directory=a", "-C", "b"}, {"-C", "a", "--"}}) {
    SCOPED_TRACE(args[0]);
    Outcome o = RunProgram(QV_PROGRAM, args);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "quorvel: File not found: quorvel.cfg\n");
  }
}

}  // namespace
}  // namespace qv
