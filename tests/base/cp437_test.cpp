#include "base/cp437.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace qv {
namespace {

// Decodes one UTF-8 sequence; the table must hold exactly one per byte.
char32_t OnlyCodePoint(const char* s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  std::size_t n = std::strlen(s);
  if (n == 1) return p[0];
  if (n == 2) return ((p[0] & 0x1F) << 6) | (p[1] & 0x3F);
  if (n == 3) return ((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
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
    EXPECT_FALSE(cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) << "code " << c;
  }
}

TEST(Cp437, EveryGlyphMapsBackToItsByte) {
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

// Text as the editor takes it typed: what has no byte, or no glyph apart
// from a control key's, and every broken sequence stand in as '?'.
TEST(Cp437, Utf8TextAsTypedText) {
  struct Case {
    const char* utf8;
    const char* cp437;
    std::u32string missing;
    bool valid;
  };
  const Case cases[] = {
      {"plain", "plain", U"", true},
      {"caf\u00E9 \u00C9t\u00E9", "caf\x82 \x90t\x82", U"", true},
      {"\u2554\u2550\u03B2\u00A0", "\xC9\xCD\xE1\xFF", U"", true},
      {"5 \u20AC, 6 \u20AC \U0001F600", "5 ?, 6 ? ?", U"\u20AC\U0001F600", true},
      {"a\tb\x7F\u263A", "a?b??", U"\t\x7F\u263A", true},  // ☺ is byte 1, a control key
      {"\xC3", "?", U"\uFFFD", false},                       // cut off
      {"\xC0\xAF", "??", U"\uFFFD", false},                 // overlong '/'
      {"\xE0\x80\xAF", "???", U"\uFFFD", false},           // overlong, three bytes
      {"\xED\xA0\x80", "???", U"\uFFFD", false},           // a surrogate
      {"\xF4\x90\x80\x80", "????", U"\uFFFD", false},     // past U+10FFFF
      {"\x82x", "?x", U"\uFFFD", false},                     // code page 437 already
  };
  for (const Case& c : cases) {
    std::u32string missing;
    EXPECT_EQ(Cp437FromUtf8(c.utf8, '?', missing), c.cp437) << c.utf8;
    EXPECT_EQ(missing, c.missing) << c.utf8;
    EXPECT_EQ(IsUtf8(c.utf8), c.valid) << c.utf8;
  }
}

TEST(Cp437, AsciiStandIns) {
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
    EXPECT_TRUE(g.ch >= 0x20 && g.ch < 0x7F) << "code " << c;
    EXPECT_TRUE(!g.lineDrawing || (g.ch >= 0x60 && g.ch <= 0x7E)) << "code " << c;
    EXPECT_TRUE(g.lineDrawing || c < 179 || c > 218) << "code " << c;
  }
}

}  // namespace
}  // namespace qv
