// Loading screen images.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "base/failure.h"
#include "console/console.h"
#include "dotted_console.h"
#include "support/test_support.h"

namespace qv {
namespace {

using test::TempDir;
using test::TextAt;
using test::WriteFile;

using test::kDot;

// The seven bytes before the image data: the signature, then segment, offset and length as 16-bit
// values with the low byte first. A length of 4000 is 0x0FA0 and is stored as A0 0F.
std::string Header(int signature, unsigned segment, unsigned offset, unsigned length) {
  auto lo = [](unsigned v) { return static_cast<char>(v & 0xFF); };
  auto hi = [](unsigned v) { return static_cast<char>((v >> 8) & 0xFF); };
  return {static_cast<char>(signature), lo(segment), hi(segment), lo(offset), hi(offset), lo(length), hi(length)};
}

// The text of a failed load, or "" when it succeeded.
std::string LoadFailure(Console& con, const char* name) {
  try {
    LoadScreenImage(con, name);
  } catch (const Failure& f) {
    // The failure must carry the name exactly as the caller gave it.
    EXPECT_EQ(f.file, name);
    return f.text;
  }
  // Reached when nothing was thrown, so callers can compare with an empty text to ask for success.
  // An exception of another type passes through and fails the test.
  return "";
}

TEST(LoadScreenImage, WholeImageReplacesEveryCellOnly) {
  TempDir dir;
  // 80 columns by 25 rows at two bytes a cell make 4000 bytes.
  std::string img = Header(253, 0xB800, 0, 4000);
  // The character comes first in each pair, then the attribute. They repeat after 26 and 256
  // cells, so swapped or shifted bytes do not match.
  for (int i = 0; i < 2000; ++i) {
    img.push_back(static_cast<char>('A' + i % 26));
    img.push_back(static_cast<char>(i % 256));
  }
  // The length in the header decides where the image ends, not the size of the file.
  img += "trailing bytes are ignored";
  WriteFile("TOP.BSV", img);
  Console con = test::DottedScreen();
  SetColours(con, 14, 1);
  PlaceCursor(con, 7, 33, Cursor::Hidden);
  LoadScreenImage(con, "top.bsv");  // names match without regard to case
  for (int i = 0; i < 2000; ++i) {
    ASSERT_EQ(con.screen.cells[i].ch, 'A' + i % 26) << i;
    ASSERT_EQ(con.screen.cells[i].attr, i % 256) << i;
  }
  // Colours, cursor and its visibility are the caller's, not the image's.
  EXPECT_EQ(con.fg, 14);
  EXPECT_EQ(con.bg, 1);
  EXPECT_EQ(con.screen.cursorRow, 7);
  EXPECT_EQ(con.screen.cursorCol, 33);
  EXPECT_FALSE(con.screen.cursorVisible);
  PrintText(con, "x", Ending::None);
  // The image gave this cell, index 6 * 80 + 32 = 512, the attribute 0. Printing there must use
  // the colours set before the load.
  EXPECT_EQ(con.screen.at(7, 33).attr, MakeAttr(14, 1));
}

// The address counts, not how it is split into segment and offset: 0xB000 * 16 + 0x8000 equals
// 0xB800 * 16. From there a row is 160 bytes and a cell two, so byte 160 is row 2 column 1, byte
// 3998 is the last cell, and 16 bytes on is column 9.
TEST(LoadScreenImage, Placement) {
  struct {
    const char* name;
    unsigned segment, offset;
    std::string data;
    int row, col;           // the cell that gets the first byte
    const char* expected;   // the characters from there
  } cases[] = {
      {"row 2 column 1", 0xB800, 160, "H\x1Fi\x1F", 2, 1, "Hi."},
      {"odd offset starts on an attribute", 0xB800, 161, "\x4F" "Z\x4F", 2, 1, ".Z."},
      {"last cell", 0xB800, 3998, "E\x07" "xtra", 25, 80, "E"},
      {"the same memory through segment 0xB000", 0xB000, 0x8000 + 320, "Q\x07", 3, 1, "Q."},
      {"segment 0xB801 is 16 bytes on", 0xB801, 0, "R\x07", 1, 9, "R."},
  };
  for (auto& pc : cases) {
    SCOPED_TRACE(pc.name);
    TempDir dir;
    // The length covers all the data, so in the last-cell case the four bytes after the first two
    // are read for places beyond the screen and must be dropped.
    WriteFile("a.bsv", Header(253, pc.segment, pc.offset, static_cast<unsigned>(pc.data.size())) + pc.data);
    Console con = test::DottedScreen();
    ASSERT_EQ(LoadFailure(con, "a.bsv"), "");
    EXPECT_EQ(TextAt(con.screen, pc.row, pc.col, static_cast<int>(std::string(pc.expected).size())), pc.expected);
  }
  // The attribute half of the odd-offset case.
  TempDir dir;
  // A single byte at an odd offset changes the attribute and leaves the character of the cell
  // alone.
  WriteFile("a.bsv", Header(253, 0xB800, 161, 1) + "\x4F");
  Console con = test::DottedScreen();
  LoadScreenImage(con, "a.bsv");
  EXPECT_EQ(con.screen.at(2, 1), (Cell{'.', 0x4F}));
}

// The header is checked before any cell is written, so a bad one leaves the screen as it was. Data
// that is too short is noticed while it is being stored, when part of the image is already
// visible.
TEST(LoadScreenImage, Failures) {
  struct {
    const char* name;
    bool exists;
    std::string file;
    const char* text;
    bool screenUntouched;
  } cases[] = {
      {"missing file", false, "", "File not found", true},
      {"empty file", true, "", "Bad file mode", true},
      {"short header", true, Header(253, 0xB800, 0, 4000).substr(0, 6), "Bad file mode", true},
      {"signature 252", true, Header(252, 0xB800, 0, 4) + "ABCD", "Bad file mode", true},
      {"segment outside display memory", true, Header(253, 0xA000, 0, 4) + "ABCD", "Bad file mode", true},
      {"data shorter than the length", true, Header(253, 0xB800, 0, 4000) + "AaBb", "Bad file mode", false},
  };
  for (auto& fc : cases) {
    SCOPED_TRACE(fc.name);
    TempDir dir;
    // The missing file and the empty file have the same content here and differ in this flag
    // alone.
    if (fc.exists) WriteFile("x.bsv", fc.file);
    Console con = test::DottedScreen();
    const Screen before = con.screen;
    EXPECT_EQ(LoadFailure(con, "x.bsv"), fc.text);
    if (fc.screenUntouched) {
      EXPECT_EQ(con.screen, before);
    }
  }
  // What was read before the file ended stays on the screen.
  TempDir dir;
  WriteFile("x.bsv", Header(253, 0xB800, 0, 4000) + "AaBb");
  Console con = test::DottedScreen();
  EXPECT_EQ(LoadFailure(con, "x.bsv"), "Bad file mode");
  // The four bytes after the header fill two cells; the third keeps its dot.
  EXPECT_EQ(con.screen.at(1, 1), (Cell{'A', 'a'}));
  EXPECT_EQ(con.screen.at(1, 2), (Cell{'B', 'b'}));
  EXPECT_EQ(con.screen.at(1, 3), (Cell{'.', kDot}));
}

TEST(LoadScreenImage, HugeOffsetAndLengthStayInsideTheScreen) {
  TempDir dir;
  // 65535 bytes from offset 3000: only the bytes up to 4000 are shown.
  std::string data(65535, 'W');
  // The last byte belongs at 3000 + 65534 = 68534. If offsets wrapped at 65536 it would land on
  // 2998, the character of cell 1499, which is why that cell is checked. The image itself begins
  // at cell 3000 / 2 = 1500.
  WriteFile("big.bsv", Header(253, 0xB800, 3000, 65535) + data);
  Console con = test::DottedScreen();
  LoadScreenImage(con, "big.bsv");
  EXPECT_EQ(con.screen.cells[1499], (Cell{'.', kDot}));
  EXPECT_EQ(con.screen.cells[1500], (Cell{'W', 'W'}));
  EXPECT_EQ(con.screen.cells[1999], (Cell{'W', 'W'}));
  // An offset beyond the screen shows nothing at all.
  WriteFile("far.bsv", Header(253, 0xB800, 0xFFFF, 65535) + data);
  Console far = test::DottedScreen();
  const Screen before = far.screen;
  // Here too the data runs far past offset 65535 and must not come round to the first cells.
  LoadScreenImage(far, "far.bsv");
  EXPECT_EQ(far.screen, before);
  // Below the screen (0xB000:0) nothing lands either, until 0xB800:0.
  WriteFile("low.bsv", Header(253, 0xB000, 0, 0x8002) + std::string(0x8000, 'L') + "Mm");
  Console low = test::DottedScreen();
  LoadScreenImage(low, "low.bsv");
  // The 0x8000 bytes of L fill the addresses below the screen. The two bytes after them are the
  // first to reach it.
  EXPECT_EQ(low.screen.cells[0], (Cell{'M', 'm'}));
  EXPECT_EQ(low.screen.cells[1], (Cell{'.', kDot}));
}

// Random headers and data: a load either succeeds or fails with one of the
// two texts; the sanitizers watch every write.
TEST(LoadScreenImage, RandomFilesNeverWriteOutside) {
  TempDir dir;
  // A fixed seed, so the same files come up in every run.
  std::mt19937 rng(777);
  for (int round = 0; round < 300; ++round) {
    std::string file;
    // From 0 to 4999 bytes: empty files, broken headers and data shorter than its length all
    // occur.
    std::size_t n = rng() % 5000;
    for (std::size_t i = 0; i < n; ++i) file.push_back(static_cast<char>(rng()));
    // A random first byte is 253 once in 256 files, and most files would stop at the signature.
    // Setting it in odd rounds takes the load further.
    if (n > 0 && round % 2) file[0] = '\xFD';
    // Byte 2 is the high half of the segment, set to 0xB0 to 0xBF, near or at the screen. Odd
    // rounds divisible by three, such as 3, 9 and 15, have both bytes set.
    if (n > 2 && round % 3 == 0) file[2] = static_cast<char>(0xB0 + rng() % 16);
    WriteFile("r.bsv", file);
    Console con = test::DottedScreen();
    std::string text = LoadFailure(con, "r.bsv");
    // The file was written just before, so it cannot be missing, and one failure text is accepted.
    EXPECT_TRUE(text.empty() || text == "Bad file mode") << text;
  }
}

}  // namespace
}  // namespace qv
