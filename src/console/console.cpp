// Printing, colours, cursor and keys over the virtual screen.
#include "console/console.h"

#include <string>

#include "base/failure.h"

namespace qv {

namespace {

// Keeps a text screen in memory and tells the display when it has changed. Text goes through
// PutChar, which wraps at the right edge, and LineEnd, which scrolls at row 24. Cursor and colours
// live in the Console and carry over from call to call, so they must be set before the text they
// are meant for. Drawing works without a display, waiting for a key does not.
constexpr int kScrollRows = 24;  // row 25 lies outside the scrolling area
constexpr int kZoneWidth = 14;
constexpr int kLastZone = 57;

std::uint8_t CurrentAttr(const Console& con) { return MakeAttr(con.fg, con.bg); }

void Touch(Console& con) {
  if (con.io) con.io->Changed(con.screen);
}

// The cursor may have been set from outside; keep every write on the screen.
void KeepCursorOnScreen(Screen& s) {
  if (s.cursorRow < 1) s.cursorRow = 1;
  if (s.cursorRow > kRows) s.cursorRow = kRows;
  if (s.cursorCol < 1) s.cursorCol = 1;
  // Column 81 means a full row whose wrap is still to come: the next PutChar does it, so filling
  // row 24 to its edge does not scroll by itself.
  if (s.cursorCol > kCols + 1) s.cursorCol = kCols + 1;
}

void ScrollUp(Console& con) {
  Screen& s = con.screen;
  // From the top down, so each row is copied before it is overwritten.
  for (int r = 1; r < kScrollRows; ++r)
    for (int c = 1; c <= kCols; ++c) s.at(r, c) = s.at(r + 1, c);
  for (int c = 1; c <= kCols; ++c) s.at(kScrollRows, c) = Cell{' ', CurrentAttr(con)};
}

// Row 25 is outside the scrolling area, so a line end there stays on it
// (back at column 1) instead of scrolling or leaving the screen.
void LineEnd(Console& con) {
  Screen& s = con.screen;
  s.cursorCol = 1;
  if (s.cursorRow < kScrollRows)
    ++s.cursorRow;
  else if (s.cursorRow == kScrollRows)
    ScrollUp(con);
}

void PutChar(Console& con, std::uint8_t ch) {
  Screen& s = con.screen;
  if (s.cursorCol > kCols) LineEnd(con);
  s.at(s.cursorRow, s.cursorCol) = Cell{ch, CurrentAttr(con)};
  ++s.cursorCol;
}

// From column 16 the target is ((16 - 1) / 14 + 1) * 14 + 1 = 29; a cursor already on a zone
// start, such as 15, also goes on to 29.
void ZoneAdvance(Console& con) {
  Screen& s = con.screen;
  if (s.cursorCol >= kLastZone) {
    LineEnd(con);
    return;
  }
  // Zones start at columns 1, 15, 29, 43 and 57; go to the next one.
  int target = ((s.cursorCol - 1) / kZoneWidth + 1) * kZoneWidth + 1;
  while (s.cursorCol < target) PutChar(con, ' ');
}

}  // namespace

void ClearScreen(Console& con) {
  for (Cell& c : con.screen.cells) c = Cell{' ', CurrentAttr(con)};
  con.screen.cursorRow = 1;
  con.screen.cursorCol = 1;
  Touch(con);
}

void SetColours(Console& con, int fg, int bg) {
  con.fg = static_cast<std::uint8_t>(fg & 0x0F);
  con.bg = static_cast<std::uint8_t>(bg & 0x07);
}

void SetColours(Console& con, int fg, int bg, int border) {
  SetColours(con, fg, bg);
  con.screen.border = static_cast<std::uint8_t>(border & 0x0F);
  Touch(con);
}

void PlaceCursor(Console& con, int row, int col) {
  con.screen.cursorRow = row;
  con.screen.cursorCol = col;
  KeepCursorOnScreen(con.screen);
  // A placed cursor stops at column 80; 81 would make the next character wrap.
  if (con.screen.cursorCol > kCols) con.screen.cursorCol = kCols;
  Touch(con);
}

void PlaceCursor(Console& con, int row, int col, Cursor cursor) {
  con.screen.cursorVisible = cursor == Cursor::Shown;
  PlaceCursor(con, row, col);
}

void PrintText(Console& con, std::string_view text, Ending ending) {
  Screen& s = con.screen;
  KeepCursorOnScreen(s);
  int room = kCols - s.cursorCol + 1;
  // A text too long for the rest of the row starts on a new line as a whole: at column 78 there is
  // room for 3, so 4 characters move down. From column 1 it can only wrap.
  if (static_cast<int>(text.size()) > room && s.cursorCol != 1) LineEnd(con);
  for (unsigned char ch : text) PutChar(con, ch);
  if (ending == Ending::Line)
    LineEnd(con);
  else if (ending == Ending::Zone)
    ZoneAdvance(con);
  Touch(con);
}

void PrintNumber(Console& con, long value, bool lineEnd) {
  // The blank stands in the place of a minus sign: 5 prints as " 5 ", -5 as "-5 ".
  std::string text = (value < 0 ? "" : " ") + std::to_string(value) + " ";
  PrintText(con, text, lineEnd ? Ending::Line : Ending::None);
}

namespace {
Key NextKey(Console& con) {
  if (!con.io) Fail("Input ended");
  return con.io->WaitKey(con.screen);
}
}  // namespace

int ReadKey(Console& con) {
  Key k = NextKey(con);
  return k.ch == 0 ? k.code : k.ch;
}

int ReadRawKey(Console& con) { return NextKey(con).ch; }

void WaitForKey(Console& con) { NextKey(con); }

void PrintAt(Console& con, int row, int col, std::string_view text) {
  PlaceCursor(con, row, col);
  PrintText(con, text);
}

}  // namespace qv
