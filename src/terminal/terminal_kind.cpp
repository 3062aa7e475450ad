// The locale's character set and the terminal type, read from the environment.
#include "terminal/terminal_kind.h"

#include <langinfo.h>
#include <unistd.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <string_view>

namespace qv {
namespace {

// Terminal types without cursor addressing: terminfo's generic and hardcopy
// entries, and what the shells inside editors set.
constexpr std::string_view kNoFullScreen[] = {
    "dumb", "unknown", "emacs", "glasstty", "vanilla", "lpr", "printer",
    "dialup", "network", "tty33", "tty37", "tty43",
};

// "UTF-8", "utf8" and "UTF8" all name the same set.
bool IsUtf8Name(std::string_view s) {
  std::string folded;
  for (char c : s)
    if (c != '-' && c != '_') folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded == "utf8";
}

// The set part of a locale name: "de_DE.UTF-8@euro" -> "UTF-8". A name
// without a dot may be a bare set, as some SSH clients send "UTF-8".
std::string_view CodesetOfName(std::string_view name) {
  std::size_t dot = name.find('.');
  if (dot != std::string_view::npos) name.remove_prefix(dot + 1);
  return name.substr(0, name.find('@'));
}

// The first of LC_ALL, LC_CTYPE and LANG that is set, as setlocale reads them.
const char* LocaleName() {
  for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(var);
    if (v != nullptr && *v != '\0') return v;
  }
  return nullptr;
}

}  // namespace

Glyphs GlyphsForCodeset(const char* codeset, const char* name) {
  // A locale the system lacks (a UTF-8 one not generated on this host) still
  // tells what the sysop's terminal sends and shows.
  if (codeset == nullptr) return name != nullptr && IsUtf8Name(CodesetOfName(name)) ? Glyphs::Utf8 : Glyphs::Vt100;
  return IsUtf8Name(codeset) ? Glyphs::Utf8 : Glyphs::Vt100;
}

Glyphs GlyphsForLocale() {
  // LC_CTYPE is switched only to read its set and then put back, so that the
  // program's own character handling stays that of the "C" locale.
  const char* now = std::setlocale(LC_CTYPE, nullptr);
  std::string saved = now != nullptr ? now : "C";
  bool loaded = std::setlocale(LC_CTYPE, "") != nullptr;
  std::string codeset = loaded ? ::nl_langinfo(CODESET) : "";
  std::setlocale(LC_CTYPE, saved.c_str());
  return GlyphsForCodeset(loaded ? codeset.c_str() : nullptr, LocaleName());
}

Glyphs GlyphsForOutput(const Terminal& term) {
  return term.OutputIsTerminal() ? GlyphsForLocale() : Glyphs::Utf8;
}

bool TermShowsFullScreen(const char* term) {
  if (term == nullptr || *term == '\0') return false;
  for (std::string_view t : kNoFullScreen)
    if (t == term) return false;
  return true;
}

std::string NoFullScreenMessage(const char* term) {
  std::string which = term == nullptr  ? "TERM is not set"
                      : *term == '\0' ? "TERM is empty"
                                       : "TERM=" + std::string(term);
  return "quorvel: this terminal (" + which +
         ") cannot show a full screen; run it in a terminal such as xterm, tmux or PuTTY";
}

bool RefuseUnfitTerminal(const Terminal& term, const char* termName) {
  if (!term.OutputIsTerminal() || TermShowsFullScreen(termName)) return false;
  std::string line = NoFullScreenMessage(termName) + "\n";
  (void)!::write(STDERR_FILENO, line.data(), line.size());
  return true;
}

}  // namespace qv
