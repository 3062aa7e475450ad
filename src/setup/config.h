// quorvel.cfg: the Maximus path and the two default records, 35 lines.
#pragma once

#include "platform/dos_files.h"

namespace qv {

struct AppState;

inline constexpr const char* kConfigFile = "quorvel.cfg";
inline constexpr const char* kConfigBackup = "quorvel.bak";
inline constexpr int kConfigLines = 35;

// The shell opens the file first thing at start ("File not found" when it is
// missing) and reads it later, after the title screen is shown.
DosFile OpenConfiguration();
void ReadConfiguration(AppState& st, DosFile& cfg);  // reads 35 lines and closes
void WriteConfiguration(AppState& st);               // keeps the old file as quorvel.bak

void ApplyMsgDefaults(AppState& st);   // MsgDefaults -> MsgRecordBuffer
void StoreMsgDefaults(AppState& st);   // MsgRecordBuffer -> MsgDefaults, full widths
void ApplyFileDefaults(AppState& st);  // FileDefaults -> FileRecordBuffer
void StoreFileDefaults(AppState& st);  // FileRecordBuffer -> FileDefaults, full widths

}  // namespace qv
