// FidoNet echo lists as sysops receive them: the .NA form ("TAG
// description" per line) and AREAS.BBS (an origin line, then "path TAG
// [nodes...]" per line); ';' starts a comment line in both.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv {

enum class EchoListFormat { Na, AreasBbs };

// The text in code page 437, as the control file holds it.
struct Echo {
  int line = 0;
  std::string tag;
  std::string description;  // .NA only; '?' for each character without a glyph
  std::string path;         // AREAS.BBS only
  // The characters of a UTF-8 list that have no code page 437 glyph, each
  // once: '?' stands in for them in the text.
  std::u32string tagNoGlyph, pathNoGlyph, descriptionNoGlyph;
  // The new area's Type (Squish, *.MSG) where the list tells it; "" takes
  // the default record's.
  std::string type;
  // The file the echo was read from where it is not the list named (an
  // included one), as the messages name it.
  std::string file;
};

// AREAS.BBS when at least half of the entry lines after the first (the
// origin there) begin with a word holding a path character ('\', '/', ':'),
// and have a second word; the .NA form otherwise.
EchoListFormat GuessEchoListFormat(const std::vector<std::string>& lines);

// The echoes in list order, their text as the lines hold it; an AREAS.BBS
// line holding only a path is an echo without a tag.
std::vector<Echo> ParseEchoList(const std::vector<std::string>& lines, EchoListFormat format);

// The echoes' text into code page 437 when the list is UTF-8 throughout, as
// the editor converts typed text; any other list is taken as code page 437
// already, as FidoNet lists of old are, and left as it is.
void ConvertEchoText(std::vector<Echo>& echoes, const std::vector<std::string>& lines);

}  // namespace qv
