// The walk's keyboard.
#include "walk/walk_io.h"

#include <cstdio>

#include "base/failure.h"

namespace qv::walk {

namespace {

constexpr std::size_t kRecentKeys = 16;

std::string KeyText(Key k) {
  char buf[16];
  if (k.ch == 0) {
    // A key with both parts zero also comes out here, as "ext 0". A blank is not quoted but shown
    // as "char 32".
    std::snprintf(buf, sizeof buf, "ext %u", k.code);
  } else if (k.ch >= 33 && k.ch < 127) {
    std::snprintf(buf, sizeof buf, "'%c'", k.ch);
  } else {
    std::snprintf(buf, sizeof buf, "char %u", k.ch);
  }
  return buf;
}

// The same seed gives each board a stream of its own.
std::uint64_t StreamOf(const WalkPlan& plan) {
  // The factor keeps neighbours apart: without it, seed 0 on the second board would share its
  // stream with seed 1 on the first.
  return plan.seed * 0x100000001B3ull + static_cast<std::uint64_t>(plan.board) + 1;
}

}  // namespace

WalkIo::WalkIo(const WalkPlan& plan, BoardChecks& checks, WalkTally& tally)
    : plan_(plan), checks_(checks), tally_(tally), rng_(StreamOf(plan)) {}

Key WalkIo::WaitKey(const Screen& screen) {
  progress_.fetch_add(1, std::memory_order_relaxed);
  // Attach must have been called before the first wait, as st_ is null until then.
  checks_.AfterKey(*st_);
  if (!checks_.InsideBoard(st_->cfg.MaximusPath)) throw RunCut{};
  if (driven_ >= plan_.keys) {
    // Set before the throw, so the caller can tell the spent budget from a real Failure.
    exhausted_ = true;
    throw Failure("Input ended");
  }
  const ScreenKind kind = Recognise(screen);
  ++tally_.screens[static_cast<std::size_t>(kind)];
  ++tally_.notices[static_cast<std::size_t>(NoticeOf(screen))];
  // Keys are chosen only when none wait, so a typed entry goes out whole, even if the screen
  // changes midway.
  if (pending_.empty()) {
    WalkView view{st_->msgs.count, st_->files.count};
    for (Key k : ChooseKeys(rng_, kind, view)) pending_.push_back(k);
  }
  const Key key = pending_.front();
  pending_.pop_front();
  if (key.ch == 0 && key.code != 0)
    tally_.extended.set(key.code);
  else
    tally_.chars.set(key.ch);  // a zero character with code 0 is the key value 0
  recent_.push_back({kind, key});
  if (recent_.size() > kRecentKeys) recent_.pop_front();
  ++driven_;
  ++keysThisRun_;
  tally_.keys = driven_;
  return key;
}

std::string WalkIo::Recent() const {
  std::string out;
  // After 20 keys with 16 kept, index starts at 4 and the first line shown is key 5.
  long index = driven_ - static_cast<long>(recent_.size());
  for (const Given& g : recent_) out += "  key " + std::to_string(++index) + ": " + KeyText(g.key) + " on " + KindName(g.kind) + "\n";
  return out;
}

}  // namespace qv::walk
