// The text console: printing, colours, cursor, keys, one-line entries and
// screen images, over the virtual 80 x 25 screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "terminal/console_io.h"
#include "terminal/screen.h"

namespace qv {

struct Console {
  Screen screen;                          // cells, cursor position and visibility, border
  std::uint8_t fg = kLightGrey, bg = kBlack;  // used by every print and by clearing
  ConsoleIo* io = nullptr;       // keyboard and display
};

enum class Ending { Line, None, Zone };
enum class Cursor { Hidden, Shown };

void ClearScreen(Console& con);
void SetColours(Console& con, int fg, int bg);
void SetColours(Console& con, int fg, int bg, int border);
void PlaceCursor(Console& con, int row, int col);
void PlaceCursor(Console& con, int row, int col, Cursor cursor);
// Text is code page 437 bytes.
void PrintText(Console& con, std::string_view text, Ending ending = Ending::Line);
void PrintNumber(Console& con, long value, bool lineEnd);
// PlaceCursor, then PrintText with line end: how the forms and lists print.
void PrintAt(Console& con, int row, int col, std::string_view text);

int ReadKey(Console& con);     // extended keys give their extended code
int ReadRawKey(Console& con);  // extended keys give 0
void WaitForKey(Console& con);

std::string InputText(Console& con, std::string_view prompt);
// InputText typed over an old value that stands in the oldCells cells from
// the cursor: the first key that changes the entry blanks what is left of
// it, so the screen shows only what the entry holds.
std::string InputTextOver(Console& con, std::string_view prompt, int oldCells);
// A line edited from initial, the cursor at its end (arrows, Home, End,
// Backspace; Esc empties it), shown in width cells from the cursor and
// scrolled sideways in them; returned as typed, nothing parsed from it.
std::string EditLine(Console& con, std::string_view initial, int width);
double InputNumber(Console& con, std::string_view prompt);

void LoadScreenImage(Console& con, std::string_view fileName);

}  // namespace qv
