/*
 * Checks how the terminal's glyph set is chosen and which TERM values count as able to show a full
 * screen. The glyph choice is tested twice: first with codeset and locale name passed in directly,
 * then through the process environment, which a scoped guard changes and puts back. The remaining
 * tests cover the TERM check and the text shown on a refusal.
 */
#include "terminal/terminal_kind.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace qv {
namespace {

// Turns the enum into text so that a failed EXPECT_STREQ prints a readable word.
const char* Name(Glyphs g) { return g == Glyphs::Utf8 ? "Utf8" : "Vt100"; }

TEST(TerminalKind, GlyphsForTheLocalesSet) {
  struct Case { const char* codeset; const char* name; Glyphs glyphs; };
  // An empty codeset, or neither codeset nor name, must fall back to Vt100.
  const Case cases[] = {
      {"UTF-8", nullptr, Glyphs::Utf8},
      {"utf8", nullptr, Glyphs::Utf8},
      {"UTF8", nullptr, Glyphs::Utf8},
      {"ANSI_X3.4-1968", "C", Glyphs::Vt100},  // what C and POSIX give
      {"ISO-8859-1", nullptr, Glyphs::Vt100},
      {"ISO-8859-15", nullptr, Glyphs::Vt100},
      {"KOI8-R", nullptr, Glyphs::Vt100},
      {"", nullptr, Glyphs::Vt100},
      // The locale could not be loaded: its name is all there is.
      {nullptr, "en_US.UTF-8", Glyphs::Utf8},
      {nullptr, "de_DE.utf8@euro", Glyphs::Utf8},
      {nullptr, "de_DE.ISO-8859-1", Glyphs::Vt100},
      {nullptr, "en_US", Glyphs::Vt100},
      {nullptr, "UTF-8", Glyphs::Utf8},  // a bare set, as some SSH clients send
      {nullptr, nullptr, Glyphs::Vt100},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(Name(GlyphsForCodeset(c.codeset, c.name)), Name(c.glyphs))
        << (c.codeset ? c.codeset : "(none)") << " / " << (c.name ? c.name : "(none)");
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied before the change below, since setenv or unsetenv may invalidate the pointer getenv
    // returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the guard; the tests pass literals.
  const char* name_;
  // Empty means the variable was unset, which the destructor restores by unsetting it, not by
  // setting it to "".
  std::optional<std::string> old_;
};

// The real locale machinery, with the environment as a sysop's login sets it.
TEST(TerminalKind, GlyphsForTheEnvironmentsLocale) {
  struct Case { const char* lcAll; const char* lang; Glyphs glyphs; };
  const Case cases[] = {
      {"C", nullptr, Glyphs::Vt100},
      {"POSIX", nullptr, Glyphs::Vt100},
      {"C.UTF-8", nullptr, Glyphs::Utf8},
      {nullptr, "C.UTF-8", Glyphs::Utf8},
      {"C", "C.UTF-8", Glyphs::Vt100},  // LC_ALL wins
      {"xx_YY.UTF-8", nullptr, Glyphs::Utf8},  // not on this system
      {"xx_YY.ISO-8859-1", nullptr, Glyphs::Vt100},
      {nullptr, nullptr, Glyphs::Vt100},
  };
  // LC_CTYPE outranks LANG, so a value inherited from the caller would decide the rows that set
  // only LANG.
  ScopedEnv noCtype("LC_CTYPE", nullptr);
  for (const Case& c : cases) {
    // Both guards end with each pass, so no row sees the values of the one before.
    ScopedEnv all("LC_ALL", c.lcAll);
    ScopedEnv lang("LANG", c.lang);
    EXPECT_STREQ(Name(GlyphsForLocale()), Name(c.glyphs))
        << "LC_ALL=" << (c.lcAll ? c.lcAll : "") << " LANG=" << (c.lang ? c.lang : "");
  }
}

TEST(TerminalKind, TerminalsThatCannotShowAFullScreen) {
  struct Case { const char* term; bool full; };
  // "dumbbell" shows that a name merely beginning with "dumb" is not refused.
  const Case cases[] = {
      {nullptr, false}, {"", false},        {"dumb", false},     {"unknown", false},
      {"emacs", false}, {"glasstty", false}, {"lpr", false},      {"xterm", true},
      {"xterm-256color", true}, {"screen", true}, {"tmux-256color", true}, {"linux", true},
      {"putty", true},  {"vt100", true},     {"vt220", true},     {"dumbbell", true},
  };
  for (const Case& c : cases) EXPECT_EQ(TermShowsFullScreen(c.term), c.full) << (c.term ? c.term : "(unset)");
}

TEST(TerminalKind, RefusalNamesTheTerminal) {
  EXPECT_EQ(NoFullScreenMessage("dumb"),
            "quorvel: this terminal (TERM=dumb) cannot show a full screen; run it in a terminal such as xterm, "
            "tmux or PuTTY");
  // Unset and empty are both refused, but worded differently.
  EXPECT_NE(NoFullScreenMessage(nullptr).find("(TERM is not set)"), std::string::npos);
  EXPECT_NE(NoFullScreenMessage("").find("(TERM is empty)"), std::string::npos);
}

}  // namespace
}  // namespace qv
