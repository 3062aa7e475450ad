// msgarea.ctl as any bytes, read into a fresh mtemp.dat.
//
// Held: the reader stops only at a full list; it stores 0 to 32,767 areas,
// the work file holding exactly those records, each with its position as
// AreaNum, every flag "X" or blank and the spare text untouched; and the
// block the writer makes of those records reads back to the same records
// (but for the "Private and Public" flag, which the writer does not keep).
// What the reader reports is checked on its way to the console.
#include <cstring>
#include <filesystem>
#include <vector>

#include "base/failure.h"
#include "config/config.h"
#include "ctl/msgarea_ctl.h"
#include "ctl_report_check.h"
#include "fuzz_support.h"
#include "records/area_lists.h"

namespace {

using qv::MsgAreaRecord;

const qv::FieldRef kFlags[] = {
    QV_MSG_FIELD(Alias),       QV_MSG_FIELD(Anonymous),        QV_MSG_FIELD(Conference),
    QV_MSG_FIELD(EchoMail),    QV_MSG_FIELD(HighBitAllowed),   QV_MSG_FIELD(Local),
    QV_MSG_FIELD(Matrix),      QV_MSG_FIELD(NoRealNameKludge), QV_MSG_FIELD(MsgSpareFlag),
    QV_MSG_FIELD(PrivateOnly), QV_MSG_FIELD(PublicAndPrivate), QV_MSG_FIELD(PublicOnly),
    QV_MSG_FIELD(ReadOnly),    QV_MSG_FIELD(UseRealName),
};

void CheckRecord(const MsgAreaRecord& rec, int n) {
  QV_FUZZ_CHECK(rec.AreaNum.Get() == n, "an area is stored at its own number");
  for (qv::FieldRef f : kFlags) {
    std::string v = qv::GetField(rec, f);
    QV_FUZZ_CHECK(v == "X" || v == " ", "a flag is X or blank");
  }
  QV_FUZZ_CHECK(rec.MsgSpare.Get() == std::string(30, ' '), "the spare text stays blank");
}

// The board: max\msgarea.ctl and mtemp.dat in the scratch directory, the
// work file kept open and emptied for each read.
struct Board {
  qv::Config cfg;
  qv::MsgAreaList list;

  Board() {
    qv::fuzz::EnterScratchDir();
    std::filesystem::create_directory("max");
    cfg.MaximusPath = "max\\";
    list.work.Open(qv::kMsgWorkFile, qv::kMsgRecordSize);
  }

  std::vector<MsgAreaRecord> Read(std::string_view ctl) {
    qv::fuzz::PutFile("max/msgarea.ctl", ctl);
    if (::truncate(qv::kMsgWorkFile, 0) != 0) std::abort();
    list.count = 0;
    qv::fuzz::CheckingReport report(ctl, 12, "msgarea.ctl");
    try {
      qv::ReadMsgAreaCtl(cfg, list, report);
    } catch (const qv::Failure&) {
      QV_FUZZ_CHECK(list.count == qv::kMaxAreas, "the reader stops only at a full list");
    }
    const int count = list.count;
    QV_FUZZ_CHECK(count == report.Stored(), "the list counts the areas stored");
    QV_FUZZ_CHECK(count >= 0 && count <= qv::kMaxAreas, "the count is within AreaNum");
    QV_FUZZ_CHECK(qv::fuzz::FileSize(qv::kMsgWorkFile) == static_cast<std::uintmax_t>(count) * qv::kMsgRecordSize,
                  "the work file holds exactly the areas read");
    std::vector<MsgAreaRecord> recs;
    for (int n = 1; n <= count; ++n) {
      qv::LoadRecord(list, n);
      CheckRecord(list.buffer, n);
      recs.push_back(list.buffer);
    }
    return recs;
  }
};

bool SameKept(MsgAreaRecord a, MsgAreaRecord b) {
  a.MsgSpareFlag.Set(false);
  b.MsgSpareFlag.Set(false);
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Board board;
  const std::vector<MsgAreaRecord> first = board.Read(qv::fuzz::Bytes(data, size));
  std::string written;
  for (const MsgAreaRecord& r : first) written += qv::MsgAreaBlock(r);
  const std::vector<MsgAreaRecord> again = board.Read(written);
  QV_FUZZ_CHECK(again.size() == first.size(), "the written file holds as many areas");
  for (std::size_t i = 0; i < first.size(); ++i)
    QV_FUZZ_CHECK(SameKept(first[i], again[i]), "the written file reads back to the same areas");
  return 0;
}
