// The program itself on the demo board with the real screen images: what a
// sysop sees after `make run`.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "areaedit/ctl_screens.h"
#include "config/config.h"
#include "ctl/filearea_ctl.h"
#include "ctl/msgarea_ctl.h"
#include "screen_source.h"
#include "shell/session.h"
#include "shell/shell.h"
#include "support/script_io.h"
#include "support/test_support.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::TextAt;

const char* const kNames[] = {"top", "main", "goodbye", "setup", "msg", "medit", "mmove", "file", "fmove", "help"};

// The demo board and the compiled images in the current directory, as
// `make run` lays them out.
void LayOutDemo() {
  // Everything goes to the current directory, so a TempDir must be in place before the call.
  fs::copy(fs::path(QV_SOURCE_DIR) / "demo", ".", fs::copy_options::recursive);
  for (const char* name : kNames) {
    std::string src = test::ReadFile(fs::path(QV_SOURCE_DIR) / "screens" / (std::string(name) + ".screen"));
    // The sources are compiled in process, by the parser and encoder themselves, so no built image
    // is needed.
    test::WriteFile(std::string(name) + ".bsv", bsv::EncodeBsv(bsv::ParseSource(src).image));
  }
}

// s must not be longer than width: the unsigned difference would wrap to a huge count.
std::string Padded(const std::string& s, std::size_t width) { return s + std::string(width - s.size(), ' '); }

TEST(DemoRun, ControlFilesReadWithoutASingleReport) {
  test::TempDir dir;
  LayOutDemo();
  Session st;
  ScriptIo io;
  st.con.io = &io;
  st.msgs.work.Open(kMsgWorkFile, sizeof(MsgAreaRecord));
  st.files.work.Open(kFileWorkFile, sizeof(FileAreaRecord));
  // The configuration is read before the control files because both readers take st.cfg.
  DosFile cfg = OpenConfiguration();
  ReadConfiguration(st.cfg, cfg);
  // Starts from a blank screen, so anything the two readers print stays visible to the row check
  // at the end.
  ClearScreen(st.con);
  ReadMsgAreaCtl(st.con, st.cfg, st.msgs);
  ReadFileAreaCtl(st.con, st.cfg, st.files);
  EXPECT_EQ(st.msgs.count, 30);
  EXPECT_EQ(st.files.count, 12);
  for (int row = 1; row <= 23; ++row)
    EXPECT_EQ(test::RowText(st.con.screen, row), std::string(80, ' ')) << "a report on row " << row;
}

TEST(DemoRun, MenuAndBothBrowsersShowTheDemoAreasOnTheirForms) {
  test::TempDir dir;
  LayOutDemo();
  Session st;
  ScriptIo io;
  st.con.io = &io;
  // Title, message areas, leave unsaved, file areas, leave unsaved, quit.
  io.Type(" \r\x1bn").Ext(kKeyDown).Type("\r\x1bn\x1b");
  RunProgram(st);
  // One screen is recorded for each key read, nine in all. Screen 0 is the title, 1 the menu, 2
  // the message browser; Esc and n bring back the menu as 4, Down gives 5 and Enter the file
  // browser as 6.
  ASSERT_EQ(io.seen.size(), 9u);

  const Screen& menu = io.seen[1];
  EXPECT_EQ(TextAt(menu, 11, 29, 25), "  ***    1  Message areas");
  EXPECT_EQ(TextAt(menu, 17, 38, 8), "4  Setup");

  const Screen& msg = io.seen[2];
  EXPECT_EQ(TextAt(msg, 2, 2, 42), "Area Name : " + Padded("GENERAL", 30)) << test::DumpScreen(msg);
  EXPECT_EQ(TextAt(msg, 2, 45, 15), "File # 1 of 30 ");
  EXPECT_EQ(TextAt(msg, 4, 3, 50), "MsgInfo           : " + Padded("General chat", 30));
  EXPECT_EQ(TextAt(msg, 5, 54, 17), "   Local     (X) ");
  EXPECT_EQ(TextAt(msg, 13, 19, 16), "Renum Days : 90 ");
  EXPECT_EQ(TextAt(msg, 17, 42, 22), "Public and Private [X]");

  const Screen& file = io.seen[6];
  EXPECT_EQ(TextAt(file, 2, 3, 42), "Area Name : " + Padded("UPLOADS", 30)) << test::DumpScreen(file);
  EXPECT_EQ(TextAt(file, 2, 45, 15), "File # 1 of 12 ");
  EXPECT_EQ(TextAt(file, 6, 3, 51), "Download           : " + Padded("C:\\Max\\File\\Upload\\", 30));
  // The message work file must be gone after the run, also when the areas were left unsaved.
  EXPECT_FALSE(fs::exists("mtemp.dat"));
}

}  // namespace
}  // namespace qv
