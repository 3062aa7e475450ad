// The virtual screen to terminal bytes. The renderer remembers the last frame
// it sent, so each frame costs only the cells, colours and cursor moves that
// changed. No I/O happens here: the caller writes the bytes.
#pragma once

#include <cstdint>
#include <string>

#include "terminal/screen.h"

namespace qv {

// The SGR colour numbers of a PC attribute. PC colours number blue as 1 and
// red as 4; ANSI the other way round, so bits 0 and 2 swap. Bright
// foregrounds use 90-97, not bold, so that no terminal thickens the glyphs.
int AnsiForeground(std::uint8_t attr);  // 30-37, 90-97
int AnsiBackground(std::uint8_t attr);  // 40-47

// How the glyphs reach the terminal: as UTF-8, or, for a terminal in another
// character set, as the VT100 line-drawing set and ASCII look-alikes (see
// Cp437AsciiGlyph). The latter switches sets with ESC ( 0 and ESC ( B and
// leaves the terminal in ASCII after every frame and every line.
enum class Glyphs { Utf8, Vt100 };

class Renderer {
 public:
  explicit Renderer(Glyphs glyphs = Glyphs::Utf8) : glyphs_(glyphs) {}
  Glyphs glyphs() const { return glyphs_; }

  // Appends the bytes that turn the last frame sent into `screen`.
  void Render(const Screen& screen, std::string& out);
  std::string Render(const Screen& screen) {
    std::string out;
    Render(screen, out);
    return out;
  }
  // The terminal no longer shows the last frame (resized, disturbed): the
  // next Render repaints every cell.
  void Invalidate() { valid_ = false; }

 private:
  void Repaint(std::string& out);
  void MoveTo(int row, int col, const Screen& screen, std::string& out);
  void SetAttr(std::uint8_t attr, std::string& out);
  void PutCell(const Cell& cell, std::string& out);

  Glyphs glyphs_;
  Screen last_;
  bool valid_ = false;
  int row_ = 0, col_ = 0;  // where the terminal's cursor is; 0 when unknown
  int attr_ = -1;          // the terminal's current colours; -1 when unknown
  int cursorShown_ = -1;   // -1 unknown
  int set_ = 0;            // the character set the terminal is in (Vt100 only)
};

// The screen as 25 text lines of glyphs with colours, each ending with the
// colours reset: a copy that stays readable on the terminal's main screen.
std::string ScreenAsLines(const Screen& screen, Glyphs glyphs = Glyphs::Utf8);

}  // namespace qv
