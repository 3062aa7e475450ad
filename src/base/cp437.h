// Code page 437: the glyph of every byte, its stand-in on a terminal without
// UTF-8, and the byte of a Unicode character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

// UTF-8 text of the glyph for a code page 437 byte. 0 (and 255) show as a
// blank; 1-31 and 127 as their PC glyphs, so no byte is a control character.
const char* Cp437Glyph(std::uint8_t code);

// What a terminal without UTF-8 shows for a code page 437 byte: a character
// of the VT100 line-drawing set (ESC ( 0) or a printable ASCII look-alike.
// Every `ch` is printable ASCII, so no byte of a glyph is ever a control.
struct AsciiGlyph {
  char ch;
  bool lineDrawing;
  bool operator==(const AsciiGlyph&) const = default;
};
const AsciiGlyph& Cp437AsciiGlyph(std::uint8_t code);

// The code page 437 byte for a Unicode code point, or -1 when it has none.
// Printable ASCII maps to itself.
int Cp437FromUnicode(char32_t cp);

// UTF-8 text (a name from the disk, a message holding one) as it may reach
// a terminal: every byte a terminal would act on (C0 controls, DEL, the C1
// controls U+0080 to U+009F) and every byte that is no part of valid UTF-8
// becomes the glyph the PC shows for that byte, as the editor's screen and
// `list` show them. Line breaks and tabs are no exception.
std::string TerminalSafe(std::string_view utf8);

// The length of the UTF-8 sequence at s[i], or 0 when none starts there
// (overlong forms and surrogates are none).
std::size_t Utf8Length(std::string_view s, std::size_t i);

}  // namespace qv
