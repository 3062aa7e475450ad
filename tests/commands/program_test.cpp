// The commands as rows of the real program's command line: named after the
// common options or before them, their help, and a board left as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "cli/cli_support.h"

#ifndef QV_PROGRAM
#error "QV_PROGRAM must name the quorvel executable"
#endif

namespace qv::test {
namespace {

namespace fs = std::filesystem;

class Program : public ::testing::Test {
 protected:
  TempDir dir;
  void SetUp() override { fs::copy(fs::path(QV_SOURCE_DIR) / "demo", "board", fs::copy_options::recursive); }
  static Outcome Quorvel(const std::vector<std::string>& args) { return RunProgram(QV_PROGRAM, args); }
};

TEST_F(Program, HelpListsTheCommandsAndEachHasItsOwn) {
  Outcome all = Quorvel({"--help"});
  EXPECT_EQ(all.status, 0);
  for (const char* line : {"\n  check   Check the board's control files", "\n  list    List the areas",
                           "\n  import  Add the echomail areas"})
    EXPECT_NE(all.out.find(line), std::string::npos) << line;
  for (const char* command : {"check", "list", "import"}) {
    SCOPED_TRACE(command);
    Outcome own = Quorvel({command, "--help"});
    EXPECT_EQ(own.status, 0);
    EXPECT_EQ(own.err, "");
    EXPECT_TRUE(own.out.starts_with(std::string("Usage: quorvel ") + command + " ")) << own.out;
    EXPECT_EQ(Quorvel({"--help", command}).out, own.out);
    EXPECT_EQ(Quorvel({command, "-C", "missing", "--help"}).out, own.out);
  }
}

// One printer: every help lists the common options in the same words, and
// after the command's own.
TEST_F(Program, EveryHelpListsTheCommonOptionsAlike) {
  auto commonBlock = [](const std::string& help) {
    std::size_t at = help.find("\nCommon options");
    return at == std::string::npos ? std::string() : help.substr(at, help.find("\n\n", at + 1) - at);
  };
  const std::string editor = commonBlock(Quorvel({"--help"}).out);
  for (const char* option : {"\n  -C, --directory=DIR ", "\n  -h, --help ", "\n      --version "})
    EXPECT_NE(editor.find(option), std::string::npos) << option << " in\n" << editor;
  for (const char* command : {"check", "list", "import"}) {
    SCOPED_TRACE(command);
    const std::string help = Quorvel({command, "--help"}).out;
    EXPECT_EQ(commonBlock(help), editor);
    EXPECT_LT(help.find("\nOptions:\n      --"), help.find("\nCommon options")) << help;
  }
}

// Every form of -C, before the command's name or after it, joined to its
// value or not, moves the command alike.
TEST_F(Program, TheDirectoryBeforeOrAfterTheName) {
  Outcome before = Quorvel({"-C", "board", "check"});
  EXPECT_EQ(before.status, 0);  // the comments a save would drop are notes
  EXPECT_EQ(before.err, "");
  EXPECT_TRUE(before.out.ends_with("max/msgarea.ctl: 30 areas, max/filearea.ctl: 12 areas, 0 findings, 3 notes\n"))
      << before.out;
  for (const std::vector<std::string>& args : {std::vector<std::string>{"check", "--directory=board"},
                                               {"check", "-Cboard"}, {"check", "-C", "board"}, {"-Cboard", "check"}}) {
    SCOPED_TRACE(args[1]);
    Outcome o = Quorvel(args);
    EXPECT_EQ(o.out, before.out);
    EXPECT_EQ(o.status, before.status);
  }
  Outcome list = Quorvel({"-C", "board", "list", "messages"});
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_TRUE(list.out.starts_with("Position\tAreaName\t")) << list.out;
  EXPECT_EQ(Quorvel({"list", "-Cboard", "messages"}).out, list.out);
  EXPECT_EQ(Quorvel({"list", "messages", "-Cboard"}).out, list.out);
}

// A quorvel.cfg too short is named as such by the editor and every command.
TEST_F(Program, AShortConfigurationIsNamedPlainly) {
  WriteFile("board/quorvel.cfg", "max\\\r\n");
  const std::string why = "quorvel.cfg has 1 line; 35 are needed: see quorvel --init\n";
  for (const char* command : {"list", "import"}) {
    SCOPED_TRACE(command);
    std::vector<std::string> args = {"-C", "board", command, command == std::string("list") ? "files" : "echolist.na"};
    Outcome o = Quorvel(args);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, std::string("quorvel ") + command + ": " + why);
  }
  Outcome check = Quorvel({"-C", "board", "check"});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.out, "quorvel.cfg:1: " + why + "1 finding\n");
  const char* term = std::getenv("TERM");
  std::string oldTerm = term ? term : "";
  ::setenv("TERM", "xterm", 1);  // a terminal it can drive, so that it reads the board
  fs::current_path("board");
  WriteBlankImages();  // the start shows its title before it reads quorvel.cfg
  fs::current_path("..");
  Outcome editor = Quorvel({"-C", "board"});
  if (oldTerm.empty()) ::unsetenv("TERM");
  else ::setenv("TERM", oldTerm.c_str(), 1);
  EXPECT_EQ(editor.status, 1);
  EXPECT_TRUE(editor.err.ends_with("quorvel: " + why)) << editor.err;
}

TEST_F(Program, UsageErrorsAreTheCommands) {
  Outcome o = Quorvel({"list", "-C", "board", "--format=xml", "files"});
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.out, "");
  EXPECT_TRUE(o.err.starts_with("quorvel list: unknown format 'xml'")) << o.err;
  o = Quorvel({"check", "-C"});
  EXPECT_EQ(o.status, 2);
  EXPECT_TRUE(o.err.starts_with("quorvel check: option '-C' requires a value\nUsage: quorvel check ")) << o.err;
}

TEST_F(Program, AnImportLeavesOnlyTheNewFileAndItsBackup) {
  Outcome o = Quorvel({"-C", "board", "import", "--apply", "echolist.na"});
  EXPECT_EQ(o.status, 0) << o.err;
  std::set<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator("board")) names.insert(e.path().string());
  EXPECT_EQ(names, (std::set<std::string>{"board/echolist.na", "board/max", "board/max/filearea.ctl",
                                          "board/max/msgarea.bak", "board/max/msgarea.ctl", "board/max/quorvel.lck",
                                          "board/quorvel.cfg", "board/quorvel.lck"}));
}

}  // namespace
}  // namespace qv::test
