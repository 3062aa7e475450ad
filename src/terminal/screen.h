// The virtual PC text screen: 80 x 25 cells of (character, attribute), plus the
// cursor and border that the console state needs. No I/O happens here.
#pragma once

#include <array>
#include <cstdint>

namespace qv {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;  // bits 0-3 foreground, 4-6 background, 7 blink
  bool operator==(const Cell&) const = default;
};

// The sixteen PC colours, by their numbers in an attribute; a background
// takes only the first eight.
enum Colour : std::uint8_t {
  kBlack, kBlue, kGreen, kCyan, kRed, kMagenta, kBrown, kLightGrey,
  kDarkGrey, kLightBlue, kLightGreen, kLightCyan, kLightRed, kLightMagenta, kYellow, kWhite,
};

inline constexpr std::uint8_t MakeAttr(int fg, int bg) {
  return static_cast<std::uint8_t>((fg & 0x0F) | ((bg & 0x07) << 4));
}

struct Screen {
  std::array<Cell, kRows * kCols> cells{};
  // 1-based. The column may stand at 81 just after a character was written
  // into column 80; the next character then goes to the next row.
  int cursorRow = 1;
  int cursorCol = 1;
  bool cursorVisible = true;
  std::uint8_t border = 0;

  // Pre: 1 <= row <= 25, 1 <= col <= 80.
  Cell& at(int row, int col) { return cells[(row - 1) * kCols + (col - 1)]; }
  const Cell& at(int row, int col) const { return cells[(row - 1) * kCols + (col - 1)]; }
  bool operator==(const Screen&) const = default;
};

}  // namespace qv
