// The random walk through the whole program: a short run on each board in
// every test run, the seeds that once found a fault, and the long run.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "walk/walk_run.h"

namespace qv::walk {
namespace {

long Notices(const WalkResult& r, NoticeKind k) { return r.tally.notices[static_cast<std::size_t>(k)]; }

// One test per board, so that they run side by side.
class WalkShortRun : public ::testing::TestWithParam<WalkPlan> {};

TEST_P(WalkShortRun, HoldsEveryCheck) {
  const WalkPlan& c = GetParam();
  const WalkResult r = RunWalk(c);
  ASSERT_EQ(r.fault, "");
  EXPECT_EQ(r.tally.keys, c.keys);
  const CheckTally& t = r.tally.checks;
  EXPECT_GT(t.msgSaves, 0) << "no save of msgarea.ctl was checked";
  EXPECT_GT(t.fileSaves, 0) << "no save of filearea.ctl was checked";
  EXPECT_GT(r.tally.screens[static_cast<std::size_t>(ScreenKind::Find)], 0) << "no find was opened";
  // The boards are what they are meant to be.
  if (c.board == Board::Slots) {
    EXPECT_GE(t.mostMsgSlots, 3);
    EXPECT_GE(t.mostFileSlots, 3);
  }
  if (c.board == Board::Later || c.board == Board::Fork) {
    EXPECT_GT(t.laterSaves, 0) << "no lossless save was checked";
    EXPECT_GT(r.tally.screens[static_cast<std::size_t>(ScreenKind::SecondPage)], 0) << "no second page was driven";
  }
  if (c.board == Board::Later || c.board == Board::Fork) {
    EXPECT_GT(t.laterAreasKept, 0) << "no area left alone was held to a lossless save";
  }
  if (c.board == Board::Full) {
    EXPECT_GT(Notices(r, NoticeKind::ListFullAdd), 0);
    EXPECT_GT(Notices(r, NoticeKind::ListFullMove), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Boards, WalkShortRun,
                         ::testing::Values(WalkPlan{Board::Slots, 4, 2500}, WalkPlan{Board::Full, 6, 600},
                                           WalkPlan{Board::Empty, 4, 1500}, WalkPlan{Board::Later, 3, 2500},
                                           WalkPlan{Board::Fork, 3, 2500}),
                         [](const auto& info) { return std::string(BoardName(info.param.board)); });

// Seeds that found a fault, each up to the key that showed it.
TEST(Walk, SeedsThatFoundFaults) {
  const struct {
    const char* fault;
    WalkPlan walk;
  } cases[] = {
      {"leading blanks kept in a field, lost by the save of msgarea.ctl", {Board::Slots, 1, 1284}},
      {"leading blanks kept in a field, lost by the save of filearea.ctl", {Board::Empty, 1, 865}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    EXPECT_EQ(RunWalk(c.walk).fault, "");
  }
}

long EnvNumber(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atol(v) : fallback;
}

// QV_WALK_SEED replays one seed, QV_WALK_SEEDS runs seeds 1 to N (4),
// QV_WALK_KEYS is each walk's budget (10,000), QV_WALK_BOARD picks one board.
TEST(Walk, LongRun) {
  const char* board = std::getenv("QV_WALK_BOARD");
  if (!std::getenv("QV_WALK_SEED") && !std::getenv("QV_WALK_SEEDS") && !std::getenv("QV_WALK_KEYS") && !board)
    GTEST_SKIP() << "the long run needs QV_WALK_SEED, QV_WALK_SEEDS, QV_WALK_KEYS or QV_WALK_BOARD";
  std::vector<std::uint64_t> seeds;
  if (std::getenv("QV_WALK_SEED"))
    seeds.push_back(static_cast<std::uint64_t>(EnvNumber("QV_WALK_SEED", 1)));
  else
    for (long s = 1; s <= EnvNumber("QV_WALK_SEEDS", 4); ++s) seeds.push_back(static_cast<std::uint64_t>(s));
  std::vector<Board> boards(std::begin(kBoards), std::end(kBoards));
  if (board) {
    auto named = BoardNamed(board);
    ASSERT_TRUE(named) << "QV_WALK_BOARD is slots, full, empty or later";
    boards = {*named};
  }
  const long keys = EnvNumber("QV_WALK_KEYS", 10000);

  WalkTally total;
  for (std::uint64_t seed : seeds) {
    for (Board b : boards) {
      const WalkResult r = RunWalk({b, seed, keys});
      EXPECT_EQ(r.fault, "");
      if (!r.fault.empty()) std::printf("walk: FAULT %s\nwalk: replay: %s\n", r.fault.substr(0, r.fault.find('\n')).c_str(), r.replay.c_str());
      if (const char* t = std::getenv("QV_WALK_TRACE"); t && *t && *t != '0')
        std::printf("walk: trace seed %llu board %s: %016llx\n", static_cast<unsigned long long>(seed), BoardName(b),
                    static_cast<unsigned long long>(r.tally.trace));
      total.Add(r.tally);
    }
  }
  std::fputs(Summary(total, seeds, boards).c_str(), stdout);
}

}  // namespace
}  // namespace qv::walk
