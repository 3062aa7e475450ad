// What guards the board in a whole run: a control file changed on disk
// since the start, or a save going to another board after the Maximus path
// was changed, is shown and asked about; the start's reports stay in view;
// a work file that is a link is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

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
using test::ReadFile;
using test::WriteFile;

constexpr const char* kTheirs = "Area Theirs\r\nEnd Area\r\n\r\n";

// The first screen that shows text, or "" when none did.
std::string ScreenWith(const ScriptIo& io, const std::string& text) {
  for (const Screen& s : io.seen) {
    std::string dump = test::DumpScreen(s);
    if (dump.find(text) != std::string::npos) return dump;
  }
  return "";
}

struct Answer {
  const char* name;
  const char* keys;  // to "Save over it all the same?"
  bool saved;
};
const Answer kAnswers[] = {{"no", "\r", false}, {"esc", "\x1b", false}, {"yes", "M\r", true}};

// Started, then the board changed under the run (as another program or a
// Setup path change would), then the message areas left with a save.
struct GuardedRun {
  test::TempDir dir;
  ScriptIo io;
  std::unique_ptr<Session> st = std::make_unique<Session>();

  explicit GuardedRun(void (*change)(Session&), const char* answer) {
    test::WriteBoard();
    fs::create_directory("other");
    WriteFile("other/msgarea.ctl", kTheirs);
    st->con.io = &io;
    io.Type("x");
    RunStart(*st);
    change(*st);
    io.Type(std::string("\r\x1by ") + answer + "\x1b");
    RunMainMenu(*st);
  }
};

TEST(BoardGuard, AFileChangedOnDiskIsNotWrittenOverUnasked) {
  for (const Answer& a : kAnswers) {
    SCOPED_TRACE(a.name);
    GuardedRun run([](Session&) { WriteFile("max/msgarea.ctl", kTheirs); }, a.keys);
    std::string notice = ScreenWith(run.io, "Changed on disk since the areas were read:");
    EXPECT_NE(notice.find("max/msgarea.ctl"), std::string::npos) << notice;
    EXPECT_NE(ScreenWith(run.io, "Save over it all the same?"), "");
    EXPECT_EQ(ReadFile("max/msgarea.ctl") == kTheirs, !a.saved);
    EXPECT_EQ(fs::exists("max/msgarea.bak"), a.saved);
  }
}

TEST(BoardGuard, ASaveToAnotherBoardAfterAPathChangeIsAsked) {
  for (const Answer& a : kAnswers) {
    SCOPED_TRACE(a.name);
    GuardedRun run([](Session& st) { st.cfg.MaximusPath = "other\\"; }, a.keys);
    std::string notice = ScreenWith(run.io, "Another board's file; a save replaces it whole:");
    EXPECT_NE(notice.find("other/msgarea.ctl"), std::string::npos) << notice;
    EXPECT_EQ(ReadFile("other/msgarea.ctl") == kTheirs, !a.saved);
    EXPECT_EQ(ReadFile("max/msgarea.ctl"), test::kMsgAreaCtl);
    // A save there holds that board's lock while it writes.
    EXPECT_EQ(fs::exists("other/quorvel.lck"), a.saved);
  }
}

// After a Setup path change onto a board in the other form, whichever way
// round, nothing is asked and nothing written: a page names both forms.
TEST(BoardGuard, OneFormIsNeverSavedOverTheOther) {
  const std::string later = "% theirs\nMsgArea theirs\n  Path spool/theirs\nEnd MsgArea\n";
  struct Case {
    const char* name;
    const char* ours;    // max/msgarea.ctl at the start ("" keeps the earlier-form board)
    std::string theirs;  // other/msgarea.ctl
    const char* fileForm;
  };
  const Case cases[] = {
      {"earlier areas over a later file", "", later, "That file is in the later form"},
      {"later areas over an earlier file", "MsgArea ours\n  Path spool/ours\nEnd MsgArea\n", kTheirs,
       "That file is in the earlier form"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::WriteBoard();
    if (*c.ours) WriteFile("max/msgarea.ctl", c.ours);
    fs::create_directory("other");
    WriteFile("other/msgarea.ctl", c.theirs);
    ScriptIo io;
    Session st;
    st.con.io = &io;
    io.Type("x");
    RunStart(st);
    st.cfg.MaximusPath = "other\\";
    // Save, the page's key, then Esc again from the main menu.
    io.Type("\r\x1by x\x1b");
    RunMainMenu(st);
    std::string page = ScreenWith(io, "Not saved: the file is in the other form");
    EXPECT_NE(page.find(c.fileForm), std::string::npos) << page;
    EXPECT_NE(page.find("other/msgarea.ctl"), std::string::npos) << page;
    EXPECT_EQ(ScreenWith(io, "Save over it all the same?"), "");
    EXPECT_EQ(ReadFile("other/msgarea.ctl"), c.theirs);
    EXPECT_FALSE(fs::exists("other/msgarea.bak"));
    EXPECT_EQ(io.Remaining(), 0u);
  }
}

// Nothing abnormal, nothing asked: a second save goes straight through.
TEST(BoardGuard, AnUnchangedFileIsSavedWithoutAQuestion) {
  GuardedRun run([](Session&) {}, "");
  EXPECT_EQ(ScreenWith(run.io, "Save over it"), "");
  EXPECT_EQ(ReadFile("max/msgarea.bak"), test::kMsgAreaCtl);
}

// A board lock that cannot be had (here a directory under its name) lets
// the sysop look, says at the start that saves are refused, and refuses.
TEST(BoardGuard, ABoardThatCannotBeLockedIsReadButNeverSaved) {
  test::TempDir dir;
  test::WriteBoard();
  fs::create_directory("max/quorvel.lck");
  ScriptIo io;
  Session st;
  st.con.io = &io;
  io.Type("x\r\x1by \x1b");
  RunProgram(st);
  ASSERT_GE(io.seen.size(), 3u);
  EXPECT_EQ(test::RowText(io.seen[0], 20).substr(0, 77),
            " Cannot lock the board (Path/File access error): saves are refused. Any key  ")
      << test::DumpScreen(io.seen[0]);
  EXPECT_EQ(test::RowText(io.seen[0], 21).substr(0, 18), " max\\quorvel.lck  ");
  std::string notice = ScreenWith(io, "Save failed: Cannot lock the board");
  EXPECT_NE(notice, "");
  EXPECT_EQ(ReadFile("max/msgarea.ctl"), test::kMsgAreaCtl);
  EXPECT_FALSE(fs::exists("max/msgarea.bak"));
}

TEST(BoardGuard, TheStartsReportsStayUntilTheKey) {
  test::TempDir dir;
  test::WriteBoard();
  WriteFile("max/msgarea.ctl", "Area General\r\nXyzzy line\r\nEnd Area\r\n\r\n");
  ScriptIo io;
  Session st;
  st.con.io = &io;
  io.Type("x");
  RunStart(st);
  ASSERT_EQ(io.seen.size(), 1u);
  std::string screen = test::DumpScreen(io.seen[0]);
  EXPECT_NE(screen.find("Xyzzy line"), std::string::npos) << screen;
  EXPECT_NE(test::RowText(io.seen[0], 25).find("1 line not understood"), std::string::npos) << screen;
}

TEST(BoardGuard, AWorkFileThatIsALinkIsRefused) {
  for (const char* work : {"mtemp.dat", "ftemp.dat"}) {
    SCOPED_TRACE(work);
    test::TempDir dir;
    test::WriteBoard();
    WriteFile("victim", "not records\n");
    fs::create_symlink(fs::absolute("victim"), work);
    ScriptIo io;
    Session st;
    st.con.io = &io;
    io.Type("x");
    Failure f = test::FailureOf([&] { RunStart(st); });
    EXPECT_EQ(f.text, kNotPlainFile);
    EXPECT_EQ(f.file, work);
    EXPECT_EQ(ReadFile("victim"), "not records\n");
  }
}

}  // namespace
}  // namespace qv
