// quorvel set over every area of a later-form msgarea.ctl of 32,767 areas,
// its dry run and its apply, each timed against a plain read and write of
// the same change run alongside: the board read as the commands read it,
// every area's ACS changed in its record, and the editor's save. What set
// adds (the selection, the settings by name, the planned save and the diff
// of a dry run, the check for a change on disk) may cost at most as much
// again.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_checks.h"
#include "commands/board_files.h"
#include "commands/commands.h"
#include "ctl/msgarea_ctl.h"
#include "later_board.h"
#include "support/quiet_report.h"
#include "support/test_support.h"

namespace {

constexpr double kRatioLimit = 2.0;
constexpr int kAreas = 32767;

struct Board {
  std::string oldTmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
  qv::test::TempDir dir;
  Board() {
    std::filesystem::create_directory("max");
    std::filesystem::create_directory("tmp");
    std::filesystem::copy_file(std::filesystem::path(QV_SOURCE_DIR) / "demo" / "quorvel.cfg", "quorvel.cfg");
    std::ofstream("max/msgarea.ctl", std::ios::binary) << qv::bench::LaterMsgCtl(kAreas);
    std::ofstream("max/filearea.ctl", std::ios::binary) << "";
    ::setenv("TMPDIR", (dir.path() / "tmp").c_str(), 1);
  }
  ~Board() {
    if (oldTmp.empty()) ::unsetenv("TMPDIR");
    else ::setenv("TMPDIR", oldTmp.c_str(), 1);
  }
};

// The baseline: the same change without set, straight through the records.
void ReadAndSave(int turn) {
  qv::Config cfg;
  qv::ReadBoardConfiguration(cfg);
  qv::MsgAreaList msgs;
  qv::FileAreaList files;
  qv::PrivateWorkFiles work(msgs, files);
  qv::QuietReport quiet;
  qv::ReadMsgAreaCtl(cfg, msgs, quiet);
  if (msgs.count != kAreas) std::abort();
  for (int n = 1; n <= msgs.count; ++n) {
    qv::LoadRecord(msgs, n);
    msgs.buffer.MsgAccess.Set("Plain" + std::to_string(turn));
    qv::StoreRecord(msgs, n);
  }
  qv::SaveMsgAreaCtl(cfg, msgs);
}

// Every area given an ACS it does not have, so that each run changes all:
// the baseline's run before it left another.
void Set(int turn, bool apply) {
  std::vector<std::string> args = {"--where", "Tag~AREA*", "ACS=Set" + std::to_string(turn)};
  if (apply) args.push_back("--apply");
  std::ostringstream out, err;
  if (qv::RunSet(args, out, err) != 0) std::abort();
  benchmark::DoNotOptimize(out.str().size());
}

void SetRow(benchmark::State& state, bool apply) {
  Board board;
  std::vector<double> ratios;
  double ours = 0, base = 0;
  int turn = 0;
  for (auto _ : state) {
    // Turns at going first, so that neither always meets a cold cache.
    double t = 0, b = 0;
    if (turn % 2) b = qv::bench::Seconds([&] { ReadAndSave(turn); });
    t = qv::bench::Seconds([&] { Set(turn, apply); });
    if (turn % 2 == 0) b = qv::bench::Seconds([&] { ReadAndSave(turn); });
    ++turn;
    ours += t;
    base += b;
    ratios.push_back(t / b);
    state.SetIterationTime(t);
  }
  auto n = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = ours / n * 1e3;
  state.counters["plain_ms"] = base / n * 1e3;
  qv::bench::Check(state, "ratio", qv::bench::MedianRatio(std::move(ratios)), kRatioLimit);
}

void BM_SetDryRun(benchmark::State& state) { SetRow(state, false); }
void BM_SetApply(benchmark::State& state) { SetRow(state, true); }
BENCHMARK(BM_SetDryRun)->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetApply)->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return qv::bench::RunWithChecks(argc, argv); }
