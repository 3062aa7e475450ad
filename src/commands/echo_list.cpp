// Reading the two echo-list forms, and their text into code page 437.
#include "commands/echo_list.h"

#include <algorithm>

#include "base/cp437.h"
#include "commands/output_text.h"

namespace qv {

namespace {

// A line that carries an entry: not blank, not a comment.
bool IsEntry(std::string_view line) {
  std::string_view t = TrimBlanksAndTabs(line);
  return !t.empty() && t[0] != ';';
}

// The first word of the text and the rest after the blanks that follow it.
std::string_view TakeWord(std::string_view& text) {
  text = TrimBlanksAndTabs(text);
  std::size_t end = text.find_first_of(" \t");
  std::string_view word = text.substr(0, end);
  text = end == std::string_view::npos ? text.substr(text.size()) : TrimBlanksAndTabs(text.substr(end));
  return word;
}

// A tag as the list writes it: one word, or all of a text in double quotes
// (blanks and all, the quotes kept), so that the import names it whole and
// refuses it, rather than taking its first word as a tag of its own.
std::string_view TakeTag(std::string_view& text) {
  text = TrimBlanksAndTabs(text);
  if (text.empty() || text[0] != '"') return TakeWord(text);
  std::size_t close = text.find('"', 1);
  std::size_t end = close == std::string_view::npos ? text.size() : close + 1;
  std::string_view tag = text.substr(0, end);
  text = TrimBlanksAndTabs(text.substr(end));
  return tag;
}

bool LooksLikeAreasBbsLine(std::string_view line) {
  std::string_view path = TakeWord(line);
  return path.find_first_of("\\/:") != std::string_view::npos && !TakeWord(line).empty();
}

}  // namespace

EchoListFormat GuessEchoListFormat(const std::vector<std::string>& lines) {
  int entries = 0, pathLike = 0;
  bool first = true;
  for (const std::string& l : lines) {
    if (!IsEntry(l)) continue;
    if (first) {
      first = false;
      continue;
    }
    ++entries;
    pathLike += LooksLikeAreasBbsLine(l);
  }
  return entries > 0 && 2 * pathLike >= entries ? EchoListFormat::AreasBbs : EchoListFormat::Na;
}

std::vector<Echo> ParseEchoList(const std::vector<std::string>& lines, EchoListFormat format) {
  std::vector<Echo> echoes;
  bool originSeen = format != EchoListFormat::AreasBbs;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!IsEntry(lines[i])) continue;
    if (!originSeen) {
      originSeen = true;  // the system's name and its sysop
      continue;
    }
    std::string_view rest = lines[i];
    Echo e;
    e.line = static_cast<int>(i + 1);
    if (format == EchoListFormat::AreasBbs) {
      e.path = TakeWord(rest);
      e.tag = TakeTag(rest);
    } else {
      e.tag = TakeTag(rest);
      e.description = rest;
    }
    echoes.push_back(std::move(e));
  }
  return echoes;
}

void ConvertEchoText(std::vector<Echo>& echoes, const std::vector<std::string>& lines) {
  if (!std::all_of(lines.begin(), lines.end(), [](const std::string& l) { return IsUtf8(l); })) return;
  for (Echo& e : echoes) {
    e.tag = Cp437FromUtf8(e.tag, '?', e.tagNoGlyph);
    e.path = Cp437FromUtf8(e.path, '?', e.pathNoGlyph);
    e.description = Cp437FromUtf8(e.description, '?', e.descriptionNoGlyph);
  }
}

}  // namespace qv
