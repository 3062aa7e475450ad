// The codecs of the two forms, and the one place that chooses between them.
#include "ctl/area_codec.h"

#include <functional>
#include <string_view>

#include "ctl/filearea_ctl.h"
#include "ctl/later_codec.h"
#include "ctl/msgarea_ctl.h"

namespace qv {

namespace {

template <class Record>
void WriteEarlier(AreaList<Record>& list, const std::function<void(std::string_view)>& add) {
  if constexpr (std::is_same_v<Record, MsgAreaRecord>) WriteEarlierMsgs(list, add);
  else WriteEarlierFiles(list, add);
}

template <class Record>
std::uint64_t ReadEarlier(DosFile& file, const std::string& ctlName, AreaList<Record>& list, CtlReport& report) {
  if constexpr (std::is_same_v<Record, MsgAreaRecord>) return ReadEarlierMsgs(file, ctlName, list, report);
  else return ReadEarlierFiles(file, ctlName, list, report);
}

template <class Record>
std::string PlanEarlier(AreaList<Record>& list, const std::string&) {
  std::string bytes;
  WriteEarlier(list, [&](std::string_view b) { bytes += b; });
  return bytes;
}

// The specified writer regenerates the whole file from the records.
template <class Record>
void SaveEarlier(const SavePlan& plan, const std::string& maximusPath, AreaList<Record>& list) {
  SaveCtlFile(plan, maximusPath, list.readFrom,
              [&](ChunkWriter& w) { WriteEarlier(list, [&](std::string_view b) { w.Add(b); }); });
}

constexpr FormNames kNames[] = {
    {"the earlier form", "the earlier form (Area ... End Area)"},
    {"the later form", "the later form (MsgArea ... End MsgArea, divisions, Style words)"},
};

template <class Record>
constexpr AreaCodec<Record> kEarlier{kNames[0].name, false, ReadEarlier<Record>, PlanEarlier<Record>,
                                     SaveEarlier<Record>};
template <class Record>
constexpr AreaCodec<Record> kLater{kNames[1].name, true, ReadLaterCtl<Record>, PlannedLaterSave<Record>,
                                   SaveLaterCtl<Record>};

}  // namespace

const FormNames& NamesOf(CtlForm form) { return kNames[form == CtlForm::Later ? 1 : 0]; }

CtlForm FormOfFile(DosFile& file) { return LaterFormFile(file) ? CtlForm::Later : CtlForm::Earlier; }

template <class Record>
const AreaCodec<Record>& CodecOf(const AreaList<Record>& list) {
  return list.form == CtlForm::Later ? kLater<Record> : kEarlier<Record>;
}

template <class Record>
void ReadAreaCtl(const Config& cfg, const char* bareName, AreaList<Record>& list, CtlReport& report) {
  ClearRecord(list);
  const std::string ctlName = CtlFileName(cfg.MaximusPath, bareName);
  // A link another user made is not followed: as root, it could show any
  // file of the system on the screen as lines not understood.
  const std::string host = TrustedTarget(ctlName);
  DosFile file = DosFile::OpenRead(ctlName);
  // Before the first byte: a change made while we read shows as one later.
  const FileStatus info = file.Status();
  list.form = FormOfFile(file);
  list.later.reset();
  list.slots.clear();
  list.bufferSlot = {};
  list.keepsSlots = CodecOf(list).lossless;
  const std::uint64_t hash = CodecOf(list).read(file, ctlName, list, report);
  file.Close();
  list.readFrom = FileIdentity{true, host, info, hash};
}

template <class Record>
void SaveAreaCtl(const Config& cfg, const char* stem, AreaList<Record>& list) {
  CodecOf(list).save(CtlSavePlan(cfg.MaximusPath, stem), cfg.MaximusPath, list);
}

#define QV_CODEC_FOR(Record)                                                                 \
  template const AreaCodec<Record>& CodecOf(const AreaList<Record>&);                        \
  template void ReadAreaCtl(const Config&, const char*, AreaList<Record>&, CtlReport&);      \
  template void SaveAreaCtl(const Config&, const char*, AreaList<Record>&);

QV_CODEC_FOR(MsgAreaRecord)
QV_CODEC_FOR(FileAreaRecord)

#undef QV_CODEC_FOR

}  // namespace qv
