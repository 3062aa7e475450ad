// The walk's keyboard: at every wait it runs the checks, recognises the
// screen, and hands out the next key of the seed's stream.
#pragma once

#include <atomic>
#include <deque>
#include <string>

#include "shell/session.h"
#include "terminal/console_io.h"
#include "walk/walk_checks.h"
#include "walk/walk_keys.h"
#include "walk/walk_run.h"

namespace qv::walk {

// Ends one run of the program without a fault: Setup's path left the board,
// and a save there would write outside it.
struct RunCut {};

class WalkIo : public ConsoleIo {
 public:
  WalkIo(const WalkPlan& plan, BoardChecks& checks, WalkTally& tally);

  void Attach(Session& st) {
    st_ = &st;
    keysThisRun_ = 0;
  }
  void Queue(const std::vector<Key>& keys) { pending_.insert(pending_.end(), keys.begin(), keys.end()); }

  // Checks first, then the budget: the state after the last key is checked too.
  Key WaitKey(const Screen& screen) override;

  bool Exhausted() const { return exhausted_; }
  long KeysThisRun() const { return keysThisRun_; }
  long Driven() const { return driven_.load(std::memory_order_relaxed); }
  const std::atomic<long>& Progress() const { return progress_; }
  // The last keys and the screens they were given on, for a fault's report.
  std::string Recent() const;

 private:
  struct Given {
    ScreenKind kind;
    Key key;
  };

  const WalkPlan& plan_;
  BoardChecks& checks_;
  WalkTally& tally_;
  Rng rng_;
  Session* st_ = nullptr;
  std::deque<Key> pending_;
  std::deque<Given> recent_;
  std::atomic<long> driven_{0};    // read by the watchdog and on a crash
  std::atomic<long> progress_{0};  // waits so far, read by the watchdog
  long keysThisRun_ = 0;
  bool exhausted_ = false;
};

}  // namespace qv::walk
