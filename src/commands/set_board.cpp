// Reading, one field's value, the planned bytes and the save of `set`, over
// the editor's readers and saves.
#include "commands/set_board.h"

#include <algorithm>

#include "base/cp437.h"
#include "commands/save_refusals.h"
#include "ctl/filearea_ctl.h"
#include "ctl/later_ctl.h"
#include "ctl/msgarea_ctl.h"

namespace qv {

namespace {

// The later form's entry limits: names 64, descriptions under 60, paths
// and menu arguments as long as a Unix path sensibly is, Renum numbers of
// any count of digits a board uses; Type keeps its field's width.
struct Limit {
  FieldRef field;
  std::size_t limit;
};
const Limit kMsgLimits[] = {
    {QV_MSG_FIELD(AreaName), 64},   {QV_MSG_FIELD(MsgInfo), 59},      {QV_MSG_FIELD(MsgAccess), 64},
    {QV_MSG_FIELD(Type), 15},       {QV_MSG_FIELD(Path), 120},        {QV_MSG_FIELD(MsgBarricade), 120},
    {QV_MSG_FIELD(MsgMenuName), 80}, {QV_MSG_FIELD(Origin), 100},     {QV_MSG_FIELD(MsgName), 64},
    {QV_MSG_FIELD(MsgOverride), 100}, {QV_MSG_FIELD(RenumDays), 9},   {QV_MSG_FIELD(RenumMax), 9},
};
const Limit kFileLimits[] = {
    {QV_FILE_FIELD(AreaName), 64},      {QV_FILE_FIELD(FileInfo), 59},  {QV_FILE_FIELD(Download), 120},
    {QV_FILE_FIELD(Upload), 120},       {QV_FILE_FIELD(FileAccess), 64}, {QV_FILE_FIELD(FileList), 120},
    {QV_FILE_FIELD(FileBarricade), 120}, {QV_FILE_FIELD(FileMenuName), 80}, {QV_FILE_FIELD(FileOverride), 100},
};

template <class Record>
std::string EarlierBytes(AreaList<Record>& list, std::string (*block)(const Record&)) {
  std::string out;
  for (int n = 1; n <= list.count; ++n) {
    LoadRecord(list, n);
    if (list.buffer.AreaNum.Get() > 0) out += block(list.buffer);
  }
  return out;
}

}  // namespace

template <class Record>
std::string HeldValue(const AreaAt<Record>& a, FieldRef f) {
  if (a.slot)
    for (const LaterWholeValue& w : a.slot->whole)
      if (w.field.offset == f.offset) return w.value;
  std::string v = GetField(a.rec, f);
  if (a.slot) return LaterValue(v);
  v.erase(v.find_last_not_of(' ') + 1);
  return v;
}

template <class Record>
void SetHeldValue(AreaAt<Record>& a, FieldRef f, std::string_view value) {
  SetField(a.rec, f, value);
  if (!a.slot) return;
  auto& kept = a.slot->whole;
  std::erase_if(kept, [&](const LaterWholeValue& w) { return w.field.offset == f.offset; });
  if (LaterValue(value).size() > f.width) kept.push_back({f, std::string(value)});
}

std::size_t ValueLimit(LaterKind kind, bool later, FieldRef f) {
  if (later)
    for (const Limit& l : kind == LaterKind::Msg ? std::span<const Limit>(kMsgLimits) : std::span<const Limit>(kFileLimits))
      if (l.field.offset == f.offset) return l.limit;
  return f.width;
}

SetBoard::SetBoard(LaterKind kind)
    : kind_(kind), work_(msgs, files), survey_(kind == LaterKind::Msg ? "msgarea.ctl" : "filearea.ctl", Names()) {}

void SetBoard::ReadAreas() {
  const std::string bare = std::string(Stem()) + ".ctl";
  if (kind_ == LaterKind::Msg) ReadMsgAreaCtl(cfg, msgs, survey_);
  else ReadFileAreaCtl(cfg, files, survey_);
  survey_.Finish();
  ctl_ = TerminalSafe(CtlDiskPath(cfg, bare.c_str()));
  const FileIdentity& read = kind_ == LaterKind::Msg ? msgs.readFrom : files.readFrom;
  if (kind_ == LaterKind::Msg && msgs.later) before_ = msgs.later->bytes;
  else if (files.later && kind_ == LaterKind::File) before_ = files.later->bytes;
  else {
    // The earlier reader keeps no bytes: read them again, and make sure
    // they are the ones it read.
    DosFile file = DosFile::OpenRead(CtlFileName(cfg.MaximusPath, bare.c_str()));
    before_ = ReadWholeFile(file);
    file.Close();
    if (ContentHash(before_) != read.hash) throw Failure(ctl_ + ": changed on disk while it was read");
  }
}

std::string SetBoard::PlannedBytes() {
  if (kind_ == LaterKind::Msg)
    return msgs.later ? PlannedLaterSave(msgs, ctl_) : EarlierBytes(msgs, &MsgAreaBlock);
  return files.later ? PlannedLaterSave(files, ctl_) : EarlierBytes(files, &FileAreaBlock);
}

void SetBoard::Save() {
  if (kind_ == LaterKind::Msg) SaveMsgAreaCtl(cfg, msgs);
  else SaveFileAreaCtl(cfg, files);
}

bool SetBoard::ChangedOnDisk() const {
  return kind_ == LaterKind::Msg ? qv::ChangedOnDisk(cfg, Stem(), msgs) : qv::ChangedOnDisk(cfg, Stem(), files);
}

template std::string HeldValue(const AreaAt<MsgAreaRecord>&, FieldRef);
template std::string HeldValue(const AreaAt<FileAreaRecord>&, FieldRef);
template void SetHeldValue(AreaAt<MsgAreaRecord>&, FieldRef, std::string_view);
template void SetHeldValue(AreaAt<FileAreaRecord>&, FieldRef, std::string_view);

}  // namespace qv
