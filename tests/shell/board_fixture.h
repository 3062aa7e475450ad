// A small board in the current directory: screen images that each fill the
// screen with a character of their own, a 35-line quorvel.cfg, and a
// msgarea.ctl and filearea.ctl in max/.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "../ctl/toml_board.h"
#include "support/test_support.h"

namespace qv::test {

// The character each image fills the screen with, so a test can tell which
// image is on view.
struct ImageMark {
  const char* file;
  char mark;
};
inline constexpr ImageMark kImageMarks[] = {
    {"top.bsv", 'T'},   {"main.bsv", 'M'},  {"goodbye.bsv", 'G'}, {"setup.bsv", 'U'},
    {"msg.bsv", 'm'},   {"medit.bsv", 'e'}, {"mmove.bsv", 'v'},   {"file.bsv", 'f'},
    {"fmove.bsv", 'w'}, {"help.bsv", 'h'},
};

inline void WriteMarkedImages() {
  for (const ImageMark& m : kImageMarks) WriteFile(m.file, BlankImage(m.mark, 0x07));
}

// Lines 1 to 35. Most texts are shorter than their fields, so a rewrite after
// the defaults went through a form shows the padding.
inline std::vector<std::string> ConfigLines() {
  return {
      "max\\",
      // the default message area, lines 2 to 26
      "New area", "New message area", "Normal", "Squish", "X", " ", " ", " ",
      "C:\\MSG\\NEW\\", "", "MSGMENU", "The demo board", "NEW", "", "30", "500",
      "X", " ", " ", " ", " ", " ", " ", " ", " ",
      // the default file area, lines 27 to 35
      "New file area", "C:\\FILES\\NEW\\", "Normal", "", "New files", "", "FILEMENU", "",
      "C:\\UPLOAD\\",
  };
}

inline std::string JoinCrLf(const std::vector<std::string>& lines, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count && i < lines.size(); ++i) out += lines[i] + "\r\n";
  return out;
}

inline std::string ConfigText(std::size_t lines = 35) { return JoinCrLf(ConfigLines(), lines); }

inline constexpr const char* kMsgAreaCtl =
    "Area General\r\nMsgInfo General talk\r\nLocal C:\\MSG\\GEN\\\r\nEnd Area\r\n\r\n"
    "Area Sysop\r\nMsgInfo To the sysop\r\nLocal C:\\MSG\\SYSOP\\\r\nEnd Area\r\n\r\n";
inline constexpr const char* kFileAreaCtl =
    "Area Uploads\r\nDownload C:\\FILES\\UP\\\r\nFileInfo New uploads\r\nEnd Area\r\n\r\n";

// Everything a start needs; the configuration with the given number of lines.
inline void WriteBoard(std::size_t cfgLines = 35) {
  WriteMarkedImages();
  WriteFile("quorvel.cfg", ConfigText(cfgLines));
  std::filesystem::create_directory("max");
  WriteFile("max/msgarea.ctl", kMsgAreaCtl);
  WriteFile("max/filearea.ctl", kFileAreaCtl);
}

// A board of the fork: what a start needs, and in place of the control
// files the fork's two shipped TOML files where the fork keeps them.
inline constexpr const char* kForkMsgToml = "max/config/areas/msg/areas.toml";
inline constexpr const char* kForkFileToml = "max/config/areas/file/areas.toml";
inline void WriteForkBoard() {
  WriteBoard();
  std::filesystem::remove("max/msgarea.ctl");
  std::filesystem::remove("max/filearea.ctl");
  std::filesystem::create_directories("max/config/areas/msg");
  std::filesystem::create_directories("max/config/areas/file");
  WriteFile(kForkMsgToml, kShippedMsgToml);
  WriteFile(kForkFileToml, kShippedFileToml);
}

// The row among rows that carries the marker "  ***  " at col in 15 on 4,
// or 0 unless exactly one does and the marker columns of the other rows,
// and the cells either side of the marker, still show the image's mark.
inline int MarkerRow(const Screen& s, std::initializer_list<int> rows, int col, char mark) {
  int found = 0;
  for (int row : rows) {
    if (TextAt(s, row, col, 7) == "  ***  " && AttrsAre(s, row, col, 7, MakeAttr(15, 4))) {
      if (found) return 0;
      found = row;
    } else if (TextAt(s, row, col, 7) != std::string(7, mark)) {
      return 0;
    }
  }
  if (found && (s.at(found, col - 1).ch != mark || s.at(found, col + 7).ch != mark)) return 0;
  return found;
}

// True when every cell of the screen shows the character.
inline bool AllCellsAre(const Screen& s, char ch) {
  for (const Cell& c : s.cells)
    if (c.ch != static_cast<std::uint8_t>(ch)) return false;
  return true;
}

}  // namespace qv::test
