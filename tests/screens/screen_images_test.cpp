// The ten committed screen images: they compile with the tool, come back
// unchanged, and leave free every cell the program prints into.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "screen_source.h"
#include "support/test_support.h"

namespace qv::bsv {
namespace {

namespace fs = std::filesystem;

const char* const kNames[] = {"top", "main", "goodbye", "setup", "msg", "medit", "mmove", "file", "fmove", "help"};

fs::path SourceOf(const std::string& name) { return fs::path(QV_SOURCE_DIR) / "screens" / (name + ".screen"); }

// Runs the tool; its messages land in the file "err" of the current directory.
int Tool(const std::string& args) {
  // The quotes keep a tool path with blanks in one piece. Both output files are written anew by
  // each call, so err holds the messages of the last one.
  int rc = std::system((std::string("'") + QV_BSVTOOL + "' " + args + " 2>err >out").c_str());
  // An end by a signal gives -1, which equals no exit code a test expects.
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

Image Compiled(const std::string& name) {
  return ParseSource(test::ReadFile(SourceOf(name))).image;
}

// row and col count from 1, the array from 0, row after row: row 11, column 36 is cell 10 * 80 +
// 35 = 835. A len past the right edge would run on into the next row.
std::string Text(const Image& img, int row, int col, int len) {
  std::string s;
  for (int c = col; c < col + len; ++c) s.push_back(static_cast<char>(img.ch[(row - 1) * kCols + c - 1]));
  return s;
}

TEST(ScreenImages, CompileToWholeScreensAndDecompileToTheirSources) {
  test::TempDir dir;
  for (const char* name : kNames) {
    std::string src = SourceOf(name).string();
    ASSERT_EQ(Tool("compile '" + src + "' img.bsv"), 0) << name << ": " << test::ReadFile("err");
    std::string bsv = test::ReadFile("img.bsv");
    // 7 header bytes and 80 * 25 cells of a character and an attribute make 4007. The header is
    // little-endian: the signature FD, segment B800, offset 0 and length 0FA0, which is 4000.
    ASSERT_EQ(bsv.size(), 4007u) << name;
    EXPECT_EQ(bsv.substr(0, 7), std::string("\xFD\x00\xB8\x00\x00\xA0\x0F", 7)) << name;
    // The build compiled the same image beside the program.
    EXPECT_EQ(test::ReadFile(fs::path(QV_BUILT_SCREENS) / (std::string(name) + ".bsv")), bsv) << name;
    // The source serves as its own model, so its comments and colour codes return and the texts
    // can be compared byte for byte.
    ASSERT_EQ(Tool("decompile img.bsv back.screen --like '" + src + "'"), 0) << name << test::ReadFile("err");
    EXPECT_EQ(test::ReadFile("back.screen"), test::ReadFile(src)) << name;
  }
}

TEST(ScreenImages, ToolRefusesABadSourceAndWritesNothing) {
  test::TempDir dir;
  std::string src = test::ReadFile(SourceOf("main"));
  // The search text is 7 characters long, so the replacement lands on the first cell of the first
  // text row.
  src.replace(src.find("\ntext\n|") + 7, 1, "\xE2\x82\xAC");  // a euro sign: not in code page 437
  test::WriteFile("bad.screen", src);
  EXPECT_EQ(Tool("compile bad.screen bad.bsv"), 1);
  std::string err = test::ReadFile("err");
  EXPECT_NE(err.find("bsvtool: bad.screen: line "), std::string::npos) << err;
  EXPECT_NE(err.find("column 1: '\xE2\x82\xAC' (U+20AC) is not a code page 437 glyph"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists("bad.bsv"));
  // A command the tool does not know ends with 2 and the usage text; a refused source ends with 1.
  EXPECT_EQ(Tool("frobnicate"), 2);
  EXPECT_NE(test::ReadFile("err").find("usage: bsvtool compile"), std::string::npos);
}

struct Place {
  int row, col, len;
  const char* what;
};

std::vector<Place> MoveListPlaces() {
  // The prompt place runs from column 30 to 30 + 51 - 1 = 80, the right edge.
  std::vector<Place> p = {{22, 30, 51, "Move Area and Where ?"}};
  for (int row = 5; row <= 19; ++row) {
    p.push_back({row, 2, 10, "number"});
    p.push_back({row, 16, 30, "AreaName"});
    p.push_back({row, 49, 30, "info"});
  }
  return p;
}

std::vector<Place> PlacesOf(const std::string& name) {
  if (name == "top") return {{22, 27, 26, "start message"}, {24, 1, 80, "progress"}};
  if (name == "main") return {{11, 29, 7, "marker 1"}, {13, 29, 7, "marker 2"}, {15, 29, 7, "marker 3"}, {17, 29, 7, "marker 4"}};
  if (name == "setup") return {{8, 21, 7, "marker 1"}, {10, 21, 7, "marker 2"}, {12, 21, 7, "marker 3"}};
  // The forms' own places are checked against their tables in tests/areaedit.
  if (name == "msg" || name == "medit" || name == "file") return {{2, 45, 36, "header"}};
  if (name == "mmove" || name == "fmove") return MoveListPlaces();
  // goodbye and help end up here with no places, so the test below checks nothing on them.
  return {};
}

TEST(ScreenImages, LeaveFreeEveryPlaceTheProgramPrintsInto) {
  for (const char* name : kNames) {
    Image img = Compiled(name);
    for (const Place& p : PlacesOf(name)) {
      for (int c = p.col; c < p.col + p.len; ++c) {
        std::uint8_t ch = img.ch[(p.row - 1) * kCols + c - 1];
        EXPECT_TRUE(ch == ' ' || ch == 0) << name << ": " << p.what << " at row " << p.row << " column " << c
                                          << " holds " << int(ch);
      }
    }
  }
}

// Each menu item's label follows its marker place. (The forms' labels are
// checked against their tables in tests/areaedit.)
TEST(ScreenImages, MenuLabelsFollowTheirMarkers) {
  // markerEnd is the last column of the marker place: 29 + 7 - 1 = 35 on main, 21 + 7 - 1 = 27 on
  // setup.
  struct Item {
    const char* image;
    int row, markerEnd;
    const char* text;
  } items[] = {
      {"main", 11, 35, "1  Message areas"}, {"main", 13, 35, "2  File areas"},
      {"main", 15, 35, "3  (no action)"}, {"main", 17, 35, "4  Setup"},
      {"setup", 8, 27, "1  Maximus path"}, {"setup", 10, 27, "2  Default message area"},
      {"setup", 12, 27, "3  Default file area"},
  };
  for (const Item& i : items) {
    std::string after = Text(Compiled(i.image), i.row, i.markerEnd + 1, kCols - i.markerEnd);
    EXPECT_EQ(after.find(i.text), after.find_first_not_of(' ')) << i.image << " row " << i.row << ": '" << after << "'";
    // On a blank row both searches above give npos and agree; this bound then fails, as it does
    // for a label more than three blanks away.
    EXPECT_LE(after.find_first_not_of(' '), 3u) << i.image << " row " << i.row;
  }
}

// No visible character may be drawn in its own background colour.
TEST(ScreenImages, NoTextIsInvisible) {
  for (const char* name : kNames) {
    Image img = Compiled(name);
    for (int i = 0; i < kCells; ++i) {
      // The low four bits are the foreground, bits 4 to 6 the background; bit 7, blinking, is
      // masked off.
      int fg = img.attr[i] & 0x0F, bg = (img.attr[i] >> 4) & 0x07;
      bool blank = img.ch[i] == ' ' || img.ch[i] == 0 || img.ch[i] == 255;
      EXPECT_TRUE(blank || fg != bg) << name << " row " << i / kCols + 1 << " column " << i % kCols + 1;
    }
  }
}

}  // namespace
}  // namespace qv::bsv
