// The dry run of an import of a long .NA list whose tags all share their
// first 8 characters, so that every new area's directory name is the same
// stem with a number: timed against a list of as many tags that share
// nothing, in the same run and on the same board. Both lists pass the
// 32,767 areas a board holds at 100,000 tags, so the echoes the full list
// skips are part of the work.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_board.h"
#include "bench_checks.h"
#include "commands/commands.h"
#include "support/test_support.h"

namespace {

// The shared stem may cost at most this much more than tags that share nothing.
constexpr double kRatioLimit = 3.0;

// "FIDONEWS1 ..." or, without a shared stem, tags of mixed letters whose
// first 8 characters all differ.
std::string EchoList(int tags, bool sharedStem) {
  std::string out;
  for (int i = 1; i <= tags; ++i) {
    std::string n = std::to_string(i);
    std::string tag = sharedStem ? "FIDONEWS" + n : std::string(1, static_cast<char>('A' + i % 26)) + n;
    out += tag + " Echo number " + n + "\r\n";
  }
  return out;
}

// The demo board's configuration and one area.
struct Board : qv::bench::ScratchBoard {
  Board() {
    Put("max/msgarea.ctl", "Area GENERAL\r\n  Local C:\\Max\\Msg\\General\\\r\nEnd Area\r\n");
    Put("max/filearea.ctl", "");
  }
};

double DryRun(const char* list) {
  const std::vector<std::string> args = {list};
  std::ostringstream out, err;
  double s = qv::bench::Seconds([&] {
    if (qv::RunImport(args, out, err) > 1) std::abort();
  });
  benchmark::DoNotOptimize(out.str().size());
  return s;
}

void BM_ImportSharedStem(benchmark::State& state) {
  Board b;
  int tags = static_cast<int>(state.range(0));
  Board::Put("shared.na", EchoList(tags, true));
  Board::Put("apart.na", EchoList(tags, false));
  double shared = 0, apart = 0;
  for (auto _ : state) {
    shared = DryRun("shared.na");
    apart = DryRun("apart.na");
    state.SetIterationTime(shared);
  }
  state.counters["apart_s"] = apart;
  qv::bench::Check(state, "ratio", shared / apart, kRatioLimit);
}

BENCHMARK(BM_ImportSharedStem)->Arg(16000)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return qv::bench::RunWithChecks(argc, argv); }
