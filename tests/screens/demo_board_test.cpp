// The demo board that `make run` starts on: a configuration the program
// reads, and two control files in the form the program writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

fs::path Demo(const std::string& rel) { return fs::path(QV_SOURCE_DIR) / "demo" / rel; }

// The lines of a file whose every line must end in CR LF.
std::vector<std::string> CrLfLines(const fs::path& p) {
  std::string bytes = qv::test::ReadFile(p);
  EXPECT_FALSE(bytes.empty()) << p;
  EXPECT_TRUE(bytes.ends_with("\r\n")) << p;
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Each turn cuts at the next CR LF and steps over both bytes. Without one, the rest becomes the
  // last line and start lands past the end, which stops the loop.
  while (start < bytes.size()) {
    std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    // A lone CR or LF does not cut a line, so it is still inside the piece and fails here.
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << p << " line " << lines.size() + 1;
    lines.push_back(line);
    start = end + 2;
  }
  return lines;
}

TEST(DemoBoard, ConfigurationHas35LinesThatFitTheirFields) {
  std::vector<std::string> lines = CrLfLines(Demo("quorvel.cfg"));
  // Stops the test on a wrong count, because the loop and the iterators below index up to
  // lines[34].
  ASSERT_EQ(lines.size(), 35u);
  // Widths of lines 2 to 35; 1 marks a flag line.
  const int width[] = {30, 30, 30, 15, 1, 1, 1, 1, 30, 30, 30, 30, 30, 30, 3, 3,
                       1,  1,  1,  1,  1, 1, 1, 1, 1,  30, 30, 30, 30, 30, 30, 30, 30, 30};
  for (int i = 1; i < 35; ++i) {
    const std::string& l = lines[i];
    if (width[i - 1] == 1)
      EXPECT_TRUE(l == "X" || l == " ") << "flag line " << i + 1 << " is '" << l << "'";
    else
      EXPECT_LE(l.size(), static_cast<std::size_t>(width[i - 1])) << "line " << i + 1;
  }
  int types = std::count(lines.begin() + 5, lines.begin() + 9, "X");
  EXPECT_EQ(types, 1) << "the default message area has one area type";
  // Line 1 names the Maximus directory relative to the run directory.
  std::string dir = lines[0];
  // The file names are appended straight to the directory, so it has to bring its own separator.
  ASSERT_TRUE(dir.ends_with("\\"));
  // The configuration holds DOS separators; fs::path needs slashes where a backslash is an
  // ordinary character.
  std::replace(dir.begin(), dir.end(), '\\', '/');
  EXPECT_TRUE(fs::exists(Demo(dir + "msgarea.ctl")));
  EXPECT_TRUE(fs::exists(Demo(dir + "filearea.ctl")));
}

struct Keyword {
  const char* word;
  int width;  // -1: a flag line, the keyword alone
};

// Checks the block form: "Area", keyword lines, "End Area"; comments and
// blank lines between blocks. Returns the area names.
std::vector<std::string> Blocks(const fs::path& p, const std::vector<Keyword>& words,
                                const std::vector<std::string>& oneOf) {
  std::vector<std::string> names;
  bool open = false;
  int typeLines = 0;
  int n = 0;
  for (const std::string& l : CrLfLines(p)) {
    ++n;
    // Blank lines pass anywhere, a % line only between blocks. Testing empty() first keeps l[0]
    // off an empty line.
    if (l.empty() || l[0] == '%') {
      EXPECT_TRUE(!open || l.empty()) << p << " line " << n << ": a comment inside a block";
      continue;
    }
    if (l.starts_with("Area ")) {
      EXPECT_FALSE(open) << p << " line " << n << ": Area before End Area";
      EXPECT_LE(l.size() - 5, 30u) << p << " line " << n;
      names.push_back(l.substr(5));
      open = true;
      typeLines = 0;
      continue;
    }
    EXPECT_TRUE(open) << p << " line " << n << ": outside a block";
    if (l == "End Area") {
      if (!oneOf.empty()) {
        EXPECT_EQ(typeLines, 1) << p << " area " << names.back();
      }
      open = false;
      continue;
    }
    // A flag must be the whole line; a keyword with a value needs a blank after it, so a longer
    // word that merely starts the same does not match.
    auto k = std::find_if(words.begin(), words.end(), [&](const Keyword& w) {
      return w.width < 0 ? l == w.word : l.starts_with(std::string(w.word) + " ");
    });
    if (k == words.end()) {
      ADD_FAILURE() << p << " line " << n << ": no keyword the program writes: '" << l << "'";
      continue;
    }
    // The value is what follows the keyword and one blank: "Renum Days 90" has 13 - 10 - 1 = 2
    // characters, within its 3.
    if (k->width > 0) {
      EXPECT_LE(l.size() - std::string(k->word).size() - 1, static_cast<std::size_t>(k->width)) << l;
    }
    // Counts lines, not different words, so the same type given twice in a block also fails at End
    // Area.
    if (std::find(oneOf.begin(), oneOf.end(), k->word) != oneOf.end()) ++typeLines;
  }
  EXPECT_FALSE(open) << p << ": the last block has no End Area";
  std::set<std::string> unique(names.begin(), names.end());
  EXPECT_EQ(unique.size(), names.size()) << p << ": an area name is used twice";
  return names;
}

TEST(DemoBoard, MessageAreasAreWellFormedBlocks) {
  std::vector<Keyword> words = {
      {"Alias", -1},        {"Anonymous", -1},        {"ConFerence", 30},    {"EchoMail", 30},
      {"Local", 30},        {"Matrix", 30},           {"High Bit Allowed", -1}, {"MsgAccess", 30},
      {"MsgBarricade", 30}, {"MsgInfo", 30},          {"MsgMenuName", 30},   {"MsgName", 30},
      {"MsgOverride", 30},  {"No Real Name Kludge", -1}, {"Origin", 30},     {"Private Only", -1},
      {"Public and Private", -1}, {"Public Only", -1}, {"Read Only", -1},    {"Renum Days", 3},
      {"Renum Max", 3},     {"Type", 15},             {"Use Real Name", -1}};
  // The last list holds the four type keywords, of which each block must have exactly one line.
  auto names = Blocks(Demo("max/msgarea.ctl"), words, {"ConFerence", "EchoMail", "Local", "Matrix"});
  EXPECT_GE(names.size(), 25u);
  EXPECT_LE(names.size(), 35u);
  // A board's worth of every kind of area.
  std::string all = qv::test::ReadFile(Demo("max/msgarea.ctl"));
  for (const char* kind : {"\nLocal ", "\nEchoMail ", "\nMatrix ", "\nConFerence ", "\nOrigin ", "\nRenum Days "})
    EXPECT_NE(all.find(kind), std::string::npos) << kind + 1;
}

TEST(DemoBoard, FileAreasAreWellFormedBlocks) {
  std::vector<Keyword> words = {{"Download", 30},     {"FileAccess", 30},   {"FileBarricade", 30},
                                {"FileInfo", 30},     {"FileList", 30},     {"FileMenuName", 30},
                                {"FileOverride", 30}, {"Upload", 30}};
  // An empty last list switches off the count of type lines at End Area.
  auto names = Blocks(Demo("max/filearea.ctl"), words, {});
  EXPECT_GE(names.size(), 10u);
  EXPECT_LE(names.size(), 15u);
}

}  // namespace
