// Insert and kill at position 1 of the longest lists: every record of the
// work file moves by one position, so these are the slowest list
// operations. Each is timed against the least any shift must do, in the same
// run and directory: one plain read of the moved bytes and one plain write
// of them one record further on, in a file of the same size.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "areaedit/area_browser.h"
#include "bench_checks.h"
#include "fileedit/file_editor.h"
#include "msgedit/msg_editor.h"
#include "records/area_lists.h"
#include "shell/session.h"
#include "support/test_support.h"

namespace {

constexpr double kRatioLimit = 2.0;
// Both operations move this many records: an insert into a list one short
// of full, a kill from a full list.
constexpr int kMoved = qv::kMaxAreas - 1;

struct MsgSide {
  using Record = qv::MsgAreaRecord;
  static constexpr const char* kWorkFile = qv::kMsgWorkFile;
  static qv::WorkFile& Work(qv::Session& st) { return st.msgs.work; }
  static int& Count(qv::Session& st) { return st.msgs.count; }
  static void Insert(qv::Session& st) {
    qv::MsgEditor ed{st.con, st.cfg, st.msgs, qv::kMsgAreas};
    qv::InsertArea(ed, 1);
  }
  static void Kill(qv::Session& st) {
    qv::MsgEditor ed{st.con, st.cfg, st.msgs, qv::kMsgAreas};
    int pos = 1;
    qv::KillArea(ed, pos);
  }
};

struct FileSide {
  using Record = qv::FileAreaRecord;
  static constexpr const char* kWorkFile = qv::kFileWorkFile;
  static qv::WorkFile& Work(qv::Session& st) { return st.files.work; }
  static int& Count(qv::Session& st) { return st.files.count; }
  static void Insert(qv::Session& st) {
    qv::FileEditor ed{st.con, st.cfg, st.files, qv::kFileAreas};
    qv::InsertArea(ed, 1);
  }
  static void Kill(qv::Session& st) {
    qv::FileEditor ed{st.con, st.cfg, st.files, qv::kFileAreas};
    int pos = 1;
    qv::KillArea(ed, pos);
  }
};

// A work file of kMaxAreas numbered, named records; `count` of them live.
template <class Side>
void MakeList(qv::Session& st, int count) {
  using Rec = typename Side::Record;
  std::vector<Rec> recs(qv::kMaxAreas);
  for (int n = 1; n <= qv::kMaxAreas; ++n) {
    Rec& r = recs[static_cast<std::size_t>(n - 1)];
    std::memset(&r, ' ', sizeof r);
    r.AreaNum.Set(n);
    r.AreaName.Set("Area " + std::to_string(n));
  }
  Side::Work(st).Open(Side::kWorkFile, sizeof(Rec));
  Side::Work(st).StoreBlock(1, qv::kMaxAreas, recs.data());
  Side::Count(st) = count;
}

// The least a shift does: the moved records read in one call and written
// back in one, one record further up (insert) or down (kill).
class PlainShift {
 public:
  PlainShift(std::size_t recordSize, bool up)
      : size_(recordSize), up_(up), buf_(recordSize * kMoved) {
    fd_ = ::open("plain.dat", O_RDWR | O_CREAT | O_TRUNC, 0666);
    std::vector<char> file(recordSize * qv::kMaxAreas, ' ');
    if (fd_ < 0 || ::pwrite(fd_, file.data(), file.size(), 0) != static_cast<ssize_t>(file.size())) std::abort();
  }
  ~PlainShift() { ::close(fd_); }
  void Run() {
    off_t from = up_ ? 0 : static_cast<off_t>(size_), to = up_ ? static_cast<off_t>(size_) : 0;
    if (::pread(fd_, buf_.data(), buf_.size(), from) != static_cast<ssize_t>(buf_.size())) std::abort();
    if (::pwrite(fd_, buf_.data(), buf_.size(), to) != static_cast<ssize_t>(buf_.size())) std::abort();
  }

 private:
  std::size_t size_;
  bool up_;
  std::vector<char> buf_;
  int fd_ = -1;
};

// Times the operation (insert or kill at 1) and the plain shift in turns;
// the other operation puts the list back untimed.
template <class Side, bool kInsert>
void BM_ShiftAtFirst(benchmark::State& state) {
  qv::test::TempDir dir;
  qv::Session st;
  MakeList<Side>(st, kInsert ? qv::kMaxAreas - 1 : qv::kMaxAreas);
  PlainShift plain(sizeof(typename Side::Record), kInsert);
  double ours = 0, base = 0;
  auto timed = kInsert ? Side::Insert : Side::Kill;
  auto undo = kInsert ? Side::Kill : Side::Insert;
  for (auto _ : state) {
    double t = qv::bench::Seconds([&] { timed(st); });
    undo(st);
    ours += t;
    base += qv::bench::Seconds([&] { plain.Run(); });
    state.SetIterationTime(t);
  }
  if (Side::Count(st) != (kInsert ? qv::kMaxAreas - 1 : qv::kMaxAreas))
    state.SkipWithError("the list changed length");
  auto n = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = ours / n * 1e3;
  state.counters["plain_ms"] = base / n * 1e3;
  qv::bench::Check(state, "ratio", ours / base, kRatioLimit);
  Side::Work(st).Close();
}

// The time shown is the operation's; the baseline's is in plain_ms.
#define QV_SHIFT_BENCH(side, insert, name) \
  BENCHMARK_TEMPLATE(BM_ShiftAtFirst, side, insert)->Name(name)->UseManualTime()->Unit(benchmark::kMillisecond)
QV_SHIFT_BENCH(MsgSide, true, "MsgInsertAtFirst");
QV_SHIFT_BENCH(MsgSide, false, "MsgKillAtFirst");
QV_SHIFT_BENCH(FileSide, true, "FileInsertAtFirst");
QV_SHIFT_BENCH(FileSide, false, "FileKillAtFirst");

}  // namespace

int main(int argc, char** argv) { return qv::bench::RunWithChecks(argc, argv); }
