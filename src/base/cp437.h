// Code page 437: the glyph of every byte, its stand-in on a terminal without
// UTF-8, and the byte of a Unicode character.
#pragma once

#include <cstddef>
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

// The byte the editor keeps for a typed character: as Cp437FromUnicode, but
// -1 for the glyphs of 1-31 and 127, whose bytes are those of control keys
// (and of tabs and line ends in a control file).
int Cp437FromTyped(char32_t cp);

// The UTF-8 character at the start of text: its code point and length. False,
// with length 1, when the bytes there begin none (a stray continuation byte,
// an overlong form, a surrogate, past U+10FFFF, cut off by the end).
bool NextUtf8(std::string_view text, char32_t& cp, std::size_t& len);
bool IsUtf8(std::string_view text);

// UTF-8 text converted as the editor converts typed text: each character
// with a byte becomes it, every other one (and a byte of invalid UTF-8)
// becomes standIn; those are added to `missing`, each once (U+FFFD for
// invalid bytes).
std::string Cp437FromUtf8(std::string_view utf8, char standIn, std::u32string& missing);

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
