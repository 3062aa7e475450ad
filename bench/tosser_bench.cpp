// quorvel tosser on a full board: 32,767 message areas in the later form
// against a squish.cfg of as many echoes (a few at other paths or in the
// other storage), timed against reading both files plainly, the control
// file by the editor's reader and the list by its own, in the same run.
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
#include "commands/board_files.h"
#include "commands/commands.h"
#include "commands/ctl_survey.h"
#include "ctl/msgarea_ctl.h"
#include "records/field_names.h"
#include "files/dos_files.h"
#include "support/test_support.h"
#include "tosser/tosser_list.h"

namespace {

constexpr int kAreas = 32767;
constexpr double kRatioLimit = 2.0;

struct Board : qv::bench::ScratchBoard {
  Board() {
    namespace fs = std::filesystem;
    fs::create_directories("max/msg");
    const std::string msg = (fs::current_path() / "max" / "msg").string();
    std::string ctl, list = "; the board's echoes\n";
    for (int i = 1; i <= kAreas; ++i) {
      std::string n = std::to_string(i);
      ctl += "MsgArea ECHO" + n + "\n\tDesc Echo number " + n + "\n\tStyle Squish Echo Pub\n\tPath msg/e" + n +
             "\n\tTag ECHO" + n + "\nEnd MsgArea\n\n";
      std::string path = msg + (i % 1000 ? "/e" : "/other") + n;
      list += "EchoArea ECHO" + n + "  " + path + (i % 997 ? " -$" : "") + " 1:2/3 1:2/4\n";
    }
    Put("max/msgarea.ctl", ctl);
    Put("max/filearea.ctl", "");
    Put("max/squish.cfg", list);
  }
};

// Both files read by their readers as the program reads them, nothing
// compared: msgarea.ctl into the message areas, as list and check read it.
void PlainRead() {
  qv::Config cfg;
  qv::ReadBoardConfiguration(cfg);
  qv::MsgAreaList msgs;
  qv::FileAreaList files;
  qv::PrivateWorkFiles work(msgs, files);
  qv::CtlSurvey survey("msgarea.ctl", qv::MsgFieldNames());
  qv::ReadMsgAreaCtl(cfg, msgs, survey);
  if (msgs.count != kAreas) std::abort();
  qv::TosserList list = qv::ReadTosserList(qv::TosserFormat::Squish, "max/squish.cfg",
                                           [](const std::string& name) { return qv::ReadDosFile(name); });
  if (list.areas.size() != kAreas) std::abort();
}

void Compare(std::string& out) {
  const std::vector<std::string> args = {"--squish", "max/squish.cfg"};
  std::ostringstream o, e;
  if (qv::RunTosser(args, o, e) != 1) std::abort();  // the paths and storages told
  out = o.str();
}

void BM_TosserCompare(benchmark::State& state) {
  Board board;
  std::vector<double> ratios;
  double ours = 0, base = 0;
  bool baseFirst = false;
  std::string out;
  for (auto _ : state) {
    double t = 0, b = 0;
    if (baseFirst) b = qv::bench::Seconds(PlainRead);
    t = qv::bench::Seconds([&] { Compare(out); });
    if (!baseFirst) b = qv::bench::Seconds(PlainRead);
    baseFirst = !baseFirst;
    ours += t;
    base += b;
    ratios.push_back(t / b);
    state.SetIterationTime(t);
  }
  auto n = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = ours / n * 1e3;
  state.counters["plain_ms"] = base / n * 1e3;
  state.counters["findings"] = static_cast<double>(std::count(out.begin(), out.end(), '\n') - 1);
  qv::bench::Check(state, "ratio", qv::bench::MedianRatio(std::move(ratios)), kRatioLimit);
}
BENCHMARK(BM_TosserCompare)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) { return qv::bench::RunWithChecks(argc, argv); }
