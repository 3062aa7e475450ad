// The least a diffing renderer can send to turn a terminal showing one
// screen into another: the glyphs of the changed cells, a colour code where
// the colour changes between them, the shortest cursor move to each stretch
// of changed cells (or the unchanged cells between rewritten, when that is
// shorter and their colour is the current one), and the cursor placed and
// shown or hidden at the end. The colour at the start counts as unknown;
// the cursor stands where the old screen showed it, or anywhere if hidden.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "base/cp437.h"
#include "terminal/renderer.h"
#include "terminal/screen.h"

namespace qv::bench {

inline std::size_t Digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }

// "ESC [ n X" with the count left out when it is 1.
inline std::size_t StepBytes(int n) {
  n = std::abs(n);
  return n == 0 ? 0 : 3 + (n == 1 ? 0 : Digits(n));
}

// Down and left also by LF and BS, a byte a row or column.
inline std::size_t RowBytes(int n) { return n > 0 ? std::min<std::size_t>(static_cast<std::size_t>(n), StepBytes(n)) : StepBytes(n); }
inline std::size_t ColumnBytes(int n) { return n < 0 ? std::min<std::size_t>(static_cast<std::size_t>(-n), StepBytes(n)) : StepBytes(n); }

// From (fromRow, fromCol) to (row, col); fromRow 0 when the place is unknown.
inline std::size_t MoveBytes(int fromRow, int fromCol, int row, int col) {
  if (row == fromRow && col == fromCol) return 0;
  std::size_t absolute = 3 + (row == 1 && col == 1 ? 0 : Digits(row)) + (col == 1 ? 0 : 1 + Digits(col));
  if (fromRow == 0) return absolute;
  std::size_t relative = RowBytes(row - fromRow) + ColumnBytes(col - fromCol);
  if (col == 1) relative = std::min(relative, 1 + RowBytes(row - fromRow));  // CR, then up or down
  return std::min(absolute, relative);
}

// The colour code from attribute `from` (-1 unknown) to `to`.
inline std::size_t ColourBytes(int from, std::uint8_t to) {
  if (from == to) return 0;
  bool blink = (to & 0x80) != 0;
  if (from < 0) return 8 + (blink ? 2 : 0);  // ESC [ fg ; bg m
  auto old = static_cast<std::uint8_t>(from);
  std::size_t parts = 0, bytes = 3;
  auto part = [&](std::size_t n) {
    bytes += n + (parts++ ? 1 : 0);
  };
  if (AnsiForeground(old) != AnsiForeground(to)) part(2);
  if (AnsiBackground(old) != AnsiBackground(to)) part(2);
  if ((old & 0x80) != (to & 0x80)) part(blink ? 1 : 2);
  return bytes;
}

inline std::size_t LeastBytes(const Screen& before, const Screen& after) {
  std::size_t bytes = 0;
  int row = before.cursorVisible ? before.cursorRow : 0, col = before.cursorVisible ? before.cursorCol : 0;
  int attr = -1;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      const Cell& cell = after.at(r, c);
      if (cell == before.at(r, c)) continue;
      std::size_t move = MoveBytes(row, col, r, c);
      if (row == r && col > 0 && col < c) {
        std::size_t gap = 0;
        bool same = true;
        for (int g = col; g < c; ++g) {
          same = same && after.at(r, g).attr == attr;
          gap += std::strlen(Cp437Glyph(after.at(r, g).ch));
        }
        if (same) move = std::min(move, gap);
      }
      bytes += move + ColourBytes(attr, cell.attr) + std::strlen(Cp437Glyph(cell.ch));
      attr = cell.attr;
      row = r;
      col = c + 1;
      if (col > kCols) row = col = 0;  // terminals differ after column 80
    }
  }
  if (after.cursorVisible) bytes += MoveBytes(row, col, after.cursorRow, after.cursorCol);
  if (after.cursorVisible != before.cursorVisible) bytes += 6;  // ESC [ ? 25 h or l
  return bytes;
}

}  // namespace qv::bench
