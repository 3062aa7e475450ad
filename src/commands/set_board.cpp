// Reading, one field's value, the planned bytes and the save of `set`, over
// the editor's readers and saves.
#include "commands/set_board.h"


#include "base/cp437.h"
#include "commands/save_refusals.h"
#include "ctl/area_codec.h"
#include "ctl/filearea_ctl.h"
#include "ctl/later_codec.h"
#include "ctl/later_tables.h"
#include "ctl/msgarea_ctl.h"

namespace qv {

std::size_t ValueLimit(LaterKind kind, bool later, FieldRef f) {
  if (later)
    if (later::LaterFieldWord w = later::LaterWordOf(kind, f); !w.keyword.empty()) return w.limit;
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
  if (const std::string* bytes = kind_ == LaterKind::Msg ? BytesRead(msgs) : BytesRead(files)) {
    before_ = *bytes;
  } else {
    // The earlier reader keeps no bytes: read them again, and make sure
    // they are the ones it read.
    DosFile file = DosFile::OpenRead(CtlFileName(cfg.MaximusPath, bare.c_str()));
    before_ = ReadWholeFile(file);
    file.Close();
    if (ContentHash(before_) != read.hash) throw Failure(ctl_ + ": changed on disk while it was read");
  }
}

std::string SetBoard::PlannedBytes() {
  return kind_ == LaterKind::Msg ? CodecOf(msgs).plan(msgs, ctl_) : CodecOf(files).plan(files, ctl_);
}

void SetBoard::Save() {
  if (kind_ == LaterKind::Msg) SaveAreaCtl(cfg, Stem(), msgs);
  else SaveAreaCtl(cfg, Stem(), files);
}

bool SetBoard::ChangedOnDisk() const {
  return kind_ == LaterKind::Msg ? qv::ChangedOnDisk(cfg, Stem(), msgs) : qv::ChangedOnDisk(cfg, Stem(), files);
}

}  // namespace qv
