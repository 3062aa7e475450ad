// Insert and kill at the front of a long area list: every record of the
// work file shifts by one position, so this is the slowest list operation.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "msgedit/msg_editor.h"
#include "records/area_lists.h"
#include "shell/session.h"
#include "support/test_support.h"

namespace {

constexpr int kAreas = 10000;

// 10,000 message areas in a real mtemp.dat.
void MakeMsgAreas(qv::Session& st) {
  st.msgs.MsgWork.Open(qv::kMsgWorkFile, qv::kMsgRecordSize);
  st.cfg.MsgDefaults[0] = "New area";
  for (int n = 1; n <= kAreas; ++n) {
    qv::ClearMsgRecord(st.msgs);
    st.msgs.MsgRecordBuffer.AreaNum.Set(n);
    st.msgs.MsgRecordBuffer.AreaName.Set("Area " + std::to_string(n));
    qv::StoreMsgRecord(st.msgs, n);
  }
  st.msgs.MsgAreaCount = kAreas;
}

void BM_MsgInsertAtFirst(benchmark::State& state) {
  qv::test::TempDir dir;
  qv::Session st;
  MakeMsgAreas(st);
  qv::MsgEditor ed{st.con, st.cfg, st.msgs};
  for (auto _ : state) {
    qv::InsertMsgArea(ed, 1);
    state.PauseTiming();
    int pos = 1;
    qv::KillMsgArea(st.msgs, pos);
    state.ResumeTiming();
  }
  st.msgs.MsgWork.Close();
}
BENCHMARK(BM_MsgInsertAtFirst)->Unit(benchmark::kMillisecond);

void BM_MsgKillAtFirst(benchmark::State& state) {
  qv::test::TempDir dir;
  qv::Session st;
  MakeMsgAreas(st);
  qv::MsgEditor ed{st.con, st.cfg, st.msgs};
  for (auto _ : state) {
    int pos = 1;
    qv::KillMsgArea(st.msgs, pos);
    state.PauseTiming();
    qv::InsertMsgArea(ed, 1);
    state.ResumeTiming();
  }
  st.msgs.MsgWork.Close();
}
BENCHMARK(BM_MsgKillAtFirst)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
