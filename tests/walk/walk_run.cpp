// Running a walk: the sessions one after another on one board, the
// watchdog against a hang, and the report of what the walk did.
#include "walk/walk_run.h"

#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "base/failure.h"
#include "config/config.h"
#include "ctl/ctl_lines.h"
#include "records/work_file.h"
#include "shell/shell.h"
#include "support/test_support.h"
#include "walk/walk_io.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer by a macro, Clang through __has_feature. This mark is taken back
// below when the sanitizer's header is absent, so where it stays defined the death callback is
// declared.
#define QV_WALK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_WALK_SANITIZED 1
#endif
#endif
#if defined(QV_WALK_SANITIZED) && __has_include(<sanitizer/common_interface_defs.h>)
#include <sanitizer/common_interface_defs.h>
#else
#undef QV_WALK_SANITIZED
#endif

namespace qv::walk {

namespace fs = std::filesystem;

namespace {

// A second temporary directory, without changing into it.
class ScratchDir {
 public:
  ScratchDir() {
    // mkdtemp writes the chosen name over the X's, so it needs a writable buffer, and path_ is
    // taken from it only afterwards.
    std::string tmpl = (fs::temp_directory_path() / "qvwalk-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) std::abort();
    path_ = tmpl;
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The walk on the go, for the sanitizers' last words.
const WalkPlan* g_plan = nullptr;
const WalkIo* g_io = nullptr;

// The callback stays registered after CurrentWalk is gone, so it can still run when no walk is on;
// the null check keeps it silent then.
void TellWhereItDied() {
  if (g_plan && g_io)
    std::fprintf(stderr, "walk died after key %ld; replay:\n  %s\n", g_io->Driven(),
                 ReplayLine(*g_plan, g_io->Driven()).c_str());
}

struct CurrentWalk {
  CurrentWalk(const WalkPlan& plan, const WalkIo& io) {
    g_plan = &plan;
    g_io = &io;
#ifdef QV_WALK_SANITIZED
    __sanitizer_set_death_callback(TellWhereItDied);
#endif
  }
  ~CurrentWalk() { g_plan = nullptr, g_io = nullptr; }
};

int StallSeconds() {
  const char* s = std::getenv("QV_WALK_STALL");
  // atoi gives 0 for text that is no number, and the floor lifts that to one second: "0" and "abc"
  // both mean 1, unset means 120.
  return s ? std::max(1, std::atoi(s)) : 120;
}

// Aborts with the replay when the program stops asking for keys: a loop
// that never waits would otherwise hang the test without a seed.
class Watchdog {
 public:
  Watchdog(const WalkPlan& plan, const WalkIo& io) : plan_(plan), io_(io), thread_([this] { Watch(); }) {}
  ~Watchdog() {
    {
      // Set under the mutex, so that the change cannot fall between Watch's test of stop_ and its
      // going to sleep. The join is needed too: destroying a std::thread that is still joinable
      // ends the process.
      std::lock_guard<std::mutex> lock(m_);
      stop_ = true;
    }
    cv_.notify_one();
    thread_.join();
  }

 private:
  void Watch() {
    using Clock = std::chrono::steady_clock;
    const auto limit = std::chrono::seconds(StallSeconds());
    long last = io_.Progress();
    auto since = Clock::now();
    std::unique_lock<std::mutex> lock(m_);
    // wait_for gives back the predicate's value: false after 200 ms without a stop, so the
    // progress is looked at again, true once the destructor asked, which ends the loop. A hang is
    // thus noticed a little after the limit.
    while (!cv_.wait_for(lock, std::chrono::milliseconds(200), [this] { return stop_; })) {
      long now = io_.Progress();
      if (now != last) {
        last = now;
        since = Clock::now();
      } else if (Clock::now() - since > limit) {
        // The replay gets one key more than was driven: silent after key 812, it says 813, so its
        // budget is not used up where the program stopped asking.
        std::fprintf(stderr, "walk hang: no key asked for in %lld s after key %ld; replay:\n  %s\n",
                     static_cast<long long>(limit.count()), io_.Driven(), ReplayLine(plan_, io_.Driven() + 1).c_str());
        std::abort();
      }
    }
  }

  const WalkPlan& plan_;
  const WalkIo& io_;
  std::mutex m_;
  std::condition_variable cv_;
  bool stop_ = false;
  // Must stay the last member: members are built in this order, and Watch starts at once and uses
  // the mutex, the condition and stop_.
  std::thread thread_;
};

// A start that stopped on a control file the configuration names: Setup
// saved a path where there is none. The sysop would mend line 1; so does the walk.
bool StartRefused(const Failure& f, const Config& cfg) {
  return f.file == CtlFileName(cfg.MaximusPath, "msgarea.ctl") || f.file == CtlFileName(cfg.MaximusPath, "filearea.ctl");
}

void PointConfigurationAtMax() {
  std::string text = test::ReadFile(kConfigFile);
  test::WriteFile(kConfigFile, "max\\" + text.substr(text.find("\r\n")));
}

// Programs one after another until the budget is used up.
void RunSessions(WalkIo& io, BoardChecks& checks, WalkTally& tally) {
  for (;;) {
    auto st = std::make_unique<Session>();
    st->con.io = &io;
    io.Attach(*st);
    try {
      RunProgram(*st);
    } catch (const Failure& f) {
      // The end of the budget arrives as a Failure too, and this is the loop's one normal return,
      // so it is asked before the Failure can be taken for a fault.
      if (io.Exhausted()) return;
      // Once a key has been driven in this run, the same Failure counts as a fault. StartRefused
      // reads st->cfg, so the session may be dropped only after this test.
      if (io.KeysThisRun() == 0 && StartRefused(f, st->cfg)) {
        st.reset();
        PointConfigurationAtMax();
        checks.ConfigRewritten();
        ++tally.refusedStarts;
        continue;
      }
      throw WalkFault(std::string("the program stopped: ") + f.what());
    } catch (const RunCut&) {
      // A cut run skips the work file check below and does not count as an exit.
      ++tally.cutRuns;
      continue;
    }
    if (fs::exists(kMsgWorkFile) || fs::exists(kFileWorkFile)) throw WalkFault("the exit left a work file behind");
    ++tally.exits;
  }
}

// The text of the fault has to come first: LongRun prints the report only up to its first newline.
std::string FaultReport(const WalkPlan& plan, const WalkIo& io, const std::string& what) {
  return what + "\n after key " + std::to_string(io.Driven()) + " on the " + BoardName(plan.board) +
         " board, seed " + std::to_string(plan.seed) + "; replay:\n  " + ReplayLine(plan, io.Driven()) +
         "\n the last keys:\n" + io.Recent();
}

}  // namespace

// Counts add up and key sets are united, but the empty-slot peaks take the larger: walks with 3
// and 5 give 5, not 8. The trace is not merged; LongRun prints it for each walk.
void WalkTally::Add(const WalkTally& o) {
  keys += o.keys;
  for (std::size_t i = 0; i < screens.size(); ++i) screens[i] += o.screens[i];
  for (std::size_t i = 0; i < notices.size(); ++i) notices[i] += o.notices[i];
  chars |= o.chars;
  extended |= o.extended;
  checks.msgSaves += o.checks.msgSaves;
  checks.fileSaves += o.checks.fileSaves;
  checks.configSaves += o.checks.configSaves;
  checks.laterSaves += o.checks.laterSaves;
  checks.laterAreasKept += o.checks.laterAreasKept;
  checks.laterSavesHeld += o.checks.laterSavesHeld;
  checks.laterMsgSavesHeld += o.checks.laterMsgSavesHeld;
  checks.mostMsgSlots = std::max(checks.mostMsgSlots, o.checks.mostMsgSlots);
  checks.mostFileSlots = std::max(checks.mostFileSlots, o.checks.mostFileSlots);
  exits += o.exits;
  refusedStarts += o.refusedStarts;
  cutRuns += o.cutRuns;
}

std::string ReplayLine(const WalkPlan& plan, long keys) {
  return std::string("QV_WALK_BOARD=") + BoardName(plan.board) + " QV_WALK_SEED=" + std::to_string(plan.seed) +
         " QV_WALK_KEYS=" + std::to_string(keys) + " build/asan/tests/walk/walk_tests --gtest_filter='Walk.Long*'";
}

WalkResult RunWalk(const WalkPlan& plan) {
  WalkResult result;
  // Changes the current directory, so it must stand before WriteBoard and fs::current_path(),
  // which work there.
  test::TempDir dir;
  ScratchDir scratch;
  WriteBoard(plan.board);
  BoardChecks checks(fs::current_path(), scratch.path());
  WalkIo io(plan, checks, result.tally);
  io.Queue(OpeningKeys(plan.board));
  // Before anything can go wrong: a crash the sanitizers do not catch still shows the walk.
  std::fprintf(stderr, "walking: %s\n", ReplayLine(plan, plan.keys).c_str());
  {
    // The watchdog is declared after this and so goes first: its thread is joined before the
    // globals are cleared and the tally is read.
    CurrentWalk current(plan, io);
    Watchdog dog(plan, io);
    try {
      RunSessions(io, checks, result.tally);
    } catch (const WalkFault& f) {
      result.fault = FaultReport(plan, io, f.what());
    } catch (const std::exception& e) {
      result.fault = FaultReport(plan, io, std::string("unexpected exception: ") + e.what());
    }
    if (!result.fault.empty()) result.replay = ReplayLine(plan, io.Driven());
  }
  result.tally.checks = checks.tally();
  return result;
}

std::string Summary(const WalkTally& t, const std::vector<std::uint64_t>& seeds, const std::vector<Board>& boards) {
  std::string out = "walk: " + std::to_string(t.keys) + " keys driven, seeds";
  for (std::uint64_t s : seeds) out += " " + std::to_string(s);
  out += ", boards";
  for (Board b : boards) out += std::string(" ") + BoardName(b);
  out += "\n";
  out += "walk: key values driven: " + std::to_string(t.chars.count()) + " of 256 characters, " +
         std::to_string(t.extended.count()) + " of " + std::to_string(ExtendedCodes().size()) + " extended keys\n";
  out += "walk: screens reached (key waits on each):\n";
  // Kinds that were not reached are listed too, with 0, so gaps show.
  for (std::size_t i = 0; i < kScreenKinds; ++i) {
    char line[80];
    std::snprintf(line, sizeof line, "walk: %9ld  %s\n", t.screens[i], KindName(static_cast<ScreenKind>(i)));
    out += line;
  }
  const CheckTally& c = t.checks;
  out += "walk: saves checked: " + std::to_string(c.msgSaves) + " msgarea.ctl, " + std::to_string(c.fileSaves) +
         " filearea.ctl, " + std::to_string(c.configSaves) + " quorvel.cfg; " + std::to_string(c.laterSaves) +
         " of them lossless (later form or TOML), their lines outside blocks kept\n";
  // laterSavesHeld covers both control files, so the filearea.ctl number is the difference: 9
  // held, 4 of them msgarea.ctl, prints 5.
  out += "walk: lossless saves after edits the walk followed: " + std::to_string(c.laterMsgSavesHeld) +
         " msgarea.ctl, " + std::to_string(c.laterSavesHeld - c.laterMsgSavesHeld) + " filearea.ctl; " +
         std::to_string(c.laterAreasKept) + " areas it left alone given back whole (name, division and lines)\n";
  auto n = [&](NoticeKind k) { return std::to_string(t.notices[static_cast<std::size_t>(k)]); };
  out += "walk: notices: list full " + n(NoticeKind::ListFullAdd) + " (add, insert), " + n(NoticeKind::ListFullMove) +
         " (move); position taken " + n(NoticeKind::PositionTaken) + "; save failed " + n(NoticeKind::SaveFailed) + "\n";
  out += "walk: fresh starts after an exit " + std::to_string(t.exits) + "; starts refused " +
         std::to_string(t.refusedStarts) + "; runs cut (path outside the board) " + std::to_string(t.cutRuns) + "\n";
  out += "walk: most empty slots at once: " + std::to_string(c.mostMsgSlots) + " message areas, " +
         std::to_string(c.mostFileSlots) + " file areas\n";
  return out;
}

}  // namespace qv::walk
