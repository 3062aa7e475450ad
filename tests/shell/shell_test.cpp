// Start, main menu and exit, driven by scripts of keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/failure.h"
#include "board_fixture.h"
#include "files/dos_files.h"
#include "shell/session.h"
#include "shell/shell.h"
#include "support/script_io.h"
#include "support/test_support.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::AllCellsAre;
using test::TextAt;


int MarkerRow(const Screen& s) { return test::MarkerRow(s, {11, 13, 15, 17}, 29, 'M'); }

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override { st.con.io = &io; }
  void TearDown() override { ClearFileFaults(); }

  // A failure of the whole program, with its text.
  std::string RunProgramFailure() {
    try {
      RunProgram(st);
    } catch (const Failure& f) {
      return f.text;
    }
    return "no failure";
  }

  test::TempDir dir;
  ScriptIo io;
  Session st;
};

struct MenuCase {
  const char* name;
  std::vector<Key> keys;
  int row;     // where the marker stands after the keys
  int choice;  // MenuChoice then
};

TEST_F(ShellTest, MenuKeysMoveTheMarkerWithWrapAround) {
  const Key down = Key::Ext(kKeyDown), up = Key::Ext(kKeyUp), enter = Key::Char('\r');
  const std::vector<MenuCase> cases = {
      {"Down", {down}, 13, 2},
      {"P as Down", {Key::Char('P')}, 13, 2},
      {"Up on 1 wraps to 4", {up}, 17, 4},
      {"H as Up, wrapping", {Key::Char('H')}, 17, 4},
      {"Down on 4 wraps to 1", {down, down, down, down}, 11, 1},
      {"Up from 3", {down, down, up}, 13, 2},
      {"Enter on item 3 only redraws", {down, down, enter}, 15, 3},
      {"lowercase p is no move", {Key::Char('p')}, 11, 1},
      {"other keys redraw unchanged", {Key::Char('x'), Key::Ext(kKeyF1), Key::Ext(kKeyRight)}, 11, 1},
  };
  test::WriteMarkedImages();
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptIo script;
    Session s;
    s.con.io = &script;
    for (Key k : c.keys) script.Press(k);
    script.Type("\x1b");
    RunMainMenu(s);
    ASSERT_EQ(script.seen.size(), c.keys.size() + 1);
    EXPECT_EQ(MarkerRow(script.seen.front()), 11) << test::DumpScreen(script.seen.front());
    for (const Screen& seen : script.seen) EXPECT_NE(MarkerRow(seen), 0) << test::DumpScreen(seen);
    EXPECT_EQ(MarkerRow(script.seen.back()), c.row) << test::DumpScreen(script.seen.back());
    EXPECT_EQ(s.MenuChoice, c.choice);
  }
}

TEST_F(ShellTest, StartReadsTheBoardAndWaitsOnACleanTitleScreen) {
  test::WriteBoard();
  io.Type("x");
  RunStart(st);
  ASSERT_EQ(io.seen.size(), 1u);
  // The start message and the progress blocks were wiped by the second load.
  EXPECT_TRUE(AllCellsAre(io.seen[0], 'T')) << test::DumpScreen(io.seen[0]);
  EXPECT_EQ(st.cfg.MaximusPath, "max\\");
  EXPECT_EQ(st.cfg.MsgDefaults[11], "The demo board");
  EXPECT_EQ(st.cfg.FileDefaults[8], "C:\\UPLOAD\\");
  EXPECT_EQ(st.msgs.count, 2);
  EXPECT_EQ(st.files.count, 1);
  EXPECT_EQ(st.MenuChoice, 1);
  EXPECT_TRUE(st.msgs.work.IsOpen());
  EXPECT_TRUE(st.files.work.IsOpen());
  EXPECT_EQ(fs::file_size("mtemp.dat"), 2 * kMsgRecordSize);
  EXPECT_EQ(fs::file_size("ftemp.dat"), 1 * kFileRecordSize);
}

TEST_F(ShellTest, StartKeepsWhatAnOldWorkFileHoldsBeyondTheAreasRead) {
  test::WriteBoard();
  const std::string old(3 * kMsgRecordSize, 'Z');
  test::WriteFile("mtemp.dat", old);
  io.Type("x");
  RunStart(st);
  const std::string now = test::ReadFile("mtemp.dat");
  ASSERT_EQ(now.size(), old.size());
  EXPECT_EQ(now.substr(2 * kMsgRecordSize), old.substr(2 * kMsgRecordSize));
}

TEST_F(ShellTest, MissingConfigurationStopsOnTheClearedScreen) {
  test::WriteBoard();
  fs::remove("quorvel.cfg");
  st.con.screen.at(5, 5).ch = '#';  // whatever stood there before the start
  EXPECT_EQ(RunProgramFailure(), "File not found");
  EXPECT_TRUE(AllCellsAre(st.con.screen, ' ')) << test::DumpScreen(st.con.screen);
  EXPECT_TRUE(io.seen.empty());
  // The configuration is opened before the work files.
  EXPECT_FALSE(fs::exists("mtemp.dat"));
  EXPECT_FALSE(fs::exists("ftemp.dat"));
}

TEST_F(ShellTest, ShortConfigurationStopsOverTheTitleWithTheStartMessage) {
  test::WriteBoard(34);
  EXPECT_EQ(RunProgramFailure(), "quorvel.cfg has 34 lines; 35 are needed: see quorvel --init");
  const Screen& s = st.con.screen;
  EXPECT_EQ(TextAt(s, 22, 27, 26), "   Reading .CTL files     ");
  EXPECT_TRUE(test::AttrsAre(s, 22, 27, 26, MakeAttr(14, 0)));
  EXPECT_EQ(s.at(22, 26).ch, 'T');
  EXPECT_EQ(s.at(22, 53).ch, 'T');
  EXPECT_EQ(test::RowText(s, 1), std::string(80, 'T'));
  EXPECT_EQ(st.msgs.count, 0);
  // A failed run leaves the work files for the next start.
  EXPECT_TRUE(fs::exists("mtemp.dat"));
  EXPECT_TRUE(fs::exists("ftemp.dat"));
}

TEST_F(ShellTest, ExactlyThirtyFiveLinesStartAndEscLeavesTheExitScreen) {
  test::WriteBoard(35);
  io.Type("x\x1b");
  RunProgram(st);
  EXPECT_EQ(io.Remaining(), 0u);
  EXPECT_TRUE(AllCellsAre(st.con.screen, 'G')) << test::DumpScreen(st.con.screen);
  EXPECT_FALSE(st.msgs.work.IsOpen());
  EXPECT_FALSE(st.files.work.IsOpen());
  EXPECT_FALSE(fs::exists("mtemp.dat"));
  EXPECT_FALSE(fs::exists("ftemp.dat"));
  // Nothing is saved on the way out.
  EXPECT_EQ(test::ReadFile("max/msgarea.ctl"), test::kMsgAreaCtl);
  EXPECT_FALSE(fs::exists("max/msgarea.bak"));
}

struct StepFault {
  FileOp op;
  int nth;
  const char* file;  // the file the failure names
  bool mtemp, ftemp;  // which work files were made before it
};

// Which file each start step touches, told apart by failing the nth open.
TEST_F(ShellTest, StartOpensItsFilesInOrder) {
  const StepFault cases[] = {
      {FileOp::Open, 1, "quorvel.cfg", false, false},
      {FileOp::Open, 2, "mtemp.dat", false, false},
      {FileOp::Open, 3, "ftemp.dat", true, false},
      {FileOp::Open, 4, "top.bsv", true, true},
      {FileOp::Open, 5, "max\\msgarea.ctl", true, true},
      {FileOp::Open, 6, "max\\filearea.ctl", true, true},
      {FileOp::Open, 7, "top.bsv", true, true},
  };
  for (const StepFault& c : cases) {
    SCOPED_TRACE(c.nth);
    test::TempDir own;
    test::WriteBoard();
    ScriptIo script;
    Session s;
    s.con.io = &script;
    script.Type("x");
    InjectFileFault(c.op, c.nth, "Access denied");
    try {
      RunStart(s);
      ADD_FAILURE() << "the start should have failed";
    } catch (const Failure& f) {
      EXPECT_EQ(f.file, c.file);
    }
    ClearFileFaults();
    EXPECT_TRUE(script.seen.empty());  // no key is read before every file was read
    EXPECT_EQ(fs::exists("mtemp.dat"), c.mtemp);
    EXPECT_EQ(fs::exists("ftemp.dat"), c.ftemp);
  }
}

// Goodbye screen, then close, then delete ftemp.dat before mtemp.dat.
TEST_F(ShellTest, ExitShowsTheGoodbyeScreenThenClosesThenDeletesFileWorkFileFirst) {
  struct ExitCase {
    const char* name;
    FileOp op;
    int nth;
    bool ftempLeft, mtempLeft;
  };
  const ExitCase cases[] = {
      {"goodbye.bsv missing", FileOp::Open, 1, true, true},
      {"first close fails: nothing deleted yet", FileOp::Close, 1, true, true},
      {"second close fails: nothing deleted yet", FileOp::Close, 2, true, true},
      {"first delete is ftemp.dat", FileOp::Remove, 1, true, true},
      {"second delete is mtemp.dat", FileOp::Remove, 2, false, true},
  };
  for (const ExitCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir own;
    test::WriteBoard();
    ScriptIo script;
    Session s;
    s.con.io = &script;
    script.Type("x");
    RunStart(s);
    InjectFileFault(c.op, c.nth, "Access denied");
    try {
      RunExit(s);
      ADD_FAILURE() << "the exit should have failed";
    } catch (const Failure& f) {
      EXPECT_EQ(f.text, "Access denied");
    }
    ClearFileFaults();
    EXPECT_EQ(fs::exists("ftemp.dat"), c.ftempLeft);
    EXPECT_EQ(fs::exists("mtemp.dat"), c.mtempLeft);
    // The goodbye image was not shown when it could not be loaded.
    EXPECT_EQ(AllCellsAre(s.con.screen, 'G'), c.op != FileOp::Open);
    s.msgs.work.Close();
    s.files.work.Close();
  }
}

struct ReturnCase {
  const char* name;
  const char* keys;  // from the first menu screen to the menu again
  int row;
};

TEST_F(ShellTest, MenuKeepsItsItemWhenAScreenReturns) {
  // Each screen is left with Esc and a "no" to its Save Changes prompt.
  const std::vector<ReturnCase> cases = {
      {"message browser", "\r\x1bn", 11},
      {"file browser", "P\r\x1bn", 13},
      {"Setup", "H\r\x1bn", 17},
  };
  for (const ReturnCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir own;
    test::WriteBoard();
    ScriptIo script;
    Session s;
    s.con.io = &script;
    script.Type("x").Type(c.keys).Type("\x1b");
    RunProgram(s);
    ASSERT_GE(script.seen.size(), 2u);
    // The menu is drawn afresh over whatever the screen left.
    const Screen& back = script.seen.back();
    EXPECT_EQ(MarkerRow(back), c.row) << test::DumpScreen(back);
    EXPECT_EQ(back.at(1, 1).ch, 'M');
    EXPECT_FALSE(fs::exists("mtemp.dat"));
  }
}

}  // namespace
}  // namespace qv
