// Insert and kill at the front of a long area list: every record of the
// work file shifts by one position, so this is the slowest list operation.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "msgedit/msg_editor.h"
#include "records/record_ops.h"
#include "shell/app_state.h"
#include "support/test_support.h"

namespace {

constexpr int kAreas = 10000;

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
  qv::test::TempDir dir;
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
  qv::test::TempDir dir;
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
