// quorvel.cfg and the copies between the default records and the buffers.
#include "config/config.h"

#include <tuple>

#include "base/failure.h"
#include "files/safe_save.h"
#include "records/field_names.h"

namespace qv {

namespace {

// MsgDefaults 1 to 25 (lines 2 to 26) and FileDefaults 1 to 9 (lines 27 to
// 35) hold the records' named fields in their order.
static_assert(std::tuple_size_v<decltype(Config::MsgDefaults)> == kMsgNamedFields);
static_assert(std::tuple_size_v<decltype(Config::FileDefaults)> == kFileNamedFields);

constexpr const char* kConfigTemp = "quorvel.$$$";

}  // namespace

DosFile OpenConfiguration() { return DosFile::OpenRead(kConfigFile); }

std::string ShortConfiguration(int lines) {
  return std::string(kConfigFile) + " has " + std::to_string(lines) + (lines == 1 ? " line; " : " lines; ") +
         std::to_string(kConfigLines) + " are needed: see quorvel --init";
}

void ReadConfiguration(Config& cfg, DosFile& file) {
  TextLineReader reader(file);
  int lines = 0;
  auto next = [&](std::string& into) {
    if (!reader.Next(into)) Fail(ShortConfiguration(lines));
    ++lines;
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
  for (std::size_t i = 0; i < cfg.MsgDefaults.size(); ++i) SetField(rec, MsgFieldNames()[i].field, cfg.MsgDefaults[i]);
}

void StoreMsgDefaults(Config& cfg, const MsgAreaRecord& rec) {
  for (std::size_t i = 0; i < cfg.MsgDefaults.size(); ++i) cfg.MsgDefaults[i] = GetField(rec, MsgFieldNames()[i].field);
}

void ApplyFileDefaults(const Config& cfg, FileAreaRecord& rec) {
  for (std::size_t i = 0; i < cfg.FileDefaults.size(); ++i) SetField(rec, FileFieldNames()[i].field, cfg.FileDefaults[i]);
}

void StoreFileDefaults(Config& cfg, const FileAreaRecord& rec) {
  for (std::size_t i = 0; i < cfg.FileDefaults.size(); ++i)
    cfg.FileDefaults[i] = GetField(rec, FileFieldNames()[i].field);
}

template <class Record>
void AppendArea(const Config& cfg, AreaList<Record>& list) {
  int n = ++list.count;
  // A record past the end of the file reads as zero bytes; a leftover of a
  // killed area is overwritten in every field that is shown or written (the
  // file areas' spare fields keep what it held).
  LoadRecord(list, n);
  list.buffer.AreaNum.Set(n);
  ApplyDefaults(cfg, list.buffer);
  StoreRecord(list, n);
}

template void AppendArea(const Config&, MsgAreaList&);
template void AppendArea(const Config&, FileAreaList&);

namespace {

bool IsPathSep(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::string BoardDirectory(const std::string& maximusPath) {
  std::size_t end = maximusPath.size();
  while (end > 0 && IsPathSep(maximusPath[end - 1])) --end;
  std::size_t start = end;
  while (start > 0 && !IsPathSep(maximusPath[start - 1])) --start;
  if (!SameLetters(std::string_view(maximusPath).substr(start, end - start), "etc")) return maximusPath;
  return maximusPath.substr(0, start);
}

}  // namespace qv
