// Colours and glyphs of the PC text screen in ANSI terms, sent sparingly.
#include "terminal/renderer.h"

#include <algorithm>
#include <cstring>

#include "base/cp437.h"

namespace qv {
namespace {

// Blink is shown as blink (SGR 5): a screen image may use it, and a terminal
// that cannot blink simply shows the colours.
constexpr std::uint8_t kBlink = 0x80;

int SwapRedBlue(int c) { return ((c & 1) << 2) | (c & 2) | ((c >> 2) & 1); }

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

// The character sets of the Vt100 form, designated as G0 so that no shift
// byte (a control character) is ever needed.
constexpr int kAsciiSet = 0, kLineSet = 1;
constexpr char kAsciiOn[] = "\x1b(B";
constexpr char kLineSetOn[] = "\x1b(0";

void UseSetIn(int to, int& set, std::string& out) {
  if (set == to) return;
  out += to == kLineSet ? kLineSetOn : kAsciiOn;
  set = to;
}

// Appends the glyph of `ch`, switching sets first when it needs the other
// one. A blank looks the same in both, so it never costs a switch.
void AppendGlyph(std::uint8_t ch, Glyphs glyphs, int& set, std::string& out) {
  if (glyphs == Glyphs::Utf8) {
    out += Cp437Glyph(ch);
    return;
  }
  const AsciiGlyph& g = Cp437AsciiGlyph(ch);
  if (g.ch != ' ') UseSetIn(g.lineDrawing ? kLineSet : kAsciiSet, set, out);
  out += g.ch;
}

// "ESC [ n X", the count left out when it is 1 (the default).
std::string Csi(int n, char final, int second = 0) {
  std::string s = "\x1b[";
  if (n != 1 || second) s += std::to_string(n);
  if (second) {
    s += ';';
    s += std::to_string(second);
  }
  s += final;
  return s;
}

// A few rows down by LF and a few columns left by BS, one byte each, where
// that is shorter than the sequence. Output processing is off (raw mode), so
// an LF only moves down; a move down never starts on the last row, so it
// never scrolls, and a move left never starts in column 1.
std::string Down(int n) { return n <= 3 ? std::string(static_cast<std::size_t>(n), '\n') : Csi(n, 'B'); }
std::string Left(int n) { return n <= 3 ? std::string(static_cast<std::size_t>(n), '\b') : Csi(n, 'D'); }

// The shortest of the cursor moves that can reach (row, col).
std::string CursorMove(int fromRow, int fromCol, int row, int col) {
  std::string best = col == 1 ? Csi(row, 'H') : Csi(row, 'H', col);
  if (fromRow == 0 || fromCol == 0) return best;
  auto consider = [&](std::string s) {
    if (s.size() < best.size()) best = std::move(s);
  };
  std::string vertical;
  if (row < fromRow) vertical = Csi(fromRow - row, 'A');
  if (row > fromRow) vertical = Down(row - fromRow);
  std::string v = vertical;
  if (col > fromCol) v.append(Csi(col - fromCol, 'C'));
  if (col < fromCol) v.append(Left(fromCol - col));
  consider(std::move(v));
  if (col == 1) {
    std::string cr = "\r";
    cr.append(vertical);
    consider(std::move(cr));
  }
  return best;
}

}  // namespace

int AnsiForeground(std::uint8_t attr) {
  int fg = attr & 0x0F;
  return (fg < 8 ? 30 : 90) + SwapRedBlue(fg & 7);
}

int AnsiBackground(std::uint8_t attr) { return 40 + SwapRedBlue((attr >> 4) & 7); }

void Renderer::SetAttr(std::uint8_t attr, std::string& out) {
  if (attr_ == attr) return;
  out += "\x1b[";
  if (attr_ < 0) {
    out += "0;";
    AppendNumber(out, AnsiForeground(attr));
    out += ';';
    AppendNumber(out, AnsiBackground(attr));
    if (attr & kBlink) out += ";5";
  } else {
    auto old = static_cast<std::uint8_t>(attr_);
    bool first = true;
    auto part = [&](int n) {
      if (!first) out += ';';
      AppendNumber(out, n);
      first = false;
    };
    if (AnsiForeground(old) != AnsiForeground(attr)) part(AnsiForeground(attr));
    if (AnsiBackground(old) != AnsiBackground(attr)) part(AnsiBackground(attr));
    if ((old & kBlink) != (attr & kBlink)) part(attr & kBlink ? 5 : 25);
  }
  out += 'm';
  attr_ = attr;
}

void Renderer::MoveTo(int row, int col, const Screen& screen, std::string& out) {
  if (row == row_ && col == col_) return;
  std::string move = CursorMove(row_, col_, row, col);
  // Rewriting a few unchanged cells in the current colours can beat a move.
  if (row == row_ && col_ > 0 && col > col_ && col - col_ <= 4) {
    std::string gap;
    bool same = true;
    int set = set_;
    for (int c = col_; c < col && same; ++c) {
      AppendGlyph(screen.at(row, c).ch, glyphs_, set, gap);
      same = screen.at(row, c).attr == attr_ && set == set_;
    }
    if (same && gap.size() < move.size()) move = gap;
  }
  out += move;
  row_ = row;
  col_ = col;
}

void Renderer::PutCell(const Cell& cell, std::string& out) {
  SetAttr(cell.attr, out);
  AppendGlyph(cell.ch, glyphs_, set_, out);
  // After column 80 terminals differ (pending wrap or not): forget where we are.
  if (col_ >= kCols) row_ = col_ = 0;
  else ++col_;
}

void Renderer::Repaint(std::string& out) {
  out += "\x1b[0m\x1b[2J";
  if (glyphs_ == Glyphs::Vt100) out += kAsciiOn;
  set_ = kAsciiSet;
  attr_ = -1;
  row_ = col_ = 0;
  cursorShown_ = -1;
}

void Renderer::Render(const Screen& screen, std::string& out) {
  bool full = !valid_;
  if (full) Repaint(out);
  bool show = screen.cursorVisible;
  // Hide before drawing so the cursor is not seen travelling.
  if (!show && cursorShown_ != 0) {
    out += "\x1b[?25l";
    cursorShown_ = 0;
  }
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      const Cell& cell = screen.at(r, c);
      if (!full && cell == last_.at(r, c)) continue;
      MoveTo(r, c, screen, out);
      PutCell(cell, out);
    }
  }
  if (show) {
    int row = std::clamp(screen.cursorRow, 1, kRows);
    int col = std::clamp(screen.cursorCol, 1, kCols);
    MoveTo(row, col, screen, out);
    if (cursorShown_ != 1) {
      out += "\x1b[?25h";
      cursorShown_ = 1;
    }
  }
  // Whatever writes next (a notice, the restore) finds the terminal in ASCII.
  UseSetIn(kAsciiSet, set_, out);
  last_ = screen;
  valid_ = true;
}

std::string ScreenAsLines(const Screen& screen, Glyphs glyphs) {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    int attr = -1;
    int set = kAsciiSet;
    for (int c = 1; c <= kCols; ++c) {
      const Cell& cell = screen.at(r, c);
      if (cell.attr != attr) {
        attr = cell.attr;
        out += "\x1b[0;";
        AppendNumber(out, AnsiForeground(cell.attr));
        out += ';';
        AppendNumber(out, AnsiBackground(cell.attr));
        out += cell.attr & kBlink ? ";5m" : "m";
      }
      AppendGlyph(cell.ch, glyphs, set, out);
    }
    UseSetIn(kAsciiSet, set, out);  // each line readable on its own in the scrollback
    out += "\x1b[0m\n";
  }
  return out;
}

}  // namespace qv
