// One walk: a board in a fresh directory, the whole program run again and
// again on it (a fresh start after every exit) with keys from a seed, and
// the checks at every key, until the key budget is used up or a check fails.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "walk/walk_boards.h"
#include "walk/walk_checks.h"
#include "walk/walk_screens.h"

namespace qv::walk {

struct WalkPlan {
  Board board = Board::Slots;
  std::uint64_t seed = 1;
  long keys = 1000;  // the budget: the walk ends when it is used up
};

struct WalkTally {
  long keys = 0;
  std::array<long, kScreenKinds> screens{};
  std::bitset<256> chars, extended;  // the key values driven
  std::array<long, kNoticeKinds> notices{};
  CheckTally checks;
  long exits = 0;         // Esc in the main menu, then a fresh start
  long refusedStarts = 0;  // the configuration named a missing control file
  long cutRuns = 0;       // Setup's path pointed outside the board
  std::uint64_t trace = 14695981039346656037ull;  // with QV_WALK_TRACE: the screens and files met
  void Add(const WalkTally& other);
};

struct WalkResult {
  WalkTally tally;
  std::string fault;   // empty when every check held
  std::string replay;  // the command that replays a fault
};

// The command that replays a walk up to the given key.
std::string ReplayLine(const WalkPlan& plan, long keys);

// Runs in a fresh temporary directory; the current directory is restored.
WalkResult RunWalk(const WalkPlan& plan);

// The long run's closing lines: keys, seeds, screens reached, saves checked.
std::string Summary(const WalkTally& total, const std::vector<std::uint64_t>& seeds, const std::vector<Board>& boards);

}  // namespace qv::walk
