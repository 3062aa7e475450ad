// The first ten minutes in a real terminal: --init into an empty directory,
// then the editor started there reaches the main menu, and a new area gets
// the defaults --init wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli_support.h"

#ifndef QV_PROGRAM
#error "QV_PROGRAM must name the quorvel executable"
#endif

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::Eventually;
using test::Quote;
using test::ReadFile;
using test::RunProgram;
using test::TempDir;
using test::TmuxPane;
using test::WriteFile;

TEST(FirstStartInTmux, InitThenTheEditorReachesTheMainMenu) {
  if (!test::HaveTmux()) GTEST_SKIP() << "tmux is not installed: the end-to-end terminal test needs it";
  TempDir dir;
  fs::create_directories("max");
  WriteFile("max/msgarea.ctl", "Area GENERAL\r\nLocal /srv/max/msg/general/\r\nEnd Area\r\n");
  WriteFile("max/filearea.ctl", "");
  fs::create_directory("board");
  ASSERT_EQ(RunProgram(QV_PROGRAM, {"-C", "board", "--init", "../max"}).status, 0);

  TmuxPane pane((dir.path() / "board").string());
  pane.Type(Quote(QV_PROGRAM) + "; echo QV-EXIT=$?");
  pane.Key("Enter");
  ASSERT_TRUE(Eventually([&] { return pane.Rows().find("Press any key") != std::string::npos; })) << pane.Rows();
  pane.Key("Space");
  ASSERT_TRUE(Eventually([&] { return pane.Shows(1, 70, "Main menu"); })) << pane.Rows();
  EXPECT_TRUE(pane.Shows(11, 29, "  ***  "));

  // Message areas, then A: the new area is filled from quorvel.cfg.
  pane.Key("Enter");
  ASSERT_TRUE(Eventually([&] { return pane.Shows(2, 14, "GENERAL"); })) << pane.Rows();
  pane.Type("A");
  ASSERT_TRUE(Eventually([&] { return pane.Shows(2, 14, "NEWAREA"); })) << pane.Rows();
  EXPECT_TRUE(pane.Shows(6, 23, "Squish")) << pane.Rows();
  EXPECT_TRUE(pane.Shows(5, 23, "Normal")) << pane.Rows();

  // Leave without saving, then leave the program.
  pane.Key("Escape");
  ASSERT_TRUE(Eventually([&] { return pane.Rows().find("Save Changes?") != std::string::npos; }));
  pane.Type("n");
  ASSERT_TRUE(Eventually([&] { return pane.Shows(1, 70, "Main menu"); })) << pane.Rows();
  pane.Key("Escape");
  ASSERT_TRUE(Eventually([&] { return pane.Rows().find("QV-EXIT=0") != std::string::npos; })) << pane.Rows();
  EXPECT_EQ(ReadFile("max/msgarea.ctl"), "Area GENERAL\r\nLocal /srv/max/msg/general/\r\nEnd Area\r\n");
}

// On a fork board the browser's key line names the file its save writes:
// the TOML file, in the line's own colours, never msgarea.ctl.
TEST(FirstStartInTmux, AForkBoardsBrowserNamesItsTomlFile) {
  if (!test::HaveTmux()) GTEST_SKIP() << "tmux is not installed: the end-to-end terminal test needs it";
  TempDir dir;
  fs::create_directories("max/config/areas/msg");
  WriteFile("max/config/areas/msg/areas.toml", "[[area]]\nname = \"chat\"\npath = \"data/chat\"\n");
  fs::create_directory("board");
  ASSERT_EQ(RunProgram(QV_PROGRAM, {"-C", "board", "--init", "../max"}).status, 0);

  TmuxPane pane((dir.path() / "board").string());
  pane.Type(Quote(QV_PROGRAM) + "; echo QV-EXIT=$?");
  pane.Key("Enter");
  ASSERT_TRUE(Eventually([&] { return pane.Rows().find("Press any key") != std::string::npos; })) << pane.Rows();
  pane.Key("Space");
  ASSERT_TRUE(Eventually([&] { return pane.Shows(1, 70, "Main menu"); })) << pane.Rows();
  pane.Key("Enter");
  ASSERT_TRUE(Eventually([&] { return pane.Shows(2, 14, "chat"); })) << pane.Rows();
  EXPECT_TRUE(pane.Shows(25, 2, "Esc leave (asks whether to save config/areas/msg/areas.toml)   ? help")) << pane.Rows();
  pane.Key("Escape");
  ASSERT_TRUE(Eventually([&] { return pane.Rows().find("Save Changes?") != std::string::npos; }));
  pane.Type("n");
  ASSERT_TRUE(Eventually([&] { return pane.Shows(1, 70, "Main menu"); })) << pane.Rows();
  pane.Key("Escape");
  ASSERT_TRUE(Eventually([&] { return pane.Rows().find("QV-EXIT=0") != std::string::npos; })) << pane.Rows();
}

}  // namespace
}  // namespace qv
