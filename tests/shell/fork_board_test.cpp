// The whole program on a board of the maintained fork made from its two
// shipped examples, placed as the fork places them: the start says the
// areas are read from TOML, the message browser shows the areas with their
// divisions and the fork's key names, a save with no change from both
// browsers leaves both files byte for byte, and one description typed
// changes exactly that value.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../ctl/later_fixture.h"
#include "../ctl/toml_board.h"
#include "board_fixture.h"
#include "shell/session.h"
#include "shell/shell.h"
#include "support/script_io.h"
#include "support/test_support.h"
#include "terminal/key.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::RowText;
using test::TextAt;

constexpr const char* kMsgToml = "max/config/areas/msg/areas.toml";
constexpr const char* kFileToml = "max/config/areas/file/areas.toml";

class ForkBoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    st.con.io = &io;
    test::WriteBoard();
    fs::remove("max/msgarea.ctl");
    fs::remove("max/filearea.ctl");
    fs::create_directories("max/config/areas/msg");
    fs::create_directories("max/config/areas/file");
    test::WriteFile(kMsgToml, test::kShippedMsgToml);
    test::WriteFile(kFileToml, test::kShippedFileToml);
  }

  test::TempDir dir;
  ScriptIo io;
  Session st;
};

TEST_F(ForkBoardTest, BrowsersShowTheAreasAndSaveNothingChanged) {
  // Start, message areas, the next area, save; file areas, save; leave.
  io.Type("x\rn\x1by").Ext(kKeyDown).Type("\r\x1by\x1b");
  RunProgram(st);
  EXPECT_EQ(io.Remaining(), 0u);
  EXPECT_NE(RowText(io.seen[0], 23).find("A board of the fork: areas read from TOML"), std::string::npos)
      << RowText(io.seen[0], 23);
  const Screen& first = io.seen[2];
  EXPECT_EQ(TextAt(first, 2, 14, 1), "1");
  EXPECT_NE(RowText(first, 3).find("Division Local Areas"), std::string::npos) << RowText(first, 3);
  EXPECT_EQ(TextAt(first, 4, 3, 11), "description");
  EXPECT_NE(RowText(first, 12).find("(not available)"), std::string::npos) << RowText(first, 12);
  const Screen& net = io.seen[3];
  EXPECT_EQ(TextAt(net, 2, 14, 3), "NET");
  EXPECT_EQ(RowText(net, 3).find("Division"), std::string::npos) << RowText(net, 3);
  EXPECT_EQ(test::ReadFile(kMsgToml), test::kShippedMsgToml);
  EXPECT_EQ(test::ReadFile(kFileToml), test::kShippedFileToml);
  EXPECT_FALSE(fs::exists(std::string(kMsgToml) + ".bak"));
}

TEST_F(ForkBoardTest, OneDescriptionTypedChangesThatValueAlone) {
  // Area NET: the fields, down to description, a new one, store, save, leave.
  io.Type("x\rn\r").Ext(kKeyDown).Type("\r\x1bMail between boards\rS\x1by\x1b");
  RunProgram(st);
  EXPECT_EQ(io.Remaining(), 0u);
  EXPECT_EQ(test::LineDiff(test::kShippedMsgToml, test::ReadFile(kMsgToml)),
            (std::vector<std::string>{"-19 description = \"NetMail\"\\n", "+description = \"Mail between boards\"\\n"}));
  EXPECT_EQ(test::ReadFile(std::string(kMsgToml) + ".bak"), test::kShippedMsgToml);
  EXPECT_EQ(test::ReadFile(kFileToml), test::kShippedFileToml);
}

}  // namespace
TEST_F(ForkBoardTest, FindTakesTheFullNameWithItsDivision) {
  // From NET, find the area whose full name is "Local Areas.1"; leave
  // without saving.
  io.Type("x\rnF").Type("local areas.1\r").Type("\x1bn\x1b");
  RunProgram(st);
  EXPECT_EQ(io.Remaining(), 0u);
  ASSERT_GT(io.seen.size(), 18u);
  EXPECT_EQ(TextAt(io.seen[3], 2, 14, 3), "NET");
  EXPECT_EQ(TextAt(io.seen[18], 2, 14, 1), "1") << RowText(io.seen[18], 2);
  EXPECT_EQ(test::ReadFile(kMsgToml), test::kShippedMsgToml);
}

TEST_F(ForkBoardTest, HelpOffersOnlyTheKeysThatWorkThere) {
  // The help page from the message browser, back, leave without saving.
  io.Type("x\r?x").Type("\x1bn\x1b");
  RunProgram(st);
  EXPECT_EQ(io.Remaining(), 0u);
  ASSERT_GT(io.seen.size(), 3u);
  const std::string row = RowText(io.seen[3], 18);
  EXPECT_NE(row.find("r  the form's second page"), std::string::npos) << row;
  EXPECT_EQ(row.find("d  another division"), std::string::npos) << row;
}

// What a fork board's file holds that a save could not keep is told at
// the start at its line of the TOML file, never of a control file, and
// stays in view above the start's own rows.
TEST_F(ForkBoardTest, TheStartNamesTheTomlFileOfWhatASaveCouldNotKeep) {
  const std::string areas = test::kShippedMsgToml;
  test::WriteFile(kMsgToml, "division = 1\n" + areas.substr(0, areas.find("[[division]]")));
  io.Type("x\x1b");
  RunProgram(st);
  ASSERT_FALSE(io.seen.empty());
  std::string start;
  for (const Screen& s : io.seen) start += test::DumpScreen(s);
  EXPECT_NE(start.find("config/areas/msg/areas.toml line 1: "), std::string::npos) << start;
  EXPECT_NE(start.find("division is not an array of tables"), std::string::npos) << start;
  EXPECT_EQ(start.find("msgarea.ctl"), std::string::npos) << start;
}

}  // namespace qv
