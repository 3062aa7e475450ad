// New lines for the tosser's list, written as its own lines are: the
// keyword, columns, flags and nodes of its last echo line, its line ends,
// after its last echo line (of the same group in a fidoconfig).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "tosser/tosser_list.h"

namespace qv {

// A message area the list lacks; path is where it lies on this machine,
// absolute.
struct NewTosserEcho {
  std::string tag;
  std::string host;
  Storage storage = Storage::Msg;
  std::string description;  // for a fidoconfig whose lines give one (-d)
};

struct AddedTosserLine {
  std::size_t file = 0;  // index into TosserList::files
  int after = 0;         // the file's line it follows; 0: before the first
  int line = 0;          // its number in the file as written, from 1
  std::string text;      // without its end
  int echo = -1;         // the index of its NewTosserEcho
};

struct TosserLinePlan {
  std::vector<AddedTosserLine> lines;  // in the order written, grouped by file
  // Echoes the list's form cannot carry (Jam in squish.cfg or AREAS.BBS),
  // with why: their index and the reason.
  std::vector<std::pair<int, std::string>> skipped;
};

// The path as the list writes its paths: absolute, or from the directory
// of the list's main file when most of its paths are relative; with '\'
// when most of them use it; a *.MSG directory with a final separator when
// most of them have one.
std::string TosserPathFor(const TosserList& list, const std::string& host, Storage storage);

TosserLinePlan PlanTosserLines(const TosserList& list, std::span<const NewTosserEcho> echoes);

// The file's bytes with the plan's lines of that file in place; every other
// byte as it was (a last line without an end gets one, ahead of the new).
std::string WithAddedLines(const TosserFile& file, std::size_t index, std::span<const AddedTosserLine> lines);

}  // namespace qv
