#include "terminal/renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/cp437.h"

namespace qv {
namespace {

// A minimal terminal that understands exactly what the renderer may send, so
// a test can check that what the terminal shows equals the screen. Anything
// else it meets is an error: in the Vt100 form also every byte above 126.
struct FakeTerminal {
  struct Shown {
    std::string glyph = " ";
    int fg = 37, bg = 40;
    bool blink = false;
    bool lineSet = false;  // shown from the line-drawing set
  };
  Glyphs glyphs = Glyphs::Utf8;
  bool lineSet = false;
  std::vector<Shown> cells = std::vector<Shown>(kRows * kCols);
  int row = 1, col = 1, fg = 37, bg = 40;
  bool blink = false, cursorShown = true;
  std::string error;

  void Sgr(const std::vector<int>& p) {
    for (int n : p) {
      if (n == 0) fg = 37, bg = 40, blink = false;
      else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97)) fg = n;
      else if (n >= 40 && n <= 47) bg = n;
      else if (n == 5) blink = true;
      else if (n == 25) blink = false;
      else error = "SGR " + std::to_string(n);
    }
  }
  void Csi(const std::string& params, char final) {
    std::vector<int> p;
    bool priv = !params.empty() && params[0] == '?';
    std::string s = priv ? params.substr(1) : params;
    std::size_t i = 0;
    while (i <= s.size() && !s.empty()) {
      std::size_t j = s.find(';', i);
      if (j == std::string::npos) j = s.size();
      p.push_back(j > i ? std::stoi(s.substr(i, j - i)) : 0);
      i = j + 1;
    }
    auto arg = [&](std::size_t k, int def) { return k < p.size() && p[k] > 0 ? p[k] : def; };
    if (priv && s == "25" && (final == 'h' || final == 'l')) cursorShown = final == 'h';
    else if (priv) error = "private " + params + final;
    else if (final == 'H') row = arg(0, 1), col = arg(1, 1);
    else if (final == 'A') row -= arg(0, 1);
    else if (final == 'B') row += arg(0, 1);
    else if (final == 'C') col += arg(0, 1);
    else if (final == 'D') col -= arg(0, 1);
    else if (final == 'm') Sgr(p.empty() ? std::vector<int>{0} : p);
    else if (final == 'J' && arg(0, 0) == 2) cells.assign(cells.size(), Shown{});
    else error = "CSI " + params + final;
    if (row < 1 || row > kRows || col < 1 || col > kCols) error = "cursor off the screen";
  }
  void Feed(const std::string& bytes) {
    std::size_t i = 0;
    while (i < bytes.size() && error.empty()) {
      unsigned char b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == '(') {
        char set = i + 2 < bytes.size() ? bytes[i + 2] : '?';
        if (glyphs == Glyphs::Utf8) error = "character set switch in UTF-8";
        else if (set == '0' || set == 'B') lineSet = set == '0';
        else error = std::string("character set ") + set;
        i += 3;
      } else if (b == 0x1B) {
        if (i + 1 >= bytes.size() || bytes[i + 1] != '[') { error = "bare ESC"; break; }
        std::size_t j = i + 2;
        while (j < bytes.size() && (bytes[j] < 0x40 || bytes[j] > 0x7E)) ++j;
        if (j >= bytes.size()) { error = "unfinished CSI"; break; }
        Csi(bytes.substr(i + 2, j - i - 2), bytes[j]);
        i = j + 1;
      } else if (b == '\r') {
        col = 1, ++i;
      } else if (b == '\n') {
        // Output processing is off: down one row; on the last it would scroll.
        if (row == kRows) error = "LF on the last row";
        ++row, ++i;
      } else if (b == '\b') {
        if (col == 1) error = "BS in column 1";
        --col, ++i;
      } else if (b < 0x20 || b == 0x7F) {
        error = "control byte " + std::to_string(b);
      } else if (b >= 0x80 && glyphs == Glyphs::Vt100) {
        error = "byte " + std::to_string(b) + " on an ASCII terminal";
      } else {
        std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        cells[(row - 1) * kCols + (col - 1)] = Shown{bytes.substr(i, n), fg, bg, blink, lineSet};
        if (col < kCols) ++col;  // autowrap is off
        i += n;
      }
    }
  }
  bool ShowsGlyph(const Shown& t, std::uint8_t ch) const {
    if (glyphs == Glyphs::Utf8) return t.glyph == Cp437Glyph(ch) && !t.lineSet;
    const AsciiGlyph& g = Cp437AsciiGlyph(ch);
    // A blank looks the same in either set.
    return t.glyph == std::string(1, g.ch) && (g.ch == ' ' || t.lineSet == g.lineDrawing);
  }
  // Empty when the terminal shows the screen exactly.
  std::string Differences(const Screen& s) const {
    if (!error.empty()) return error;
    for (int r = 1; r <= kRows; ++r)
      for (int c = 1; c <= kCols; ++c) {
        const Cell& cell = s.at(r, c);
        const Shown& t = cells[(r - 1) * kCols + (c - 1)];
        if (!ShowsGlyph(t, cell.ch) || t.fg != AnsiForeground(cell.attr) ||
            t.bg != AnsiBackground(cell.attr) || t.blink != ((cell.attr & 0x80) != 0))
          return "cell " + std::to_string(r) + "," + std::to_string(c);
      }
    if (cursorShown != s.cursorVisible) return "cursor visibility";
    if (s.cursorVisible && (row != s.cursorRow || col != std::min(s.cursorCol, kCols)))
      return "cursor at " + std::to_string(row) + "," + std::to_string(col);
    return {};
  }
};

// The PC numbers have blue as 1 and red as 4, ANSI the other way round, so 1 becomes 34 and 4
// becomes 31. Foregrounds from 8 up move to the 90s: 12 is 8 + 4, hence 91.
TEST(Renderer, PcColoursToAnsi) {
  struct Case { int fg, bg, ansiFg, ansiBg; };
  const Case cases[] = {
      {0, 0, 30, 40},  {1, 1, 34, 44},  {2, 2, 32, 42},  {3, 3, 36, 46},
      {4, 4, 31, 41},  {5, 5, 35, 45},  {6, 6, 33, 43},  {7, 7, 37, 47},
      {8, 0, 90, 40},  {9, 0, 94, 40},  {12, 0, 91, 40}, {14, 0, 93, 40},
      {15, 4, 97, 41},
  };
  for (const Case& c : cases) {
    std::uint8_t a = MakeAttr(c.fg, c.bg);
    EXPECT_EQ(AnsiForeground(a), c.ansiFg) << "fg " << c.fg;
    EXPECT_EQ(AnsiBackground(a), c.ansiBg) << "bg " << c.bg;
  }
}

class RendererGolden : public ::testing::Test {
 protected:
  void SetUp() override { r.Render(s); }  // the first, full frame
  Screen s;
  Renderer r;
};

TEST_F(RendererGolden, UnchangedFrameSendsNothing) { EXPECT_EQ(r.Render(s), ""); }

TEST_F(RendererGolden, OneCellWithHiddenCursor) {
  s.cursorVisible = false;
  s.at(5, 10).ch = 'A';
  EXPECT_EQ(r.Render(s), "\x1b[?25l\x1b[5;10HA");
}

TEST_F(RendererGolden, MenuMarkerMove) {
  s.cursorVisible = false;
  r.Render(s);
  for (int c = 29; c < 36; ++c) s.at(11, c) = Cell{static_cast<std::uint8_t>("  ***  "[c - 29]), MakeAttr(15, 4)};
  EXPECT_EQ(r.Render(s), "\x1b[11;29H\x1b[97;41m  ***  ");
  for (int c = 29; c < 36; ++c) {
    s.at(13, c) = s.at(11, c);
    s.at(11, c) = Cell{};
  }
  EXPECT_EQ(r.Render(s), "\x1b[7D\x1b[37;40m       \n\n\x1b[7D\x1b[97;41m  ***  ");
}

TEST_F(RendererGolden, ShortGapsAreRewrittenNotJumped) {
  s.at(3, 10).ch = 'a';
  s.at(3, 13).ch = 'b';
  s.cursorRow = 3;
  s.cursorCol = 14;
  EXPECT_EQ(r.Render(s), "\n\n\x1b[9Ca  b");
}

TEST_F(RendererGolden, BlinkAndGlyphs) {
  s.cursorVisible = false;
  s.at(1, 1) = Cell{201, 0x80 | MakeAttr(14, 1)};
  s.at(1, 2) = Cell{205, MakeAttr(14, 1)};
  s.at(1, 3) = Cell{1, MakeAttr(14, 1)};
  // Ending the blink takes only code 25, as the colours stay the same. Character 1 goes out as its
  // glyph, not as a control byte.
  EXPECT_EQ(r.Render(s), "\x1b[?25l\x1b[93;44;5m╔\x1b[25m═☺");
}

TEST_F(RendererGolden, CursorPastColumn80ShowsAt80) {
  s.cursorRow = 7;
  s.cursorCol = 81;
  EXPECT_EQ(r.Render(s), "\x1b[7;80H");
}

TEST_F(RendererGolden, InvalidateRepaintsEverything) {
  r.Invalidate();
  std::string out = r.Render(s);
  // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
  EXPECT_EQ(out.rfind("\x1b[0m\x1b[2J", 0), 0u);
  FakeTerminal t;
  // Every cell starts out wrong, so a cell the repaint skipped would show up as a difference.
  t.cells.assign(t.cells.size(), FakeTerminal::Shown{"x", 31, 42, true});  // disturbed
  t.Feed(out);
  EXPECT_EQ(t.Differences(s), "");
}

Screen RandomScreen(std::mt19937& rng, const Screen& base, int changes) {
  Screen s = base;
  auto change = [&](Cell& c) {
    c.ch = static_cast<std::uint8_t>(rng());
    if (rng() % 3 == 0) c.attr = static_cast<std::uint8_t>(rng());
  };
  for (int i = 0; i < changes; ++i) change(s.cells[rng() % s.cells.size()]);
  // Changes in columns and in runs with gaps: the patterns whose cursor
  // moves are relative ones, including those from column 80.
  int col = rng() % 2 ? kCols : 1 + static_cast<int>(rng() % kCols);
  for (int r = 1 + static_cast<int>(rng() % kRows); r <= kRows && rng() % 4; ++r) change(s.at(r, col));
  int row = 1 + static_cast<int>(rng() % kRows);
  // Steps of 1 to 6 leave gaps of 0 to 5 unchanged cells, on both sides of the choice between
  // rewriting and jumping.
  for (int c = 1 + static_cast<int>(rng() % kCols); c <= kCols; c += 1 + static_cast<int>(rng() % 6))
    change(s.at(row, c));
  s.cursorRow = 1 + static_cast<int>(rng() % kRows);
  s.cursorCol = 1 + static_cast<int>(rng() % (kCols + 1));
  s.cursorVisible = rng() % 2;
  return s;
}

// Random frames, some tiny changes, some wholesale, some after a repaint: the
// terminal must always end up showing exactly the screen, no byte of the
// screen may reach it as a control character, and every frame leaves it in
// the ASCII set.
void ExpectRandomFramesShown(Glyphs glyphs) {
  std::mt19937 rng(2024);
  Renderer r(glyphs);
  FakeTerminal t;
  t.glyphs = glyphs;
  Screen s;
  for (int frame = 0; frame < 400; ++frame) {
    // Every tenth frame makes 3000 random picks, some of them repeated; the others make 0 to 11.
    int changes = frame % 10 == 0 ? 3000 : static_cast<int>(rng() % 12);
    s = RandomScreen(rng, s, changes);
    if (frame % 37 == 0) r.Invalidate();
    // Something else left the terminal in the line-drawing set: the repaint
    // must not rely on the set it finds.
    if (glyphs == Glyphs::Vt100 && frame % 53 == 0) {
      t.lineSet = true;
      r.Invalidate();
    }
    t.Feed(r.Render(s));
    ASSERT_EQ(t.Differences(s), "") << "frame " << frame;
    ASSERT_FALSE(t.lineSet) << "frame " << frame;
  }
}

TEST(Renderer, RandomFramesAlwaysShowTheScreen) { ExpectRandomFramesShown(Glyphs::Utf8); }

TEST(RendererVt100, RandomFramesAlwaysShowTheScreen) { ExpectRandomFramesShown(Glyphs::Vt100); }

// Blue 9 on 6 becomes 94 on 43. Each colour change starts with a 0, so it does not depend on what
// came before, and the last line ends with a reset.
TEST(Renderer, ScreenAsLinesKeepsGlyphsAndColours) {
  Screen s;
  s.at(1, 1) = Cell{176, MakeAttr(9, 6)};
  std::string lines = ScreenAsLines(s);
  EXPECT_EQ(lines.rfind("\x1b[0;94;43m░\x1b[0;37;40m ", 0), 0u);
  std::size_t newlines = 0;
  for (char c : lines) newlines += c == '\n';
  EXPECT_EQ(newlines, 25u);
  EXPECT_EQ(lines.substr(lines.size() - 5), "\x1b[0m\n");
}

// A small frame with a letter, a symbol and a blank inside: the frame comes
// from the line-drawing set, letters from ASCII, the set switched only where
// it changes and ASCII again at the end of the frame.
class RendererVt100Golden : public ::testing::Test {
 protected:
  void SetUp() override {
    r.Render(s);
    s.cursorVisible = false;
    const std::uint8_t frame[3][5] = {
        {201, 205, 205, 205, 187},  // ╔═══╗
        {186, 130, 250, ' ', 186},  // ║é· ║
        {200, 205, 202, 205, 188},  // ╚═╩═╝
    };
    // The array counts from 0, the screen from 1.
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 5; ++col) s.at(row + 1, col + 1).ch = frame[row][col];
  }
  Screen s;
  Renderer r{Glyphs::Vt100};
};

TEST_F(RendererVt100Golden, FrameFromTheLineDrawingSet) {
  // The blank at 2,4 did not change; it is rewritten rather than jumped.
  EXPECT_EQ(r.Render(s), "\x1b[?25l\x1b(0lqqqk\r\nx\x1b(Be\x1b(0~ x\r\nmqvqj\x1b(B");
}

TEST_F(RendererVt100Golden, SecondFrameSendsOnlyTheChanges) {
  r.Render(s);
  EXPECT_EQ(r.Render(s), "");
  s.at(1, 3).ch = 203;  // ╦
  s.at(2, 2).ch = 'a';
  EXPECT_EQ(r.Render(s), "\x1b[1;3H\x1b(0w\n\b\b\x1b(Ba");
}

TEST_F(RendererVt100Golden, RepaintStartsFromAsciiAndShowsTheScreen) {
  r.Invalidate();
  std::string out = r.Render(s);
  EXPECT_EQ(out.rfind("\x1b[0m\x1b[2J\x1b(B", 0), 0u);
  FakeTerminal t;
  t.glyphs = Glyphs::Vt100;
  // With the line-drawing set left on, the frame would show wrong glyphs if the repaint did not
  // select ASCII itself.
  t.lineSet = true;
  t.Feed(out);
  EXPECT_EQ(t.Differences(s), "");
  EXPECT_FALSE(t.lineSet);
}

TEST(RendererVt100, ScreenAsLinesEndsEveryLineInAscii) {
  Screen s;
  s.at(1, 1).ch = 201;  // ╔
  s.at(1, 2).ch = 130;  // é
  s.at(1, 80).ch = 186;  // ║
  std::string lines = ScreenAsLines(s, Glyphs::Vt100);
  // One corner, one e, 77 blanks and one edge make the 80 columns. The set goes back to ASCII
  // before the colour reset and the newline.
  std::string first = "\x1b[0;37;40m\x1b(0l\x1b(Be" + std::string(77, ' ') + "\x1b(0x\x1b(B\x1b[0m\n";
  EXPECT_EQ(lines.substr(0, first.size()), first);
  // Blank lines need no character set switch, so the remaining lines must equal those of the
  // default form.
  std::string blank = ScreenAsLines(Screen{});
  EXPECT_EQ(lines.substr(first.size()), blank.substr(blank.find('\n') + 1));
}

}  // namespace
}  // namespace qv
