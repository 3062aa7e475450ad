#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace qv {
namespace {

// Decodes one UTF-8 sequence; the table must hold exactly one per byte.
char32_t OnlyCodePoint(const char* s) {
  // Plain char may be signed, which would spoil the shifts for bytes from 0x80 up. The length
  // picks the form: E2 98 BA gives 0x2000 + 0x600 + 0x3A, which is U+263A.
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  std::size_t n = std::strlen(s);
  if (n == 1) return p[0];
  if (n == 2) return ((p[0] & 0x1F) << 6) | (p[1] & 0x3F);
  if (n == 3) return ((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
  // An empty string or one of four bytes or more yields a value outside Unicode.
  return 0xFFFFFFFF;
}

TEST(Cp437, GlyphsOfKnownBytes) {
  struct Case { int code; const char* glyph; };
  const Case cases[] = {
      {0, " "},    {1, "☺"},   {10, "◙"},  {13, "♪"},  {27, "←"},  {31, "▼"},
      {32, " "},   {65, "A"},  {126, "~"}, {127, "⌂"}, {128, "Ç"}, {176, "░"},
      {179, "│"},  {196, "─"}, {201, "╔"}, {219, "█"}, {225, "ß"}, {254, "■"},
      {255, " "},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(Cp437Glyph(static_cast<std::uint8_t>(c.code)), c.glyph) << "code " << c.code;
}

TEST(Cp437, NoGlyphIsAControlCharacter) {
  for (int c = 0; c < 256; ++c) {
    char32_t cp = OnlyCodePoint(Cp437Glyph(static_cast<std::uint8_t>(c)));
    // The second range takes in DEL and the C1 controls, 0x80 to 0x9F; U+00A0 is allowed.
    EXPECT_FALSE(cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) << "code " << c;
  }
}

TEST(Cp437, EveryGlyphMapsBackToItsByte) {
  // Bytes 0, 32 and 255 are left out because they all look blank; ReverseLookupOfOthers pins
  // U+0020 to 32 and U+00A0 to 255.
  for (int c = 1; c < 255; ++c) {
    if (c == 32) continue;
    char32_t cp = OnlyCodePoint(Cp437Glyph(static_cast<std::uint8_t>(c)));
    EXPECT_EQ(Cp437FromUnicode(cp), c) << "code " << c;
  }
}

TEST(Cp437, ReverseLookupOfOthers) {
  EXPECT_EQ(Cp437FromUnicode(U' '), 32);
  EXPECT_EQ(Cp437FromUnicode(U'\u00A0'), 255);
  EXPECT_EQ(Cp437FromUnicode(U'\u03B2'), 225);  // beta typed for sharp s
  EXPECT_EQ(Cp437FromUnicode(U'\u20AC'), -1);   // euro: no PC glyph
  EXPECT_EQ(Cp437FromUnicode(U'\u4E2D'), -1);
  EXPECT_EQ(Cp437FromUnicode(0x1F600), -1);
  EXPECT_EQ(Cp437FromUnicode(0x0A), -1);
  EXPECT_EQ(Cp437FromUnicode(0x7F), -1);
  EXPECT_EQ(Cp437FromUnicode(0x110000), -1);
}

TEST(Cp437, AsciiStandIns) {
  // With lineDrawing set, ch selects a symbol in the terminal's line-drawing set, so 205 and the
  // letter q share a character and differ in the flag alone. Double and single corners share one
  // too: 201 and 218 both give l.
  struct Case { int code; char ch; bool lineDrawing; };
  const Case cases[] = {
      {201, 'l', true},  {205, 'q', true},  {187, 'k', true},  {186, 'x', true},   // ╔ ═ ╗ ║
      {200, 'm', true},  {188, 'j', true},  {206, 'n', true},  {199, 't', true},   // ╚ ╝ ╬ ╟
      {181, 'u', true},  {209, 'w', true},  {208, 'v', true},  {218, 'l', true},   // ╡ ╤ ╨ ┌
      {176, 'a', true},  {177, 'a', true},  {178, 'a', true},  {219, '#', false},  // ░ ▒ ▓ █
      {248, 'f', true},  {241, 'g', true},  {250, '~', true},  {156, '}', true},   // ° ± · £
      {130, 'e', false}, {142, 'A', false}, {164, 'n', false}, {24, '^', false},   // é Ä ñ ↑
      {26, '>', false},  {1, 'o', false},   {0, ' ', false},   {255, ' ', false},  // → ☺
      {'a', 'a', false}, {'q', 'q', false}, {'#', '#', false}, {127, '^', false},  // ⌂
  };
  for (const Case& c : cases)
    EXPECT_EQ(Cp437AsciiGlyph(static_cast<std::uint8_t>(c.code)), (AsciiGlyph{c.ch, c.lineDrawing}))
        << "code " << c.code;
}

// Every stand-in is printable ASCII; the line-drawing ones lie where the set
// differs from ASCII; every line and corner (179-218) comes from the set.
TEST(Cp437, AsciiStandInsArePrintableAndFramesDrawn) {
  for (int c = 0; c < 256; ++c) {
    AsciiGlyph g = Cp437AsciiGlyph(static_cast<std::uint8_t>(c));
    // The two checks after this one are implications: a set flag demands 0x60 to 0x7E, and a code
    // from 179 to 218 demands the flag.
    EXPECT_TRUE(g.ch >= 0x20 && g.ch < 0x7F) << "code " << c;
    EXPECT_TRUE(!g.lineDrawing || (g.ch >= 0x60 && g.ch <= 0x7E)) << "code " << c;
    EXPECT_TRUE(g.lineDrawing || c < 179 || c > 218) << "code " << c;
  }
}

TEST(Cp437, TerminalSafeTextKeepsCharactersAndShowsControls) {
  // C2 9B is valid UTF-8 for a control character, so its two bytes are shown as two glyphs. The
  // literals are split before 2J because a hex escape would swallow the 2.
  const std::pair<std::string, std::string> cases[] = {
      {"max/Caf\xc3\xa9/msgarea.ctl", "max/Caf\xc3\xa9/msgarea.ctl"},  // UTF-8 stays
      {"a\x1b]2;x\x07z", "a\xe2\x86\x90]2;x\xe2\x80\xa2z"},          // ESC and BEL as their glyphs
      {"tab\tnew\nline", "tab\xe2\x97\x8bnew\xe2\x97\x99line"},
      {"c1\xc2\x9b" "2J", "c1\xe2\x94\xac\xc2\xa2" "2J"},              // U+009B, CSI of 8-bit terminals
      {"bad\xfe", "bad\xe2\x96\xa0"},                                 // no UTF-8 at all
      {"del\x7f", "del\xe2\x8c\x82"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(TerminalSafe(in), out) << in;
}

}  // namespace
}  // namespace qv
