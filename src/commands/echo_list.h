// FidoNet echo lists as sysops receive them: the .NA form ("TAG
// description" per line) and AREAS.BBS (an origin line, then "path TAG
// [nodes...]" per line); ';' starts a comment line in both.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv {

enum class EchoListFormat { Na, AreasBbs };

struct Echo {
  int line = 0;
  std::string tag;
  std::string description;  // .NA only
  std::string path;         // AREAS.BBS only
};

// AREAS.BBS when at least half of the entry lines after the first (the
// origin there) begin with a word holding a path character ('\', '/', ':'),
// and have a second word; the .NA form otherwise.
EchoListFormat GuessEchoListFormat(const std::vector<std::string>& lines);

// The echoes in list order; an AREAS.BBS line holding only a path is an
// echo without a tag.
std::vector<Echo> ParseEchoList(const std::vector<std::string>& lines, EchoListFormat format);

}  // namespace qv
