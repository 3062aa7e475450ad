// Code page 437 glyphs as UTF-8 and as ASCII stand-ins, and the way back from
// Unicode.
#include "base/cp437.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace qv {
namespace {

// Index = the code page 437 byte. 0 and 255 (a no-break space) show as blanks
// so that the terminal never sees them as anything but a blank cell.
constexpr std::array<const char*, 256> kGlyphs = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
    " ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",", "-", ".", "/",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "=", ">", "?",
    "@", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_",
    "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|", "}", "~", "⌂",
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", " ",
};

// The stand-ins for the glyphs that are not ASCII: L() is a character of the
// VT100 line-drawing set, A() a printable look-alike. Double lines become
// their single counterparts, the three shades the set's checkerboard; the set
// has no solid block that every terminal shows (xterm and PuTTY print '0'),
// so the blocks become '#'.
constexpr AsciiGlyph L(char c) { return {c, true}; }
constexpr AsciiGlyph A(char c) { return {c, false}; }

// Bytes 0-31.
constexpr std::array<AsciiGlyph, 32> kLowStandIns = {
    // " ☺ ☻ ♥ ♦ ♣ ♠ • ◘ ○ ◙ ♂ ♀ ♪ ♫ ☼"
    A(' '), A('o'), A('o'), A('*'), L('`'), A('*'), A('*'), L('~'),
    A('#'), A('o'), A('#'), A('m'), A('f'), A('d'), A('d'), A('*'),
    // "► ◄ ↕ ‼ ¶ § ▬ ↨ ↑ ↓ → ← ∟ ↔ ▲ ▼"
    A('>'), A('<'), A('|'), A('!'), A('P'), A('S'), A('-'), A('|'),
    A('^'), A('v'), A('>'), A('<'), L('m'), A('-'), A('^'), A('v'),
};

// Bytes 127-255.
constexpr std::array<AsciiGlyph, 129> kHighStandIns = {
    // "⌂"
    A('^'),
    // "Ç ü é â ä à å ç ê ë è ï î ì Ä Å"
    A('C'), A('u'), A('e'), A('a'), A('a'), A('a'), A('a'), A('c'),
    A('e'), A('e'), A('e'), A('i'), A('i'), A('i'), A('A'), A('A'),
    // "É æ Æ ô ö ò û ù ÿ Ö Ü ¢ £ ¥ ₧ ƒ"
    A('E'), A('a'), A('A'), A('o'), A('o'), A('o'), A('u'), A('u'),
    A('y'), A('O'), A('U'), A('c'), L('}'), A('Y'), A('P'), A('f'),
    // "á í ó ú ñ Ñ ª º ¿ ⌐ ¬ ½ ¼ ¡ « »"
    A('a'), A('i'), A('o'), A('u'), A('n'), A('N'), A('a'), A('o'),
    A('?'), A('-'), A('-'), A('%'), A('%'), A('!'), A('<'), A('>'),
    // "░ ▒ ▓ │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐"
    L('a'), L('a'), L('a'), L('x'), L('u'), L('u'), L('u'), L('k'),
    L('k'), L('u'), L('x'), L('k'), L('j'), L('j'), L('j'), L('k'),
    // "└ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧"
    L('m'), L('v'), L('w'), L('t'), L('q'), L('n'), L('t'), L('t'),
    L('m'), L('l'), L('v'), L('w'), L('t'), L('q'), L('n'), L('v'),
    // "╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌ █ ▄ ▌ ▐ ▀"
    L('v'), L('w'), L('w'), L('m'), L('m'), L('l'), L('l'), L('n'),
    L('n'), L('j'), L('l'), A('#'), A('#'), A('#'), A('#'), A('#'),
    // "α ß Γ π Σ σ µ τ Φ Θ Ω δ ∞ φ ε ∩"
    A('a'), A('B'), A('G'), L('{'), A('E'), A('o'), A('u'), A('t'),
    A('O'), A('O'), A('O'), A('d'), A('8'), A('o'), A('e'), A('n'),
    // "≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■ nbsp"
    A('='), L('g'), L('z'), L('y'), A('|'), A('|'), A('/'), A('~'),
    L('f'), L('~'), L('~'), A('v'), A('n'), A('2'), A('#'), A(' '),
};

// Index = the code page 437 byte; printable ASCII stands for itself.
constexpr auto kStandIns = [] {
  std::array<AsciiGlyph, 256> out{};
  for (int c = 0; c < 256; ++c) {
    if (c < 32) out[c] = kLowStandIns[c];
    else if (c < 127) out[c] = A(static_cast<char>(c));
    else out[c] = kHighStandIns[c - 127];
  }
  return out;
}();

constexpr char32_t DecodeUtf8(std::string_view s) {
  auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(s[i])); };
  if (s.size() == 1) return b(0);
  if (s.size() == 2) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
  return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
}

using Pair = std::pair<char32_t, std::uint8_t>;

// Look-alikes a keyboard or another code page may send for a PC glyph.
constexpr std::array<Pair, 7> kAliases = {{
    {0x00A0, 255},  // no-break space
    {0x03B2, 225},  // Greek beta for the sharp s
    {0x03BC, 230},  // Greek mu for the micro sign
    {0x2126, 234},  // ohm sign for Omega
    {0x2211, 228},  // n-ary sum for Sigma
    {0x2208, 238},  // element-of for epsilon
    {0x03D5, 237},  // phi symbol
}};

// Every non-ASCII glyph with its byte, sorted by code point for a binary search.
constexpr auto kReverse = [] {
  // 1-31, 127 and 128-254.
  std::array<Pair, 31 + 1 + 127 + kAliases.size()> out{};
  std::size_t n = 0;
  for (int c = 1; c < 256; ++c) {
    if (c >= 32 && c < 127) continue;
    if (c == 255) continue;
    out[n++] = {DecodeUtf8(kGlyphs[c]), static_cast<std::uint8_t>(c)};
  }
  for (const Pair& a : kAliases) out[n++] = a;
  if (n != out.size()) throw "table size";  // fails the constant evaluation
  std::sort(out.begin(), out.end());
  return out;
}();

}  // namespace

const char* Cp437Glyph(std::uint8_t code) { return kGlyphs[code]; }

const AsciiGlyph& Cp437AsciiGlyph(std::uint8_t code) { return kStandIns[code]; }

int Cp437FromUnicode(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<int>(cp);
  if (cp < 0x80) return -1;  // control characters have no glyph to stand for
  auto it = std::lower_bound(kReverse.begin(), kReverse.end(), Pair{cp, 0});
  if (it != kReverse.end() && it->first == cp) return it->second;
  return -1;
}

int Cp437FromTyped(char32_t cp) {
  int code = Cp437FromUnicode(cp);
  return code >= 32 && code != 127 ? code : -1;
}

bool NextUtf8(std::string_view text, char32_t& cp, std::size_t& len) {
  len = 1;
  if (text.empty()) return false;
  auto b = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = b(0);
  std::size_t n = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                  : lead >= 0xF0 && lead <= 0xF4                  ? 4
                                                                  : 0;
  if (n == 0 || text.size() < n) return false;
  char32_t v = n == 1 ? lead : lead & (0x7F >> n);
  for (std::size_t i = 1; i < n; ++i) {
    if ((b(i) & 0xC0) != 0x80) return false;
    v = (v << 6) | (b(i) & 0x3F);
  }
  bool overlong = (n == 3 && v < 0x800) || (n == 4 && v < 0x10000);
  if (overlong || (v >= 0xD800 && v <= 0xDFFF) || v > 0x10FFFF) return false;
  cp = v;
  len = n;
  return true;
}

bool IsUtf8(std::string_view text) {
  char32_t cp;
  for (std::size_t at = 0, len = 0; at < text.size(); at += len)
    if (!NextUtf8(text.substr(at), cp, len)) return false;
  return true;
}

std::string Cp437FromUtf8(std::string_view utf8, char standIn, std::u32string& missing) {
  std::string out;
  char32_t cp = 0;
  for (std::size_t at = 0, len = 0; at < utf8.size(); at += len) {
    bool valid = NextUtf8(utf8.substr(at), cp, len);
    int code = valid ? Cp437FromTyped(cp) : -1;
    if (code >= 0) {
      out += static_cast<char>(code);
      continue;
    }
    out += standIn;
    if (!valid) cp = 0xFFFD;
    if (missing.find(cp) == std::u32string::npos) missing += cp;
  }
  return out;
}

std::size_t Utf8Length(std::string_view s, std::size_t i) {
  char32_t cp;
  std::size_t len;
  return NextUtf8(s.substr(i), cp, len) ? len : 0;
}

namespace {

// The length of the UTF-8 character at s[i] that is no control; 0 when a
// control or no valid character starts there.
std::size_t PrintableLength(std::string_view s, std::size_t i) {
  auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) return c >= 0x20 && c != 0x7F ? 1 : 0;
  std::size_t n = Utf8Length(s, i);
  // U+0080 to U+009F: the C1 controls, CSI among them.
  if (n == 2 && c == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0) return 0;
  return n;
}

}  // namespace

std::string TerminalSafe(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t n = PrintableLength(utf8, i);
    if (n == 0) {
      out += Cp437Glyph(static_cast<std::uint8_t>(utf8[i]));
      ++i;
    } else {
      out.append(utf8, i, n);
      i += n;
    }
  }
  return out;
}

}  // namespace qv
