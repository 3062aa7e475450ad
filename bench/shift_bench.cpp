// Insert and kill at the front of a long area list: every record of the
// work file shifts by one position, so this is the slowest list operation.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "msgedit/msg_editor.h"
#include "records/record_ops.h"
#include "shell/app_state.h"

namespace {

constexpr int kAreas = 10000;

// A fresh directory as the current one, removed again at the end.
class ScratchDir {
 public:
  ScratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "qvbench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    path_ = tmpl;
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~ScratchDir() {
    std::filesystem::current_path(old_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }

 private:
  std::filesystem::path path_, old_;
};

// 10,000 message areas in a real mtemp.dat.
void MakeMsgAreas(qv::AppState& st) {
  st.MsgWork.Open(qv::kMsgWorkFile, qv::kMsgRecordSize);
  st.MsgDefaults[0] = "New area";
  for (int n = 1; n <= kAreas; ++n) {
    qv::ClearMsgRecord(st);
    st.MsgRecordBuffer.AreaNum.Set(n);
    st.MsgRecordBuffer.AreaName.Set("Area " + std::to_string(n));
    qv::StoreMsgRecord(st, n);
  }
  st.MsgAreaCount = kAreas;
}

void BM_MsgInsertAtFirst(benchmark::State& state) {
  ScratchDir dir;
  qv::AppState st;
  MakeMsgAreas(st);
  for (auto _ : state) {
    qv::InsertMsgArea(st, st.MsgAreaCount, 1);
    state.PauseTiming();
    int pos = 1;
    qv::KillMsgArea(st, st.MsgAreaCount, pos);
    state.ResumeTiming();
  }
  st.MsgWork.Close();
}
BENCHMARK(BM_MsgInsertAtFirst)->Unit(benchmark::kMillisecond);

void BM_MsgKillAtFirst(benchmark::State& state) {
  ScratchDir dir;
  qv::AppState st;
  MakeMsgAreas(st);
  for (auto _ : state) {
    int pos = 1;
    qv::KillMsgArea(st, st.MsgAreaCount, pos);
    state.PauseTiming();
    qv::InsertMsgArea(st, st.MsgAreaCount, 1);
    state.ResumeTiming();
  }
  st.MsgWork.Close();
}
BENCHMARK(BM_MsgKillAtFirst)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
