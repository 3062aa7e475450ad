// The board against its tosser's list, as `quorvel tosser` and `check`
// tell it: the list read (named, or found where a board keeps it), the
// board's message areas, and the findings in the files they are about.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "commands/board_echoes.h"
#include "commands/check_report.h"
#include "tosser/tosser_compare.h"

namespace qv {

struct TosserSide {
  FoundTosserList named;
  bool found = false;  // looked for, not named
  TosserList list;
  BoardEchoList board;
  std::vector<std::string> hosts;  // where each of the list's areas lies
  std::vector<TosserMatch> matches;
};

// Reads the list named, or the one FindTosserList finds when none is;
// nothing when none is named and none found. Throws Failure when the list
// named cannot be read (an include that cannot is a finding), and the
// readers' Failure for msgarea.ctl.
std::optional<TosserSide> ReadTosserSide(const Config& cfg, const DriveMap& drives,
                                         const std::optional<FoundTosserList>& named);

// The comparison of both sides read, their paths resolved by `places`.
void CompareSides(TosserSide& side, HostPlaces& places);

// The list's files as they are named in the findings.
std::string TosserFileName(const TosserSide& side, std::size_t file);

// One checked file per file of the list (the first with its echoes), then
// msgarea.ctl with its areas, each with its findings in line order. kind
// replaces each finding's own kind when given ("tosser" for check).
std::vector<CheckedFile> TosserFindings(const TosserSide& side, const char* kind = nullptr);

// Where FindTosserList looks, for the message that nothing was found there.
std::string TosserListPlaces(const Config& cfg);

}  // namespace qv
