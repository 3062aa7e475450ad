// filearea.ctl in MaximusPath: read into ftemp.dat at start, regenerated on save.
#pragma once

#include <string>

#include "records/file_record.h"

namespace qv {

struct AppState;

void ReadFileAreaCtl(AppState& st, int& FileAreaCount);
// As WriteMsgAreaCtl, for filearea.ctl and filearea.bak.
bool WriteFileAreaCtl(AppState& st, int FileAreaCount);

std::string FileAreaBlock(const FileAreaRecord& rec);

}  // namespace qv
