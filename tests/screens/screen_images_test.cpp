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
  int rc = std::system((std::string("'") + QV_BSVTOOL + "' " + args + " 2>err >out").c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

Image Compiled(const std::string& name) {
  return ParseSource(test::ReadFile(SourceOf(name))).image;
}

// True when the blank-separated list names the image.
bool Names(const std::string& list, const std::string& name) {
  return (" " + list + " ").find(" " + name + " ") != std::string::npos;
}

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
    ASSERT_EQ(bsv.size(), 4007u) << name;
    EXPECT_EQ(bsv.substr(0, 7), std::string("\xFD\x00\xB8\x00\x00\xA0\x0F", 7)) << name;
    // The build compiled the same image beside the program.
    EXPECT_EQ(test::ReadFile(fs::path(QV_BUILT_SCREENS) / (std::string(name) + ".bsv")), bsv) << name;
    ASSERT_EQ(Tool("decompile img.bsv back.screen --like '" + src + "'"), 0) << name << test::ReadFile("err");
    EXPECT_EQ(test::ReadFile("back.screen"), test::ReadFile(src)) << name;
  }
}

TEST(ScreenImages, ToolRefusesABadSourceAndWritesNothing) {
  test::TempDir dir;
  std::string src = test::ReadFile(SourceOf("main"));
  src.replace(src.find("\ntext\n|") + 7, 1, "\xE2\x82\xAC");  // a euro sign: not in code page 437
  test::WriteFile("bad.screen", src);
  EXPECT_EQ(Tool("compile bad.screen bad.bsv"), 1);
  std::string err = test::ReadFile("err");
  EXPECT_NE(err.find("bsvtool: bad.screen: line "), std::string::npos) << err;
  EXPECT_NE(err.find("column 1: '\xE2\x82\xAC' (U+20AC) is not a code page 437 glyph"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists("bad.bsv"));
  EXPECT_EQ(Tool("frobnicate"), 2);
  EXPECT_NE(test::ReadFile("err").find("usage: bsvtool compile"), std::string::npos);
}

struct Place {
  int row, col, len;
  const char* what;
};

std::vector<Place> MsgFormPlaces() {
  std::vector<Place> p = {{2, 14, 30, "AreaName"}, {2, 45, 36, "header"}, {4, 23, 30, "MsgInfo"},
                          {5, 23, 30, "MsgAccess"}, {5, 68, 1, "Local"}, {6, 23, 15, "Type"},
                          {7, 23, 30, "Path"}, {7, 68, 1, "Matrix"}, {8, 23, 30, "MsgBarricade"},
                          {9, 23, 30, "MsgMenuName"}, {9, 68, 1, "EchoMail"}, {10, 23, 30, "Origin"},
                          {11, 23, 30, "MsgName"}, {11, 68, 1, "Conference"}, {12, 23, 30, "MsgOverride"},
                          {13, 32, 3, "RenumDays"}, {13, 60, 3, "RenumMax"}, {20, 47, 1, "HighBitAllowed"}};
  for (int row = 15; row <= 18; ++row) {
    p.push_back({row, 32, 1, "left flag"});
    p.push_back({row, 62, 1, "right flag"});
  }
  return p;
}

std::vector<Place> FileFormPlaces() {
  std::vector<Place> p = {{2, 15, 30, "AreaName"}, {2, 45, 36, "header"}};
  for (int row = 4; row <= 18; row += 2) p.push_back({row, 24, 30, "field"});
  return p;
}

std::vector<Place> MoveListPlaces() {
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
  if (name == "msg" || name == "medit") return MsgFormPlaces();
  if (name == "file") return FileFormPlaces();
  if (name == "mmove" || name == "fmove") return MoveListPlaces();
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

// The area-type highlight is printed over the image's own text there, so
// the two must read alike: the flag column is the only blank that differs.
TEST(ScreenImages, AreaTypeTextReadsLikeItsHighlight) {
  const std::string blank(17, ' ');
  const std::string block[] = {"   Local     ( ) ", blank, "   NetMail   ( ) ", blank,
                               "   EchoMail  ( ) ", blank, " Conference  ( ) "};
  for (const char* name : {"msg", "medit"}) {
    Image img = Compiled(name);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Text(img, 5 + i, 54, 17), block[i]) << name << " row " << 5 + i;
  }
}

// The nearest text before each form field is its label (blanks, a colon or
// a bracket between); each menu item's label follows its marker place.
TEST(ScreenImages, LabelsStandRightBesideTheirPlaces) {
  struct Label {
    const char* images;
    int row, col;
    const char* text;
  } labels[] = {
      {"msg medit", 2, 14, "Area Name"},     {"msg medit", 4, 23, "MsgInfo"},      {"msg medit", 5, 23, "MsgAccess"},
      {"msg medit", 6, 23, "Type"},          {"msg medit", 7, 23, "Path"},         {"msg medit", 8, 23, "MsgBarricade"},
      {"msg medit", 9, 23, "MsgMenuName"},   {"msg medit", 10, 23, "Origin"},      {"msg medit", 11, 23, "MsgName"},
      {"msg medit", 12, 23, "MsgOverride"},  {"msg medit", 13, 32, "Renum Days"},  {"msg medit", 13, 60, "Renum Max"},
      {"msg medit", 15, 32, "Alias"},        {"msg medit", 16, 32, "Anonymous"},   {"msg medit", 17, 32, "Use Real Name"},
      {"msg medit", 18, 32, "No Real Name Kludge"}, {"msg medit", 15, 62, "Public Only"},
      {"msg medit", 16, 62, "Private Only"}, {"msg medit", 17, 62, "Public and Private"},
      {"msg medit", 18, 62, "Read Only"},    {"msg medit", 20, 47, "High Bit Allowed"},
      {"file", 2, 15, "Area Name"},          {"file", 4, 24, "FileInfo"},          {"file", 6, 24, "Download"},
      {"file", 8, 24, "Upload"},             {"file", 10, 24, "FileAccess"},       {"file", 12, 24, "FileList"},
      {"file", 14, 24, "FileBarricade"},     {"file", 16, 24, "FileMenuName"},     {"file", 18, 24, "FileOverride"},
  };
  for (const Label& l : labels) {
    for (const char* name : kNames) {
      if (!Names(l.images, name)) continue;
      std::string before = Text(Compiled(name), l.row, 1, l.col - 1);
      std::string label = before;
      while (!label.empty() && std::string(" :[").find(label.back()) != std::string::npos) label.pop_back();
      EXPECT_LE(before.size() - label.size(), 18u) << name << " row " << l.row << ": '" << before << "'";
      EXPECT_TRUE(label.ends_with(l.text)) << name << " row " << l.row << ": '" << before << "'";
    }
  }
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
    EXPECT_LE(after.find_first_not_of(' '), 3u) << i.image << " row " << i.row;
  }
}

// No visible character may be drawn in its own background colour.
TEST(ScreenImages, NoTextIsInvisible) {
  for (const char* name : kNames) {
    Image img = Compiled(name);
    for (int i = 0; i < kCells; ++i) {
      int fg = img.attr[i] & 0x0F, bg = (img.attr[i] >> 4) & 0x07;
      bool blank = img.ch[i] == ' ' || img.ch[i] == 0 || img.ch[i] == 255;
      EXPECT_TRUE(blank || fg != bg) << name << " row " << i / kCols + 1 << " column " << i % kCols + 1;
    }
  }
}

}  // namespace
}  // namespace qv::bsv
