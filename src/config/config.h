// quorvel.cfg: the Maximus path and the two default records, 35 lines.
#pragma once

#include <array>
#include <string>

#include "files/dos_files.h"
#include "records/area_lists.h"
#include "records/field_names.h"
#include "records/file_record.h"
#include "records/msg_record.h"

namespace qv {

struct Config {
  std::string MaximusPath;                  // expected to end in a backslash
  std::array<std::string, kMsgNamedFields> MsgDefaults;   // lines 2 to 26
  std::array<std::string, kFileNamedFields> FileDefaults;  // lines 27 to 35
};

inline constexpr const char* kConfigFile = "quorvel.cfg";
inline constexpr const char* kConfigBackup = "quorvel.bak";
inline constexpr int kConfigLines = 1 + kMsgNamedFields + kFileNamedFields;
static_assert(kConfigLines == 35, "quorvel.cfg's 35 lines are its format");

// The shell opens the file first thing at start ("File not found" when it is
// missing) and reads it later, after the title screen is shown.
DosFile OpenConfiguration();
// Reads 35 lines and closes; a shorter file fails with ShortConfiguration.
void ReadConfiguration(Config& cfg, DosFile& file);
// "quorvel.cfg has 1 line; 35 are needed: see quorvel --init"
std::string ShortConfiguration(int lines);
void WriteConfiguration(const Config& cfg);          // keeps the old file as quorvel.bak

// The board's directory, which Maximus runs in and takes the areas'
// relative paths from: the control files' own directory, or the one above
// it when that is named etc (a Unix board keeps them in etc/). It ends in
// the Maximus path's separator, as the path does; "" is the working
// directory.
std::string BoardDirectory(const std::string& maximusPath);

void ApplyMsgDefaults(const Config& cfg, MsgAreaRecord& rec);   // MsgDefaults -> rec
void StoreMsgDefaults(Config& cfg, const MsgAreaRecord& rec);   // rec -> MsgDefaults, full widths
void ApplyFileDefaults(const Config& cfg, FileAreaRecord& rec);
void StoreFileDefaults(Config& cfg, const FileAreaRecord& rec);

// The same by the record's kind, for the code that serves both kinds.
inline void ApplyDefaults(const Config& cfg, MsgAreaRecord& rec) { ApplyMsgDefaults(cfg, rec); }
inline void ApplyDefaults(const Config& cfg, FileAreaRecord& rec) { ApplyFileDefaults(cfg, rec); }
inline void StoreDefaults(Config& cfg, const MsgAreaRecord& rec) { StoreMsgDefaults(cfg, rec); }
inline void StoreDefaults(Config& cfg, const FileAreaRecord& rec) { StoreFileDefaults(cfg, rec); }

// One more area after the last, built from the default record and stored;
// the buffer holds it and the count has grown by one. The caller has made
// sure the list has room (the count is below kMaxAreas).
template <class Record>
void AppendArea(const Config& cfg, AreaList<Record>& list);

}  // namespace qv
