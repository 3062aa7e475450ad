// Text as the commands write it: control-file bytes as UTF-8, JSON strings,
// CSV fields, and letters compared without regard to case.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// Code page 437 bytes as UTF-8, every byte as the glyph the editor's screen
// shows for it. Control bytes (a tab, a lone CR) come out as their PC
// glyphs, so no value ever breaks a line or a column of the output.
std::string ShownText(std::string_view cp437);

// A line of a control file as written: its bytes as ShownText shows them,
// its tabs kept as tabs.
std::string ShownLine(std::string_view line);

// A JSON string literal, quotes included, of UTF-8 text: quote, backslash
// and control characters escaped; a byte that is not part of valid UTF-8
// becomes U+FFFD, so the document stays valid whatever the input.
std::string JsonString(std::string_view utf8);

// A CSV field: quoted, inner quotes doubled, when it holds a comma, a quote,
// CR or LF; as it is otherwise.
std::string CsvField(std::string_view text);

// ASCII letters only; code page letters are left as they are.
std::string UpperAscii(std::string_view text);

std::string_view TrimBlanksAndTabs(std::string_view text);

// "1 area", "3 areas".
std::string Counted(long n, std::string_view one, std::string_view many);

}  // namespace qv
