// Printing, colours, cursor and keys.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "dotted_console.h"
#include "support/script_io.h"
#include "support/test_support.h"

namespace qv {
namespace {

using test::AttrAt;
using test::DumpScreen;
using test::RowText;
using test::TextAt;

// The attribute of cells left alone and that of cells printed; they differ, so a blank or a dot
// written by mistake shows as well.
constexpr std::uint8_t kOld = test::kDot;
constexpr std::uint8_t kNew = MakeAttr(14, 1);

// A screen of dots, so every cell that printing touches shows.
Console DottedConsole() {
  Console con = test::DottedScreen();
  // Sets the colours for later printing; the dots keep theirs.
  SetColours(con, 14, 1);
  return con;
}

// The alphabet over and over, so text that is shifted or wrapped at the wrong place does not
// match.
std::string Letters(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s.push_back(static_cast<char>('A' + i % 26));
  return s;
}

// One call of PrintText with the result expected. A text too long for the rest of its row starts
// on the next one, unless it already begins in column 1: 100 characters from column 5 start at row
// 6 column 1, fill it and put 20 on row 7, which leaves the cursor at column 21. Zones start at
// columns 1, 15, 29, 43 and 57. Three characters from column 12 end with the cursor on 15, itself
// a zone start, so it goes on to 29.
struct PrintCase {
  const char* name;
  int row, col, len;
  Ending ending;
  int firstRow, firstCol;  // where the first character lands
  // Column 81 means that the row is full and the move to the next is put off until another
  // character comes. A line end then uses up that move: 80 characters and a line end finish on the
  // next row, not two rows down.
  int endRow, endCol;      // the cursor afterwards
};

// The characters lie in consecutive cells from the first one, running on
// at column 1 of the following row; nothing before them is touched.
const PrintCase kPrintCases[] = {
    {"zone from column 1", 5, 1, 3, Ending::Zone, 5, 1, 5, 15},
    {"zone from column 12", 5, 12, 3, Ending::Zone, 5, 12, 5, 29},
    {"zone from column 55 ends the line", 5, 55, 3, Ending::Zone, 5, 55, 6, 1},
    {"zone from a zone start goes to the next", 5, 15, 0, Ending::Zone, 5, 15, 5, 29},
    {"zone just before a zone start", 5, 14, 0, Ending::Zone, 5, 14, 5, 15},
    {"one character at column 79", 5, 79, 1, Ending::None, 5, 79, 5, 80},
    {"two characters at column 79", 5, 79, 2, Ending::None, 5, 79, 5, 81},
    {"three characters at column 79 wrap", 5, 79, 3, Ending::None, 6, 1, 6, 4},
    {"a full row then a line end", 5, 1, 80, Ending::Line, 5, 1, 6, 1},
    {"100 characters from column 1", 5, 1, 100, Ending::Line, 5, 1, 7, 1},
    {"100 characters from column 5", 5, 5, 100, Ending::None, 6, 1, 7, 21},
    {"empty text with a line end", 5, 40, 0, Ending::Line, 5, 40, 6, 1},
};

TEST(PrintText, PlacesTextAndCursor) {
  for (const PrintCase& pc : kPrintCases) {
    SCOPED_TRACE(pc.name);
    Console con = DottedConsole();
    PlaceCursor(con, pc.row, pc.col);
    PrintText(con, Letters(pc.len), pc.ending);
    int r = pc.firstRow, c = pc.firstCol;
    for (int i = 0; i < pc.len; ++i, ++c) {
      // Follows the text by hand from the expected first cell, turning to the next row only when
      // there is a character to place.
      if (c > kCols) c = 1, ++r;
      ASSERT_EQ(con.screen.at(r, c).ch, 'A' + i % 26) << "char " << i << "\n" << DumpScreen(con.screen);
      ASSERT_EQ(con.screen.at(r, c).attr, kNew);
    }
    EXPECT_EQ(con.screen.cursorRow, pc.endRow);
    EXPECT_EQ(con.screen.cursorCol, pc.endCol);
    // Cells before the start of the text stay as they were.
    if (pc.firstRow != pc.row) {
      // When the text moves to the next row as a whole, the rest of the old row is left alone and
      // not blanked. From pc.col to column 80 there are 81 - pc.col cells.
      EXPECT_EQ(TextAt(con.screen, pc.row, pc.col, 81 - pc.col), std::string(81 - pc.col, '.'));
    }
    // Column 1 has no cell to its left.
    if (pc.col > 1) {
      EXPECT_EQ(con.screen.at(pc.row, pc.col - 1).ch, '.');
    }
  }
}

TEST(PrintText, ZoneAdvanceWritesBlanksInCurrentColours) {
  Console con = DottedConsole();
  PlaceCursor(con, 3, 1);
  PrintText(con, "abc", Ending::Zone);
  // The text takes columns 1 to 3 and blanks fill 4 to 14, up to the next zone start. The dot in
  // column 15 is untouched.
  EXPECT_EQ(TextAt(con.screen, 3, 1, 15), "abc           .");
  EXPECT_TRUE(test::AttrsAre(con.screen, 3, 1, 14, kNew));
  EXPECT_EQ(AttrAt(con.screen, 3, 15), kOld);
  // From column 57 on a line end comes instead of blanks.
  PlaceCursor(con, 4, 55);
  PrintText(con, "abc", Ending::Zone);
  // The text ends in column 57 with the cursor on 58, past the last zone start, so the cells after
  // it keep their dots.
  EXPECT_EQ(TextAt(con.screen, 4, 55, 5), "abc..");
}

TEST(PrintText, CursorPastColumn80MovesOnBeforeTheNextCharacter) {
  Console con = DottedConsole();
  PlaceCursor(con, 5, 79);
  PrintText(con, "AB", Ending::None);
  // The later checks rest on this state: row 5 full and the cursor waiting past it.
  ASSERT_EQ(con.screen.cursorCol, 81);
  PrintText(con, "", Ending::None);  // nothing to write: the cursor stays
  EXPECT_EQ(con.screen.cursorRow, 5);
  // The C first takes the pending move to row 6 column 1, and its own line end then leads to row
  // 7.
  PrintText(con, "C", Ending::Line);
  EXPECT_EQ(TextAt(con.screen, 6, 1, 2), "C.");
  EXPECT_EQ(con.screen.cursorRow, 7);
  EXPECT_EQ(con.screen.cursorCol, 1);
}

TEST(PrintText, LineEndOnRow24ScrollsRowsOneTo24Only) {
  Console con;
  // Every row gets a letter of its own, B for row 1 up to Z for row 25, so each row can be
  // recognised after it has moved.
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c) con.screen.at(r, c) = Cell{static_cast<std::uint8_t>('A' + r), kOld};
  SetColours(con, 14, 1);
  PlaceCursor(con, 24, 1);
  PrintText(con, "hi");
  EXPECT_EQ(RowText(con.screen, 1), std::string(80, 'A' + 2));
  EXPECT_EQ(RowText(con.screen, 22), std::string(80, 'A' + 23));
  // Old row 24, with hi over its first two cells, has moved up by one.
  EXPECT_EQ(RowText(con.screen, 23), "hi" + std::string(78, 'A' + 24));
  EXPECT_EQ(RowText(con.screen, 24), std::string(80, ' '));
  // The row that scrolls in is blank in the current colours, not in those of the rows around it.
  EXPECT_TRUE(test::AttrsAre(con.screen, 24, 1, 80, kNew));
  EXPECT_EQ(RowText(con.screen, 25), std::string(80, 'A' + 25));
  EXPECT_EQ(con.screen.cursorRow, 24);
  EXPECT_EQ(con.screen.cursorCol, 1);

  // A text running over the end of row 24 scrolls as well.
  PlaceCursor(con, 24, 75);
  PrintText(con, "0123456789", Ending::None);
  // Six columns are left from column 75, too few for ten characters, so the text moves on as a
  // whole. That scrolls once and puts it at the start of the new row 24.
  EXPECT_EQ(TextAt(con.screen, 24, 1, 11), "0123456789 ");
  EXPECT_EQ(RowText(con.screen, 25), std::string(80, 'A' + 25));
}

TEST(PrintText, RowTwentyFiveNeverScrolls) {
  Console con = DottedConsole();
  PlaceCursor(con, 25, 70);
  PrintText(con, "xyz");
  // The line end returns to column 1 of the same row.
  EXPECT_EQ(con.screen.cursorRow, 25);
  EXPECT_EQ(con.screen.cursorCol, 1);
  // A long text wraps onto row 25 itself; nothing above it moves.
  PrintText(con, Letters(85), Ending::Line);
  // The first 80 letters fill the row and the last five start over on it. Index 80 is C, since 80
  // % 26 is 2, so C to G cover the first five cells and the F of the first pass still stands in
  // the sixth.
  EXPECT_EQ(TextAt(con.screen, 25, 1, 6), "CDEFGF");
  for (int r = 1; r <= 24; ++r) ASSERT_EQ(RowText(con.screen, r), std::string(80, '.')) << r;
  EXPECT_EQ(con.screen.cursorRow, 25);
}

// A number that is not negative gets a blank where the minus would be, and every number is
// followed by one blank. The last argument of PrintNumber asks for a line end.
TEST(PrintNumber, BlankOrMinusDigitsBlank) {
  struct {
    long value;
    const char* text;
  } cases[] = {{5, " 5 "}, {0, " 0 "}, {-12, "-12 "}, {32767, " 32767 "}};
  for (auto& nc : cases) {
    Console con = DottedConsole();
    PlaceCursor(con, 2, 10);
    PrintNumber(con, nc.value, false);
    std::string t = nc.text;
    // One cell more than the text is read, to prove that just one blank follows the digits.
    EXPECT_EQ(TextAt(con.screen, 2, 10, static_cast<int>(t.size()) + 1), t + ".");
    EXPECT_EQ(con.screen.cursorCol, 10 + static_cast<int>(t.size()));
  }
  // The number obeys the wrap rule as a whole, then the line end.
  Console con = DottedConsole();
  PlaceCursor(con, 2, 79);
  PrintNumber(con, 7, true);
  // With its blanks the 7 is three characters long and two columns are left, so all of it goes to
  // row 3 and these cells keep their dots.
  EXPECT_EQ(TextAt(con.screen, 2, 79, 2), "..");
  EXPECT_EQ(TextAt(con.screen, 3, 1, 4), " 7 .");
  EXPECT_EQ(con.screen.cursorRow, 4);
  EXPECT_EQ(con.screen.cursorCol, 1);
}

TEST(ConsoleState, ColoursBorderCursor) {
  Console con = DottedConsole();
  con.screen.border = 3;
  SetColours(con, 31, 12);  // out-of-range values keep their low bits
  // The foreground keeps four bits and the background three: 31 becomes 15 and 12 becomes 4.
  EXPECT_EQ(con.fg, 15);
  EXPECT_EQ(con.bg, 4);
  // Without a fourth argument the border stays as it is; given one, even 0, it is set.
  EXPECT_EQ(con.screen.border, 3);
  SetColours(con, 2, 1, 0);
  EXPECT_EQ(con.screen.border, 0);

  ClearScreen(con);
  // Clearing uses the current colours for every cell, row 25 included.
  for (const Cell& c : con.screen.cells) ASSERT_EQ(c, (Cell{' ', MakeAttr(2, 1)}));
  EXPECT_EQ(con.screen.cursorRow, 1);
  EXPECT_EQ(con.screen.cursorCol, 1);

  PlaceCursor(con, 7, 9, Cursor::Hidden);
  EXPECT_FALSE(con.screen.cursorVisible);
  PlaceCursor(con, 8, 10);
  // A call that names no cursor state moves the cursor and leaves it hidden or shown as before.
  EXPECT_FALSE(con.screen.cursorVisible);
  EXPECT_EQ(con.screen.cursorRow, 8);
  PlaceCursor(con, 8, 10, Cursor::Shown);
  EXPECT_TRUE(con.screen.cursorVisible);
  // Nonsense positions stay on the screen.
  PlaceCursor(con, 40, 0);
  // Each coordinate goes to the nearest valid one by itself: row 40 to 25, column 0 to 1.
  EXPECT_EQ(con.screen.cursorRow, 25);
  EXPECT_EQ(con.screen.cursorCol, 1);
}

TEST(Keys, NormalisedRawAndWait) {
  ScriptIo io;
  io.Ext(kKeyUp).Type("H").Ext(kKeyDel).Type("S").Ext(kKeyDown).Type("a").Ext(kKeyF1).Type("q");
  Console con;
  con.io = &io;
  // ReadKey gives an extended key as its bare code, so Up and a typed H both read as 72, and Del
  // and S both as 83. A caller that must tell them apart needs ReadRawKey.
  EXPECT_EQ(ReadKey(con), 72);
  EXPECT_EQ(ReadKey(con), 72);
  EXPECT_EQ(ReadKey(con), 83);
  EXPECT_EQ(ReadKey(con), 83);
  // An extended key reads as 0 here and is used up whole: the next read gives the a, not the code
  // of the Down key.
  EXPECT_EQ(ReadRawKey(con), 0);
  EXPECT_EQ(ReadRawKey(con), 'a');
  // Takes the F1 from the script without returning it, which leaves the q.
  WaitForKey(con);
  EXPECT_EQ(io.Remaining(), 1u);
  EXPECT_EQ(ReadKey(con), 'q');
  EXPECT_THROW(ReadKey(con), Failure);
}

TEST(Keys, ScreenIsShownWithEveryChange) {
  // Counts the reports of a changed screen. WaitKey is there to complete the interface; nothing in
  // this test reads a key.
  struct CountingIo : ConsoleIo {
    int changes = 0;
    Key WaitKey(const Screen&) override { return Key::Char('x'); }
    void Changed(const Screen&) override { ++changes; }
  } io;
  Console con;
  con.io = &io;
  PrintText(con, "abc");
  int afterPrint = io.changes;
  // At least one report, since how many a single print makes is left open.
  EXPECT_GE(afterPrint, 1);
  ClearScreen(con);
  EXPECT_GT(io.changes, afterPrint);
}

}  // namespace
}  // namespace qv
