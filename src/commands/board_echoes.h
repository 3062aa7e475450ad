// The board's message areas as the tosser's list is compared with them, in
// either form of msgarea.ctl, and where the paths of both sides lie.
#pragma once

#include <string>
#include <vector>

#include "commands/board_paths.h"
#include "config/config.h"
#include "tosser/tosser_compare.h"

namespace qv {

struct BoardEchoList {
  std::string ctl;  // msgarea.ctl as it lies on the disk, for the messages
  bool later = false;
  std::string boardDir;  // where its relative paths are taken from
  std::vector<BoardEcho> areas;  // the live areas in file order
};

// Reads msgarea.ctl as `list` and `check` do, with the board's paths
// resolved (drives by the map). Throws the readers' Failure.
BoardEchoList BoardEchoes(const Config& cfg, const DriveMap& drives);

// Where a path of the tosser's list lies: an absolute one as it stands, a
// relative one from the directory of the list named (includes too), one on a drive in the
// directory the map gives it ("" when it gives none); links and "." and
// ".." resolved as far as the path exists.
std::string TosserHost(const std::string& path, const std::string& listFile, const DriveMap& drives);

// A path on this machine as the board writes its own: relative to the
// board's directory where it lies inside it, with '\' when most of the
// board's paths use it, a *.MSG directory with a final separator when most
// of the board's *.MSG paths have one.
std::string BoardPathFor(const BoardEchoList& board, const std::string& host, Storage storage);

}  // namespace qv
