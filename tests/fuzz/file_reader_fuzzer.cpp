// filearea.ctl as any bytes, read into a fresh ftemp.dat.
//
// Held: the reader stops only at a full list; it stores 0 to 32,767 areas,
// the work file holding exactly those records, each with its position as
// AreaNum and the third spare field untouched; and the block the writer
// makes of those records reads back to the same records (but for the two
// spare fields the reader fills and the writer never writes). What the
// reader reports is checked on its way to the console.
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <vector>

#include "base/failure.h"
#include "config/config.h"
#include "ctl/filearea_ctl.h"
#include "ctl_report_check.h"
#include "fuzz_support.h"
#include "records/area_lists.h"

namespace {

using qv::FileAreaRecord;

void CheckRecord(const FileAreaRecord& rec, int n) {
  QV_FUZZ_CHECK(rec.AreaNum.Get() == n, "an area is stored at its own number");
  QV_FUZZ_CHECK(rec.FileSpare3.Get() == std::string(30, ' '), "the third spare field stays blank");
}

// The board: max\filearea.ctl and ftemp.dat in the scratch directory, the
// work file kept open and emptied for each read.
struct Board {
  qv::Config cfg;
  qv::FileAreaList list;

  Board() {
    qv::fuzz::EnterScratchDir();
    std::filesystem::create_directory("max");
    cfg.MaximusPath = "max\\";
    list.work.Open(qv::kFileWorkFile, qv::kFileRecordSize);
  }

  std::vector<FileAreaRecord> Read(std::string_view ctl) {
    qv::fuzz::PutFile("max/filearea.ctl", ctl);
    if (::truncate(qv::kFileWorkFile, 0) != 0) std::abort();
    list.count = 0;
    qv::fuzz::CheckingReport report(ctl, 14, "filearea.ctl");
    try {
      qv::ReadFileAreaCtl(cfg, list, report);
    } catch (const qv::Failure&) {
      QV_FUZZ_CHECK(list.count == qv::kMaxAreas, "the reader stops only at a full list");
    }
    const int count = list.count;
    QV_FUZZ_CHECK(count == report.Stored(), "the list counts the areas stored");
    QV_FUZZ_CHECK(count >= 0 && count <= qv::kMaxAreas, "the count is within AreaNum");
    QV_FUZZ_CHECK(qv::fuzz::FileSize(qv::kFileWorkFile) == static_cast<std::uintmax_t>(count) * qv::kFileRecordSize,
                  "the work file holds exactly the areas read");
    std::vector<FileAreaRecord> recs;
    for (int n = 1; n <= count; ++n) {
      qv::LoadRecord(list, n);
      CheckRecord(list.buffer, n);
      recs.push_back(list.buffer);
    }
    return recs;
  }
};

bool SameKept(FileAreaRecord a, FileAreaRecord b) {
  for (FileAreaRecord* r : {&a, &b}) {
    r->FileSpare1.Set("");
    r->FileSpare2.Set("");
  }
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Board board;
  const std::vector<FileAreaRecord> first = board.Read(qv::fuzz::Bytes(data, size));
  std::string written;
  for (const FileAreaRecord& r : first) written += qv::FileAreaBlock(r);
  const std::vector<FileAreaRecord> again = board.Read(written);
  QV_FUZZ_CHECK(again.size() == first.size(), "the written file holds as many areas");
  for (std::size_t i = 0; i < first.size(); ++i)
    QV_FUZZ_CHECK(SameKept(first[i], again[i]), "the written file reads back to the same areas");
  return 0;
}
