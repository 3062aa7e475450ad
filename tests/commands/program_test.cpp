// The commands as rows of the real program's command line: named after the
// common options or before them, their help, and a board left as it was.
#include <gtest/gtest.h>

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

TEST_F(Program, TheDirectoryBeforeOrAfterTheName) {
  Outcome before = Quorvel({"-C", "board", "check"});
  Outcome after = Quorvel({"check", "--directory=board"});
  EXPECT_EQ(before.status, 1);  // the demo board's comments would be dropped
  EXPECT_EQ(before.err, "");
  EXPECT_TRUE(before.out.ends_with("max/msgarea.ctl: 30 areas, max/filearea.ctl: 12 areas, 2 findings, 1 note\n"))
      << before.out;
  EXPECT_EQ(after.out, before.out);
  EXPECT_EQ(after.status, before.status);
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
