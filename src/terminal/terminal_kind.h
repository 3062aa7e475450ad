// What the environment says about the terminal: which glyphs it can show, and
// whether it can show a full screen at all. Decided once, at start.
#pragma once

#include <string>

#include "terminal/renderer.h"
#include "terminal/terminal.h"

namespace qv {

// The glyph form for a locale. `codeset` is what nl_langinfo(CODESET) gave,
// or null when the locale could not be loaded; `name` (LC_ALL, LC_CTYPE or
// LANG, may be null) is then all there is to go on.
Glyphs GlyphsForCodeset(const char* codeset, const char* name);

// The glyph form for the locale the environment asks for.
Glyphs GlyphsForLocale();

// The glyphs for the program's output: the locale's on a terminal; UTF-8 on a
// pipe or file, whose bytes stay the same whatever the locale.
Glyphs GlyphsForOutput(const Terminal& term);

// False for an unset or empty TERM and for a type known to have no cursor
// addressing.
bool TermShowsFullScreen(const char* term);
std::string NoFullScreenMessage(const char* term);

// True, with the message written to standard error, when the output is a
// terminal that cannot show the screen. Nothing is sent to the terminal.
bool RefuseUnfitTerminal(const Terminal& term, const char* termName);

}  // namespace qv
