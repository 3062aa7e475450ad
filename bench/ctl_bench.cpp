// Reading and writing control files of many areas, and the start's
// conversion of both into the work files: timed against a plain loop that
// reads the same files line by line and writes as many records of the same
// size, and its peak memory at two list sizes, each in a child of its own.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "areaedit/ctl_screens.h"
#include "bench_checks.h"
#include "later_board.h"
#include "ctl/filearea_ctl.h"
#include "ctl/later_form.h"
#include "ctl/msgarea_ctl.h"
#include "shell/session.h"
#include "records/list_ops.h"
#include "support/quiet_report.h"
#include "support/test_support.h"
#include "terminal/terminal.h"
#include "terminal/terminal_io.h"

namespace {

constexpr double kConversionLimit = 2.0;
// The editor's open, edits and save of a later-form file: its peak at most
// three times the file.
constexpr double kLaterPeakLimit = 3.0;
constexpr double kStartLimit = 1.25;  // the start's conversion: the sysop waits for it
// The peak may not grow with the list: ten times the areas, at most a
// twentieth more memory.
constexpr double kPeakGrowthLimit = 1.05;
constexpr const char* kPeakChildFlag = "--peak-child";
constexpr const char* kLaterPeakChildFlag = "--later-peak-child";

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

void WriteControlFiles(int areas) {
  std::filesystem::create_directory("max");
  Put("max/msgarea.ctl", MsgCtl(areas));
  Put("max/filearea.ctl", FileCtl(areas));
}

// The console as the start has it: a terminal behind it, here one whose
// output goes nowhere, so the progress row costs what it costs there.
struct StartConsole {
  int null = ::open("/dev/null", O_RDWR);
  qv::Terminal term{null, null};
  qv::TerminalIo io{term};
  StartConsole() {
    if (null < 0) std::abort();
  }
  ~StartConsole() { ::close(null); }
};

// Both work files new and empty, as at a start after a clean exit.
void OpenEmptyWorkFiles(qv::Session& st) {
  st.msgs.work.Close();
  st.files.work.Close();
  std::filesystem::remove(qv::kMsgWorkFile);
  std::filesystem::remove(qv::kFileWorkFile);
  st.msgs.work.Open(qv::kMsgWorkFile, qv::kMsgRecordSize);
  st.files.work.Open(qv::kFileWorkFile, qv::kFileRecordSize);
  st.msgs.count = 0;
  st.files.count = 0;
}

// What the start does between the title and the menu, less the images.
void Convert(qv::Session& st) {
  qv::ReadMsgAreaCtl(st.con, st.cfg, st.msgs);
  qv::ReadFileAreaCtl(st.con, st.cfg, st.files);
}

struct Board {
  qv::test::TempDir dir;
  StartConsole console;
  qv::Session st;
  explicit Board(int areas) {
    WriteControlFiles(areas);
    st.cfg.MaximusPath = "MAX\\";
    st.con.io = &console.io;
    OpenEmptyWorkFiles(st);
  }
};

// The plain loop: each line read with getline; every "End Area" line writes
// one zeroed record of the kind's size at the next position.
class PlainConversion {
 public:
  void Run() {
    Convert("max/msgarea.ctl", "plain_m.dat", qv::kMsgRecordSize);
    Convert("max/filearea.ctl", "plain_f.dat", qv::kFileRecordSize);
  }

 private:
  static void Convert(const char* ctl, const char* out, std::size_t size) {
    int fd = ::open(out, O_RDWR | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) std::abort();
    std::vector<char> rec(size, 0);
    std::ifstream in(ctl, std::ios::binary);
    std::string line;
    off_t pos = 0;
    while (std::getline(in, line)) {
      if (line.compare(0, 3, "End") != 0) continue;
      if (::pwrite(fd, rec.data(), size, pos) != static_cast<ssize_t>(size)) std::abort();
      pos += static_cast<off_t>(size);
    }
    ::close(fd);
  }
};

void BM_StartConversion(benchmark::State& state) {
  const int areas = static_cast<int>(state.range(0));
  Board b(areas);
  PlainConversion plain;
  double ours = 0, base = 0;
  for (auto _ : state) {
    OpenEmptyWorkFiles(b.st);
    double t = qv::bench::Seconds([&] { Convert(b.st); });
    ours += t;
    base += qv::bench::Seconds([&] { plain.Run(); });
    state.SetIterationTime(t);
  }
  if (b.st.msgs.count != areas || b.st.files.count != areas) state.SkipWithError("areas missing");
  auto n = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = ours / n * 1e3;
  state.counters["plain_ms"] = base / n * 1e3;
  qv::bench::Check(state, "ratio", ours / base, kStartLimit);
}
BENCHMARK(BM_StartConversion)->Arg(30000)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- Peak memory -----------------------------------------------------------

long StatusKib(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  std::size_t len = std::strlen(field);
  while (std::getline(status, line))
    if (line.compare(0, len, field) == 0 && line.size() > len && line[len] == ':')
      return std::strtol(line.c_str() + len + 1, nullptr, 10);
  return -1;
}

// A peak child: in dir, with the work files open, runs work (which gives
// the areas it read) and prints its peak resident memory in KiB, before
// the work and after it, and the areas.
template <class Work>
int RunPeak(const char* dir, Work work) {
  if (::chdir(dir) != 0) return 2;
  long before;
  int areas;
  {
    StartConsole console;
    qv::Session st;
    st.cfg.MaximusPath = "MAX\\";
    st.con.io = &console.io;
    OpenEmptyWorkFiles(st);
    before = StatusKib("VmHWM");
    areas = work(st);
  }
  std::printf("%ld %ld %d\n", before, StatusKib("VmHWM"), areas);
  return 0;
}

// The child: converts the board.
int PeakChild(const char* dir) {
  return RunPeak(dir, [](qv::Session& st) {
    Convert(st);
    return std::min(st.msgs.count, st.files.count);
  });
}

struct Peak {
  long before = -1, after = -1;
};

// Runs this program as a peak child (flag) on the board in dir, which
// holds `areas` areas.
Peak RunPeakChild(const char* flag, const std::string& path, int areas) {
  int out[2];
  if (::pipe(out) != 0) std::abort();
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    ::execl("/proc/self/exe", "ctl_bench", flag, path.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  std::string text;
  char buf[128];
  for (ssize_t got; (got = ::read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(got));
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  Peak p;
  int read = 0;
  bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
            std::sscanf(text.c_str(), "%ld %ld %d", &p.before, &p.after, &read) == 3 && read == areas;
  return ok ? p : Peak{};
}

// Runs this program as a peak child on a board of `areas` areas.
Peak MeasurePeak(int areas) {
  qv::test::TempDir dir;
  WriteControlFiles(areas);
  return RunPeakChild(kPeakChildFlag, dir.path().string(), areas);
}

void BM_StartPeakMemory(benchmark::State& state) {
  Peak small, large;
  for (auto _ : state) {
    small = MeasurePeak(3000);
    large = MeasurePeak(30000);
  }
  if (small.after <= 0 || large.after <= 0) {
    state.SkipWithError("a peak child failed");
    return;
  }
  state.counters["kib_3000"] = static_cast<double>(small.after);
  state.counters["kib_30000"] = static_cast<double>(large.after);
  state.counters["kib_idle"] = static_cast<double>(large.before);
  qv::bench::Check(state, "growth", static_cast<double>(large.after) / static_cast<double>(small.after),
                   kPeakGrowthLimit);
}
BENCHMARK(BM_StartPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// --- Each reader and writer alone ------------------------------------------

void BM_ReadMsgAreaCtl(benchmark::State& state) {
  Board b(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    b.st.msgs.count = 0;
    qv::ReadMsgAreaCtl(b.st.con, b.st.cfg, b.st.msgs);
    benchmark::DoNotOptimize(b.st.msgs.count);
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
    b.st.files.count = 0;
    qv::ReadFileAreaCtl(b.st.con, b.st.cfg, b.st.files);
    benchmark::DoNotOptimize(b.st.files.count);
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

// --- The later form ---------------------------------------------------------

constexpr int kLaterAreas = 32767;

std::string ReadAll(const char* name) {
  int fd = ::open(name, O_RDONLY);
  if (fd < 0) std::abort();
  std::string bytes;
  char buf[1 << 16];
  for (ssize_t got; (got = ::read(fd, buf, sizeof buf)) > 0;) bytes.append(buf, static_cast<std::size_t>(got));
  ::close(fd);
  return bytes;
}

void WriteFd(int fd, std::string_view bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
}

void WriteAll(const char* name, std::string_view bytes) {
  int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) std::abort();
  WriteFd(fd, bytes);
  ::close(fd);
}

// The baseline of both later-form rows: the file read whole and its bytes
// written to another file.
void PlainReadWrite() { WriteAll("plain.ctl", ReadAll("max/msgarea.ctl")); }

// What an open holds: the document, the records and a slot per position.
struct LaterOpen {
  qv::LaterDocument doc;
  std::vector<qv::MsgAreaRecord> recs;
  std::vector<qv::LaterSlot> slots;
};

LaterOpen OpenLater() {
  LaterOpen o{qv::ParseLaterForm(ReadAll("max/msgarea.ctl"), qv::LaterKind::Msg), {}, {}};
  o.recs.reserve(o.doc.blocks.size());
  o.slots.reserve(o.doc.blocks.size());
  for (std::size_t b = 0; b < o.doc.blocks.size(); ++b) {
    o.recs.push_back(qv::LaterMsgRecord(o.doc, b));
    o.slots.push_back({static_cast<int>(b), qv::LaterLongValues(o.doc, b)});
  }
  return o;
}

// A save after a session's edits: a description, a flag, a kill, an insert
// at 1 and a move to the end.
void EditLater(LaterOpen& o) {
  o.recs[10].MsgInfo.Set("A new description");
  o.recs[20].ReadOnly.Set(true);
  o.slots[10].edited = o.slots[20].edited = true;  // as their stores mark them
  o.recs.erase(o.recs.begin() + 30);
  o.slots.erase(o.slots.begin() + 30);
  o.recs.insert(o.recs.begin(), o.recs[40]);
  o.recs[0].AreaName.Set("NEW");
  o.slots.insert(o.slots.begin(), qv::LaterSlot{});
  o.recs.push_back(o.recs[50]);
  o.slots.push_back(o.slots[50]);
  o.slots.back().edited = true;
  o.recs.erase(o.recs.begin() + 50);
  o.slots.erase(o.slots.begin() + 50);
}

// As the editor's save: planned once, the blocks it wrote read back, then
// written piece by piece (the file's stretches straight from its bytes).
void SaveLater(const LaterOpen& o) {
  qv::LaterMsgAt at = [&](std::size_t n) { return o.recs[n]; };
  qv::LaterPlan plan = qv::PlanLaterPieces(o.doc, o.slots, at);
  if (!plan.problems.empty()) std::abort();
  if (!qv::ReadBackProblems(plan, o.doc.bytes, qv::LaterKind::Msg, o.slots, at).empty()) std::abort();
  int fd = ::open("max/msgarea.new", O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) std::abort();
  plan.pieces.Each(o.doc.bytes, [&](std::string_view piece) { WriteFd(fd, piece); });
  ::close(fd);
}

struct LaterBoard {
  qv::test::TempDir dir;
  LaterBoard() {
    std::filesystem::create_directory("max");
    Put("max/msgarea.ctl", qv::bench::LaterMsgCtl(kLaterAreas));
  }
};

// The open as the start does it: each block's record through one buffer
// (the start stores it in the work file from there) and the side table.
// The list keeps both for the session, so their freeing, at the end of the
// run, is no part of the open.
struct OpenedLater {
  qv::LaterDocument doc;
  std::vector<qv::LaterSlot> slots;
};
void OpenLaterThroughBuffer(OpenedLater& into) {
  into.doc = qv::ParseLaterForm(ReadAll("max/msgarea.ctl"), qv::LaterKind::Msg);
  into.slots.resize(into.doc.blocks.size());
  qv::MsgAreaRecord buffer;
  for (std::size_t b = 0; b < into.doc.blocks.size(); ++b) {
    buffer = qv::LaterMsgRecord(into.doc, b);
    benchmark::DoNotOptimize(buffer);
    into.slots[b] = {static_cast<int>(b), qv::LaterLongValues(into.doc, b)};
  }
}

void BM_LaterFormOpen(benchmark::State& state) {
  LaterBoard board;
  double ours = 0, base = 0;
  std::vector<double> ratios;
  std::size_t areas = 0;
  bool baseFirst = false;
  for (auto _ : state) {
    // Each half frees what the other then allocates afresh, so whichever
    // comes second meets the allocator's handing memory back and taking it
    // again; taking turns at going first shares that out evenly.
    double t = 0, b = 0;
    if (baseFirst) b = qv::bench::Seconds(PlainReadWrite);
    {
      OpenedLater opened;
      t = qv::bench::Seconds([&] { OpenLaterThroughBuffer(opened); });
      areas = opened.slots.size();
    }
    if (!baseFirst) b = qv::bench::Seconds(PlainReadWrite);
    baseFirst = !baseFirst;
    ours += t;
    base += b;
    ratios.push_back(t / b);
    state.SetIterationTime(t);
  }
  if (areas != kLaterAreas) state.SkipWithError("areas missing");
  auto n = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = ours / n * 1e3;
  state.counters["plain_ms"] = base / n * 1e3;
  qv::bench::Check(state, "ratio", qv::bench::MedianRatio(std::move(ratios)), kConversionLimit);
}
BENCHMARK(BM_LaterFormOpen)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LaterFormSave(benchmark::State& state) {
  LaterBoard board;
  LaterOpen o = OpenLater();
  EditLater(o);
  double ours = 0, base = 0;
  std::vector<double> ratios;
  bool baseFirst = false;
  for (auto _ : state) {
    // Turns at going first, as in the open's row.
    double t = 0, b = 0;
    if (baseFirst) b = qv::bench::Seconds(PlainReadWrite);
    t = qv::bench::Seconds([&] { SaveLater(o); });
    if (!baseFirst) b = qv::bench::Seconds(PlainReadWrite);
    baseFirst = !baseFirst;
    ours += t;
    base += b;
    ratios.push_back(t / b);
    state.SetIterationTime(t);
  }
  if (OpenLater().recs.size() != kLaterAreas) state.SkipWithError("areas missing");
  auto n = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = ours / n * 1e3;
  state.counters["plain_ms"] = base / n * 1e3;
  state.counters["mib"] = static_cast<double>(o.doc.bytes.size()) / (1 << 20);
  qv::bench::Check(state, "ratio", qv::bench::MedianRatio(std::move(ratios)), kConversionLimit);
}
BENCHMARK(BM_LaterFormSave)->UseManualTime()->Unit(benchmark::kMillisecond);

// The child: opens the later-form board in dir, edits and saves it, and
// prints its peak before and after, and the areas read.
int LaterPeakChild(const char* dir) {
  if (::chdir(dir) != 0) return 2;
  long before = StatusKib("VmHWM");
  std::size_t areas;
  {
    LaterOpen o = OpenLater();
    areas = o.recs.size();
    EditLater(o);
    SaveLater(o);
  }
  std::printf("%ld %ld %zu\n", before, StatusKib("VmHWM"), areas);
  return 0;
}

// The same as the editor does it: the file read into the work file with a
// slot per area beside the document, the edits stored through the buffer,
// the save through the list's codec (the safe save, the board's lock). Its
// figure: the peak over the file's size.
constexpr const char* kEditorPeakChildFlag = "--editor-peak-child";
int EditorPeakChild(const char* dir) {
  return RunPeak(dir, [](qv::Session& st) {
    qv::QuietReport quiet;
    qv::ReadMsgAreaCtl(st.cfg, st.msgs, quiet);
    const int areas = st.msgs.count;
    qv::MsgAreaList& list = st.msgs;
    qv::LoadRecord(list, 11);
    list.buffer.MsgInfo.Set("A new description");
    qv::StoreRecord(list, 11);
    qv::LoadRecord(list, 21);
    list.buffer.ReadOnly.Set(true);
    qv::StoreRecord(list, 21);
    int pos = 51;
    qv::MoveAreaTo(list, list.count + 1, pos);
    qv::SaveMsgAreaCtl(st.cfg, list);
    return areas;
  });
}

void BM_LaterFormEditorPeakMemory(benchmark::State& state) {
  Peak editor;
  double fileKib = 0;
  for (auto _ : state) {
    LaterBoard board;
    fileKib = static_cast<double>(std::filesystem::file_size("max/msgarea.ctl")) / 1024;
    editor = RunPeakChild(kEditorPeakChildFlag, board.dir.path().string(), kLaterAreas);
  }
  if (editor.after <= 0) {
    state.SkipWithError("the peak child failed");
    return;
  }
  state.counters["kib_file"] = fileKib;
  state.counters["kib_idle"] = static_cast<double>(editor.before);
  state.counters["kib_editor"] = static_cast<double>(editor.after);
  qv::bench::Check(state, "of_file", static_cast<double>(editor.after) / fileKib, kLaterPeakLimit);
}
BENCHMARK(BM_LaterFormEditorPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// Beside today's form at 30,000 areas of each kind, as its own row measures.
void BM_LaterFormPeakMemory(benchmark::State& state) {
  Peak later, today;
  for (auto _ : state) {
    LaterBoard board;
    later = RunPeakChild(kLaterPeakChildFlag, board.dir.path().string(), kLaterAreas);
    today = MeasurePeak(30000);
  }
  if (later.after <= 0 || today.after <= 0) {
    state.SkipWithError("a peak child failed");
    return;
  }
  state.counters["kib_later"] = static_cast<double>(later.after);
  state.counters["kib_idle"] = static_cast<double>(later.before);
  state.counters["kib_today"] = static_cast<double>(today.after);
}
BENCHMARK(BM_LaterFormPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], kPeakChildFlag) == 0) return PeakChild(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], kLaterPeakChildFlag) == 0) return LaterPeakChild(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], kEditorPeakChildFlag) == 0) return EditorPeakChild(argv[2]);
  return qv::bench::RunWithChecks(argc, argv);
}
