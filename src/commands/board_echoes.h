// The board's message areas as the tosser's list is compared with them, in
// either form of msgarea.ctl, and where the paths of both sides lie.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "commands/board_paths.h"
#include "config/config.h"
#include "records/msg_record.h"
#include "tosser/tosser_compare.h"

namespace qv {

struct BoardEchoList {
  std::string ctl;  // msgarea.ctl as it lies on the disk, for the messages
  bool later = false;
  int lines = 0;
  std::string boardDir;  // where its relative paths are taken from
  std::vector<BoardEcho> areas;  // the live areas in file order
};

// Where the paths of either side lie on this machine: a relative one from
// the directory given, an absolute one as it stands, one on a drive in the
// directory the map gives it ("" when it gives none). The directory part is
// matched without regard to case as the DOS file layer matches it, with its
// links and "." and ".." resolved as far as it exists, once per directory;
// the last part (a Squish base, which is no file) is kept as written.
class HostPlaces {
 public:
  explicit HostPlaces(const DriveMap& drives) : drives_(drives) {}
  std::string Resolve(const std::string& path, const std::string& from);

 private:
  const DriveMap& drives_;
  std::map<std::string, std::string, std::less<>> dirs_;  // as written -> as resolved
  const std::pair<const std::string, std::string>* lastDir_ = nullptr;
  std::string scratch_;
};

// Reads msgarea.ctl as `list` and `check` do, with the board's paths
// resolved; each form's half of the codec (ImportSide::echoes) gives the
// areas with their lines. Throws the readers' Failure.
BoardEchoList BoardEchoes(const Config& cfg, HostPlaces& places);

// An area's values as the record holds them, trimmed, for the compare;
// its lines and place left to the form.
BoardEcho EchoOf(const MsgAreaRecord& rec);

// The area, read by its form, into the list: named by its full name where
// it is in a division (fullName; "" outside one), and then, when it has no
// tag, found by its own name as well; tagged by its name where it has no
// tag; its path resolved from the list's board directory.
void AddBoardEcho(BoardEchoList& out, HostPlaces& places, BoardEcho e, const std::string& fullName);

// The directory of a file's name, ending in its separator ("" for none).
std::string DirectoryOf(const std::string& name);

// A path on this machine as the board writes its own: relative to the
// board's directory where it lies inside it, with '\' when most of the
// board's paths use it, a *.MSG directory with a final separator when most
// of the board's *.MSG paths have one.
std::string BoardPathFor(const BoardEchoList& board, const std::string& host, Storage storage);

}  // namespace qv
