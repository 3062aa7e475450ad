#include "base/cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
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

// The system's own code page 437, for a table the program's is checked
// against: iconv, byte by byte and code point by code point.
class SystemCp437 {
 public:
  SystemCp437() : toUtf8_(iconv_open("UTF-8", "CP437")), fromUtf8_(iconv_open("CP437", "UTF-8")) {}
  ~SystemCp437() {
    if (Ready()) {
      iconv_close(toUtf8_);
      iconv_close(fromUtf8_);
    }
  }
  bool Ready() const { return toUtf8_ != kNone && fromUtf8_ != kNone; }
  // The code point of a byte.
  char32_t Decode(std::uint8_t code) const {
    char in = static_cast<char>(code);
    std::string out = Convert(toUtf8_, std::string(1, in));
    return out.empty() ? 0xFFFFFFFF : OnlyCodePoint(out.c_str());
  }
  // The byte of a code point, or -1 when the code page has none.
  int Encode(char32_t cp) const {
    std::string out = Convert(fromUtf8_, Utf8(cp));
    return out.size() == 1 ? static_cast<unsigned char>(out[0]) : -1;
  }

 private:
  static inline const iconv_t kNone = reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1));
  static std::string Utf8(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
      s += static_cast<char>(cp);
    } else if (cp < 0x800) {
      s += static_cast<char>(0xC0 | (cp >> 6));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      s += static_cast<char>(0xE0 | (cp >> 12));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
  }
  // "" when iconv refuses the input.
  static std::string Convert(iconv_t cd, std::string in) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char out[8];
    char* ip = in.data();
    char* op = out;
    std::size_t il = in.size(), ol = sizeof out;
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1) || il != 0) return "";
    return std::string(out, op);
  }
  iconv_t toUtf8_, fromUtf8_;
};

// What the PC shows for 1-31 and 127, which iconv takes as control characters.
constexpr std::array<char32_t, 32> kPcGlyphs = {
    0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8,  // 1-8
    0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA,  // 9-16
    0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191,  // 17-24
    0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x2302,  // 25-31, 127
};

// The code point the program should show for each byte: the system's, but
// the PC glyphs for 1-31 and 127, and a plain blank for 0 and for 255 (the
// no-break space).
std::array<char32_t, 256> ExpectedGlyphs(const SystemCp437& system) {
  std::array<char32_t, 256> expected{};
  for (int c = 0; c < 256; ++c) expected[c] = system.Decode(static_cast<std::uint8_t>(c));
  for (int c = 1; c < 32; ++c) expected[c] = kPcGlyphs[c - 1];
  expected[127] = kPcGlyphs[31];
  expected[0] = U' ';
  expected[255] = U' ';
  return expected;
}

TEST(Cp437, EveryByteShowsTheSystemsGlyph) {
  SystemCp437 system;
  ASSERT_TRUE(system.Ready()) << "iconv has no CP437";
  const auto expected = ExpectedGlyphs(system);
  for (int c = 0; c < 256; ++c)
    EXPECT_EQ(static_cast<std::uint32_t>(OnlyCodePoint(Cp437Glyph(static_cast<std::uint8_t>(c)))),
              static_cast<std::uint32_t>(expected[c]))
        << "code " << c;
}

// Back from Unicode, for every code point of the BMP: the system's byte, the
// PC glyphs' own bytes, -1 for control characters, and the look-alikes the
// program takes on purpose; nothing else.
TEST(Cp437, EveryCodePointMapsToTheSystemsByte) {
  SystemCp437 system;
  ASSERT_TRUE(system.Ready()) << "iconv has no CP437";
  std::map<char32_t, int> expected;
  for (int c = 1; c < 32; ++c) expected[kPcGlyphs[c - 1]] = c;
  expected[kPcGlyphs[31]] = 127;
  const std::map<char32_t, int> lookAlikes = {
      {0x03B2, 225}, {0x03BC, 230}, {0x2126, 234}, {0x2211, 228}, {0x2208, 238}, {0x03D5, 237}};
  for (char32_t cp = 0; cp < 0x10000; ++cp) {
    if (cp >= 0xD800 && cp < 0xE000) continue;  // surrogates are no characters
    int want = system.Encode(cp);
    if (cp < 0x20 || cp == 0x7F) want = -1;
    if (auto it = expected.find(cp); it != expected.end()) want = it->second;
    if (auto it = lookAlikes.find(cp); it != lookAlikes.end()) {
      EXPECT_EQ(system.Encode(cp), -1) << "U+" << std::hex << static_cast<std::uint32_t>(cp) << " is a real glyph, no look-alike";
      want = it->second;
    }
    EXPECT_EQ(Cp437FromUnicode(cp), want) << "U+" << std::hex << static_cast<std::uint32_t>(cp);
  }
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

TEST(Cp437, TerminalSafeTextKeepsCharactersAndShowsControls) {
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
