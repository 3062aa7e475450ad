// An echo list as any bytes, split into lines by the same line reader the
// import uses, then read in the form it guesses and in both forms a
// --format can force.
//
// Held: every entry line (not blank, not a ';' comment) gives exactly one
// echo, but an AREAS.BBS list's first, the origin; echoes come in list order
// with their line numbers within the list and rising; a .NA echo has a tag,
// its first word, and the rest of the line as its description; an AREAS.BBS
// echo has a path, its first word, and the next word, if any, as its tag;
// no word holds a blank or a tab. The AREAS.BBS guess needs an entry line
// after the origin.
#include <string>
#include <vector>

#include "commands/echo_list.h"
#include "commands/output_text.h"
#include "files/dos_files.h"
#include "fuzz_support.h"

namespace {

using qv::Echo;
using qv::EchoListFormat;

std::vector<std::string> ReadLines(std::string_view bytes) {
  qv::fuzz::EnterScratchDir();
  qv::fuzz::PutFile("echoes.na", bytes);
  qv::DosFile file = qv::DosFile::OpenRead("echoes.na");
  qv::TextLineReader reader(file);
  std::vector<std::string> lines;
  for (std::string line; reader.Next(line);) lines.push_back(line);
  file.Close();
  return lines;
}

bool IsEntry(std::string_view line) {
  std::string_view t = qv::TrimBlanksAndTabs(line);
  return !t.empty() && t[0] != ';';
}

bool IsWord(std::string_view w) { return !w.empty() && w.find_first_of(" \t") == std::string_view::npos; }
// A tag is one word, or a text in double quotes taken whole (to its closing
// quote, or the line's end), blanks and all, which the import refuses.
bool IsTag(std::string_view w) { return IsWord(w) || (!w.empty() && w[0] == '"'); }

// The line as the echo says it reads: its words in their places.
void CheckAgainstLine(const Echo& e, std::string_view line, EchoListFormat format) {
  std::string_view t = qv::TrimBlanksAndTabs(line);
  if (format == EchoListFormat::Na) {
    QV_FUZZ_CHECK(IsTag(e.tag), "a .NA echo's tag is one word or a quoted text");
    QV_FUZZ_CHECK(e.path.empty(), "a .NA echo has no path");
    QV_FUZZ_CHECK(t.starts_with(e.tag), "the tag is the line's first word");
    std::string_view rest = qv::TrimBlanksAndTabs(t.substr(e.tag.size()));
    QV_FUZZ_CHECK(rest == e.description, "the description is the rest of the line");
    return;
  }
  QV_FUZZ_CHECK(IsWord(e.path), "an AREAS.BBS echo's path is one word");
  QV_FUZZ_CHECK(e.tag.empty() || IsTag(e.tag), "an AREAS.BBS echo's tag is one word, a quoted text or none");
  QV_FUZZ_CHECK(e.description.empty(), "an AREAS.BBS echo has no description");
  QV_FUZZ_CHECK(t.starts_with(e.path), "the path is the line's first word");
  std::string_view rest = qv::TrimBlanksAndTabs(t.substr(e.path.size()));
  QV_FUZZ_CHECK(rest.starts_with(e.tag), "the tag is the word after the path");
  QV_FUZZ_CHECK(e.tag.size() == rest.size() || e.tag[0] == '"' || rest[e.tag.size()] == ' ' ||
                    rest[e.tag.size()] == '\t',
                "the tag is the whole word after the path");
}

void CheckParse(const std::vector<std::string>& lines, EchoListFormat format) {
  const std::vector<Echo> echoes = qv::ParseEchoList(lines, format);
  std::size_t entries = 0;
  for (const std::string& l : lines) entries += IsEntry(l);
  std::size_t origin = format == EchoListFormat::AreasBbs && entries > 0 ? 1 : 0;
  QV_FUZZ_CHECK(echoes.size() == entries - origin, "every entry line but the origin is one echo");
  int last = 0;
  for (const Echo& e : echoes) {
    QV_FUZZ_CHECK(e.line > last && e.line <= static_cast<int>(lines.size()), "line numbers rise within the list");
    last = e.line;
    const std::string& line = lines[static_cast<std::size_t>(e.line - 1)];
    QV_FUZZ_CHECK(IsEntry(line), "an echo comes from an entry line");
    CheckAgainstLine(e, line, format);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> lines = ReadLines(qv::fuzz::Bytes(data, size));
  EchoListFormat guessed = qv::GuessEchoListFormat(lines);
  if (guessed == EchoListFormat::AreasBbs) {
    std::size_t entries = 0;
    for (const std::string& l : lines) entries += IsEntry(l);
    QV_FUZZ_CHECK(entries >= 2, "an AREAS.BBS guess rests on a line after the origin");
  }
  CheckParse(lines, EchoListFormat::Na);
  CheckParse(lines, EchoListFormat::AreasBbs);
  return 0;
}
