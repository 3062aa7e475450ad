// filearea.ctl in MaximusPath: read into ftemp.dat at start, regenerated on save.
#pragma once

#include <string>

#include "config/config.h"
#include "console/console.h"
#include "ctl/ctl_lines.h"
#include "records/area_lists.h"

namespace qv {

// As the message-area reader and writers, for filearea.ctl and filearea.bak.
void ReadFileAreaCtl(const Config& cfg, FileAreaList& files, CtlReport& report);
int ReadFileAreaCtl(Console& con, const Config& cfg, FileAreaList& files);  // the lines it reported
void SaveFileAreaCtl(const Config& cfg, FileAreaList& files);
bool WriteFileAreaCtl(Console& con, const Config& cfg, FileAreaList& files);

std::string FileAreaBlock(const FileAreaRecord& rec);

}  // namespace qv
