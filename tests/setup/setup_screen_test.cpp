// The Setup screen, driven by scripts of keys over a small board.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "areaedit/area_browser.h"
#include "board_fixture.h"
#include "msgedit/msg_editor.h"
#include "setup/setup_screen.h"
#include "shell/session.h"
#include "support/script_io.h"
#include "support/test_support.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::TextAt;

const std::uint8_t kHighlight = MakeAttr(14, 4);

// The menu's three items have their markers on rows 8, 10 and 12 from column 21. The menu test
// takes 0 as no marker found.
int MarkerRow(const Screen& s) { return test::MarkerRow(s, {8, 10, 12}, 21, 'U'); }

bool AnyScreenShows(const std::vector<Screen>& screens, const std::string& text) {
  for (const Screen& s : screens)
    for (int r = 1; r <= kRows; ++r)
      if (test::RowText(s, r).find(text) != std::string::npos) return true;
  return false;
}

// A header of a default record never shows a position or a count.
bool NoDigits(const std::string& s) { return s.find_first_of("0123456789") == std::string::npos; }

std::string Padded(std::string s, std::size_t width) {
  s.resize(width, ' ');
  return s;
}

class SetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteBoard();
    const std::vector<std::string> lines = test::ConfigLines();
    st.cfg.MaximusPath = lines[0];
    // Message defaults start at element 1, file defaults at 26. They go in unpadded, and a form
    // pads them to the field width when it stores them; tests below tell an untouched default from
    // a stored one by that.
    for (std::size_t i = 0; i < st.cfg.MsgDefaults.size(); ++i) st.cfg.MsgDefaults[i] = lines[1 + i];
    for (std::size_t i = 0; i < st.cfg.FileDefaults.size(); ++i) st.cfg.FileDefaults[i] = lines[26 + i];
    st.con.io = &io;
  }

  // Declared first, so the directory exists before SetUp writes the board and is destroyed after
  // the Session with its open files.
  test::TempDir dir;
  ScriptIo io;
  Session st;
};

struct MenuCase {
  const char* name;
  std::vector<Key> keys;
  int row;
};

TEST_F(SetupTest, MenuKeysMoveTheMarkerWithWrapAround) {
  const Key down = Key::Ext(kKeyDown), up = Key::Ext(kKeyUp);
  // The letters count as capitals only: P moves like Down, p just redraws. The marker goes round
  // from row 12 to 8 and from 8 to 12.
  const std::vector<MenuCase> cases = {
      {"Down", {down}, 10},
      {"P as Down", {Key::Char('P')}, 10},
      {"Up on 1 wraps to 3", {up}, 12},
      {"H as Up", {Key::Char('H')}, 12},
      {"Down on 3 wraps to 1", {down, down, down}, 8},
      {"other keys redraw unchanged", {Key::Char('p'), Key::Char('x'), Key::Ext(kKeyF1)}, 8},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptIo script;
    st.con.io = &script;
    for (Key k : c.keys) script.Press(k);
    script.Type("\x1bn");
    RunSetup(st.con, st.cfg, st.msgs, st.files);
    // A screen is recorded before each key: the keys of the case, Esc and n. Screen i is what i
    // keys have led to, so screen keys.size() shows the final marker and the one after it the save
    // question.
    ASSERT_EQ(script.seen.size(), c.keys.size() + 2);
    for (std::size_t i = 0; i <= c.keys.size(); ++i)
      EXPECT_NE(MarkerRow(script.seen[i]), 0) << test::DumpScreen(script.seen[i]);
    EXPECT_EQ(MarkerRow(script.seen[c.keys.size()]), c.row);
  }
}

struct PathCase {
  const char* name;
  const char* typed;  // keys of the entry, Enter included
  const char* path;   // MaximusPath afterwards
};

TEST_F(SetupTest, PathEntryAddsAMissingBackslashAndKeepsAnEmptyAnswer) {
  const std::vector<PathCase> cases = {
      {"no backslash gets one", "C:\\MAX\r", "C:\\MAX\\"},
      {"a backslash stays", "C:\\MAX\\\r", "C:\\MAX\\"},
      {"empty keeps the path", "\r", "max\\"},
      {"blanks around are dropped", "   D:\\BBS  \r", "D:\\BBS\\"},
      {"a comma is asked again", "a,b\rE:\\X\r", "E:\\X\\"},
      {"a Unix path gets a slash", "/srv/max\r", "/srv/max/"},
      {"a Unix path's slash stays", "/srv/max/\r", "/srv/max/"},
      {"a relative Unix path gets a slash", "bbs/max\r", "bbs/max/"},
      {"a drive with slashes is a DOS path", "C:/MAX\r", "C:/MAX\\"},
  };
  const std::string cfg = test::ReadFile("quorvel.cfg");
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptIo script;
    st.con.io = &script;
    st.cfg.MaximusPath = "max\\";
    script.Type("\r").Type(c.typed).Type("\x1bn");
    RunSetup(st.con, st.cfg, st.msgs, st.files);
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(st.cfg.MaximusPath, c.path);
    EXPECT_EQ(AnyScreenShows(script.seen, "Redo from start"), std::strchr(c.typed, ',') != nullptr);
    // "n" keeps the file, and the path stays in force all the same.
    EXPECT_EQ(test::ReadFile("quorvel.cfg"), cfg);
    EXPECT_FALSE(fs::exists("quorvel.bak"));
  }
}

// A path holding neither control file is said so as soon as it is
// entered; a board's own path shows nothing, nor does a fork board's.
TEST_F(SetupTest, APathWithoutEitherControlFileIsSaidSo) {
  fs::create_directories("fork/config/areas/msg");
  test::WriteFile("fork/config/areas/msg/areas.toml", "");
  for (const char* typed : {"nowhere\r", "\r", "fork\r"}) {
    SCOPED_TRACE(typed);
    ScriptIo script;
    st.con.io = &script;
    st.cfg.MaximusPath = test::ConfigLines()[0];
    script.Type("\r").Type(typed).Type("\x1bn");
    RunSetup(st.con, st.cfg, st.msgs, st.files);
    const std::string row = test::RowText(script.seen[script.seen.size() - 2], 17);  // the menu before Esc
    EXPECT_EQ(row.find("Neither msgarea.ctl nor filearea.ctl is in") != std::string::npos,
              std::string(typed) == "nowhere\r")
        << row;
  }
}

// On a later-form board the defaults become later-form areas: the form
// names the later keywords, and so does the box, which keeps to the
// smaller of the keyword's limit and the field's width.
TEST_F(SetupTest, TheDefaultFormsOfALaterFormBoardUseItsNames) {
  st.msgs.form = CtlForm::Later;
  // Item 2; Down to MsgInfo, Enter, a value, Enter; X back; Esc, n.
  // (Setup's selection starts from 0, shown as 1: two Downs reach MsgInfo.)
  io.Type("P\rPP\rGeneral talk\rX\x1bn");
  RunSetup(st.con, st.cfg, st.msgs, st.files);
  const Screen& form = io.seen[2];
  EXPECT_EQ(TextAt(form, 4, 3, 4), "Desc") << test::DumpScreen(form);
  EXPECT_EQ(TextAt(form, 11, 3, 3), "Tag");
  EXPECT_TRUE(AnyScreenShows(io.seen, "Desc : ")) << "the box names the keyword";
  const auto info = static_cast<std::size_t>(NamedFieldIndex(MsgFieldNames(), "MsgInfo"));
  EXPECT_EQ(st.cfg.MsgDefaults[info].substr(0, 12), "General talk");
}

TEST_F(SetupTest, PathEntryShowsTheLabelAndTheOldPathInsideTheBox) {
  const std::string longPath = "C:\\" + std::string(47, 'p') + "\\";  // 51 characters
  st.cfg.MaximusPath = longPath;
  // Enter opens item 1 and the second Enter is an empty answer, which keeps the path.
  io.Type("\r\r\x1bn");
  RunSetup(st.con, st.cfg, st.msgs, st.files);
  const Screen& s = io.seen[1];  // waiting for the first key of the entry
  EXPECT_EQ(TextAt(s, 11, 19, 17), "Path to Maximus :");
  // The box has room for 30 characters, columns 37 to 66, with the frame in column 67. The path of
  // 51 is cut on the screen only; the last check finds it whole.
  EXPECT_EQ(TextAt(s, 11, 37, 30), longPath.substr(0, 30));
  // In the box's own colours, not the marker's.
  EXPECT_TRUE(test::AttrsAre(s, 11, 19, 48, MakeAttr(11, 6))) << test::DumpScreen(s);
  // The frame and the rows round the box are intact.
  EXPECT_EQ(s.at(11, 67).ch, 186);
  EXPECT_EQ(s.at(12, 17).ch, 200);
  EXPECT_EQ(TextAt(s, 12, 18, 49), std::string(49, '\xCD'));
  EXPECT_EQ(s.at(12, 67).ch, 188);
  // Row 13 still holds the fill letter, so nothing of the box or the path ran over into it.
  EXPECT_EQ(test::RowText(s, 13), std::string(80, 'U')) << test::DumpScreen(s);
  EXPECT_EQ(s.cursorRow, 11);
  EXPECT_EQ(s.cursorCol, 37);
  EXPECT_EQ(st.cfg.MaximusPath, longPath);
}

TEST_F(SetupTest, DefaultFormsShowTheDefaultsUnderTheirHeaders) {
  // Item 2, leave with "X"; item 3, leave with "X".
  io.Ext(kKeyDown).Type("\rX").Ext(kKeyDown).Type("\rX\x1bn");
  RunSetup(st.con, st.cfg, st.msgs, st.files);
  // Eight keys give eight screens: 2 is the message form, 3 the menu again, 5 the file form, 6 the
  // menu, 7 the save question.
  ASSERT_EQ(io.seen.size(), 8u);
  const Screen& msg = io.seen[2];
  EXPECT_EQ(TextAt(msg, 2, 45, 18), "    Default Record") << test::DumpScreen(msg);
  EXPECT_TRUE(NoDigits(TextAt(msg, 2, 45, 36)));
  EXPECT_EQ(TextAt(msg, 2, 14, 30), Padded("New area", 30));
  EXPECT_EQ(TextAt(msg, 10, 23, 30), Padded("The demo board", 30));
  const Screen& file = io.seen[5];
  EXPECT_EQ(TextAt(file, 2, 45, 9), "  Default") << test::DumpScreen(file);
  EXPECT_TRUE(NoDigits(TextAt(file, 2, 45, 36)));
  EXPECT_EQ(TextAt(file, 2, 15, 30), Padded("New file area", 30));
  // The menu comes back on the item just used, which is also why one Down was enough to get from
  // item 2 to item 3.
  EXPECT_EQ(MarkerRow(io.seen[6]), 12);
}

TEST_F(SetupTest, MessageFormSelectionCarriesOverWithinOneVisit) {
  // First use: the selection starts at 0, which shows AreaName; Down keeps
  // it there, a second Down reaches MsgInfo. The second use starts there.
  io.Ext(kKeyDown).Type("\r").Ext(kKeyDown).Ext(kKeyDown).Type("X");
  io.Type("\rX\x1bn");
  // A new visit starts again at 0: Up goes round to HighBitAllowed.
  io.Ext(kKeyDown).Type("\r").Ext(kKeyUp).Type("X\x1bn");
  RunSetup(st.con, st.cfg, st.msgs, st.files);
  RunSetup(st.con, st.cfg, st.msgs, st.files);
  // The first visit reads 9 keys, screens 0 to 8, and the second 6, screens 9 to 14. Screen 11 is
  // therefore the form as the second visit opens it.
  ASSERT_EQ(io.seen.size(), 15u);
  struct Step {
    std::size_t seen;
    int row, col;  // the field that must be highlighted
  };
  const Step steps[] = {
      {2, 2, 14},   // first use, selection 0
      {3, 2, 14},   // Down: selection 1, the same field
      {4, 4, 23},   // Down: MsgInfo
      {6, 4, 23},   // second use starts on MsgInfo
      {11, 2, 14},  // next visit, selection 0 again
      {12, 20, 47}, // Up: HighBitAllowed
  };
  for (const Step& s : steps) {
    SCOPED_TRACE("screen " + std::to_string(s.seen));
    const Screen& scr = io.seen[s.seen];
    EXPECT_EQ(test::AttrAt(scr, s.row, s.col), kHighlight) << test::DumpScreen(scr);
  }
}

TEST_F(SetupTest, OriginLeftWithEscReachesTheNextAppendedArea) {
  // Appending writes to the work file, so it must be open before the browser starts.
  st.msgs.work.Open(kMsgWorkFile, kMsgRecordSize);
  // Item 2; Origin is selection 9, nine Downs from 0; edit it, leave with Esc.
  io.Ext(kKeyDown).Type("\r");
  for (int i = 0; i < 9; ++i) io.Ext(kKeyDown);
  io.Type("\rFresh origin\r\x1b");
  io.Type("\x1bn");
  RunSetup(st.con, st.cfg, st.msgs, st.files);
  // n kept the configuration file, but the edited default remains in st.cfg, filled up to its 30
  // characters.
  EXPECT_EQ(st.cfg.MsgDefaults[11], Padded("Fresh origin", 30));
  // Append in the message browser, then leave it without saving.
  ScriptIo browse;
  st.con.io = &browse;
  browse.Type("A\x1bn");
  MsgEditor ed{st.con, st.cfg, st.msgs, kMsgAreas};
  BrowseAreas(ed);
  EXPECT_EQ(st.msgs.count, 1);
  st.msgs.work.Close();
  const std::string rec = test::ReadFile("mtemp.dat");
  ASSERT_EQ(rec.size(), kMsgRecordSize);
  EXPECT_EQ(rec.substr(offsetof(MsgAreaRecord, Origin), 30), Padded("Fresh origin", 30));
  EXPECT_EQ(rec.substr(offsetof(MsgAreaRecord, AreaName), 30), Padded("New area", 30));
}

struct ExitKeyCase {
  const char* name;
  bool fileForm;
  Key exit;
};

TEST_F(SetupTest, EveryWayOutOfAFormKeepsTheEditedDefault) {
  const std::vector<ExitKeyCase> cases = {
      {"message form, Esc", false, Key::Char('\x1b')},
      {"message form, S", false, Key::Char('S')},
      {"message form, Del", false, Key::Ext(kKeyDel)},
      {"message form, X", false, Key::Char('X')},
      {"file form, Esc", true, Key::Char('\x1b')},
      {"file form, s", true, Key::Char('s')},
      {"file form, X", true, Key::Char('X')},
  };
  for (const ExitKeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own directory and Session, so a rename in one cannot pass for the result
    // of another. The directory is new and empty, hence the images are written again.
    test::TempDir own;
    Session s;
    s.cfg.MsgDefaults = st.cfg.MsgDefaults;
    s.cfg.FileDefaults = st.cfg.FileDefaults;
    // Empty work files: the defaults must never reach them.
    s.msgs.work.Open(kMsgWorkFile, kMsgRecordSize);
    s.files.work.Open(kFileWorkFile, kFileRecordSize);
    test::WriteMarkedImages();
    ScriptIo script;
    s.con.io = &script;
    script.Ext(kKeyDown);
    if (c.fileForm) script.Ext(kKeyDown);
    script.Type("\r");
    if (!c.fileForm) script.Ext(kKeyDown);  // from selection 0 to AreaName
    script.Type("\rRenamed\r").Press(c.exit).Type("\x1bn");
    RunSetup(s.con, s.cfg, s.msgs, s.files);
    EXPECT_EQ(script.Remaining(), 0u);
    const std::string& changed = c.fileForm ? s.cfg.FileDefaults[0] : s.cfg.MsgDefaults[0];
    EXPECT_EQ(changed, Padded("Renamed", 30));
    // The defaults of the form not opened stay unpadded, which shows that nothing stored them.
    const std::string& other = c.fileForm ? s.cfg.MsgDefaults[0] : s.cfg.FileDefaults[0];
    EXPECT_EQ(other, c.fileForm ? "New area" : "New file area");
    s.msgs.work.Close();
    s.files.work.Close();
    EXPECT_EQ(fs::file_size(kMsgWorkFile), 0u);
    EXPECT_EQ(fs::file_size(kFileWorkFile), 0u);
  }
}

TEST_F(SetupTest, FileFormStartsOnItsFirstFieldEveryTime) {
  const std::uint8_t fileHighlight = MakeAttr(14, 1);
  // Item 3, two Downs, leave; item 3 again.
  io.Ext(kKeyDown).Ext(kKeyDown).Type("\r").Ext(kKeyDown).Ext(kKeyDown).Type("X");
  io.Type("\rX\x1bn");
  RunSetup(st.con, st.cfg, st.msgs, st.files);
  // Ten keys, ten screens: 5 is the form after two Downs, 7 the form opened again. Unlike the
  // message form it forgets the selection.
  ASSERT_EQ(io.seen.size(), 10u);
  EXPECT_EQ(test::AttrAt(io.seen[5], 6, 24), fileHighlight) << test::DumpScreen(io.seen[5]);
  const Screen& again = io.seen[7];
  EXPECT_EQ(test::AttrAt(again, 2, 15), fileHighlight) << test::DumpScreen(again);
  EXPECT_NE(test::AttrAt(again, 6, 24), fileHighlight);
}

// The lines of quorvel.cfg after both forms stored the defaults.
std::string ConfigAtFieldWidths(const std::string& path) {
  constexpr std::array<std::size_t, 34> kWidths = {
      30, 30, 30, 15, 1, 1, 1, 1, 30, 30, 30, 30, 30, 30, 3, 3, 1,
      1,  1,  1,  1,  1, 1, 1, 1, 30, 30, 30, 30, 30, 30, 30, 30, 30};
  std::vector<std::string> lines = test::ConfigLines();
  lines[0] = path;
  // Width i belongs to element i + 1, as the path in element 0 is not padded: Squish in lines[4]
  // grows by 9 blanks to 15.
  for (std::size_t i = 0; i < kWidths.size(); ++i) lines[i + 1] = Padded(lines[i + 1], kWidths[i]);
  return test::JoinCrLf(lines, lines.size());
}

TEST_F(SetupTest, SavingAfterBothFormsWritesEveryDefaultAtItsFieldWidth) {
  const std::string old = test::ReadFile("quorvel.cfg");
  test::WriteFile("quorvel.bak", "an older backup\r\n");
  // Both forms are opened and left without an edit, which is enough to store the defaults padded;
  // y then saves.
  io.Ext(kKeyDown).Type("\rX").Ext(kKeyDown).Type("\rS\x1by");
  RunSetup(st.con, st.cfg, st.msgs, st.files);
  EXPECT_EQ(test::ReadFile("quorvel.cfg"), ConfigAtFieldWidths("max\\"));
  // The former configuration replaces the older backup.
  EXPECT_EQ(test::ReadFile("quorvel.bak"), old);
}

TEST_F(SetupTest, SavingWithoutAFormChangesOnlyThePathLine) {
  const std::string old = test::ReadFile("quorvel.cfg");
  io.Type("\rD:\\MAX\r\x1b\r");  // Enter answers the prompt with save
  RunSetup(st.con, st.cfg, st.msgs, st.files);
  // Cuts off the old first line and expects the rest byte for byte, since no form was opened to
  // pad the defaults.
  EXPECT_EQ(test::ReadFile("quorvel.cfg"), "D:\\MAX\\\r\n" + old.substr(old.find('\n') + 1));
  EXPECT_EQ(test::ReadFile("quorvel.bak"), old);
}

TEST_F(SetupTest, AnsweringNoKeepsBothFilesButTheNewValuesStay) {
  const std::string old = test::ReadFile("quorvel.cfg");
  test::WriteFile("quorvel.bak", "an older backup\r\n");
  // Sets a path, passes through the message form and answers n, so both kinds of change are made
  // in memory and none in a file.
  io.Type("\rE:\\BBS\r").Ext(kKeyDown).Type("\rX\x1bn");
  RunSetup(st.con, st.cfg, st.msgs, st.files);
  EXPECT_EQ(test::ReadFile("quorvel.cfg"), old);
  EXPECT_EQ(test::ReadFile("quorvel.bak"), "an older backup\r\n");
  EXPECT_EQ(st.cfg.MaximusPath, "E:\\BBS\\");
  EXPECT_EQ(st.cfg.MsgDefaults[3], Padded("Squish", 15));
}

}  // namespace
}  // namespace qv
