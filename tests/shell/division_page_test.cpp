// The division page driven with keys through the whole program, on a
// later-form board and a fork board: a division created, renamed and
// removed is saved as its own lines alone, and the board then reads back
// through quorvel list and check with nothing else changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "../ctl/division_board.h"
#include "../ctl/later_fixture.h"
#include "board_fixture.h"
#include "commands/commands.h"
#include "shell/session.h"
#include "shell/shell.h"
#include "support/script_io.h"
#include "support/test_support.h"

namespace qv {
namespace {

using test::RowText;

struct Ran {
  int status;
  std::string out, err;
};

Ran Command(int (*entry)(std::span<const std::string>, std::ostream&, std::ostream&), std::vector<std::string> args) {
  std::ostringstream out, err;
  int status = entry(args, out, err);
  return {status, out.str(), err.str()};
}

bool Saw(const ScriptIo& io, int row, const std::string& text) {
  for (const Screen& s : io.seen)
    if (RowText(s, row).find(text) != std::string::npos) return true;
  return false;
}

// The whole program run on the board in the current directory with the
// keys given on the message browser, then a save and the way out.
void Drive(const std::string& keys, ScriptIo* seen = nullptr) {
  ScriptIo io;
  Session st;
  st.con.io = &io;
  io.Type("x\r" + keys + "\x1by\x1b");
  RunProgram(st);
  EXPECT_EQ(io.Remaining(), 0u);
  if (seen) *seen = std::move(io);
}

// The rows of quorvel list messages, and whether check finds nothing.
std::vector<std::string> Listed() {
  Ran r = Command(RunList, {"messages"});
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> rows;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return rows;
}

void ExpectCheckClean() {
  Ran r = Command(RunCheck, {});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find(" 0 findings"), std::string::npos) << r.out;
}

class DivisionPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteBoard();
    test::WriteFile("max/msgarea.ctl", test::kDivisionBoard);
    before = Listed();
  }
  static std::string Saved() { return test::ReadFile("max/msgarea.ctl"); }

  test::TempDir dir;
  std::vector<std::string> before;
};

// Made inside fido, renamed, removed again, each saved: its two lines come
// and go alone, the areas list as before, and the file ends as it began.
TEST_F(DivisionPageTest, ACreatedDivisionRenamedAndRemovedLeavesTheFileAsItWas) {
  // d on sysop; n: name, inside division 3 (fido), its ACS kept, no display file.
  Drive("dnmodern\r3\r\r\rModern machines\r \x1b");
  const std::string created = Saved();
  EXPECT_EQ(test::LineDiff(test::kDivisionBoard, created),
            (std::vector<std::string>{"+\\n", "+    MsgDivisionBegin modern Normal . Modern machines\\n",
                                      "+    MsgDivisionEnd\\n"}));
  // At the end of fido, before its end line.
  std::string want = test::kDivisionBoard;
  want.insert(want.find("MsgDivisionEnd\n\nMsgArea net"), "\n    MsgDivisionBegin modern Normal . Modern machines\n    MsgDivisionEnd\n");
  EXPECT_EQ(created, want);
  EXPECT_EQ(Listed(), before);
  ExpectCheckClean();

  // r on row 5 (fido.modern, after fido.retro), a new name typed over the old.
  Drive("dr5\r\x1b" "newer\r\r\x1b");
  EXPECT_EQ(test::LineDiff(created, Saved()),
            (std::vector<std::string>{"-36     MsgDivisionBegin modern Normal . Modern machines\\n",
                                      "+    MsgDivisionBegin newer Normal . Modern machines\\n"}));
  EXPECT_EQ(Listed(), before);

  Drive("dx5\r\r \x1b");
  EXPECT_EQ(Saved(), test::kDivisionBoard);
  EXPECT_EQ(Listed(), before);
  ExpectCheckClean();
}

// A rename says first how many full names change; the begin line alone
// changes, the areas inside keep their lines and take the new name.
TEST_F(DivisionPageTest, ARenameTellsWhatItRenamesAndChangesTheBeginLineAlone) {
  ScriptIo io;
  Drive("dr3\r\x1b" "fidonet\r\r\x1b", &io);
  EXPECT_TRUE(Saw(io, 22, "Renaming fido to fidonet changes the full names of 2 areas.")) ;
  EXPECT_EQ(test::LineDiff(test::kDivisionBoard, Saved()),
            (std::vector<std::string>{"-24 MsgDivisionBegin fido Normal . FidoNet\\n",
                                      "+MsgDivisionBegin fidonet Normal . FidoNet\\n"}));
  std::vector<std::string> want = before;
  for (std::string& row : want)
    for (std::size_t at = row.find("\tfido"); at != std::string::npos; at = row.find("\tfido", at + 1)) row.insert(at + 5, "net");
  EXPECT_EQ(Listed(), want);
  ExpectCheckClean();
}

// A division with an area refuses to go; with the area moved out it goes,
// and the area's block, carried to the end of fido, keeps the blank line
// the file puts between blocks.
TEST_F(DivisionPageTest, OnlyAnEmptyDivisionIsRemoved) {
  ScriptIo io;
  // On c64: x on retro (refused), c64 to fido; then x on retro again, and Yes.
  Drive("nnnnndx4\r 3\r dx4\r\r \x1b", &io);
  EXPECT_TRUE(Saw(io, 12, "It holds 1 area: move it out first."));
  EXPECT_EQ(test::LineDiff(test::kDivisionBoard, Saved()),
            (std::vector<std::string>{"-29     MsgDivisionBegin retro Normal . Old machines\\n",
                                      "-30         MsgArea c64\\n", "-31             ACS     Normal\\n",
                                      "-32             Desc    Commodore\\n", "-33         End MsgArea\\n",
                                      "-34     MsgDivisionEnd\\n", "+    MsgArea c64\\n", "+        ACS     Normal\\n",
                                      "+        Desc    Commodore\\n", "+    End MsgArea\\n"}));
  std::vector<std::string> want = before;
  want[6].replace(want[6].find("fido.retro"), 10, "fido");
  EXPECT_EQ(Listed(), want);
  ExpectCheckClean();
}

// A board whose divisions hold no area yet still gets divisions made, so
// that its first area can go into one.
TEST_F(DivisionPageTest, ABoardWithoutAreasStillHasItsDivisionsEdited) {
  const std::string empty = "% divisions, no areas yet\nMsgDivisionBegin local Normal . Local areas\nMsgDivisionEnd\n";
  test::WriteFile("max/msgarea.ctl", empty);
  ScriptIo io;
  Drive("dnfido\r\rNormal\r\rFidoNet\r \x1b", &io);
  EXPECT_TRUE(Saw(io, 1, "Divisions")) << test::DumpScreen(io.seen.back());
  EXPECT_EQ(Saved(), empty + "MsgDivisionBegin fido Normal . FidoNet\nMsgDivisionEnd\n");
}

class ForkDivisionTest : public ::testing::Test {
 protected:
  void SetUp() override { test::WriteForkBoard(); }
  static constexpr const char* kMsgToml = test::kForkMsgToml;
  static constexpr const char* kFileToml = test::kForkFileToml;
  test::TempDir dir;
};

// A new division is one more [[division]] table with every key, and the
// area given it changes its division key alone; renamed, the table's name
// changes and its key stays, so no area's table changes with it.
TEST_F(ForkDivisionTest, DivisionTablesAreWrittenAsTheForkWritesThem) {
  // On area 1: n (no parent where divisions do not nest), then area 1 into it (row 3).
  Drive("dnEcho Areas\rNormal\r\rEchomail\r 3\r ");
  const std::string created = test::ReadFile(kMsgToml);
  EXPECT_EQ(created, std::string(test::kShippedMsgToml).replace(std::string(test::kShippedMsgToml).find("Local Areas"), 11, "Echo Areas") +
                         "\n[[division]]\nname = \"Echo Areas\"\nkey = \"Echo Areas\"\ndescription = \"Echomail\"\n"
                         "acs = \"Normal\"\ndisplay_file = \"\"\nlevel = 0\n");
  Ran check = Command(RunCheck, {});
  EXPECT_EQ(check.out.find("division"), std::string::npos) << check.out;
  EXPECT_NE(Command(RunList, {"messages"}).out.find("1\tEcho Areas\t1\t"), std::string::npos);

  // r on Local Areas (row 2), now empty: x removes it with its blank line.
  Drive("dr2\r\x1b" "Home\r\r\x1b");
  EXPECT_EQ(test::LineDiff(created, test::ReadFile(kMsgToml)),
            (std::vector<std::string>{"-34 name = \"Local Areas\"\\n", "+name = \"Home\"\\n"}));
  Drive("dx2\r\r \x1b");
  std::string removed = created;
  removed.erase(removed.find("[[division]]"), removed.find("[[division]]\nname = \"Echo") - removed.find("[[division]]"));
  EXPECT_EQ(test::ReadFile(kMsgToml), removed);
  EXPECT_EQ(test::ReadFile(kFileToml), test::kShippedFileToml);
}

// Areas name a fork division by its key, so one given another keeps its
// place and its table, but for that key.
TEST_F(ForkDivisionTest, AnAreaGivenADivisionKeepsItsPlaceAndTable) {
  Drive("nd2\r ");  // NET, the second area, into Local Areas
  EXPECT_EQ(test::LineDiff(test::kShippedMsgToml, test::ReadFile(kMsgToml)),
            (std::vector<std::string>{"-22 division = \"\"\\n", "+division = \"Local Areas\"\\n"}));
}

}  // namespace
}  // namespace qv
