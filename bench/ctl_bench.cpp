// Reading and writing control files of many areas. The cost must grow with
// the number of areas and no faster; the progress row must not slow it
// (the console has no display behind it here).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ctl/filearea_ctl.h"
#include "ctl/msgarea_ctl.h"
#include "shell/session.h"
#include "support/test_support.h"

namespace {

// About 12 lines per area, with a comment and indentation as sysops write.
std::string MsgCtl(int areas) {
  std::string out;
  for (int i = 1; i <= areas; ++i) {
    std::string n = std::to_string(i);
    out += "% area " + n + "\r\nArea " + n + "\r\n  MsgInfo Message area number " + n +
           "\r\n  EchoMail C:\\MSG\\E" + n + "\\\r\n  MsgAccess Normal\r\n  MsgName AREA" + n +
           "\r\n  Origin A board somewhere\r\n  Public Only\r\n  Renum Days 30\r\n  Renum Max 500\r\n"
           "  Type Squish\r\nEnd Area\r\n\r\n";
  }
  return out;
}

std::string FileCtl(int areas) {
  std::string out;
  for (int i = 1; i <= areas; ++i) {
    std::string n = std::to_string(i);
    out += "Area " + n + "\r\n  Download C:\\FILES\\F" + n + "\\\r\n  Upload C:\\FILES\\UP\\\r\n"
           "  FileInfo File area number " + n + "\r\n  FileAccess Normal\r\n  FileList C:\\FILES\\F" + n +
           "\\FILES.BBS\r\nEnd Area\r\n\r\n";
  }
  return out;
}

void Put(const char* name, const std::string& content) {
  std::ofstream(name, std::ios::binary) << content;
}

struct Board {
  qv::test::TempDir dir;
  qv::Session st;
  explicit Board(int areas) {
    std::filesystem::create_directory("max");
    st.cfg.MaximusPath = "MAX\\";
    st.msgs.MsgWork.Open(qv::kMsgWorkFile, qv::kMsgRecordSize);
    st.files.FileWork.Open(qv::kFileWorkFile, qv::kFileRecordSize);
    Put("max/msgarea.ctl", MsgCtl(areas));
    Put("max/filearea.ctl", FileCtl(areas));
  }
};

void BM_ReadMsgAreaCtl(benchmark::State& state) {
  Board b(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    b.st.msgs.MsgAreaCount = 0;
    qv::ReadMsgAreaCtl(b.st.con, b.st.cfg, b.st.msgs);
    benchmark::DoNotOptimize(b.st.msgs.MsgAreaCount);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_WriteMsgAreaCtl(benchmark::State& state) {
  Board b(static_cast<int>(state.range(0)));
  qv::ReadMsgAreaCtl(b.st.con, b.st.cfg, b.st.msgs);
  for (auto _ : state) benchmark::DoNotOptimize(qv::WriteMsgAreaCtl(b.st.con, b.st.cfg, b.st.msgs));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReadFileAreaCtl(benchmark::State& state) {
  Board b(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    b.st.files.FileAreaCount = 0;
    qv::ReadFileAreaCtl(b.st.con, b.st.cfg, b.st.files);
    benchmark::DoNotOptimize(b.st.files.FileAreaCount);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_WriteFileAreaCtl(benchmark::State& state) {
  Board b(static_cast<int>(state.range(0)));
  qv::ReadFileAreaCtl(b.st.con, b.st.cfg, b.st.files);
  for (auto _ : state) benchmark::DoNotOptimize(qv::WriteFileAreaCtl(b.st.con, b.st.cfg, b.st.files));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_ReadMsgAreaCtl)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteMsgAreaCtl)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFileAreaCtl)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteFileAreaCtl)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
