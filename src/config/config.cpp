// quorvel.cfg and the copies between the default records and the buffers.
#include "config/config.h"

#include <iterator>

#include "platform/failure.h"
#include "records/safe_save.h"

namespace qv {

namespace {

// MsgDefaults 1 to 25, in file order (lines 2 to 26).
const FieldRef kMsgDefaultFields[25] = {
    QV_MSG_FIELD(AreaName),     QV_MSG_FIELD(MsgInfo),          QV_MSG_FIELD(MsgAccess),
    QV_MSG_FIELD(Type),         QV_MSG_FIELD(Local),            QV_MSG_FIELD(Matrix),
    QV_MSG_FIELD(Conference),   QV_MSG_FIELD(EchoMail),         QV_MSG_FIELD(Path),
    QV_MSG_FIELD(MsgBarricade), QV_MSG_FIELD(MsgMenuName),      QV_MSG_FIELD(Origin),
    QV_MSG_FIELD(MsgName),      QV_MSG_FIELD(MsgOverride),      QV_MSG_FIELD(RenumDays),
    QV_MSG_FIELD(RenumMax),     QV_MSG_FIELD(Alias),            QV_MSG_FIELD(PublicOnly),
    QV_MSG_FIELD(Anonymous),    QV_MSG_FIELD(PrivateOnly),      QV_MSG_FIELD(UseRealName),
    QV_MSG_FIELD(PublicAndPrivate), QV_MSG_FIELD(NoRealNameKludge), QV_MSG_FIELD(ReadOnly),
    QV_MSG_FIELD(HighBitAllowed),
};

// FileDefaults 1 to 9 (lines 27 to 35).
const FieldRef kFileDefaultFields[9] = {
    QV_FILE_FIELD(AreaName),     QV_FILE_FIELD(Download),     QV_FILE_FIELD(FileAccess),
    QV_FILE_FIELD(FileBarricade), QV_FILE_FIELD(FileInfo),    QV_FILE_FIELD(FileList),
    QV_FILE_FIELD(FileMenuName), QV_FILE_FIELD(FileOverride), QV_FILE_FIELD(Upload),
};

static_assert(std::size(kMsgDefaultFields) == std::tuple_size_v<decltype(Config::MsgDefaults)>);
static_assert(std::size(kFileDefaultFields) == std::tuple_size_v<decltype(Config::FileDefaults)>);

constexpr const char* kConfigTemp = "quorvel.$$$";

}  // namespace

DosFile OpenConfiguration() { return DosFile::OpenRead(kConfigFile); }

void ReadConfiguration(Config& cfg, DosFile& file) {
  TextLineReader reader(file);
  auto next = [&](std::string& into) {
    if (!reader.Next(into)) Fail("Input past end of file", kConfigFile);
  };
  next(cfg.MaximusPath);
  for (std::string& d : cfg.MsgDefaults) next(d);
  for (std::string& d : cfg.FileDefaults) next(d);
  file.Close();
}

void WriteConfiguration(const Config& cfg) {
  SavePlan plan{kConfigFile, kConfigBackup, kConfigTemp, true};
  SaveWithBackup(plan, [&](DosFile& f) {
    std::string out = cfg.MaximusPath + "\r\n";
    for (const std::string& d : cfg.MsgDefaults) out += d + "\r\n";
    for (const std::string& d : cfg.FileDefaults) out += d + "\r\n";
    f.Write(out);
  });
}

void ApplyMsgDefaults(const Config& cfg, MsgAreaRecord& rec) {
  for (std::size_t i = 0; i < cfg.MsgDefaults.size(); ++i) SetField(rec, kMsgDefaultFields[i], cfg.MsgDefaults[i]);
}

void StoreMsgDefaults(Config& cfg, const MsgAreaRecord& rec) {
  for (std::size_t i = 0; i < cfg.MsgDefaults.size(); ++i) cfg.MsgDefaults[i] = GetField(rec, kMsgDefaultFields[i]);
}

void ApplyFileDefaults(const Config& cfg, FileAreaRecord& rec) {
  for (std::size_t i = 0; i < cfg.FileDefaults.size(); ++i) SetField(rec, kFileDefaultFields[i], cfg.FileDefaults[i]);
}

void StoreFileDefaults(Config& cfg, const FileAreaRecord& rec) {
  for (std::size_t i = 0; i < cfg.FileDefaults.size(); ++i)
    cfg.FileDefaults[i] = GetField(rec, kFileDefaultFields[i]);
}

void AppendMsgArea(const Config& cfg, MsgAreaList& msgs) {
  int n = ++msgs.MsgAreaCount;
  // A record past the end of the file reads as zero bytes; a leftover of a
  // killed area is overwritten in every field that is shown or written.
  LoadMsgRecord(msgs, n);
  msgs.MsgRecordBuffer.AreaNum.Set(n);
  ApplyMsgDefaults(cfg, msgs.MsgRecordBuffer);
  StoreMsgRecord(msgs, n);
}

}  // namespace qv
