// The keys of a walk: a seeded generator that gives the same keys for the
// same seed on every machine, and the choice of the next keys for the
// screen on view.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "terminal/key.h"
#include "walk/walk_screens.h"

namespace qv::walk {

// splitmix64: the standard library's distributions differ between
// implementations, so a seed would not replay elsewhere.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  bool Chance(int percent) { return Below(100) < percent; }

 private:
  std::uint64_t state_;
};

// Every extended code the program can meet, as key.h names them.
const std::vector<std::uint8_t>& ExtendedCodes();

// What the chooser knows of the run besides the screen.
struct WalkView {
  int msgCount = 0;
  int fileCount = 0;
};

// The next keys for the screen: one key, or a whole entry (text or number
// and Enter) that the caller hands out one key per wait. A share of the
// keys is any key at all, chosen evenly from all 256 characters and every
// extended key; the rest are the keys that mean something on the screen.
std::vector<Key> ChooseKeys(Rng& rng, ScreenKind kind, const WalkView& view);

// The entries on their own, for the fixed opening of a board.
std::string NumberText(Rng& rng, int count);

}  // namespace qv::walk
